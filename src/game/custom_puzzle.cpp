// Custom puzzles: the blank set-up, the "*.usp" files, their names, writing and reading.
#include "game/custom_puzzle.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/files.h"
#include "store/player_files.h"
#include "audio/message.h"
#include "audio/alerts.h"
#include "audio/playback.h"
#include "audio/speech.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "game/game_internal.h"
#include "game/saved_game.h"
#include "platform/platform.h"

namespace mainGame {

namespace {

constexpr const char* kFolder = "puzzles";
constexpr const char* kTitle = "Tavimo";
// More names in one minute than anyone makes; past it saving gives up with a message.
constexpr int kMaxSuffix = 9999;
// The largest puzzle file is 773 bytes; a longer file is read only this far.
constexpr size_t kMaxFileBytes = 1 << 16;

std::string PuzzleBytes() {
    std::string out;
    const auto box = static_cast<uint16_t>(sudoku::BoxSize);
    out += static_cast<char>(box & 0xFF);
    out += static_cast<char>(box >> 8);
    for (int i = 0; i <= sudoku::CellCount; ++i) {
        const size_t n = static_cast<size_t>(i);
        // Every entry is one character; a cell never filled is stored as empty.
        const char c = n < PlayerCells.size() && !PlayerCells[n].empty() ? PlayerCells[n][0] : '0';
        out += '\x01';
        out += '\x00';
        out += c;
    }
    return out;
}

// Branchings the count of a puzzle's solutions may take: about 200 ms for a 16x16 puzzle
// here (some 2 microseconds a branching); no 9x9 puzzle comes near it.
constexpr uint64_t kCheckBudget = 100000;

// Tells the player whether the grid just stored has no solution, more than one, or could
// not be checked in time; one solution says nothing. Clashing clues have no solution.
void TellSolutions() {
    sudoku::Grid grid;  // the program's grid is not the custom puzzle's business
    grid.BoxSize = sudoku::BoxSize;
    grid.SetupGrid();
    grid.ClearGrid();
    for (int n = 1; n <= grid.CellCount; ++n) {
        const size_t i = static_cast<size_t>(n);
        if (i < PlayerCells.size() && !PlayerCells[i].empty() && PlayerCells[i] != "0")
            grid.SetGiven(static_cast<int16_t>(n), PlayerCells[i]);
    }
    switch (grid.CountSolutions(2, kCheckBudget)) {
    case 0: common::Say(common::Announced("system\\custnone.wav")); break;
    case 1: break;
    case 2: common::Say(common::Announced("system\\custmany.wav")); break;
    default: common::Say(common::Announced("system\\custunchecked.wav")); break;
    }
}

}  // namespace

std::string CustomPuzzleName(const platform::LocalTime& t) {
    const std::string year = std::to_string(t.year);
    return std::to_string(t.day) + "-" + std::to_string(t.month) + "-" +
           (year.size() >= 2 ? year.substr(year.size() - 2) : year) + static_cast<char>('A' + t.hour) +
           std::to_string(t.minute);
}

void ClearPuzzleCells() {
    puzzler::PuzzleCells.assign(static_cast<size_t>(sudoku::CellCount) + 1, "0");
}

void NewBlankPuzzle() {
    puzzler::InitPuzzleBook();
    sudoku::SetupGrid();
    PlayerCells.assign(static_cast<size_t>(sudoku::CellCount) + 1, "");
    ClearPuzzleCells();
    PlayerCells = puzzler::PuzzleCells;
}

namespace {

constexpr const char* kClosedMarker = "puzzle.closed";

// Stores the grid under the first free name of this minute; false with the reason in error.
bool StorePuzzle(std::string& name, std::string& error) {
    const std::string bytes = PuzzleBytes();
    const std::string stem = CustomPuzzleName(platform::Now());
    const std::string folder = common::PlayerPath(kFolder);
    // The folder's own failure is the one to name: writing into a folder that is not
    // there would only say "No such file or directory".
    std::error_code ec;
    if (!common::MakeFolders(folder, ec) && ec) {
        error = "the folder " + folder + " cannot be made: " + ec.message();
        return false;
    }
    WriteResult result = WriteResult::Exists;
    for (int suffix = 1; result == WriteResult::Exists && suffix <= kMaxSuffix; ++suffix) {
        name = suffix == 1 ? stem : stem + "-" + std::to_string(suffix);
        result = WriteWholeFile(folder + "/" + name + ".usp", bytes, false, error);
    }
    if (result == WriteResult::Exists) error = "every name of this minute is taken";
    else if (result == WriteResult::Failed) error = "in " + folder + ": " + error;
    return result == WriteResult::Written;
}

}  // namespace

void SaveCustomPuzzle(bool (*tryAgain)()) {
    // A puzzle that cannot be stored stays in memory until it is stored or the player
    // leaves it: nothing the player typed is dropped without their word.
    for (;;) {
        std::string name, error;
        if (StorePuzzle(name, error)) {
            common::Say(common::SpelledNameMessage("system\\savecust.wav", name, false));
            TellSolutions();
            return;
        }
        common::ReportFailure(common::Failure::PuzzleNotStored,
                              "The custom puzzle could not be saved (" + error + ").", kTitle);
        common::Say(common::Announced("system\\alerts\\tryagain.wav"));
        if (!tryAgain()) return;
    }
}

namespace {

// An untouched grid holds nothing of the player's.
bool AnythingTyped() {
    for (size_t n = 1; n < PlayerCells.size(); ++n)
        if (PlayerCells[n] != "0" && !PlayerCells[n].empty()) return true;
    return false;
}

}  // namespace

std::vector<platform::LastFile> PuzzleClosingFiles() {
    if (!AnythingTyped()) return {};
    const std::string folder = common::PlayerPath(kFolder);
    const std::string stem = CustomPuzzleName(platform::Now());
    std::string name = stem;
    for (int suffix = 2; suffix <= kMaxSuffix && common::PathExists(folder + "/" + name + ".usp"); ++suffix)
        name = stem + "-" + std::to_string(suffix);
    return {{folder + "/" + name + ".usp", PuzzleBytes(), false},
            {common::PlayerPath(kClosedMarker), name + "\n", true}};
}

bool KeepPuzzleOnClose() {
    if (!AnythingTyped()) return true;
    std::string name, error;
    if (!StorePuzzle(name, error)) {
        common::LogError("The custom puzzle being made could not be kept at the close (" + error + ")");
        return false;
    }
    // The next main menu tells the player where their puzzle went.
    if (WriteWholeFile(common::PlayerPath(kClosedMarker), name + "\n", true, error) != WriteResult::Written) {
        common::LogError("The custom puzzle being made was kept as " + name +
                         ".usp at the close, but the note for the next start could not be written (" + error + ")");
        return false;
    }
    return true;
}

void TellPuzzleKeptOnClose() {
    const std::string path = common::PlayerPath(kClosedMarker);
    std::string name;
    {
        std::ifstream in = common::InputFile(path);
        if (!in) return;
        std::getline(in, name);
    }
    std::error_code ec;
    common::RemovePath(path, ec);
    common::ReportFailure(common::Failure::PuzzleKeptOnClose,
                          "The custom puzzle being made when the program was closed was stored as " + name + ".usp.",
                          kTitle);
    if (name.empty()) return;
    common::Say(common::SpelledNameMessage("system\\savecust.wav", name, true));
}

bool LoadCustomPuzzle() {
    std::string bytes;
    // The folder the menu listed.
    const std::string path = common::PlayerPath(kFolder) + "/" + CustomPuzzleFile;
    // Told like every failure: the buzz of a refusal, the sentence, and the details logged.
    auto refuse = [&path](const std::string& why) {
        PlayFromStart(common::InvalidSound, 0, true);
        common::ReportFailure(common::Failure::PuzzleDamaged, path + " cannot be played: " + why + ".", kTitle);
        return false;
    };
    if (!common::ReadFileStart(path, kMaxFileBytes, bytes)) return refuse("it cannot be read");
    if (bytes.size() < 2) return refuse("it is too short");
    const auto box = static_cast<int16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8);
    if (box != 3 && box != 4) return refuse("it has no grid size of 9 by 9 or 16 by 16");
    const int cells = box * box * box * box;
    const std::string symbols = std::string(sudoku::kAllSymbols).substr(0, static_cast<size_t>(box * box));
    std::vector<std::string> puzzle(static_cast<size_t>(cells) + 1);
    size_t pos = 2;
    for (std::string& entry : puzzle) {
        if (bytes.size() - pos < 3) return refuse("it is shorter than its grid needs");
        const unsigned length = static_cast<uint8_t>(bytes[pos]) | static_cast<uint8_t>(bytes[pos + 1]) << 8;
        const char c = bytes[pos + 2];
        if (length != 1 || (c != '0' && symbols.find(c) == std::string::npos))
            return refuse("cell " + std::to_string((pos - 2) / 3) + " holds no symbol of its grid");
        entry.assign(1, c);
        pos += 3;
    }

    sudoku::BoxSize = box;
    sudoku::SetupGrid();
    PlayerCells.assign(static_cast<size_t>(sudoku::CellCount) + 1, "");
    sudoku::ClearGrid();
    puzzler::PuzzleCells = std::move(puzzle);
    return true;
}

}  // namespace mainGame
