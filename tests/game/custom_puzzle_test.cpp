// Custom puzzles: file names, the file layout, making one in a game, never replacing one,
// playing one, refusing damaged files, and replays of the fuzz corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "fuzz/reader_entries.h"
#include "game/custom_puzzle.h"
#include "store/player_files.h"
#include "game_fixture.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace fs = std::filesystem;
namespace k = common::keys;

// The entries of a custom puzzle file: box size, then one character per element 0..CellCount,
// each behind its 2-byte length 1.
std::string UspBytes(int box, const std::string& cells) {
    std::string b;
    b += static_cast<char>(box);
    b += '\0';
    for (char c : "0" + cells) {
        b += '\x01';
        b += '\0';
        b += c;
    }
    return b;
}

// The solved grid with every third cell empty, in symbols.
std::string ThirdEmpty(int box) {
    std::string t = SolvedBookText(box);
    const std::string symbols = "123456789ABCDEFG";
    for (size_t n = 0; n < t.size(); ++n) t[n] = n % 3 == 2 ? '0' : symbols[static_cast<size_t>(t[n] - 'H')];
    return t;
}

class CustomPuzzleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteFile("system/savecust.wav", Wav(kWordMs));
        for (const char* verdict : {"custnone", "custmany", "custunchecked"})
            WriteFile(std::string("system/") + verdict + ".wav", Wav(kWordMs));
        for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWX"))
            WriteFile(std::string("system/initials/") + c + ".wav", Wav(kNumberMs));
        WriteFile("system/initials/minus.wav", Wav(kNumberMs));
        vplat::SetNow({2007, 12, 14, 15, 7, 0, 0});
    }

    // Taps keys at the given offsets from now, then runs the game to its end.
    void RunWith(const std::vector<std::pair<uint32_t, uint8_t>>& taps) {
        start_ = vplat::Clock();
        for (const auto& [at, key] : taps) vplat::Tap(key, start_ + at);
        RunGame(menu::AskYesNo);
        SettleKeys();
    }

    // The spelled characters heard since `since`, as one string ("-" for minus).
    std::string SpelledSince(uint32_t since) const {
        std::string out;
        for (const std::string& n : NamesSince(since)) {
            if (n.rfind("system\\initials\\", 0) != 0) continue;
            const std::string c = n.substr(16, n.size() - 16 - 4);
            out += c == "minus" ? "-" : c;
        }
        return out;
    }

    static size_t Count(const std::vector<std::string>& v, const std::string& name) {
        return static_cast<size_t>(std::count(v.begin(), v.end(), name));
    }

    std::vector<std::string> PuzzleFiles() const {
        std::vector<std::string> out;
        if (!fs::exists(PlayerDir() / "puzzles")) return out;
        for (const auto& e : fs::directory_iterator(PlayerDir() / "puzzles")) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    uint32_t start_ = 0;
};

TEST_F(CustomPuzzleTest, NamesFollowTheDateAndTime) {
    const std::pair<platform::LocalTime, const char*> cases[] = {
        {{2007, 12, 14, 15, 7, 0, 0}, "14-12-07P7"},
        {{2010, 1, 1, 0, 0, 0, 0}, "1-1-10A0"},
        {{2099, 9, 30, 23, 59, 59, 999}, "30-9-99X59"},
        {{2000, 10, 5, 12, 30, 0, 0}, "5-10-00M30"},
    };
    for (const auto& [t, name] : cases) EXPECT_EQ(CustomPuzzleName(t), name);
}

