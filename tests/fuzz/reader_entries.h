// One input to the saved game reader or the custom puzzle reader, run on the virtual
// platform in a prepared program folder, with the checks every input must pass: no crash
// (the sanitizers see to reads outside the data), a file that is never deleted unless it
// loaded, and a game state that is either the whole loaded game or untouched.
// Shared by the fuzz targets and the regression tests that replay their corpora.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "../support/host.h"
#include "../support/wav.h"
#include "common/files.h"
#include "store/settings.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/custom_puzzle.h"
#include "game/game.h"
#include "game/saved_game.h"
#include "input/keyboard.h"
#include "platform/virtual/virtual_platform.h"

namespace fuzzentry {

enum class Outcome { Loaded, Refused, Ended };

struct Result {
    Outcome outcome = Outcome::Refused;
    std::string fault;  // "" when every check held
};

// Writes the two sounds the readers may play into the program folder `folder` (which must
// exist) and points the virtual platform at it.
inline void PrepareFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    vplat::SetProgramFolder(folder);
    // The player's files live in the per-user data folder: one of our own.
    vplat::SetDataFolder((fs::path(folder) / "data").string());
    fs::create_directories(fs::path(folder) / "data" / "tavimo");
    fs::create_directories(fs::path(folder) / "sounds");
    const std::string wav = testwav::Pcm16(1, 22050, std::vector<int16_t>(22, 1000));  // 1 ms
    for (const char* name : {"invfile.wav", "invalid.wav"})
        std::ofstream(fs::path(folder) / "sounds" / name, std::ios::binary) << wav;
}

namespace detail {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh platform for one input: clock, keys, mixer, messages.
inline void FreshRun() {
    vplat::Reset();
    common::ResetKeyState();
    common::LoadThemeList();
    common::CreateSoundBuffer(common::InvalidSound, "sounds\\invalid.wav");
}

// The game state a refused file must leave alone.
struct State {
    int16_t box, side, cells;
    uint8_t level, mode;
    std::string theme;
    std::vector<std::string> puzzle, player;

    static State Now() {
        return {sudoku::BoxSize,          sudoku::GridSide,      sudoku::CellCount,    common::DifficultyLevel,
                common::GameMode,         common::CurrentTheme,  puzzler::PuzzleCells, mainGame::PlayerCells};
    }
    bool operator==(const State&) const = default;
};

// Sets a recognisable state before each input so that a change shows.
inline void MarkState() {
    sudoku::BoxSize = 3;
    sudoku::GridSide = 9;
    sudoku::CellCount = 81;
    common::DifficultyLevel = 5;
    common::GameMode = 1;
    common::CurrentTheme = "abc/";
    puzzler::PuzzleCells.assign(82, "x");
    mainGame::PlayerCells.assign(82, "y");
}

// A cell array of the loaded geometry holding only symbols of the grid and "0".
inline std::string CellsFault(const std::vector<std::string>& cells, const char* what) {
    if (static_cast<int>(cells.size()) != sudoku::CellCount + 1) return std::string(what) + " has the wrong size";
    const std::string symbols = std::string(sudoku::kAllSymbols).substr(0, static_cast<size_t>(sudoku::GridSide));
    for (const std::string& c : cells)
        if (c.size() != 1 || (c != "0" && symbols.find(c[0]) == std::string::npos))
            return std::string(what) + " holds \"" + c + "\"";
    return "";
}

inline std::string GeometryFault() {
    const int box = sudoku::BoxSize;
    if (box != 3 && box != 4) return "box size " + std::to_string(box);
    if (sudoku::GridSide != box * box || sudoku::CellCount != box * box * box * box) return "inconsistent geometry";
    return "";
}

}  // namespace detail

