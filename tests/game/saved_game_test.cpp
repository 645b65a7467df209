// The saved game: the file read byte by byte against its layout, round trips of both grid
// sizes, the date in the codes, the refusal of damaged files, and replays of the fuzz corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "audio/alerts.h"
#include "book/checks.h"
#include "fuzz/reader_entries.h"
#include "game/saved_game.h"
#include "game_fixture.h"
#include "menus/menu.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace fs = std::filesystem;

int32_t I32At(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b.at(at + i))) << (8 * i);
    return static_cast<int32_t>(v);
}
int16_t I16At(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b.at(at)) | static_cast<uint8_t>(b.at(at + 1)) << 8);
}
double DoubleAt(const std::string& b, size_t at) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(static_cast<uint8_t>(b.at(at + i))) << (8 * i);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}
void PutI32At(std::string& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
void PutI16At(std::string& b, size_t at, int16_t v) {
    b.at(at) = static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
    b.at(at + 1) = static_cast<char>(static_cast<uint16_t>(v) >> 8);
}

// Every other cell of the solved grid as a given; the rest empty.
std::string HalfGiven(int box) {
    std::string t = SolvedBookText(box);
    const std::string symbols = "123456789ABCDEFG";
    for (size_t n = 0; n < t.size(); ++n) t[n] = n % 2 ? '0' : symbols[static_cast<size_t>(t[n] - 'H')];
    return t;
}

class SavedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        vplat::SetNow({2007, 12, 14, 15, 7, 30, 0});
    }

    // A game as the player leaves it: givens, a few entries, a level and the theme.
    void StartGame(int box) {
        StartGrid(box, HalfGiven(box));
        puzzler::PuzzleCells[0] = "";  // a book puzzle never fills element 0
        PlayerCells[0] = "";
        PlayerCells[2] = "5";
        PlayerCells[4] = box == 4 ? "G" : "9";
        common::DifficultyLevel = 4;
        common::CurrentTheme = "numbers/";
    }

    fs::path SavedPath() const { return PlayerDir() / "saved.sds"; }

    // What LoadSavedGame must overwrite, set to something else first.
    static void ScrambleState() {
        sudoku::BoxSize = 3;
        sudoku::GridSide = 9;
        sudoku::CellCount = 81;
        common::DifficultyLevel = 0;
        common::GameMode = 1;
        common::CurrentTheme = "abc/";
        puzzler::PuzzleCells.assign(82, "7");
        PlayerCells.assign(82, "7");
    }
};