TEST_F(CustomPuzzleTest, MakingAndEndingAtOnceWritesAnEmptyPuzzleAndSpellsItsName) {
    fs::remove_all(PlayerDir() / "puzzles");  // the folder is made when it is missing
    common::GameMode = 99;
    sudoku::BoxSize = 3;
    RunWith({{3500, k::Escape}});
    ASSERT_EQ(PuzzleFiles(), std::vector<std::string>{"14-12-07P7.usp"});
    const std::string b = ReadText(PlayerDir() / "puzzles" / "14-12-07P7.usp");
    EXPECT_EQ(b.size(), 248u);
    EXPECT_EQ(b, UspBytes(3, std::string(81, '0')));

    const std::vector<std::string> heard = NamesSince(start_);
    EXPECT_EQ(Count(heard, "sounds\\gameover.wav"), 0u);
    EXPECT_EQ(Count(heard, "sounds\\sollution.wav"), 0u);
    const auto said = std::find(heard.begin(), heard.end(), "system\\savecust.wav");
    ASSERT_NE(said, heard.end());
    EXPECT_EQ(SpelledSince(start_), "14-12-07P7");
    EXPECT_FALSE(fs::exists(common::SettingsPath()));  // making a puzzle writes no settings

    // Played, it is an empty grid with no givens.
    common::GameMode = 2;
    CustomPuzzleFile = "14-12-07P7.usp";
    sudoku::BoxSize = 4;
    RunWith({{3500, k::Escape}});
    EXPECT_EQ(sudoku::CellCount, 81);
    EXPECT_EQ(puzzler::PuzzleCells, std::vector<std::string>(82, "0"));
}

TEST_F(CustomPuzzleTest, EntriesGoIntoTheFileInCellOrder) {
    common::GameMode = 99;
    sudoku::BoxSize = 4;
    // Right, then G: cell (1, 0) is cell number 17 of a 16x16 grid.
    RunWith({{3500, k::Right}, {4500, k::G}, {6000, k::Escape}});
    ASSERT_EQ(PuzzleFiles().size(), 1u);
    const std::string b = ReadText(PlayerDir() / "puzzles" / PuzzleFiles()[0]);
    std::string cells(256, '0');
    cells[16] = 'G';
    EXPECT_EQ(b.size(), 773u);
    EXPECT_EQ(b, UspBytes(4, cells));
}

TEST_F(CustomPuzzleTest, SavesInTheSameMinuteKeepEveryPuzzle) {
    sudoku::BoxSize = 3;
    NewBlankPuzzle();
    std::vector<std::string> contents;
    std::vector<std::string> spelled;
    for (const char* symbol : {"1", "2", "3"}) {
        PlayerCells[1] = symbol;
        const uint32_t since = vplat::Clock();
        SaveCustomPuzzle(menu::AskYesNo);
        spelled.push_back(SpelledSince(since));
        contents.push_back(UspBytes(3, symbol + std::string(80, '0')));
    }
    EXPECT_EQ(PuzzleFiles(), (std::vector<std::string>{"14-12-07P7-2.usp", "14-12-07P7-3.usp", "14-12-07P7.usp"}));
    EXPECT_EQ(spelled, (std::vector<std::string>{"14-12-07P7", "14-12-07P7-2", "14-12-07P7-3"}));
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles" / "14-12-07P7.usp"), contents[0]);
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles" / "14-12-07P7-2.usp"), contents[1]);
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles" / "14-12-07P7-3.usp"), contents[2]);
}

const std::string kUncheckedSixteen =
    "..1...3........4........5.7.81....8F...5..16.A.B....1DF.9B...2.C...96A2GE....3.7..3......G.A..4..2G.EF..."
    ".....D..B..3.9.87...G....2...BF.3.G..A1.5........6C.7B..1..9.G......6E...6....471F93..2..7...E9.CA1......C"
    ".F4..2...A876..DA.1.3......5..........8...C..";

// Rows of a puzzle ("." empty) to the cells of a grid being made.
std::vector<std::string> CellsOfRows(const std::string& rows) {
    const int side = rows.size() == 256 ? 16 : 9;
    std::vector<std::string> cells(rows.size() + 1, "0");
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != '.') cells[(i % side) * side + i / side + 1] = std::string(1, rows[i]);
    return cells;
}

