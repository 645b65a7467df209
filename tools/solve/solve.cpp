// solve: reads puzzles from standard input, one per line, row by row from the top-left
// cell (81 or 256 characters, "0" or "." for an empty cell), solves each with the engine
// and prints one line per puzzle:
//   solved|unsolved GRID HARDEST-TECHNIQUE GUESSES
// GRID is row by row, "0" for cells left open. A bad line prints "error" and a message
// naming its line number on stderr; the run goes on with the next line, and ends with exit
// code 1. Lines are read one at a time: memory stays the same whatever the input's length.
//
//   solve [--complete]
// With --complete, a puzzle that the techniques and guessing leave unsolved is finished by
// the complete search (HARDEST-TECHNIQUE is then "search"), and a puzzle without any
// solution is answered "nosolution" instead of "unsolved".
//
// A line longer than any puzzle's (kMaxLine) ends the run with an error, so that an endless
// input cannot take all memory; so does a failed read or write. The exit code is then 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/sudoku.h"

namespace {

constexpr size_t kMaxLine = 4096;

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

// Reads one line without its end into line; false at the end of the input. A line longer
// than kMaxLine sets tooLong and stops reading.
bool ReadLine(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c;
    bool any = false;
    while ((c = std::getc(stdin)) != EOF) {
        any = true;
        if (c == '\n') return true;
        if (line.size() == kMaxLine) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return any;
}

constexpr const char* kUsage =
    "usage: solve [--complete] < puzzles\n"
    "Reads one puzzle a line (81 or 256 characters row by row, 0 or . for an empty cell) and\n"
    "prints one line for each: solved|unsolved GRID HARDEST-TECHNIQUE GUESSES, or error.\n"
    "  --complete  finish what the techniques leave with the complete search (nosolution\n"
    "              when there is none)\n"
    "Exit codes: 0 every line was a puzzle; 1 a line was not one (answered error), a line was\n"
    "too long, or reading or writing failed; 2 a wrong option.\n";

int Fail(const char* what) {
    std::fprintf(stderr, "solve: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool complete = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--complete") == 0) {
            complete = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    static sudoku::Grid grid;  // this tool's own grid
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    std::string line;
    long lineNumber = 0, badLines = 0;
    bool tooLong = false;
    while (ReadLine(line, tooLong)) {
        ++lineNumber;
        if (tooLong) {
            std::fprintf(stderr, "solve: line %ld: longer than %zu characters\n", lineNumber, kMaxLine);
            std::fflush(stdout);
            return 1;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int16_t boxSize = 0;
        const std::string problem = CheckLine(line, boxSize);
        if (!problem.empty()) {
            std::fputs("error\n", stdout);
            std::fprintf(stderr, "solve: line %ld: %s\n", lineNumber, problem.c_str());
            ++badLines;
            continue;
        }
        if (boxSize != grid.BoxSize) {
            grid.BoxSize = boxSize;
            grid.SetupGrid();
        }
        const int side = grid.GridSide;
        grid.ClearGrid();
        // The line runs row by row; the engine numbers cells down the columns.
        for (int i = 0; i < grid.CellCount; ++i) {
            const char c = line[i];
            if (c == '0' || c == '.') continue;
            const int x = i % side, y = i / side;
            grid.SetGiven(static_cast<int16_t>(x * side + y + 1), std::string(1, c));
        }
        const char* verdict;
        if (complete) {
            const sudoku::SearchResult r = grid.SolveCompletely();
            verdict = r == sudoku::SearchResult::Solved ? "solved " : "nosolution ";
        } else {
            verdict = grid.SolvePuzzle() ? "solved " : "unsolved ";
        }
        std::string out = verdict;
        for (int i = 0; i < grid.CellCount; ++i) {
            const int x = i % side, y = i / side;
            const sudoku::CandidateSet c = grid.Candidates[x * side + y + 1];
            out += c && !(c & (c - 1)) ? grid.CandidateText(static_cast<int16_t>(x * side + y + 1))[0] : '0';
        }
        out += ' ';
        out += sudoku::TechniqueName(grid.LastSolve.Hardest);
        out += ' ';
        out += std::to_string(grid.LastSolve.Guesses);
        out += '\n';
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return Fail("cannot write the output");
    }
    if (std::ferror(stdin)) return Fail("cannot read the input");
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("cannot write the output");
    if (badLines > 0) {
        std::fprintf(stderr, "solve: %ld of %ld lines were not puzzles\n", badLines, lineNumber);
        return 1;
    }
    return 0;
}