// CRC-32 as zlib and zip compute it, one bit at a time.
uint32_t ReferenceCrc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (char byte : bytes) {
        c ^= static_cast<uint8_t>(byte);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

TEST_F(SavedGameTest, FileHoldsEveryFieldAtItsOffset) {
    ASSERT_EQ(ReferenceCrc32("123456789"), 0xCBF43926u);
    StartGame(3);
    ASSERT_TRUE(SaveGame());
    const std::string b = ReadText(SavedPath());
    ASSERT_EQ(b.size(), 715u + 16u);

    EXPECT_EQ(I32At(b, 0), SaveKeyBase);
    // 14 December 2007 is day 39430 after 30 December 1899; 15:07:30 is that part of a day.
    EXPECT_NEAR(DoubleAt(b, 4), 39430.0 + (15 * 3600 + 7 * 60 + 30) / 86400.0, 1e-6);
    EXPECT_EQ(static_cast<uint8_t>(b[12]), 4);
    EXPECT_EQ(I16At(b, 13), 81);
    EXPECT_EQ(I16At(b, 15), 3);
    EXPECT_EQ(I16At(b, 17), 9);
    EXPECT_EQ(I16At(b, 19), 8);
    EXPECT_EQ(I16At(b, 21), 81);

    const int32_t k = SaveKeyBase + 14 * 12 + 2007;
    EXPECT_EQ(I32At(b, 23), 0);  // element 0 never filled
    EXPECT_EQ(I32At(b, 27), 0);
    for (int i = 1; i <= 81; ++i) {
        const size_t at = 23 + 8 * static_cast<size_t>(i);
        EXPECT_EQ(I32At(b, at), k - i + static_cast<uint8_t>(puzzler::PuzzleCells[i][0])) << "puzzle code " << i;
        EXPECT_EQ(I32At(b, at + 4), k + i - static_cast<uint8_t>(PlayerCells[i][0])) << "player code " << i;
    }
    // "numbers/": eight characters, so K - 24, then K + each character code.
    EXPECT_EQ(I32At(b, 31 + 8 * 81), k - 24);
    for (size_t j = 0; j < 8; ++j) EXPECT_EQ(I32At(b, 35 + 8 * 81 + 4 * j), k + "numbers/"[j]);
    // The cells are not in plain text.
    EXPECT_EQ(b.find("numbers"), std::string::npos);
    // The seal: its tag, the payload's length, the CRC-32 of the 715 bytes before it, and the
    // payload's own checksum as the aids section keeps one.
    EXPECT_EQ(b.substr(715, 4), "SEAL");
    EXPECT_EQ(I32At(b, 719), 4);
    EXPECT_EQ(static_cast<uint32_t>(I32At(b, 723)), ReferenceCrc32(b.substr(0, 715)));
}

TEST_F(SavedGameTest, BothGridSizesComeBackWholeAndTheFileStaysUntilTheGameEnds) {
    for (int box : {3, 4}) {
        SCOPED_TRACE(box);
        StartGame(box);
        common::DifficultyLevel = static_cast<uint8_t>(box == 3 ? 6 : 2);
        const auto puzzle = puzzler::PuzzleCells;
        auto player = PlayerCells;
        ASSERT_TRUE(SaveGame());
        EXPECT_EQ(fs::file_size(SavedPath()), box == 3 ? 731u : 2131u);
        EXPECT_EQ(NamesSince().back(), "sounds\\saved.wav");

        ScrambleState();
        EXPECT_TRUE(LoadSavedGame());
        EXPECT_EQ(sudoku::BoxSize, box);
        EXPECT_EQ(sudoku::GridSide, box * box);
        EXPECT_EQ(sudoku::CellCount, box * box * box * box);
        EXPECT_EQ(common::DifficultyLevel, box == 3 ? 6 : 2);
        EXPECT_EQ(common::GameMode, 0);
        EXPECT_EQ(common::CurrentTheme, "numbers/");
        // Element 0, never filled, comes back as "0"; every cell as it was.
        auto expectedPuzzle = puzzle;
        expectedPuzzle[0] = "0";
        player[0] = "0";
        EXPECT_EQ(puzzler::PuzzleCells, expectedPuzzle);
        EXPECT_EQ(PlayerCells, player);
        EXPECT_TRUE(fs::exists(SavedPath())) << "a crash or a close now loses nothing";
        RemoveSavedGame();
        EXPECT_FALSE(fs::exists(SavedPath()));
    }
}

TEST_F(SavedGameTest, SameGridOnTwoDaysGivesOtherCodesAndBothLoad) {
    StartGame(3);
    const auto player = PlayerCells;
    std::string files[2];
    const platform::LocalTime days[2] = {{2007, 12, 14, 15, 7, 0, 0}, {2026, 3, 1, 0, 0, 0, 0}};
    for (int d = 0; d < 2; ++d) {
        vplat::SetNow(days[d]);
        ASSERT_TRUE(SaveGame());
        files[d] = ReadText(SavedPath());
    }
    ASSERT_EQ(files[0].size(), files[1].size());
    for (int i = 1; i <= 81; ++i) EXPECT_NE(I32At(files[0], 23 + 8 * i), I32At(files[1], 23 + 8 * i)) << i;
    for (const std::string& f : files) {
        WritePlayerFile("saved.sds", f);
        ScrambleState();
        EXPECT_TRUE(LoadSavedGame());
        EXPECT_EQ(PlayerCells[2], "5");
        EXPECT_EQ(PlayerCells[4], "9");
        EXPECT_EQ(PlayerCells[1], player[1]);
    }
}

TEST_F(SavedGameTest, DatesCountFromTheLastDaysOf1899) {
    struct Case {
        platform::LocalTime t;
        double serial;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1900, 3, 1, 6, 0, 0, 0}, 61.25},
        {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
        {{2010, 1, 1, 0, 0, 0, 0}, 40179.0},
        {{1899, 12, 29, 18, 0, 0, 0}, -0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_NEAR(DateSerial(c.t), c.serial, 1e-9);
        int day = 0, month = 0, year = 0;
        ASSERT_TRUE(DateOfSerial(DateSerial(c.t), day, month, year));
        EXPECT_EQ(std::make_tuple(day, month, year), std::make_tuple(c.t.day, c.t.month, c.t.year));
    }
    int d, m, y;
    EXPECT_FALSE(DateOfSerial(std::nan(""), d, m, y));
    EXPECT_FALSE(DateOfSerial(1e300, d, m, y));
    EXPECT_FALSE(DateOfSerial(3e6, d, m, y));
}

TEST_F(SavedGameTest, NotASavedGameIsRefusedAloudKeptAndThePlayerGoesBack) {
    StartGame(3);
    ASSERT_TRUE(SaveGame());
    std::string wrongKey = ReadText(SavedPath());
    PutI32At(wrongKey, 0, SaveKeyBase + 1);
    const std::string cases[] = {wrongKey, std::string(4096, '\0'), std::string("\x13\x37\xde\xad random bytes")};
    for (const std::string& bytes : cases) {
        common::ResetFailures();
        vplat::ClearSoundTrace();
        WritePlayerFile("saved.sds", bytes);
        bool loaded = true;
        EXPECT_NO_THROW(loaded = LoadSavedGame());
        EXPECT_FALSE(loaded) << "no game to resume";
        ASSERT_FALSE(vplat::Messages().empty());
        EXPECT_EQ(vplat::Messages().back().text.rfind("Error!", 0), 0u);
        EXPECT_EQ(ReadText(SavedPath()), bytes) << "kept on disk";
        bool told = false;
        for (const auto& e : vplat::SoundTrace())
            told |= e.op == "create" && e.name.find("notsavedgame.wav") != std::string::npos;
        EXPECT_TRUE(told) << "the player hears it";
    }
}

// "Invalid file" comes with the alert tone every other failure has.
const std::vector<std::string> kInvalidFileTold = {"system\\alerts\\alert.wav", "sounds\\invfile.wav"};

// The file as versions before the seal wrote it: the same bytes without the last section.
std::string WithoutSeal(std::string b) {
    EXPECT_EQ(b.substr(b.size() - 16, 4), "SEAL");
    b.resize(b.size() - 16);
    return b;
}

// Damage an earlier version's file may carry: its own checks see it.
TEST_F(SavedGameTest, DamagedFilesAreUnreadableAndStay) {
    StartGame(3);
    ASSERT_TRUE(SaveGame());
    const std::string good = WithoutSeal(ReadText(SavedPath()));
    const int32_t k = SaveKeyBase + 14 * 12 + 2007;
    const size_t themeAt = 31 + 8 * 81;
    const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
        {"key only", [](std::string& b) { b.resize(4); }},
        {"cut in the cells", [](std::string& b) { b.resize(300); }},
        {"cut in the theme", [](std::string& b) { b.resize(b.size() - 2); }},
        {"box size 5", [](std::string& b) { PutI16At(b, 15, 5); }},
        {"box size 4 with a 9x9 grid", [](std::string& b) { PutI16At(b, 15, 4); }},
        {"upper index not the cell count", [](std::string& b) { PutI16At(b, 13, 80); }},
        {"last index wrong", [](std::string& b) { PutI16At(b, 19, 9); }},
        {"date not a number", [](std::string& b) { std::memset(&b[4], 0xFF, 8); }},
        {"puzzle code above 255", [k](std::string& b) { PutI32At(b, 23 + 8 * 5, k - 5 + 300); }},
        {"player code below 0", [k](std::string& b) { PutI32At(b, 23 + 8 * 5 + 4, k + 5 + 1); }},
        {"code of a letter no 9x9 grid has", [k](std::string& b) { PutI32At(b, 23 + 8 * 5, k - 5 + 'A'); }},
        {"code of a space", [k](std::string& b) { PutI32At(b, 23 + 8 * 5 + 4, k + 5 - ' '); }},
        {"negative theme length", [k, themeAt](std::string& b) { PutI32At(b, themeAt, k + 3); }},
        {"theme longer than the file", [k, themeAt](std::string& b) { PutI32At(b, themeAt, k - 3 * 1000000); }},
        {"theme we do not have", [k, themeAt](std::string& b) { PutI32At(b, themeAt + 4, k + 'N'); }},
    };
    for (const auto& [label, damage] : cases) {
        SCOPED_TRACE(label);
        std::string b = good;
        damage(b);
        WritePlayerFile("saved.sds", b);
        ScrambleState();
        const uint32_t since = vplat::Clock();
        EXPECT_FALSE(LoadSavedGame());
        EXPECT_EQ(NamesSince(since), kInvalidFileTold);
        ASSERT_FALSE(vplat::Messages().empty());
        EXPECT_NE(vplat::Messages().back().text.find("cannot be resumed"), std::string::npos);
        EXPECT_EQ(ReadText(SavedPath()), b);
        // Nothing of the damaged file reached the game.
        EXPECT_EQ(common::GameMode, 1);
        EXPECT_EQ(common::CurrentTheme, "abc/");
        EXPECT_EQ(sudoku::BoxSize, 3);
        EXPECT_EQ(PlayerCells[1], "7");
    }
    // And with no file at all.
    fs::remove(SavedPath());
    const uint32_t since = vplat::Clock();
    EXPECT_FALSE(LoadSavedGame());
    EXPECT_EQ(NamesSince(since), kInvalidFileTold);
    EXPECT_NE(ReadText(common::ErrorLogPath()).find("Invalid file: "), std::string::npos);
}