TEST_F(CustomPuzzleTest, AStoredPuzzleIsToldWhenItHasNoSolutionOrSeveral) {
    const std::string unique =
        "...3..5...5..1..3...7..4..12.....4...6..9......1..6..28..7..2...9..8..5...5..9..7";
    std::string clash = unique;
    clash[1] = '3';  // a second 3 in the first row
    // A 16x16 puzzle whose count runs past the bound: a minimal puzzle with ten clues taken
    // away, whose second solution takes the search some 124000 branchings to find.
    struct Case {
        const char* name;
        int box;
        std::string rows;
        const char* told;  // "" for nothing
    } const cases[] = {
        {"one solution", 3, unique, ""},
        {"clashing clues", 3, clash, "system\\custnone.wav"},
        {"no solution, no clash", 3, "12345678." + std::string(71, '.') + "9", "system\\custnone.wav"},
        {"nothing written", 3, std::string(81, '.'), "system\\custmany.wav"},
        {"16x16, nothing written", 4, std::string(256, '.'), "system\\custmany.wav"},
        {"16x16, past the bound", 4, kUncheckedSixteen, "system\\custunchecked.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(PlayerDir() / "puzzles");
        sudoku::BoxSize = static_cast<int16_t>(c.box);
        NewBlankPuzzle();
        PlayerCells = CellsOfRows(c.rows);
        Pump(1);
        const uint32_t since = vplat::Clock();
        SaveCustomPuzzle(menu::AskYesNo);
        const std::vector<std::string> heard = NamesSince(since);
        std::vector<std::string> verdicts;
        for (const auto& n : heard)
            if (n.rfind("system\\cust", 0) == 0) verdicts.push_back(n);
        EXPECT_EQ(verdicts, std::string(c.told).empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.told});
        // Told after the name, and the puzzle is stored whatever it holds.
        if (!verdicts.empty()) {
            EXPECT_EQ(heard.back(), c.told);
        }
        EXPECT_EQ(PuzzleFiles().size(), 1u);
        EXPECT_TRUE(vplat::Messages().empty());
    }
}

TEST_F(CustomPuzzleTest, UnwritableFolderIsToldAndThePuzzleKeptUntilStoredOrLeft) {
    WritePlayerFile("puzzles", "not a folder");
    sudoku::BoxSize = 3;
    NewBlankPuzzle();
    PlayerCells[5] = "7";
    uint32_t since = vplat::Clock();
    // "Try again?": yes (Enter on the first item), still failing; then no (Down, Enter).
    vplat::Tap(k::Enter, since + 6000);
    vplat::Tap(k::Down, since + 12000);
    vplat::Tap(k::Enter, since + 13000);
    SaveCustomPuzzle(menu::AskYesNo);
    ASSERT_FALSE(vplat::Messages().empty());
    const std::string& text = vplat::Messages().back().text;
    EXPECT_NE(text.find("could not be saved"), std::string::npos);
    // The folder's own trouble is named, not the file's "No such file or directory".
    EXPECT_NE(text.find(common::PlayerPath("puzzles") + " cannot be made"), std::string::npos) << text;
    EXPECT_EQ(text.find("No such file"), std::string::npos) << text;
    EXPECT_EQ(SpelledSince(since), "");
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles"), "not a folder");
    const std::vector<std::string> heard = NamesSince(since);
    EXPECT_EQ(Count(heard, "system\\alerts\\notstored.wav"), 2u) << "told at each try";
    EXPECT_EQ(Count(heard, "system\\alerts\\tryagain.wav"), 2u);

    EXPECT_EQ(PlayerCells[5], "7") << "nothing typed was dropped while the player chose";
}

TEST_F(CustomPuzzleTest, APuzzleIsPlayedWithItsSymbolsAsGivensAtItsOwnSize) {
    const std::string cells = ThirdEmpty(4);
    WritePlayerFile("puzzles/mine.usp", UspBytes(4, cells));
    common::GameMode = 2;
    CustomPuzzleFile = "mine.usp";
    sudoku::BoxSize = 3;
    // Cell (0, 2) is empty, (0, 0) a given: 5 on the given is refused.
    RunWith({{3500, k::D5}, {5000, k::Escape}});
    EXPECT_EQ(sudoku::BoxSize, 4);
    EXPECT_EQ(sudoku::CellCount, 256);
    ASSERT_EQ(puzzler::PuzzleCells.size(), 257u);
    for (int n = 1; n <= 256; ++n) EXPECT_EQ(puzzler::PuzzleCells[n], std::string(1, cells[n - 1])) << n;
    EXPECT_EQ(PlayerCells, puzzler::PuzzleCells);
    const std::vector<std::string> heard = NamesSince(start_);
    EXPECT_EQ(Count(heard, "sounds\\invalid.wav"), 1u);
    // Judged like an untimed game, but no solution is offered.
    EXPECT_EQ(Count(heard, "sounds\\gameover.wav"), 1u);
    EXPECT_EQ(Count(heard, "sounds\\incomplete.wav"), 1u);
    EXPECT_EQ(Count(heard, "sounds\\sollution.wav"), 0u);
    EXPECT_TRUE(fs::exists(PlayerDir() / "puzzles/mine.usp"));
    EXPECT_TRUE(fs::exists(common::SettingsPath()));
}

