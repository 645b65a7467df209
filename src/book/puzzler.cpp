#include "book/puzzler.h"

#include <algorithm>
#include <cmath>

#include "audio/alerts.h"
#include "audio/playback.h"
#include "book/ini_control.h"
#include "common/book_text.h"
#include "common/files.h"
#include "engine/sudoku.h"
#include "platform/platform.h"

namespace puzzler {

std::array<std::string, 7> LevelNames;
std::string BookPath;
std::vector<std::string> PuzzleCells;

namespace {

constexpr int kScrambleSteps = 40;

// A random integer 1..n from one draw.
int RandomUpTo(int n) {
    const double r = common::RandomSingle();
    return std::min(static_cast<int>(std::floor(r * n)) + 1, n);
}

// floor(r * BoxSize) from one draw, lowered to BoxSize - 1 should it reach BoxSize.
int RandomBlock() {
    const int b = sudoku::BoxSize;
    return std::min(static_cast<int>(std::floor(static_cast<double>(common::RandomSingle()) * b)), b - 1);
}

// A served entry must be a whole BookText of this grid size whose clues do not clash:
// anything else would load a broken grid.
bool SoundEntry(const std::string& section, const std::string& key, const std::string& value) {
    const int side = sudoku::GridSide;
    const int cells = sudoku::CellCount;
    if (cells <= 0 || static_cast<int>(value.size()) != cells) return false;
    // ReadKeyValue stops at 256 characters: make sure the stored value is not longer.
    std::vector<char> buffer(cells + 2);
    const uint32_t stored = ini_control::GetPrivateProfileStringA(
        section, key, "", buffer.data(), static_cast<uint32_t>(buffer.size()), BookPath);
    if (stored != static_cast<uint32_t>(cells)) return false;
    for (char c : value) {
        if (c != booktext::kEmpty && booktext::SymbolIndex(c, side) < 0) return false;
    }
    for (int kind = 0; kind < 3; ++kind) {
        for (int u = 0; u < side; ++u) {
            uint32_t seen = 0;
            for (int p = 0; p < side; ++p) {
                const int cell = kind == 0 ? sudoku::UnitCells[u][p][0]
                               : kind == 1 ? sudoku::UnitCells[p][u][0]
                                           : sudoku::UnitCells[u][p][1];
                const char c = value[cell - 1];
                if (c == booktext::kEmpty) continue;
                const uint32_t bit = 1u << booktext::SymbolIndex(c, side);
                if (seen & bit) return false;
                seen |= bit;
            }
        }
    }
    return true;
}

void ReportDamaged(const std::string& section, std::vector<std::pair<int, std::string>> damaged) {
    if (damaged.empty()) return;
    std::sort(damaged.begin(), damaged.end());  // in book order, whatever order they were drawn in
    std::vector<std::string> keys;
    for (const auto& [position, key] : damaged) keys.push_back(key);
    constexpr size_t kNamed = 10;
    std::string names;
    for (size_t i = 0; i < keys.size() && i < kNamed; ++i) names += (i ? ", " : "") + keys[i];
    if (keys.size() > kNamed) names += " and " + std::to_string(keys.size() - kNamed) + " more";
    const bool one = keys.size() == 1;
    common::ReportFailureOnce(common::Failure::BookDamaged,
                              std::string(one ? "Puzzle " : "Puzzles ") + names + " of section " + section +
                                  (one ? " is damaged and was skipped." : " are damaged and were skipped."),
                              "Puzzle Book");
}

bool BookMissing() {
    return !common::IsOrdinaryFile(BookPath);
}

void NoPuzzles() {
    common::ReportFailureOnce(common::Failure::BookDamaged, "There are no puzzles for this level", "");
}

}  // namespace

void InitPuzzleBook() {
    LevelNames = {"Easy", "Mild", "Moderate", "Difficult", "Hard", "Harder", "Hardest"};
    BookPath = common::ProgramPath("tavimo.dat");
}

std::string GetBookPuzzle(uint8_t level) {
    if (level >= LevelNames.size()) {
        NoPuzzles();
        return "";
    }
    const std::string section = std::to_string(sudoku::BoxSize) + LevelNames[level];
    const int n = ini_control::NumKeys(BookPath, section);
    if (n <= 0) {
        NoPuzzles();
        return "";
    }

    // The first pick is the one draw of a sound book. A damaged entry is set aside and
    // another one drawn from those not tried yet.
    std::vector<int> untried(n);
    for (int i = 0; i < n; ++i) untried[i] = i + 1;
    std::vector<std::pair<int, std::string>> damaged;  // position and key name
    int d = RandomUpTo(n);
    std::string text;
    for (;;) {
        const std::string key = ini_control::GetKey(BookPath, section, static_cast<int16_t>(d - 1));
        text = ini_control::ReadKeyValue(BookPath, section, key);
        if (SoundEntry(section, key, text)) break;
        if (BookMissing()) {  // gone since it was counted; ReadKeyValue has said so
            NoPuzzles();
            return "";
        }
        damaged.emplace_back(d, key);
        untried.erase(std::find(untried.begin(), untried.end(), d));
        if (untried.empty()) {
            ReportDamaged(section, damaged);
            NoPuzzles();
            return "";
        }
        d = untried[RandomUpTo(static_cast<int>(untried.size())) - 1];
    }
    ReportDamaged(section, damaged);

    // Relabel: the book's letter of symbol i becomes the p(i)-th symbol, p a random permutation drawn
    // entry by entry. The symbols never collide with letters still to be replaced.
    const int side = sudoku::GridSide;
    std::vector<int> p(side);
    for (int i = 0; i < side; ++i) {
        do {
            p[i] = RandomUpTo(side);
        } while (std::find(p.begin(), p.begin() + i, p[i]) != p.begin() + i);
    }
    for (int i = 0; i < side; ++i) {
        std::replace(text.begin(), text.end(), booktext::Letter(i), sudoku::SymbolSet[p[i] - 1]);
    }
    std::replace(text.begin(), text.end(), booktext::kEmpty, '0');
    return text;
}

std::string ScramblePuzzle(const std::string& text) {
    const int b = sudoku::BoxSize;
    const int g = sudoku::GridSide;
    std::string work = text;
    if (static_cast<int>(work.size()) != sudoku::CellCount || b < 2) return work;
    auto swapCells = [&](int c1, int c2) { std::swap(work[c1 - 1], work[c2 - 1]); };
    for (int step = 0; step < kScrambleSteps; ++step) {
        const bool blocks = common::RandomSingle() > 0.5f;
        const bool columns = common::RandomSingle() > 0.5f;
        const int e = RandomBlock();
        int f = RandomBlock();
        while (f == e) f = RandomBlock();
        if (!blocks) {
            const int base = RandomBlock() * b;
            for (int k = 0; k < g; ++k) {
                if (columns) {
                    swapCells(sudoku::UnitCells[base + e][k][0], sudoku::UnitCells[base + f][k][0]);
                } else {
                    swapCells(sudoku::UnitCells[k][base + e][0], sudoku::UnitCells[k][base + f][0]);
                }
            }
        } else {
            for (int j = 0; j < b; ++j) {
                const int u = columns ? e * b + j : j * b + e;
                const int v = columns ? f * b + j : j * b + f;
                for (int k = 0; k < g; ++k) swapCells(sudoku::UnitCells[u][k][1], sudoku::UnitCells[v][k][1]);
            }
        }
    }
    return work;
}

void NewBookGame(uint8_t level) {
    common::Randomize(platform::RandomSeed());
    PuzzleCells.assign(sudoku::CellCount + 1, "");
    std::string text = GetBookPuzzle(level);
    if (text.empty()) return;
    text = ScramblePuzzle(text);
    sudoku::ClearGrid();
    for (int n = 1; n <= sudoku::CellCount; ++n) {
        PuzzleCells[n] = std::string(1, text[n - 1]);
        if (text[n - 1] != '0') sudoku::SetGiven(static_cast<int16_t>(n), PuzzleCells[n]);
    }
}

}  // namespace puzzler