// A flipped bit in any byte of a sealed file, the grid's cells included, where the codes
// alone could turn an empty cell into a given: "Invalid file", the file kept, nothing loaded.
// The bit differs from byte to byte; byte 87 (a cell's code) gets 0x02 as a damaged disk gave it.
TEST_F(SavedGameTest, AFlippedBitInAnyByteOfASealedFileIsRefusedAndKept) {
    StartGame(3);
    CellNotes.assign(82, 0);
    CellNotes[3] = 0x15;  // notes, so that the aids section is sealed too
    ASSERT_TRUE(SaveGame());
    auto puzzle = puzzler::PuzzleCells, player = PlayerCells;
    puzzle[0] = player[0] = "0";  // never filled, read back as "0"
    const std::string good = ReadText(SavedPath());
    ASSERT_GT(good.size(), 731u) << "the notes are saved";
    const size_t themeAt = 31 + 8 * 81, end = good.size();
    const struct {
        const char* part;
        size_t from, to;
    } parts[] = {
        {"date and time of saving", 4, 12},
        {"level", 12, 13},
        {"grid sizes", 13, 23},
        {"givens and entries", 23, themeAt},
        {"theme", themeAt, 715},
        {"notes", 715, end - 16},
        {"the seal's length, CRC and checksum", end - 12, end},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.part);
        for (size_t at = part.from; at < part.to; ++at) {
            const int bit = at == 87 ? 1 : static_cast<int>(at * 3 % 8);
            std::string b = good;
            b[at] = static_cast<char>(b[at] ^ (1 << bit));
            WritePlayerFile("saved.sds", b);
            ScrambleState();
            const uint32_t since = vplat::Clock();
            ASSERT_FALSE(LoadSavedGame()) << "byte " << at << " bit " << bit;
            ASSERT_EQ(NamesSince(since), kInvalidFileTold) << at;
            ASSERT_EQ(ReadText(SavedPath()), b) << "kept, byte " << at;
            ASSERT_EQ(common::CurrentTheme, "abc/") << "nothing reached the game, byte " << at;
            ASSERT_EQ(PlayerCells[1], "7") << at;
        }
    }
}