TEST_F(CustomPuzzleTest, DamagedFilesAreToldAndLoggedAndChangeNothing) {
    const std::string good = UspBytes(3, ThirdEmpty(3));
    const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"box size only", [](std::string& b) { b.resize(2); }},
        {"cut to 200 bytes", [](std::string& b) { b.resize(200); }},
        {"one entry short", [](std::string& b) { b.resize(b.size() - 3); }},
        {"last byte missing", [](std::string& b) { b.resize(b.size() - 1); }},
        {"box size 5", [](std::string& b) { b[0] = 5; }},
        {"box size 0x0103", [](std::string& b) { b[1] = 1; }},
        {"entry of two characters", [](std::string& b) { b[2 + 3 * 5] = 2; }},
        {"empty entry", [](std::string& b) { b[2 + 3 * 5] = 0; }},
        {"entry length 257", [](std::string& b) { b[2 + 3 * 5 + 1] = 1; }},
        {"not a symbol", [](std::string& b) { b[2 + 3 * 5 + 2] = 'x'; }},
        {"a 16x16 symbol in a 9x9 grid", [](std::string& b) { b[2 + 3 * 5 + 2] = 'A'; }},
        {"248 bytes of noise", [](std::string& b) {
             for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 151 + 7) % 251);
         }},
    };
    // The buzz of a refusal, then the alert and the sentence, as every failure is told.
    const std::vector<std::string> told = {"sounds\\invalid.wav", "system\\alerts\\alert.wav",
                                           "system\\alerts\\puzzledamaged.wav"};
    for (const auto& [label, damage] : cases) {
        SCOPED_TRACE(label);
        std::string b = good;
        damage(b);
        WritePlayerFile("puzzles/bad.usp", b);
        sudoku::BoxSize = 4;
        sudoku::SetupGrid();
        puzzler::PuzzleCells.assign(257, "7");
        CustomPuzzleFile = "bad.usp";
        Pump(1);  // apart from the case before
        const uint32_t since = vplat::Clock();
        const size_t messages = vplat::Messages().size();
        EXPECT_FALSE(LoadCustomPuzzle());
        EXPECT_EQ(NamesSince(since), told);
        ASSERT_EQ(vplat::Messages().size(), messages + 1) << "the details go to stderr";
        EXPECT_NE(vplat::Messages().back().text.find("bad.usp cannot be played"), std::string::npos);
        EXPECT_EQ(sudoku::BoxSize, 4);
        EXPECT_EQ(sudoku::CellCount, 256);
        EXPECT_EQ(puzzler::PuzzleCells, std::vector<std::string>(257, "7"));
        EXPECT_EQ(ReadText(PlayerDir() / "puzzles/bad.usp"), b);
    }
    const std::string log = ReadText(common::ErrorLogPath());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(std::size(cases))) << log;
    EXPECT_NE(log.find("This custom puzzle is damaged: "), std::string::npos);

    // From the main menu's choice to RunGame: back after the message, nothing played or
    // written; the same for a file that went away after it was chosen.
    for (const char* file : {"bad.usp", "gone.usp"}) {
        Pump(1);
        common::GameMode = 2;
        CustomPuzzleFile = file;
        RunWith({});
        EXPECT_EQ(NamesSince(start_), told) << file;
        EXPECT_FALSE(fs::exists(common::SettingsPath()));
    }
}

