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
#include <cstring>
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
    int peerCount = 0;
    std::vector<int16_t> peerTable;
    // The units of each cell as a set: bit u for unit u.
    std::vector<uint64_t> unitMask;
    uint64_t allUnits = 0;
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
    g.unitMask.assign(g.cells, 0);
    for (int c = 0; c < g.cells; ++c)
        for (int u : unitsOf[c]) g.unitMask[c] |= uint64_t{1} << u;
    g.allUnits = (uint64_t{1} << (3 * g.side)) - 1;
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
    g.peerCount = static_cast<int>(g.peers[0].size());
    for (const auto& list : g.peers) g.peerTable.insert(g.peerTable.end(), list.begin(), list.end());
    return g;
}

// The number of symbols in a set, in shifts and masks: cheaper than the library's call
// where the processor's own instruction may not be used.
inline int Bits(uint16_t set) {
    uint32_t x = set;
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return static_cast<int>((x + (x >> 8)) & 0x1Fu);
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

// Naked and hidden singles to a fixed point; false on a contradiction. pending holds the
// cells that became single and whose peers still hold their symbol; cleared[c] is the
// single whose peers were already cleared of it, and dirty the units whose cells changed
// since they were last looked at for hidden singles. cleared goes down the search with the
// grid, so a level does only the work its own branching made. (The fixed point does not
// depend on the order of the work, so neither do the solutions or the count of
// branchings.) Each cell becomes single once, so pending needs room for every cell.
template <int Side>
inline bool PropagateFor(const Geometry& g, Cells& grid, Cells& cleared, uint64_t dirty, int16_t* pending,
                         int count) {
    constexpr int kBox = Side == 16 ? 4 : 3;
    const int side = Side ? Side : g.side;
    const int peerCount = Side ? 3 * Side - 2 * kBox - 1 : g.peerCount;
    uint16_t* cell = grid.data();
    const uint64_t* unitMask = g.unitMask.data();
    const int16_t* peerTable = g.peerTable.data();
    while (count > 0 || dirty) {
        // Naked singles: the cells that became single, their peers cleared.
        while (count > 0) {
            const int c = pending[--count];
            const uint16_t m = cell[c];
            if (cleared[c] == m) continue;
            cleared[c] = m;
            const int16_t* peer = peerTable + c * peerCount;
            const int16_t* last = peer + peerCount;
            for (; peer != last; ++peer) {
                uint16_t& q = cell[*peer];
                if (q & m) {
                    if (q == m) return false;
                    q = static_cast<uint16_t>(q & ~m);
                    dirty |= unitMask[*peer];
                    if (!(q & (q - 1))) pending[count++] = *peer;
                }
            }
        }
        // Hidden singles in the units that changed.
        while (dirty) {
            const int u = std::countr_zero(dirty);
            dirty &= dirty - 1;
            const int16_t* unit = g.units[u].data();
            uint16_t once = 0, twice = 0, solved = 0;
            for (int i = 0; i < side; ++i) {
                const uint16_t m = cell[unit[i]];
                twice |= once & m;
                once |= m;
                solved |= (m & (m - 1)) ? 0 : m;
            }
            if (once != g.full) return false;
            // A symbol of a solved cell is alone in the unit but places nothing.
            const uint16_t lone = once & static_cast<uint16_t>(~(twice | solved));
            if (!lone) continue;
            for (int i = 0; i < side; ++i) {
                uint16_t& m = cell[unit[i]];
                const uint16_t hit = m & lone;
                if (!hit) continue;
                if ((hit & (hit - 1)) != 0) return false;  // two symbols need this one cell
                if (m != hit) {
                    m = hit;
                    dirty |= unitMask[unit[i]];
                    pending[count++] = unit[i];
                }
            }
        }
    }
    return true;
}

inline bool Propagate(const Geometry& g, Cells& grid, Cells& cleared, uint64_t dirty, int16_t* pending, int count) {
    if (g.side == 9) return PropagateFor<9>(g, grid, cleared, dirty, pending, count);
    if (g.side == 16) return PropagateFor<16>(g, grid, cleared, dirty, pending, count);
    return PropagateFor<0>(g, grid, cleared, dirty, pending, count);
}

// The same from a grid of unknown state: every cell is looked at.
inline bool PropagateAll(const Geometry& g, Cells& grid, Cells& cleared) {
    int16_t pending[256];
    int count = 0;
    for (int c = 0; c < g.cells; ++c) {
        const uint16_t m = grid[c];
        if (m == 0) return false;
        if (!(m & (m - 1))) pending[count++] = static_cast<int16_t>(c);
    }
    return Propagate(g, grid, cleared, g.allUnits, pending, count);
}

// True when the search is over: the limit reached or the budget spent.
// The grid at entry is a fixed point but for the cell `changed` (-1 at the top, where
// nothing is known).
inline bool Recurse(Search& s, Cells& grid, Cells& cleared, int changed) {
    const Geometry& g = *s.g;
    if (changed < 0) {
        if (!PropagateAll(g, grid, cleared)) return false;
    } else {
        int16_t pending[256];
        pending[0] = static_cast<int16_t>(changed);
        if (!Propagate(g, grid, cleared, g.unitMask[changed], pending, 1)) return false;
    }
    // The first cell with the fewest candidates (two at the least): a pair ends the scan,
    // and only cells with more are counted.
    int best = -1, bestCount = 99;
    for (int c = 0; c < g.cells; ++c) {
        const uint16_t m = grid[c];
        const uint16_t rest = static_cast<uint16_t>(m & (m - 1));
        if (!rest) continue;
        if (!(rest & (rest - 1))) {
            best = c;
            break;
        }
        const int n = Bits(m);
        if (n < bestCount) {
            best = c;
            bestCount = n;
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
        if (i == n - 1) {
            // The last branch may use this level's grid itself.
            grid[best] = choices[i];
            return Recurse(s, grid, cleared, best);
        }
        Cells next, nextCleared;  // only the grid's own cells are copied
        std::memcpy(next.data(), grid.data(), sizeof(uint16_t) * static_cast<size_t>(g.cells));
        std::memcpy(nextCleared.data(), cleared.data(), sizeof(uint16_t) * static_cast<size_t>(g.cells));
        next[best] = choices[i];
        if (Recurse(s, next, nextCleared, best)) return true;
    }
    return false;
}

}  // namespace detail

// Counts the solutions that keep every cell within its candidate set (0-based cells, bit
// s-1 for the symbol with index s) up to limit: 0..limit, or -1 when the search needed
// more than nodeBudget branchings (0 = no budget). The first solution found lands in
// search.solution.
inline int CountSolutionsWithin(Search& s, const Geometry& g, Cells grid, int limit, uint64_t nodeBudget = 0) {
    s = Search{};
    s.g = &g;
    s.limit = limit;
    s.budget = nodeBudget;
    Cells cleared{};
    const bool over = detail::Recurse(s, grid, cleared, -1);
    if (over && s.found < limit) return -1;
    return s.found;
}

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
    Cells cleared{};
    const bool over = detail::Recurse(s, grid, cleared, -1);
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
    Cells cleared{};
    detail::Recurse(s, grid, cleared, -1);
    s.rng = nullptr;
    return s.found == 1 ? s.solution : std::string();
}

}  // namespace sudoku::exact