// A sealed file ends exactly with its whole seal. Every bit of the seal's tag flipped, the
// file cut at every length inside its last two sections, and bytes appended are each
// "Invalid file", the file kept and nothing of it in the game. Cut exactly before the seal,
// it is the file an earlier version wrote, and loads (below).
TEST_F(SavedGameTest, ASealedFileMustEndWithItsWholeSeal) {
    const struct {
        const char* game;
        uint8_t mode;
    } games[] = {{"a book game with notes: the notes, then the seal", common::kModeUntimed},
                 {"a custom puzzle with notes: its kind, then the seal", common::kModeCustom}};
    for (const auto& game : games) {
        SCOPED_TRACE(game.game);
        StartGame(3);
        common::GameMode = game.mode;
        CellNotes.assign(82, 0);
        CellNotes[3] = 0x15;
        ASSERT_TRUE(SaveGame());
        const std::string good = ReadText(SavedPath());
        const size_t end = good.size(), lastTwo = game.mode == common::kModeCustom ? end - 21 : 715;
        ASSERT_EQ(good.substr(lastTwo, 4), game.mode == common::kModeCustom ? "KIND" : "AIDS");
        std::vector<std::pair<std::string, std::string>> damaged;
        for (int bit = 0; bit < 32; ++bit) {
            std::string b = good;
            b[end - 16 + bit / 8] = static_cast<char>(b[end - 16 + bit / 8] ^ (1 << bit % 8));
            damaged.emplace_back("tag bit " + std::to_string(bit), b);
        }
        for (size_t length = lastTwo + 1; length < end; ++length)
            if (length != end - 16) damaged.emplace_back("cut at " + std::to_string(length), good.substr(0, length));
        damaged.emplace_back("one byte appended", good + '\0');
        damaged.emplace_back("the seal twice", good + good.substr(end - 16));
        damaged.emplace_back("a byte appended to the unsealed file", good.substr(0, end - 16) + 'x');
        for (const auto& [label, b] : damaged) {
            WritePlayerFile("saved.sds", b);
            ScrambleState();
            const uint32_t since = vplat::Clock();
            ASSERT_FALSE(LoadSavedGame()) << label;
            ASSERT_EQ(NamesSince(since), kInvalidFileTold) << label;
            ASSERT_EQ(ReadText(SavedPath()), b) << "kept, " << label;
            ASSERT_EQ(common::CurrentTheme, "abc/") << "nothing reached the game, " << label;
            ASSERT_EQ(common::GameMode, common::kModeTimed) << label;
        }
    }
}

