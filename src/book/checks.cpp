#include "book/checks.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "common/files.h"
#include "store/player_files.h"
#include "audio/alerts.h"
#include "common/file_list.h"
#include "platform/platform.h"

namespace common {

namespace {

// Symbol index of a cell value: "1".."9" are 1..9, "A".."G" are 10..16; 0 for no symbol.
int SymbolIndex(const std::string& value) {
    if (value.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(value[0]);
    if (c >= 'A') return c - 55;
    if (c >= '0' && c <= '9') return c - '0';
    return 0;
}

int CellIndex(int x, int y, int side) { return x * side + y + 1; }

// kind 0: row y = unit, 1: column x = unit, 2: box number unit (left to right, then down).
bool UnitsComplete(const std::string* cells, int boxSize, int kind) {
    const int side = boxSize * boxSize;
    for (int unit = 0; unit < side; ++unit) {
        bool seen[17] = {};
        int count = 0;
        for (int k = 0; k < side; ++k) {
            int x, y;
            if (kind == 0) {
                x = k;
                y = unit;
            } else if (kind == 1) {
                x = unit;
                y = k;
            } else {
                x = (unit % boxSize) * boxSize + k % boxSize;
                y = (unit / boxSize) * boxSize + k / boxSize;
            }
            const int s = SymbolIndex(cells[CellIndex(x, y, side)]);
            // Only the grid's own symbols count, so a stray value can never stand in for one.
            if (s >= 1 && s <= side && !seen[s]) {
                seen[s] = true;
                ++count;
            }
        }
        if (count < side) return false;
    }
    return true;
}

std::string DateTimeText(const platform::LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

}  // namespace

bool RowsComplete(const std::string* cells, int boxSize) { return UnitsComplete(cells, boxSize, 0); }
bool ColumnsComplete(const std::string* cells, int boxSize) { return UnitsComplete(cells, boxSize, 1); }
bool BoxesComplete(const std::string* cells, int boxSize) { return UnitsComplete(cells, boxSize, 2); }

std::string LostGameText(const std::string* cells, int boxSize, const std::string* puzzle) {
    const int side = boxSize * boxSize;
    auto rows = [side](const std::string* grid) {
        std::string text;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const std::string& v = grid[CellIndex(x, y, side)];
                // An empty string (a set-up that found no puzzle) is an empty cell too.
                text += (v == "0" || v.empty()) ? std::string("-") : v;
            }
            text += "\r\n";
        }
        return text;
    };
    // The player's grid first, where the log has always had it; the puzzle below it.
    std::string text = "Game Lost on " + DateTimeText(platform::Now()) + "\r\n\r\n" + rows(cells);
    if (puzzle) text += "\r\nThe puzzle:\r\n" + rows(puzzle);
    return text;
}

void WriteLostGame(const std::string* cells, int boxSize, const std::string* puzzle) {
    WriteLog("lostgame.log", LostGameText(cells, boxSize, puzzle), true);
}

bool CheckSolution(const std::string* cells, int boxSize, const std::string* puzzle) {
    // All three are evaluated, as the judgement always was.
    const bool columns = ColumnsComplete(cells, boxSize);
    const bool rows = RowsComplete(cells, boxSize);
    const bool boxes = BoxesComplete(cells, boxSize);
    if (columns && rows && boxes) return true;
    WriteLostGame(cells, boxSize, puzzle);
    return false;
}

void WriteLog(const std::string& fileName, const std::string& text, bool replace) {
    // The player's folder, the per-user data folder.
    const std::string path = PlayerPath(fileName);
    bool ok = true;
    if (FileExists(fileName, PlayerFolder(fileName)) && replace) {
        std::error_code ec;
        RemovePath(path, ec);
        ok = !ec;
    }
    if (ok) {
        std::ofstream out = OutputFile(path, std::ios::binary | std::ios::app);
        out << text << "\r\n";
        out.close();
        ok = static_cast<bool>(out);
    }
    if (!ok) common::ReportFailureOnce(common::Failure::LogNotWritten, "Write log info error.", "");
}

std::vector<std::string> MatchingFiles(const std::string& pattern, const std::string& folder) {
    const std::string program = platform::ProgramFolder();
    FileList list;
    if (folder.empty())
        list.Path = program;
    else if (IsAbsolutePath(folder))
        list.Path = folder;
    else
        list.Path = program + "/" + folder;
    list.Pattern = pattern;
    list.Refresh();
    return list.Entries;
}

bool FileExists(const std::string& pattern, const std::string& folder) {
    return !MatchingFiles(pattern, folder).empty();
}

}  // namespace common
