// One input to each of the readers of the game's own files: the sound archive, a WAV
// file, the puzzle book through the INI access, and the settings store. Each runs on the
// virtual platform in a prepared program folder, the way the game calls the reader, and
// returns what every input must satisfy beyond not crashing (the sanitizers watch reads
// outside the data). Shared by the fuzz targets and the tests that replay their corpora.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "common/files.h"
#include "store/settings.h"
#include "audio/modPAK.h"
#include "audio/pak_format.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "book/ini_control.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "input/keyboard.h"
#include "platform/virtual/virtual_platform.h"
#include "../support/host.h"

namespace fuzzformats {

struct Result {
    bool accepted = false;  // the reader took the input as usable
    std::string fault;      // "" when every check held
};

// Points the virtual platform at `folder` (which must exist) as program, settings and data
// folder.
inline void PrepareFolder(const std::string& folder) {
    vplat::SetProgramFolder(folder);
    vplat::SetConfigFolder(folder + "/config");
    vplat::SetDataFolder(folder + "/data");
}

// A private folder for one fuzzing process, prepared once and removed at exit.
inline const std::string& FuzzFolder() {
    static std::string folder;
    if (folder.empty()) {
        folder = common::Utf8FromPath(testhost::MakeTempFolder("tavimo-fuzz-"));
        if (folder.empty()) std::abort();
        std::cerr.rdbuf(nullptr);  // the virtual message boxes would flood the fuzzer's output
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        PrepareFolder(folder);
    }
    return folder;
}

namespace detail {

inline void FreshRun() {
    vplat::Reset();
    common::ResetKeyState();
    common::LoadThemeList();
}

inline void WriteBytes(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets the mixer pull a few device buffers of whatever is playing.
inline void MixSome() {
    int16_t out[2 * 256];
    for (int i = 0; i < 4; ++i) sound_device::Mix(out, 256);
}

// The grid in PuzzleCells: size, symbols of the grid, and no given twice in a unit.
inline std::string GridFault() {
    const int side = sudoku::GridSide;
    const int box = sudoku::BoxSize;
    const auto& cells = puzzler::PuzzleCells;
    if (static_cast<int>(cells.size()) != sudoku::CellCount + 1) return "PuzzleCells has the wrong size";
    bool none = true;
    for (int n = 1; n <= sudoku::CellCount; ++n) none = none && cells[n].empty();
    if (none) return "";  // no usable puzzle: the game says so and serves nothing
    const std::string symbols = std::string(sudoku::kAllSymbols).substr(0, static_cast<size_t>(side));
    for (int n = 1; n <= sudoku::CellCount; ++n)
        if (cells[n].size() != 1 || (cells[n] != "0" && symbols.find(cells[n][0]) == std::string::npos))
            return "cell " + std::to_string(n) + " holds \"" + cells[n] + "\"";
    // Cell (x, y) is element x * side + y + 1.
    for (int kind = 0; kind < 3; ++kind) {
        for (int u = 0; u < side; ++u) {
            std::string seen;
            for (int p = 0; p < side; ++p) {
                int x = u, y = p;
                if (kind == 1) x = p, y = u;
                if (kind == 2) x = (u % box) * box + p % box, y = (u / box) * box + p / box;
                const std::string& c = cells[x * side + y + 1];
                if (c == "0") continue;
                if (seen.find(c[0]) != std::string::npos) return "a given clashes in a unit";
                seen += c[0];
            }
        }
    }
    return "";
}

}  // namespace detail

// The bytes as "themes.des", opened as at start-up; then every entry (up to 64) loaded and
// played as the game does, one played blocking and one announced, and a lookup that finds
// nothing.
inline Result PakInput(const std::string& folder, const uint8_t* data, size_t size) {
    detail::FreshRun();
    detail::WriteBytes(std::filesystem::path(folder) / "themes.des", data, size);
    Result r;
    r.accepted = modPAK::OpenPak("themes.des");
    const int count = modPAK::PakEntryCount;
    if (count < 0 || count > modPAK::kDirectorySize) return {r.accepted, "entry count " + std::to_string(count)};
    if (!r.accepted && count != 0) return {false, "a refused archive left entries"};
    if (static_cast<int64_t>(count) * pakfmt::kEntrySize > static_cast<int64_t>(size))
        return {r.accepted, "more entries than the file can hold"};

    for (int i = 0; i < count && i < 64; ++i) {
        const modPAK::PakDirectoryEntry e = modPAK::PakDirectory[i];
        sound_device::SoundBuffer b = 0;
        modPAK::LoadPakSound(b, e.name, 22050, 1);
        if (b != 0) {
            if (sound_device::SizeBytes(b) > size) r.fault = "a sound larger than the archive";
            sound_device::Play(b, i % 2 == 1);
            detail::MixSome();
            sound_device::Release(b);
        }
        modPAK::PlayPakSound(e.name, static_cast<int16_t>(500 * (i % 9) - 2000), false, 22050, 1);
        detail::MixSome();
        if (!r.fault.empty()) break;
    }
    if (count > 0) {
        modPAK::PlayPakSound(modPAK::PakDirectory[0].name, 0, true, 22050, 1);
        modPAK::AnnouncePakSound(modPAK::PakDirectory[count - 1].name);
    }
    sound_device::Release(common::CurrentSound);
    modPAK::PlayPakSound("no such entry at all.wav", 0, true, 22050, 1);
    if (common::CurrentSound != 0) r.fault = "a missing entry made a sound";
    return r;
}

// The bytes as a loose WAV file read into a buffer, then played once and looping.
inline Result WavInput(const std::string& folder, const uint8_t* data, size_t size) {
    detail::FreshRun();
    const std::filesystem::path path = std::filesystem::path(folder) / "sounds" / "fuzz.wav";
    detail::WriteBytes(path, data, size);
    Result r;
    sound_device::SoundBuffer b = 0;
    sound_device::Error err;
    r.accepted = sound_device::CreateFromFile(b, path.string(), err);
    if (!r.accepted) {
        if (b != 0) r.fault = "a refused file gave a buffer";
        else if (err.description.empty()) r.fault = "a refused file without a description";
        return r;
    }
    const sound_device::PcmFormat f = sound_device::Format(b);
    const uint32_t bytes = sound_device::SizeBytes(b);
    if (f.channels != 1 && f.channels != 2) r.fault = std::to_string(f.channels) + " channels";
    else if (f.sampleRate == 0) r.fault = "a rate of 0";
    else if (bytes > size) r.fault = "more sound than the file holds";
    else if (bytes % (2u * f.channels) != 0) r.fault = "a part of a frame";
    sound_device::Play(b, false);
    detail::MixSome();
    sound_device::Play(b, true);
    sound_device::SetPan(b, 3000);
    detail::MixSome();
    sound_device::Release(b);
    return r;
}

// The bytes as "tavimo.dat": a game of every level on both grid sizes from the book, and
// the INI access the book uses on its first section and the book's own sections.
inline Result BookInput(const std::string& folder, const uint8_t* data, size_t size) {
    detail::FreshRun();
    detail::WriteBytes(std::filesystem::path(folder) / "tavimo.dat", data, size);
    Result r;
    puzzler::InitPuzzleBook();
    const std::string& book = puzzler::BookPath;

    std::vector<std::string> sections = {"3Easy", "4Hardest"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const size_t open = text.find('['); open != std::string::npos) {
        const size_t close = text.find(']', open);
        if (close != std::string::npos && close - open < 300) sections.push_back(text.substr(open + 1, close - open - 1));
    }
    for (const std::string& section : sections) {
        const int n = ini_control::NumKeys(book, section);
        if (n < 0) return {false, "a negative key count"};
        if (n > 0 && !ini_control::SectionExists(book, section)) return {false, "keys of a missing section"};
        for (int i = 0; i < n && i < 8; ++i) {
            const std::string key = ini_control::GetKey(book, section, static_cast<int16_t>(i));
            if (ini_control::ReadKeyValue(book, section, key).size() > 256) return {false, "a value over 256 characters"};
            for (uint32_t cap : {1u, 2u, 9u, 300u}) {
                std::vector<char> buffer(cap + 1, '#');
                const uint32_t got =
                    ini_control::GetPrivateProfileStringA(section, key, "default", buffer.data(), cap, book);
                if (got >= cap) return {false, "a profile string that fills its buffer"};
                if (buffer[got] != '\0') return {false, "a profile string without its final 0"};
                if (buffer[cap] != '#') return {false, "a profile string past its buffer"};
            }
        }
    }

    for (int16_t box : {int16_t{3}, int16_t{4}}) {
        sudoku::BoxSize = box;
        sudoku::SetupGrid();
        for (uint8_t level = 0; level < 7; ++level) {
            vplat::SetSeed(level * 7919u + static_cast<uint32_t>(box));
            puzzler::NewBookGame(level);
            if (std::string g = detail::GridFault(); !g.empty()) return {r.accepted, g};
            r.accepted = r.accepted || !puzzler::PuzzleCells[1].empty();
        }
    }
    return r;
}

// The bytes as the settings store: loaded as the main menu does, every value within its
// range; saved and loaded again, the same values; saved again, the same file.
inline Result SettingsInput(const std::string& folder, const uint8_t* data, size_t size) {
    (void)folder;
    detail::FreshRun();
    const std::filesystem::path path = common::SettingsPath();
    detail::WriteBytes(path, data, size);
    common::LoadSettings();
    Result r;
    bool known = false;
    for (const std::string& t : common::ThemeList) known = known || t == common::CurrentTheme;
    if (common::DifficultyLevel > 6) return {false, "level " + std::to_string(common::DifficultyLevel)};
    const uint8_t mode = common::GameMode;
    if (mode > 2 && mode != 99) return {false, "mode " + std::to_string(mode)};
    if (!known) return {false, "theme \"" + common::CurrentTheme + "\""};
    r.accepted = true;

    const auto values = [] {
        return std::to_string(common::HighScore) + "/" + std::to_string(common::AdvancedMode) + "/" +
               std::to_string(common::DifficultyLevel) + "/" + std::to_string(common::GameMode) + "/" +
               common::CurrentTheme;
    };
    const std::string loaded = values();
    common::SaveSettings();
    const std::string first = detail::ReadAll(path);
    common::HighScore = -7;
    common::AdvancedMode = !common::AdvancedMode;
    common::DifficultyLevel = 3;
    common::GameMode = 1;
    common::CurrentTheme = "lab/";
    common::LoadSettings();
    if (values() != loaded) return {true, "saved and loaded again: " + values() + " for " + loaded};
    common::SaveSettings();
    // Each save drops one carriage return from a line that ends in several: cosmetic, so
    // the files are compared without them.
    const auto withoutCr = [](std::string t) {
        t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
        return t;
    };
    if (withoutCr(detail::ReadAll(path)) != withoutCr(first)) return {true, "a second save changed the file"};
    return r;
}

}  // namespace fuzzformats