// Files that released versions wrote, kept byte for byte, one of each layout: before the
// notes (a book game, no sections), after the kind and before the seal (a 16x16 custom
// puzzle with notes), and sealed (a puzzle being made, with notes).
TEST_F(SavedGameTest, FilesOfReleasedVersionsStillLoad) {
    const struct {
        const char* file;
        int box;
        uint8_t mode;
        size_t cell;
        const char* entry;
        size_t noted;
        NoteSet notes;
    } files[] = {
        {"no-sections.sds", 3, common::kModeUntimed, 2, "5", 3, 0},
        {"unsealed-custom-notes.sds", 4, common::kModeCustom, 2, "G", 4, 0x8001},
        {"sealed-making-notes.sds", 3, common::kModeMaking, 81, "3", 5, 0x15},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string bytes = ReadText(fs::path(TAVIMO_SOURCE_DIR) / "tests/game/fixtures" / f.file);
        ASSERT_FALSE(bytes.empty());
        WritePlayerFile("saved.sds", bytes);
        ScrambleState();
        CellNotes.clear();
        ASSERT_TRUE(LoadSavedGame());
        EXPECT_EQ(sudoku::BoxSize, f.box);
        EXPECT_EQ(common::GameMode, f.mode);
        EXPECT_EQ(PlayerCells.at(f.cell), f.entry);
        EXPECT_EQ(CellNotes.at(f.noted), f.notes);
        EXPECT_EQ(common::CurrentTheme, "numbers/");
        EXPECT_EQ(ReadText(SavedPath()), bytes) << "kept until the game ends";
    }
}

TEST_F(SavedGameTest, EarlierVersionsFilesWithoutTheSealStillLoad) {
    for (const bool notes : {false, true}) {
        SCOPED_TRACE(notes ? "with notes" : "without notes");
        StartGame(3);
        CellNotes.assign(82, 0);
        if (notes) CellNotes[3] = 0x15;
        const auto player = PlayerCells;
        ASSERT_TRUE(SaveGame());
        const std::string old = WithoutSeal(ReadText(SavedPath()));
        EXPECT_EQ(old.size() == 715u, !notes);
        WritePlayerFile("saved.sds", old);
        ScrambleState();
        CellNotes.assign(82, 0);
        ASSERT_TRUE(LoadSavedGame());
        EXPECT_EQ(PlayerCells[2], "5");
        EXPECT_EQ(PlayerCells[4], "9");
        EXPECT_EQ(common::CurrentTheme, "numbers/");
        EXPECT_EQ(CellNotes[3], notes ? 0x15 : 0);
        EXPECT_EQ(ReadText(SavedPath()), old) << "kept until the game ends";
    }
}

TEST_F(SavedGameTest, FailedWriteSaysSoAndLeavesNothingBehind) {
    StartGame(3);
    // A saved game that is a folder cannot be replaced.
    fs::create_directories(SavedPath() / "x");
    const uint32_t since = vplat::Clock();
    EXPECT_FALSE(SaveGame());
    ASSERT_FALSE(vplat::Messages().empty());
    EXPECT_NE(vplat::Messages().back().text.find("could not be saved"), std::string::npos);
    EXPECT_EQ(NamesSince(since), (std::vector<std::string>{"system\\alerts\\alert.wav", "system\\alerts\\notsaved.wav"}))
        << "told, and no \"saved\"";
    EXPECT_TRUE(fs::is_directory(SavedPath() / "x"));
    for (const auto& e : fs::directory_iterator(PlayerDir()))
        EXPECT_EQ(e.path().filename().string().find(".saved.sds"), std::string::npos) << e.path();
}

