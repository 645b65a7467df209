// Flow tests of play on the virtual platform: a temporary program folder with tiny
// recordings of known lengths, a small sound archive of one theme, a puzzle book, and a
// summary of what was heard (sound, start time, pan) read from the sound trace.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "store/settings.h"
#include "audio/modPAK.h"
#include "audio/pak_format.h"
#include "audio/playback.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/aids.h"
#include "game/game.h"
#include "input/actions.h"
#include "input/keyboard.h"
#include "menus/menu.h"
#include "platform/pause.h"
#include "support/virtual_fixture.h"

namespace gametest {

// Lengths of the fixture recordings in milliseconds (22050 Hz, so 22.05 frames a ms).
constexpr int kCellMs = 150;    // the theme's cell sounds
constexpr int kTitleMs = 200;   // the theme's title
constexpr int kLoopMs = 500;    // the theme's loop (stereo)
constexpr int kBeepMs = 40;     // beep0..2
constexpr int kInvalidMs = 60;  // the invalid sound
constexpr int kWordMs = 120;    // every other loose word and effect
constexpr int kNumberMs = 80;   // the number words

// 16-bit PCM WAV of ms milliseconds of a square wave (never silent).
inline std::string Wav(int ms, int channels = 1) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(ms * 22.05));
    const uint32_t dataBytes = frames * 2u * static_cast<uint32_t>(channels);
    std::string out = "RIFF";
    auto le32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&out](uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    le32(36 + dataBytes);
    out += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(static_cast<uint16_t>(channels));
    le32(22050);
    le32(22050u * 2u * static_cast<uint32_t>(channels));
    le16(static_cast<uint16_t>(2 * channels));
    le16(16);
    out += "data";
    le32(dataBytes);
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) le16(static_cast<uint16_t>((f / 25) % 2 ? 6000 : -6000));
    return out;
}

// A valid solved 9x9 or 16x16 grid in cell-number order (column by column), symbol s as
// the book's letter "H" + s.
inline std::string SolvedBookText(int box) {
    const int side = box * box;
    std::string t;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) t += static_cast<char>('H' + (x + box * (y % box) + y / box) % side);
    return t;
}

// The same grid with every cell whose number is a multiple of `every` left empty.
inline std::string HoledBookText(int box, int every) {
    std::string t = SolvedBookText(box);
    for (size_t n = 1; n <= t.size(); ++n)
        if (n % static_cast<size_t>(every) == 0) t[n - 1] = 'x';
    return t;
}

struct Heard {
    uint32_t time;
    std::string name;  // "sounds\beep1.wav" for loose files, "numbers/5.wav" for entries
    int32_t pan;
    bool looping;
};

inline bool operator==(const Heard& a, const Heard& b) {
    return a.time == b.time && a.name == b.name && a.pan == b.pan && a.looping == b.looping;
}
inline std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << "{" << h.time << " " << h.name << " pan " << h.pan << (h.looping ? " loop" : "") << "}";
}

class GameTest : public VirtualTest {
protected:
    void SetUp() override {
        VirtualTest::SetUp();
        WriteRecordings();
        WriteArchive();
        common::LoadStandardSounds();
        common::LoadThemeList();
        ASSERT_TRUE(modPAK::OpenPak("themes.des"));
        common::HighScore = 0;
        common::AdvancedMode = false;
        common::DifficultyLevel = 0;
        common::GameMode = 0;
        common::CurrentTheme = "numbers/";
        mainGame::Game = {};  // TearDown released the theme sounds
        actions::ClearActions();
        // A test that loses its way ends here instead of spinning for ever.
        vplat::CloseWindowAt(30u * 60u * 1000u);
    }

    void TearDown() override {
        sound_device::Release(mainGame::EntryMarker);
        sound_device::Release(mainGame::ThemeLoop);
        sound_device::Release(mainGame::ClockSound);
        sound_device::Release(mainGame::ChimeSound);
        VirtualTest::TearDown();
    }

