// A small, fast complete search: it counts the solutions of a puzzle (proving that one
// has exactly one), finishes the puzzles the engine's techniques and guessing leave
// unsolved, and makes random complete grids for the book maker. It shares no code with the
// techniques, so the book maker can check the engine's verdicts against it.
//
// Grids are strings in cell-number order (cell n = column x * side + row y + 1, so the
// text runs down each column), '0' or '.' for an empty cell and otherwise a symbol of
// "123456789ABCDEFG". Box sizes 3 and 4.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace sudoku::exact {

constexpr const char* kSymbols = "123456789ABCDEFG";

// A deterministic random source of the tool's own (splitmix64): the same seed gives the
// same book on every machine.
struct Rng {
    uint64_t state = 0;
};

inline uint64_t NextRandom(Rng& rng) {
    uint64_t z = (rng.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 0..n-1
inline uint32_t RandomBelow(Rng& rng, uint32_t n) { return static_cast<uint32_t>(NextRandom(rng) % n); }

template <typename T>
void Shuffle(Rng& rng, std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[RandomBelow(rng, static_cast<uint32_t>(i))]);
}

struct Geometry {
    int box = 3, side = 9, cells = 81;
    uint16_t full = 0x1FF;
    // units[u] lists the cells (0-based, cell number - 1) of unit u: columns, rows, boxes.
    std::vector<std::array<int16_t, 16>> units;
    // The other cells of each cell's column, row and box: 20 or 39 of them.
    std::vector<std::vector<int16_t>> peers;
};

inline Geometry MakeGeometry(int boxSize) {
    Geometry g;
    g.box = boxSize;
    g.side = boxSize * boxSize;
    g.cells = g.side * g.side;
    g.full = static_cast<uint16_t>((1u << g.side) - 1);
    g.units.assign(3 * g.side, {});
    std::vector<std::array<int, 3>> unitsOf(g.cells);
    for (int x = 0; x < g.side; ++x) {
        for (int y = 0; y < g.side; ++y) {
            const int c = x * g.side + y;
            const int b = (x / g.box) * g.box + y / g.box;
            const int p = (x % g.box) * g.box + y % g.box;
            g.units[x][y] = static_cast<int16_t>(c);
            g.units[g.side + y][x] = static_cast<int16_t>(c);
            g.units[2 * g.side + b][p] = static_cast<int16_t>(c);
            unitsOf[c] = {x, g.side + y, 2 * g.side + b};
        }
    }
    g.peers.assign(g.cells, {});
    for (int c = 0; c < g.cells; ++c) {
        std::vector<bool> seen(g.cells, false);
        seen[c] = true;
        for (int u : unitsOf[c]) {
            for (int i = 0; i < g.side; ++i) {
                const int q = g.units[u][i];
                if (!seen[q]) {
                    seen[q] = true;
                    g.peers[c].push_back(static_cast<int16_t>(q));
                }
            }
        }
    }
    return g;
}

// Candidate bit sets per cell, room for the largest grid; kept on the stack, one per level
// of the search.
using Cells = std::array<uint16_t, 256>;

// One search: candidate bit sets per cell, bit s-1 for the symbol with index s.
struct Search {
    const Geometry* g = nullptr;
    int limit = 2;
    int found = 0;
    uint64_t budget = 0;  // branchings allowed; 0 = no limit
    uint64_t nodes = 0;   // branchings made
    Rng* rng = nullptr;   // shuffles the branching order when set
    std::string solution;  // the first solution found
};

namespace detail {

inline bool LoadGrid(const Geometry& g, const std::string& text, Cells& grid) {
    if (static_cast<int>(text.size()) != g.cells) return false;
    for (int c = 0; c < g.cells; ++c) {
        const char ch = text[c];
        if (ch == '0' || ch == '.') continue;
        const char* at = std::find(kSymbols, kSymbols + g.side, ch);
        if (at == kSymbols + g.side) return false;
        const uint16_t bit = static_cast<uint16_t>(1u << (at - kSymbols));
        if (!(grid[c] & bit)) return false;
        grid[c] = bit;
        for (int q : g.peers[c]) grid[q] &= static_cast<uint16_t>(~bit);
    }
    return true;
}

// Naked and hidden singles to a fixed point; false on a contradiction. Plain pointers in the
// hot loops keep unoptimised (sanitizer) builds of the tests quick.
inline bool Propagate(const Geometry& g, Cells& grid) {
    uint16_t* cell = grid.data();
    std::array<uint16_t, 256> cleared{};  // the single whose peers were already cleared
    bool changed = true;
    while (changed) {
        changed = false;
        for (int c = 0; c < g.cells; ++c) {
            const uint16_t m = cell[c];
            if (m == 0) return false;
            if ((m & (m - 1)) != 0 || cleared[c] == m) continue;
            cleared[c] = m;
            const int16_t* peer = g.peers[c].data();
            const int16_t* last = peer + g.peers[c].size();
            for (; peer != last; ++peer) {
                uint16_t& q = cell[*peer];
                if (q & m) {
                    if (q == m) return false;
                    q = static_cast<uint16_t>(q & ~m);
                    changed = true;
                }
            }
        }
        for (int u = 0; u < 3 * g.side; ++u) {
            const int16_t* unit = g.units[u].data();
            uint16_t once = 0, twice = 0;
            for (int i = 0; i < g.side; ++i) {
                const uint16_t m = cell[unit[i]];
                twice |= once & m;
                once |= m;
            }
            if (once != g.full) return false;
            const uint16_t lone = once & static_cast<uint16_t>(~twice);
            if (!lone) continue;
            for (int i = 0; i < g.side; ++i) {
                uint16_t& m = cell[unit[i]];
                const uint16_t hit = m & lone;
                if (!hit) continue;
                if ((hit & (hit - 1)) != 0) return false;  // two symbols need this one cell
                if (m != hit) {
                    m = hit;
                    changed = true;
                }
            }
        }
    }
    return true;
}

// True when the search is over: the limit reached or the budget spent.
inline bool Recurse(Search& s, Cells& grid) {
    const Geometry& g = *s.g;
    if (!Propagate(g, grid)) return false;
    int best = -1, bestCount = 99;
    for (int c = 0; c < g.cells; ++c) {
        const int n = std::popcount(grid[c]);
        if (n > 1 && n < bestCount) {
            best = c;
            bestCount = n;
            if (n == 2) break;
        }
    }
    if (best < 0) {
        if (++s.found == 1) {
            s.solution.assign(g.cells, '0');
            for (int c = 0; c < g.cells; ++c) s.solution[c] = kSymbols[std::countr_zero(grid[c])];
        }
        return s.found >= s.limit;
    }
    std::array<uint16_t, 16> choices{};
    int n = 0;
    for (uint16_t m = grid[best]; m; m &= static_cast<uint16_t>(m - 1)) {
        choices[n++] = static_cast<uint16_t>(m & -m);
    }
    if (s.rng) {
        for (int i = n; i > 1; --i) std::swap(choices[i - 1], choices[RandomBelow(*s.rng, i)]);
    }
    for (int i = 0; i < n; ++i) {
        if (++s.nodes > s.budget && s.budget) return true;
        Cells next = grid;
        next[best] = choices[i];
        if (Recurse(s, next)) return true;
    }
    return false;
}

}  // namespace detail

// Counts the solutions of text up to limit: 0..limit, or -1 when the search needed more
// than nodeBudget branchings (0 = no budget). The first solution found lands in
// search.solution. Text of the wrong length or with other characters has no solution.
inline int CountSolutions(Search& s, const Geometry& g, const std::string& text, int limit,
                          uint64_t nodeBudget = 0) {
    s = Search{};
    s.g = &g;
    s.limit = limit;
    s.budget = nodeBudget;
    Cells grid{};
    std::fill(grid.begin(), grid.begin() + g.cells, g.full);
    if (!detail::LoadGrid(g, text, grid)) return 0;
    const bool over = detail::Recurse(s, grid);
    if (over && s.found < limit) return -1;
    return s.found;
}

// A random complete grid, or "" when nodeBudget branchings did not find one.
inline std::string RandomGrid(Search& s, const Geometry& g, Rng& rng, uint64_t nodeBudget) {
    s = Search{};
    s.g = &g;
    s.limit = 1;
    s.budget = nodeBudget;
    s.rng = &rng;
    Cells grid{};
    std::fill(grid.begin(), grid.begin() + g.cells, g.full);
    detail::Recurse(s, grid);
    s.rng = nullptr;
    return s.found == 1 ? s.solution : std::string();
}

}  // namespace sudoku::exact