// Main menu item 3 (three Downs and Enter from item 0), then Escape when it reopens.
void ScriptResume(uint32_t from) {
    namespace k = common::keys;
    vplat::TapEvery({k::Down, k::Down, k::Down, k::Enter}, from, 1000);
}

TEST_F(SavedGameTest, TimedGameSavedWithF7ResumesUntimedFromTheMainMenuOnce) {
    namespace k = common::keys;
    WriteBook({{"4Hard", {HoledBookText(4, 3)}}});
    common::GameMode = 1;
    common::DifficultyLevel = 4;
    sudoku::BoxSize = 4;
    uint32_t start = vplat::Clock();
    vplat::Tap(k::F7, start + 3500);
    RunGame(menu::AskYesNo);
    SettleKeys();
    std::vector<std::string> heard = NamesSince(start);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\saved.wav"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\gameover.wav"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\sollution.wav"), 0);
    EXPECT_EQ(SavedGameStatus, SavedGameState::None);
    ASSERT_EQ(fs::file_size(SavedPath()), 2131u);
    const auto puzzle = puzzler::PuzzleCells;

    // The main menu resumes it whatever size and mode were chosen since.
    sudoku::BoxSize = 3;
    ScriptResume(vplat::Clock() + 5000);
    const menu::MainMenuRequest request = menu::MainMenu();
    SettleKeys();
    ASSERT_EQ(SavedGameStatus, SavedGameState::ResumeAsked);
    ASSERT_EQ(request, menu::MainMenuRequest::Play);
    EXPECT_EQ(common::GameMode, 1);  // the stored mode, until the resumed game says otherwise

    start = vplat::Clock();
    vplat::Tap(k::F5, start + 3500);  // no clock: no frozen time of the game saved
    vplat::Tap(k::Escape, start + 5000);
    vplat::Tap(k::Escape, start + 10500);  // no to the solution
    RunGame(menu::AskYesNo);
    SettleKeys();
    EXPECT_EQ(sudoku::BoxSize, 4);
    EXPECT_EQ(common::GameMode, 0);
    EXPECT_EQ(puzzler::PuzzleCells[1], puzzle[1]);
    EXPECT_FALSE(fs::exists(SavedPath()));
    // Untimed: no clock, judged and offered the solution like any untimed game.
    heard = NamesSince(start);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\clock.wav"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\untimed.wav"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\minutes.wav"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\incomplete.wav"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\sollution.wav"), 1);
    common::GameMode = 1;
    common::LoadSettings();
    EXPECT_EQ(common::GameMode, 0);
    EXPECT_EQ(common::DifficultyLevel, 4);

    // Item 3 again: the invalid sound, and the menu stays until Escape.
    start = vplat::Clock();
    ScriptResume(start + 5000);
    vplat::Tap(k::Escape, start + 11000);
    const menu::MainMenuRequest second = menu::MainMenu();
    SettleKeys();
    EXPECT_EQ(SavedGameStatus, SavedGameState::None);
    EXPECT_EQ(second, menu::MainMenuRequest::Quit);
    heard = NamesSince(start);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\invalid.wav"), 1);
}

// The committed fuzz corpus, replayed: every input passes the reader's checks, the
// well-formed seeds load (with their notes when they have them), the damaged ones do not.
TEST_F(SavedGameTest, FuzzCorpusReplays) {
    const fs::path corpus = fs::path(TAVIMO_SOURCE_DIR) / "tests/fuzz/corpus/saved_game";
    fuzzentry::PrepareFolder(Folder().string());
    int loaded = 0, files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string bytes = ReadText(entry.path());
        const std::string name = entry.path().filename().string();
        const fuzzentry::Result r = fuzzentry::SavedGameInput(
            Folder().string(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(r.fault, "") << name;
        if (name.rfind("valid-", 0) == 0) {
            EXPECT_EQ(r.outcome, fuzzentry::Outcome::Loaded) << name;
            if (name.find("-notes") != std::string::npos) {
                EXPECT_TRUE(std::any_of(CellNotes.begin(), CellNotes.end(), [](NoteSet n) { return n != 0; })) << name;
            }
        }
        if (name.rfind("damaged-", 0) == 0) {
            EXPECT_EQ(r.outcome, fuzzentry::Outcome::Refused) << name;
        }
        loaded += r.outcome == fuzzentry::Outcome::Loaded;
        ++files;
    }
    EXPECT_GT(files, 0) << corpus;
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace gametest