    // The loose files the game, the yes/no question and the numbers need.
    void WriteRecordings() {
        WriteFile("sounds/beep0.wav", Wav(kBeepMs));
        WriteFile("sounds/beep1.wav", Wav(kBeepMs));
        WriteFile("sounds/beep2.wav", Wav(kBeepMs));
        WriteFile("sounds/invalid.wav", Wav(kInvalidMs));
        for (const char* f : {"alert", "notsaved", "notstored", "tryagain", "settings", "sounds", "book", "notsavedgame", "log",
                              "window", "keptonclose", "puzzleonclose", "puzzledamaged"})
            WriteFile(std::string("system/alerts/") + f + ".wav", Wav(kBeepMs));
        for (const char* w : {"basic", "advanced", "points", "sollution", "scanning", "column", "row",
                              "region", "slidedown", "coords", "minute", "minutes", "second", "seconds",
                              "gameover", "complete", "incomplete", "yfsw", "nhs", "bell", "clock",
                              "chime", "saved", "invfile", "untimed", "notecue", "notemode", "symbolmode", "added",
                              "removed", "notes", "nonotes", "noundo", "noredo", "emptycells", "hint/lastsymbol",
                              "hint/onlyregion", "hint/onlycolumn", "hint/onlyrow", "hint/lockedbox",
                              "hint/lockedline", "hint/subset", "hint/square", "hint/pair", "hint/forced",
                              "hint/wrong", "hint/nothingleft", "hint/nostep"})
            WriteFile(std::string("sounds/") + w + ".wav", Wav(kWordMs));
        for (char c : std::string("ABCDEFG")) WriteFile(std::string("system/initials/") + c + ".wav", Wav(kNumberMs));
        for (int n = 1; n <= 19; ++n) WriteFile("sounds/numbers/" + std::to_string(n) + ".wav", Wav(kNumberMs));
        for (int n = 20; n <= 90; n += 10)
            WriteFile("sounds/numbers/" + std::to_string(n) + ".wav", Wav(kNumberMs));
        for (const char* w : {"zero", "hundred", "thousand", "million", "billion", "minus", "point"})
            WriteFile(std::string("sounds/numbers/") + w + ".wav", Wav(kNumberMs));
        WriteFile("system/menu/seagull0.wav", Wav(kWordMs));
        WriteFile("system/menu/seagull1.wav", Wav(kWordMs));
        WriteFile("system/menu/menuloop.wav", Wav(kLoopMs, 2));
        WriteFile("system/menu/tavimo.wav", Wav(kWordMs));
        const std::pair<const char*, int> menus[] = {{"main", 8}, {"grid", 2}, {"diff", 7}, {"mode", 3}, {"yesno", 2}, {"options", 4}, {"quick", 2}, {"contrast", 2}, {"speed", 4}, {"notes", 2}};
        for (const auto& [menu, items] : menus) {
            WriteFile(std::string("system/menu/") + menu + "/title.wav", Wav(kWordMs));
            for (int i = 0; i < items; ++i)
                WriteFile(std::string("system/menu/") + menu + "/item" + std::to_string(i) + ".wav", Wav(kWordMs));
        }
    }

