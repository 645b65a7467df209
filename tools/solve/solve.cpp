// solve: reads puzzles from standard input, one per line, row by row from the top-left
// cell (81 or 256 characters, "0" or "." for an empty cell), solves each with the engine
// and prints one line per puzzle:
//   solved|unsolved GRID HARDEST-TECHNIQUE GUESSES
// GRID is row by row, "0" for cells left open. A bad line prints "error" and a message
// naming its line number on stderr; the run goes on with the next line.
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/sudoku.h"

namespace {

// Checks a line and sets the grid size it needs; empty string when it is fine.
std::string CheckLine(const std::string& line, int16_t& boxSize) {
    if (line.size() == 81) {
        boxSize = 3;
    } else if (line.size() == 256) {
        boxSize = 4;
    } else {
        return "expected 81 or 256 characters, got " + std::to_string(line.size());
    }
    const std::string symbols = std::string(sudoku::kAllSymbols).substr(0, boxSize * boxSize);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '0' && c != '.' && symbols.find(c) == std::string::npos)
            return "character '" + std::string(1, c) + "' at position " + std::to_string(i + 1) +
                   " is not a symbol of a " + std::to_string(boxSize * boxSize) + "x" +
                   std::to_string(boxSize * boxSize) + " grid";
    }
    return "";
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    long lineNumber = 0;
    int16_t currentBox = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int16_t boxSize = 0;
        const std::string problem = CheckLine(line, boxSize);
        if (!problem.empty()) {
            std::cout << "error\n";
            std::cerr << "solve: line " << lineNumber << ": " << problem << "\n";
            continue;
        }
        if (boxSize != currentBox) {
            sudoku::BoxSize = boxSize;
            sudoku::SetupGrid();
            currentBox = boxSize;
        }
        const int side = sudoku::GridSide;
        sudoku::ClearGrid();
        // The line runs row by row; the engine numbers cells down the columns.
        for (int i = 0; i < sudoku::CellCount; ++i) {
            const char c = line[i];
            if (c == '0' || c == '.') continue;
            const int x = i % side, y = i / side;
            sudoku::SetGiven(static_cast<int16_t>(x * side + y + 1), std::string(1, c));
        }
        const bool solved = sudoku::SolvePuzzle() != 0;
        std::string grid(sudoku::CellCount, '0');
        for (int i = 0; i < sudoku::CellCount; ++i) {
            const int x = i % side, y = i / side;
            const std::string text = sudoku::CandidateText(static_cast<int16_t>(x * side + y + 1));
            if (text.size() == 1) grid[i] = text[0];
        }
        std::cout << (solved ? "solved " : "unsolved ") << grid << ' '
                  << sudoku::TechniqueName(sudoku::LastSolve.Hardest) << ' '
                  << sudoku::LastSolve.Guesses << '\n';
    }
    return 0;
}