// The bytes as "saved.sds", then LoadSavedGame as RunGame calls it.
inline Result SavedGameInput(const std::string& folder, const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    detail::FreshRun();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path path = fs::path(folder) / "data" / "tavimo" / "saved.sds";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    detail::MarkState();
    const detail::State before = detail::State::Now();

    Result r;
    try {
        r.outcome = mainGame::LoadSavedGame() ? Outcome::Loaded : Outcome::Refused;
    } catch (const vplat::ProgramEnded&) {
        r.outcome = Outcome::Ended;
    }
    const bool kept = fs::exists(path) && detail::ReadAll(path) == bytes;
    int32_t first = 0;
    if (size >= 4) first = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);

    switch (r.outcome) {
        case Outcome::Ended:
            r.fault = "the program ended on a saved game";
            break;
        case Outcome::Refused:
            if (!kept) r.fault = "a refused file was changed or deleted";
            else if (size >= 4 && first != mainGame::SaveKeyBase &&
                     (vplat::Messages().empty() || vplat::Messages().back().text.rfind("Error!", 0) != 0))
                r.fault = "a file without the key refused without \"Error!\"";
            else if (!(detail::State::Now() == before)) r.fault = "a refused file changed the game state";
            break;
        case Outcome::Loaded: {
            if (!kept) r.fault = "a loaded file was changed or deleted before its game ended";
            else if (size < 4 || first != mainGame::SaveKeyBase) r.fault = "loaded without the key";
            // Untimed, unless the file says it was a custom puzzle or one being made.
            else if (common::GameMode != 0 && common::GameMode != 2 && common::GameMode != 99)
                r.fault = "a resumed game is not untimed, custom or being made";
            else if (std::string g = detail::GeometryFault(); !g.empty()) r.fault = g;
            else if (std::string p = detail::CellsFault(puzzler::PuzzleCells, "the puzzle"); !p.empty()) r.fault = p;
            else if (std::string q = detail::CellsFault(mainGame::PlayerCells, "the player's grid"); !q.empty()) r.fault = q;
            else {
                bool known = common::CurrentTheme.empty();
                for (const std::string& t : common::ThemeList) known = known || t == common::CurrentTheme;
                if (!known) r.fault = "unknown theme \"" + common::CurrentTheme + "\"";
            }
            break;
        }
    }
    return r;
}

// The bytes as "puzzles/fuzz.usp", chosen in the menu, then LoadCustomPuzzle.
inline Result CustomPuzzleInput(const std::string& folder, const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    detail::FreshRun();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path puzzles = fs::path(folder) / "data" / "tavimo" / "puzzles";
    fs::create_directories(puzzles);
    const fs::path path = puzzles / "fuzz.usp";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    detail::MarkState();
    const detail::State before = detail::State::Now();
    mainGame::CustomPuzzleFile = "fuzz.usp";

    Result r;
    r.outcome = mainGame::LoadCustomPuzzle() ? Outcome::Loaded : Outcome::Refused;
    if (!fs::exists(path) || detail::ReadAll(path) != bytes) {
        r.fault = "the puzzle file was changed or deleted";
    } else if (r.outcome == Outcome::Refused) {
        if (!(detail::State::Now() == before)) r.fault = "a refused file changed the game state";
    } else if (std::string g = detail::GeometryFault(); !g.empty()) {
        r.fault = g;
    } else if (size < 2 || sudoku::BoxSize != (data[0] | data[1] << 8)) {
        r.fault = "the grid size is not the file's";
    } else if (static_cast<int>(size) < 2 + 3 * (sudoku::CellCount + 1)) {
        r.fault = "a short file loaded";
    } else if (std::string p = detail::CellsFault(puzzler::PuzzleCells, "the puzzle"); !p.empty()) {
        r.fault = p;
    }
    return r;
}

// The fuzz targets' program folder: a temporary one, made and prepared on first use and
// removed when the process ends.
inline const std::string& FuzzFolder() {
    static std::string folder;
    if (folder.empty()) {
        folder = common::Utf8FromPath(testhost::MakeTempFolder("tavimo-fuzz-"));
        if (folder.empty()) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        PrepareFolder(folder);
    }
    return folder;
}

}  // namespace fuzzentry