// The window closed runs the close hook; the display's connection lost writes only the files
// the game kept current after each key. Either way the puzzle is stored under a free name.
TEST_F(CustomPuzzleTest, ClosingWhileMakingStoresThePuzzleAndTheNextMainMenuSpellsIt) {
    // The display lost, with a puzzle of this minute stored before: the next free name.
    common::GameMode = 99;
    sudoku::BoxSize = 3;
    WritePlayerFile("puzzles/14-12-07P7.usp", UspBytes(3, std::string(81, '0')));
    start_ = vplat::Clock();
    uint32_t at = vplat::TapEvery({k::D5, k::Down, k::D6}, start_ + 3900, 400);
    vplat::LoseDisplayAt(at + 1000);
    EXPECT_THROW(RunGame(menu::AskYesNo), vplat::ProgramEnded);
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles/14-12-07P7-2.usp"), UspBytes(3, "56" + std::string(79, '0')));
    EXPECT_EQ(ReadText(PlayerDir() / "puzzle.closed"), "14-12-07P7-2\n");
    fs::remove_all(PlayerDir());
    platform::SetLastFiles({});

    common::GameMode = 99;
    sudoku::BoxSize = 3;
    // 5, 6 and 7 down the first column, then the window is closed.
    start_ = vplat::Clock();
    at = vplat::TapEvery({k::D5, k::Down, k::D6, k::Down, k::D7}, start_ + 3900, 400);
    vplat::CloseWindowAt(at + 1000);
    EXPECT_THROW(RunGame(menu::AskYesNo), vplat::ProgramEnded);
    ASSERT_EQ(PuzzleFiles(), std::vector<std::string>{"14-12-07P7.usp"});
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles/14-12-07P7.usp"), UspBytes(3, "567" + std::string(78, '0')));
    EXPECT_FALSE(fs::exists(PlayerDir() / "saved.sds")) << "kept as the puzzle, not as a game";
    EXPECT_EQ(Count(NamesSince(start_), "system\\savecust.wav"), 0u) << "nothing is said while closing";

    // The next start: told once, with the name spelled.
    platform::SetCloseHook(nullptr);
    vplat::CloseWindowAt(vplat::Clock() + 30u * 60u * 1000u);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const uint32_t menu = vplat::Clock();
        vplat::Tap(k::Escape, menu + 15000);
        EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
        SettleKeys();
        const std::vector<std::string> heard = NamesSince(menu);
        EXPECT_EQ(Count(heard, "system\\alerts\\puzzleonclose.wav"), run == 0 ? 1u : 0u);
        EXPECT_EQ(SpelledSince(menu), run == 0 ? "14-12-07P7" : "");
    }
    EXPECT_NE(ReadText(common::ErrorLogPath()).find("stored as 14-12-07P7.usp"), std::string::npos);

    // A grid left untouched holds nothing of the player's: no file.
    fs::remove_all(PlayerDir() / "puzzles");
    common::GameMode = 99;
    vplat::CloseWindowAt(vplat::Clock() + 5000);
    EXPECT_THROW(RunGame(menu::AskYesNo), vplat::ProgramEnded);
    EXPECT_EQ(PuzzleFiles(), std::vector<std::string>{});
}

TEST_F(CustomPuzzleTest, F7WhileMakingWritesTheSavedGameAndThePuzzle) {
    common::GameMode = 99;
    sudoku::BoxSize = 3;
    RunWith({{3500, k::Down}, {4500, k::D7}, {6000, k::F7}});
    ASSERT_TRUE(fs::exists(PlayerDir() / "saved.sds"));
    // The game's 715 bytes, then the section of the undo history, which holds the 7.
    const std::string file = ReadText(PlayerDir() / "saved.sds");
    ASSERT_GT(file.size(), 719u);
    EXPECT_EQ(file.substr(715, 4), "AIDS");
    EXPECT_EQ(PuzzleFiles(), std::vector<std::string>{"14-12-07P7.usp"});
    std::string cells(81, '0');
    cells[1] = '7';
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles/14-12-07P7.usp"), UspBytes(3, cells));
    const std::vector<std::string> heard = NamesSince(start_);
    const auto saved = std::find(heard.begin(), heard.end(), "sounds\\saved.wav");
    const auto savecust = std::find(heard.begin(), heard.end(), "system\\savecust.wav");
    ASSERT_NE(saved, heard.end());
    EXPECT_GT(savecust, saved);
    EXPECT_EQ(Count(heard, "sounds\\gameover.wav"), 0u);
    EXPECT_EQ(SavedGameStatus, SavedGameState::None);

    // The saved game has the entry and no givens, and resumes as a puzzle being made:
    // Escape then stores it once more, with what was typed since.
    SavedGameStatus = SavedGameState::ResumeAsked;
    common::GameMode = 0;
    vplat::SetNow({2007, 12, 14, 15, 9, 0, 0});
    RunWith({{3500, k::Down}, {4500, k::D8}, {6000, k::Escape}});
    EXPECT_EQ(common::GameMode, 99);
    EXPECT_EQ(std::count(puzzler::PuzzleCells.begin(), puzzler::PuzzleCells.end(), "0"), 82);
    EXPECT_EQ(PuzzleFiles(), (std::vector<std::string>{"14-12-07P7.usp", "14-12-07P9.usp"}));
    cells[1] = '8';
    EXPECT_EQ(ReadText(PlayerDir() / "puzzles/14-12-07P9.usp"), UspBytes(3, cells));
    EXPECT_EQ(Count(NamesSince(start_), "sounds\\gameover.wav"), 0u);
    EXPECT_FALSE(fs::exists(PlayerDir() / "saved.sds")) << "the resumed game has ended";
}

