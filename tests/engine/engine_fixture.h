// Small helpers for the engine tests: build a grid, write and read cells by column and row.
#pragma once

#include <string>
#include <vector>

#include "engine/sudoku.h"

namespace enginetest {

inline int16_t Cell(int x, int y) { return static_cast<int16_t>(x * sudoku::GridSide + y + 1); }

// A fresh grid of the given box size with every candidate open.
inline void FreshGrid(int16_t boxSize) {
    sudoku::BoxSize = boxSize;
    sudoku::SetupGrid();
    sudoku::ClearGrid();
    sudoku::PendingCells[0] = 0;
}

// Writes a candidate string straight into a cell, without any assignment.
inline void Put(int x, int y, const std::string& text) {
    sudoku::Candidates[Cell(x, y)] = sudoku::SetOf(text);
}

inline std::string Text(int x, int y) { return sudoku::CandidateText(Cell(x, y)); }

// Every cell's candidate string, to compare whole grids.
inline std::vector<std::string> AllText() {
    std::vector<std::string> all;
    for (int n = 1; n <= sudoku::CellCount; ++n) all.push_back(sudoku::CandidateText(n));
    return all;
}

// Loads a puzzle written row by row ("0" or "." empty) as clues of a fresh grid.
inline void LoadPuzzle(const std::string& rows) {
    FreshGrid(rows.size() == 256 ? 4 : 3);
    const int side = sudoku::GridSide;
    for (int i = 0; i < sudoku::CellCount; ++i)
        if (rows[i] != '0' && rows[i] != '.')
            sudoku::SetGiven(Cell(i % side, i / side), std::string(1, rows[i]));
}

// The grid row by row, "0" for cells without exactly one candidate.
inline std::string RowsText() {
    const int side = sudoku::GridSide;
    std::string rows(sudoku::CellCount, '0');
    for (int i = 0; i < sudoku::CellCount; ++i) {
        const std::string t = Text(i % side, i / side);
        if (t.size() == 1) rows[i] = t[0];
    }
    return rows;
}

// A valid solved grid, row by row, for a box size of 3 or 4.
inline std::string ValidSolution(int box) {
    const int side = box * box;
    const std::string symbols = std::string(sudoku::kAllSymbols).substr(0, side);
    std::string rows;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) rows += symbols[(y * box + y / box + x) % side];
    return rows;
}

}  // namespace enginetest