    // One theme, "numbers/", and the archive's error sound.
    void WriteArchive() {
        const auto src = Folder() / "paksrc";
        auto put = [&](const std::string& name, const std::string& bytes) {
            const auto path = src / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
        for (char c : std::string("0123456789ABCDEFG")) put(std::string("numbers/") + c + ".wav", Wav(kCellMs));
        put("numbers/title.wav", Wav(kTitleMs));
        put("numbers/loop.wav", Wav(kLoopMs, 2));
        put("sounds/error.wav", Wav(kWordMs));
        std::vector<uint8_t> pak;
        std::string error;
        ASSERT_TRUE(pakfmt::PackFolder(common::Utf8FromPath(src), pak, error)) << error;
        WriteFile("themes.des", std::string(pak.begin(), pak.end()));
    }

    // A puzzle book: section name -> book texts.
    void WriteBook(const std::map<std::string, std::vector<std::string>>& sections) {
        std::string text;
        for (const auto& [name, puzzles] : sections) {
            text += "[" + name + "]\r\n";
            for (size_t i = 0; i < puzzles.size(); ++i) text += std::to_string(i + 1) + "=" + puzzles[i] + "\r\n";
        }
        WriteFile("tavimo.dat", text);
    }

    // A grid set up directly, as RunGame would leave it just before play: puzzle text in
    // cell-number order ("0" empty), the player's grid a copy, cursor top left, theme
    // sounds loaded.
    void StartGrid(int box, const std::string& puzzle) {
        sudoku::BoxSize = static_cast<int16_t>(box);
        sudoku::SetupGrid();
        ASSERT_EQ(static_cast<int>(puzzle.size()), sudoku::CellCount);
        puzzler::PuzzleCells.assign(static_cast<size_t>(sudoku::CellCount) + 1, "");
        for (int n = 1; n <= sudoku::CellCount; ++n) puzzler::PuzzleCells[n] = std::string(1, puzzle[n - 1]);
        mainGame::PlayerCells = puzzler::PuzzleCells;
        mainGame::ResetAids();
        mainGame::CursorX = mainGame::CursorY = 0;
        mainGame::CurrentRegion = mainGame::LastRegion = mainGame::RegionOf(0, 0);
        mainGame::GameRunning = true;
        mainGame::SolutionView = false;
        mainGame::PuzzleComplete = false;
        modPAK::LoadPakSound(mainGame::EntryMarker, "numbers/0.wav", 22050, 1);
        modPAK::LoadPakSound(mainGame::ThemeLoop, "numbers/loop.wav", 22050, 2);
        sound_device::Play(mainGame::ThemeLoop, true);
        platform::PumpMessages();  // so that what follows starts later than the loop
    }

    // Runs the play loop's key handling until `until` on the virtual clock (keys scheduled
    // before), or until Escape ends the game.
    static void PlayUntil(uint32_t until) {
        while (vplat::Clock() < until && mainGame::GameRunning) {
            platform::PumpMessages();
            mainGame::HandleGameKeys();
        }
    }

    // Taps the keys one after another from now, `gap` ms apart, and plays until the last
    // has been handled and everything it started is over.
    static void Keys(const std::vector<uint8_t>& keys, uint32_t gap = 1500) {
        const uint32_t last = vplat::TapEvery(keys, vplat::Clock() + 10, gap);
        PlayUntil(last + gap);
        SettleKeys();
    }

    // Holds a modifier around a tap.
    static void Chord(uint8_t modifier, uint8_t key, uint32_t settle = 1500) {
        const uint32_t t = vplat::Clock() + 10;
        vplat::KeyDown(modifier, t);
        vplat::Tap(key, t + 20);
        vplat::KeyUp(modifier, t + 100);
        PlayUntil(t + settle);
        SettleKeys();
    }

    // Lets the scheduled key events still to come (the release of an Escape that ended the
    // game early) happen, so that no key stays down into what follows.
    static void SettleKeys() {
        while (vplat::PendingKeyEvents() > 0) platform::PumpMessages();
        common::PollKeyboard();
    }

    // What was started (play or loop) since `since`, with each buffer's pan at that moment.
    std::vector<Heard> HeardSince(uint32_t since = 0) const {
        std::map<int32_t, std::pair<std::string, int32_t>> buffers;
        std::vector<Heard> out;
        const std::string folder = Folder().string() + "/";
        for (const vplat::SoundEvent& e : vplat::SoundTrace()) {
            if (e.op == "create") {
                std::string name = e.name;
                if (name.rfind(folder, 0) == 0) {
                    name = name.substr(folder.size());
                    for (char& c : name)
                        if (c == '/') c = '\\';
                }
                buffers[e.buffer] = {name, 0};
            } else if (e.op == "pan") {
                buffers[e.buffer].second = e.value;
            } else if ((e.op == "play" || e.op == "loop") && e.time >= since) {
                const auto& b = buffers[e.buffer];
                out.push_back({e.time, b.first, b.second, e.op == "loop"});
            }
        }
        return out;
    }

    // Names only, in order.
    std::vector<std::string> NamesSince(uint32_t since = 0) const {
        std::vector<std::string> out;
        for (const Heard& h : HeardSince(since)) out.push_back(h.name);
        return out;
    }

    // Names with pans, "name@pan", in order.
    std::vector<std::string> NamesAndPansSince(uint32_t since = 0) const {
        std::vector<std::string> out;
        for (const Heard& h : HeardSince(since)) out.push_back(h.name + "@" + std::to_string(h.pan));
        return out;
    }

    std::string ReadText(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The solved grid the aid and play tests start from: symbol of cell (x, y).
inline char SolvedAt(int box, int x, int y) {
    static const std::string symbols = "123456789ABCDEFG";
    return symbols[static_cast<size_t>((x + box * (y % box) + y / box) % (box * box))];
}

// Cell (x, y) holds the solved symbol when x + y is even, else it is empty.
inline std::string Checkered(int box) {
    const int side = box * box;
    std::string t;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) t += (x + y) % 2 ? '0' : SolvedAt(box, x, y);
    return t;
}

}  // namespace gametest