TEST_F(CustomPuzzleTest, AResumedCustomPuzzleStaysOneAndOffersNoSolution) {
    WritePlayerFile("puzzles/mine.usp", UspBytes(3, ThirdEmpty(3)));
    common::GameMode = 2;
    CustomPuzzleFile = "mine.usp";
    sudoku::BoxSize = 3;
    // Cell 3, in the third row, is empty.
    RunWith({{3500, k::Down}, {4000, k::Down}, {5000, k::D5}, {6500, k::F7}});
    ASSERT_TRUE(fs::exists(PlayerDir() / "saved.sds"));
    const std::string file = ReadText(PlayerDir() / "saved.sds");
    // The kind follows the parts earlier versions read; the seal (16 bytes) closes the file.
    ASSERT_GT(file.size(), 21u);
    EXPECT_EQ(file.substr(file.size() - 21, 4), "KIND");
    EXPECT_EQ(file[file.size() - 17], '\x02');
    EXPECT_EQ(file.substr(file.size() - 16, 4), "SEAL");

    common::GameMode = 0;
    SavedGameStatus = SavedGameState::ResumeAsked;
    RunWith({{3500, k::Escape}});
    EXPECT_EQ(common::GameMode, 2);
    const std::vector<std::string> heard = NamesSince(start_);
    EXPECT_EQ(Count(heard, "sounds\\gameover.wav"), 1u);
    EXPECT_EQ(Count(heard, "sounds\\incomplete.wav"), 1u);
    EXPECT_EQ(Count(heard, "sounds\\sollution.wav"), 0u) << "a custom puzzle has no solution to hear";
    EXPECT_EQ(Count(heard, "system\\menu\\yesno\\title.wav"), 0u);
    EXPECT_EQ(PlayerCells[3], "5") << "the entry came back";

    // A book game's saved file carries no kind: it is what earlier versions wrote, sealed.
    WriteBook({{"3Easy", {HoledBookText(3, 2)}}});
    common::GameMode = 0;
    RunWith({{3500, k::F7}});
    const std::string book = ReadText(PlayerDir() / "saved.sds");
    ASSERT_EQ(book.size(), 715u + 16u);
    EXPECT_EQ(book.substr(715, 4), "SEAL");
}

// The committed fuzz corpus, replayed: every input passes the reader's checks, and the
// well-formed seeds load.
TEST_F(CustomPuzzleTest, FuzzCorpusReplays) {
    const fs::path corpus = fs::path(TAVIMO_SOURCE_DIR) / "tests/fuzz/corpus/custom_puzzle";
    fuzzentry::PrepareFolder(Folder().string());
    int loaded = 0, files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string bytes = ReadText(entry.path());
        const std::string name = entry.path().filename().string();
        const fuzzentry::Result r = fuzzentry::CustomPuzzleInput(
            Folder().string(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(r.fault, "") << name;
        if (name.rfind("valid-", 0) == 0) {
            EXPECT_EQ(r.outcome, fuzzentry::Outcome::Loaded) << name;
        }
        loaded += r.outcome == fuzzentry::Outcome::Loaded;
        ++files;
    }
    EXPECT_GT(files, 0) << corpus;
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace gametest
