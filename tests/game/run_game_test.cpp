// Whole games from RunGame (and from the main menu) back to the main menu: set-up from the
// book, play, the end of the game, the solution question and view, the clock and the
// high score, and what is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "book/checks.h"
#include "game/saved_game.h"
#include "game_fixture.h"
#include "menus/menu.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace k = common::keys;
namespace fs = std::filesystem;

class RunGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        sudoku::BoxSize = 3;
        WriteBook({{"3Easy", {HoledBookText(3, 4)}},
                   {"3Moderate", {SolvedBookText(3)}},
                   {"3Hardest", {HoledBookText(3, 3)}},
                   {"4Easy", {HoledBookText(4, 5)}}});
    }

    // Taps keys at the given offsets from now, then runs the game to its end.
    void RunWith(const std::vector<std::pair<uint32_t, uint8_t>>& taps) {
        platform::PumpMessages();  // apart from whatever came before
        start_ = vplat::Clock();
        for (const auto& [at, key] : taps) vplat::Tap(key, start_ + at);
        RunGame(menu::AskYesNo);
        SettleKeys();
    }

    // What was heard since the game started, with the theme's cell sounds as "cell" and the
    // menus' ambient seagulls left out.
    std::vector<std::string> Summary(bool withPans = true) const {
        std::vector<std::string> out;
        for (const Heard& h : HeardSince(start_)) {
            if (h.name.find("seagull") != std::string::npos) continue;
            std::string name = h.name;
            if (name.rfind("numbers/", 0) == 0 && name != "numbers/title.wav" && name != "numbers/loop.wav")
                name = "cell";
            out.push_back(withPans ? name + "@" + std::to_string(h.pan) : name);
        }
        return out;
    }

    bool SettingsWritten() const { return fs::exists(common::SettingsPath()); }
    bool LogWritten() const { return fs::exists(PlayerDir() / "lostgame.log"); }

    uint32_t start_ = 0;
};

TEST_F(RunGameTest, UntimedRoadLostGameSolutionWalkedThenBack) {
    common::GameMode = 0;
    RunWith({{3500, k::Right}, {4500, k::P}, {6500, k::Escape},  // play
             {10000, k::Enter},                                                 // yes, the solution
             {12000, k::Down}, {13000, k::F7}, {14000, k::D5}, {15000, k::Escape}});
    const std::vector<std::string> expected{
        "numbers/title.wav@0", "numbers/loop.wav@0",  // title, and the loop fading in
        "cell@-2000",                                 // the top-left cell
        "cell@-1500",                                 // Right
        "sounds\\advanced.wav@0",                     // P
        "sounds\\gameover.wav@0", "sounds\\incomplete.wav@0", "sounds\\sollution.wav@0",
        "system\\menu\\yesno\\title.wav@0", "system\\menu\\yesno\\item0.wav@0",
        "cell@-1500",                                 // the solution, where the cursor was
        "cell@-1500",                                 // Down; F7 then does nothing
        "sounds\\invalid.wav@-1500",                  // 5: every cell is now a given
    };
    EXPECT_EQ(Summary(), expected);
    const std::vector<Heard> heard = HeardSince(start_);
    EXPECT_TRUE(heard[1].looping);
    EXPECT_GE(heard[2].time - start_, 2850u);  // the first cell comes after the fade-in

    // The solved grid is what the player walked; the cursor stayed where the game left it.
    EXPECT_TRUE(SolutionView);
    EXPECT_FALSE(GameRunning);
    EXPECT_EQ(PlayerCells, puzzler::PuzzleCells);
    EXPECT_TRUE(common::RowsComplete() && common::ColumnsComplete() && common::BoxesComplete());
    EXPECT_EQ(CursorX, 1);
    EXPECT_EQ(CursorY, 1);

    // The lost grid was logged; the settings were written with the toggled mode; the loop
    // faded out and was left ready at full volume.
    EXPECT_TRUE(LogWritten());
    ASSERT_TRUE(SettingsWritten());
    common::AdvancedMode = false;
    common::LoadSettings();
    EXPECT_TRUE(common::AdvancedMode);
    EXPECT_EQ(sound_device::GetStatus(ThemeLoop), 0);
    EXPECT_EQ(sound_device::GetVolume(ThemeLoop), 0);
}

TEST_F(RunGameTest, EscapeAtOnceThenNoGoesBackWithoutTheSolution) {
    RunWith({{3500, k::Escape}, {7000, k::Down}, {8000, k::Enter}});
    const std::vector<std::string> heard = Summary(false);
    const std::vector<std::string> tail(heard.end() - 6, heard.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"sounds\\gameover.wav", "sounds\\incomplete.wav",
                                              "sounds\\sollution.wav", "system\\menu\\yesno\\title.wav",
                                              "system\\menu\\yesno\\item0.wav", "system\\menu\\yesno\\item1.wav"}));
    EXPECT_FALSE(SolutionView);
    EXPECT_TRUE(SettingsWritten());
    EXPECT_TRUE(LogWritten());
    EXPECT_EQ(std::count(PlayerCells.begin() + 1, PlayerCells.end(), "0"), 81 / 4);
}

TEST_F(RunGameTest, SolvedGridEndsOnlyWithEscapeThenCompleteAndNoQuestion) {
    common::DifficultyLevel = 2;  // the book's complete grid
    RunWith({{3500, k::Down}, {4500, k::Escape}});
    const std::vector<std::string> heard = Summary(false);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(heard.end() - 2, heard.end()),
              (std::vector<std::string>{"sounds\\gameover.wav", "sounds\\complete.wav"}));
    EXPECT_TRUE(PuzzleComplete);
    EXPECT_FALSE(LogWritten());
    EXPECT_TRUE(SettingsWritten());
}

TEST_F(RunGameTest, NoPuzzleForTheLevelGoesBackWithoutAGameAndWritesNothing) {
    for (const bool withBook : {true, false}) {
        if (!withBook) fs::remove(Folder() / "tavimo.dat");
        common::DifficultyLevel = 5;
        common::ResetFailures();
        const size_t messages = vplat::Messages().size();
        RunWith({});
        EXPECT_EQ(Summary(), (std::vector<std::string>{"system\\alerts\\alert.wav@0", "system\\alerts\\book.wav@0",
                                                       "sounds\\invalid.wav@0"}))
            << withBook;
        ASSERT_GT(vplat::Messages().size(), messages);
        EXPECT_EQ(vplat::Messages().back().text, "There are no puzzles for this level");
        EXPECT_FALSE(SettingsWritten());
        EXPECT_FALSE(LogWritten());
        EXPECT_FALSE(GameRunning);
    }
}

TEST_F(RunGameTest, TimedGameThatRunsOutRingsThenAsksWithoutJudging) {
    common::GameMode = 1;
    common::DifficultyLevel = 6;  // ten minutes on 9x9
    RunWith({{63000, k::F5}, {604000, k::Escape}});
    EXPECT_EQ(TimeLimit, 600000);
    std::vector<std::string> heard = Summary(false);
    // Ticking from the first cell on; a chime at every minute; the bell past the limit.
    const std::vector<std::string> f5{"sounds\\numbers\\8.wav", "sounds\\minutes.wav", "sounds\\numbers\\50.wav",
                                      "sounds\\numbers\\9.wav", "sounds\\seconds.wav"};
    EXPECT_NE(std::search(heard.begin(), heard.end(), f5.begin(), f5.end()), heard.end());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\chime.wav"), 10);
    const std::vector<std::string> end{"sounds\\chime.wav", "sounds\\bell.wav", "sounds\\gameover.wav",
                                       "sounds\\sollution.wav", "system\\menu\\yesno\\title.wav",
                                       "system\\menu\\yesno\\item0.wav"};
    EXPECT_EQ(std::vector<std::string>(heard.end() - 6, heard.end()), end);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\incomplete.wav"), 0);
    // Not judged, but lost: logged with the grid and, below it, the puzzle (nothing was
    // typed, so the two agree).
    ASSERT_TRUE(LogWritten());
    const std::string log = ReadText(PlayerDir() / "lostgame.log");
    EXPECT_EQ(log.rfind("Game Lost on ", 0), 0u);
    const size_t grid = log.find("\r\n\r\n") + 4, below = log.find("\r\n\r\nThe puzzle:\r\n");
    ASSERT_NE(below, std::string::npos) << log;
    EXPECT_EQ(log.substr(grid, 9 * 11), log.substr(below + 17, 9 * 11));
    const std::string rows = log.substr(grid, 9 * 11);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '-'), 27) << "every third cell of the book's puzzle is empty";
    EXPECT_GT(Elapsed, TimeLimit);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(sound_device::GetStatus(ClockSound), 0);
    const std::vector<Heard> h = HeardSince(start_);
    const auto clock = std::find_if(h.begin(), h.end(), [](const Heard& x) { return x.name == "sounds\\clock.wav"; });
    ASSERT_NE(clock, h.end());
    EXPECT_TRUE(clock->looping);
}

TEST_F(RunGameTest, WithoutAClockF5AndF6SayOneWord) {
    // Untimed, and (after a timed game has run) making a puzzle: one word, no zeros and
    // no leftover figures of the timed game.
    TimeLimit = 600000;
    Elapsed = 123000;
    for (uint8_t mode : {0, 99}) {
        SCOPED_TRACE(static_cast<int>(mode));
        common::GameMode = mode;
        RunWith({{3500, k::F5}, {5000, k::F6}, {6500, k::Escape}, {10000, k::Escape}});
        const std::vector<std::string> heard = Summary(false);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "sounds\\untimed.wav"), 2);
        for (const char* figure : {"sounds\\minutes.wav", "sounds\\seconds.wav", "sounds\\points.wav",
                                   "sounds\\numbers\\zero.wav"})
            EXPECT_EQ(std::count(heard.begin(), heard.end(), figure), 0) << figure;
    }
}

TEST_F(RunGameTest, TimedGameSolvedInTimeScoresAndKeepsTheBestScore) {
    common::GameMode = 1;
    common::DifficultyLevel = 2;  // complete grid, 22 minutes
    RunWith({{63000, k::Escape}});
    const int32_t first = Score;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 60000000);
    EXPECT_EQ(common::HighScore, first);
    std::vector<std::string> heard = Summary(false);
    const auto over = std::find(heard.begin(), heard.end(), "sounds\\gameover.wav");
    ASSERT_NE(over, heard.end());
    const std::vector<std::string> words(over, heard.end());
    ASSERT_GE(words.size(), 6u);
    EXPECT_EQ(words[1], "sounds\\complete.wav");
    EXPECT_EQ(words[2], "sounds\\yfsw.wav");
    EXPECT_EQ(words[words.size() - 2], "sounds\\points.wav");
    EXPECT_EQ(words.back(), "sounds\\nhs.wav");
    common::HighScore = 0;
    common::LoadSettings();
    EXPECT_EQ(common::HighScore, first);

    // The same game again scores the same: an equal score is no new high score.
    RunWith({{63000, k::Escape}});
    EXPECT_EQ(Score, first);
    heard = Summary(false);
    EXPECT_EQ(heard.back(), "sounds\\points.wav");
    EXPECT_EQ(common::HighScore, first);
}

TEST_F(RunGameTest, NewHighScoreIsSavedAtOnce) {
    StartGrid(3, std::string(81, '0'));
    const std::string solved = SolvedBookText(3);
    for (int n = 1; n <= 81; ++n) PlayerCells[n] = std::string(1, static_cast<char>(solved[n - 1] - 'H' + '1'));
    common::DifficultyLevel = 2;
    SetTimeLimit();
    Elapsed = 660000;
    UpdateScore();
    common::HighScore = 29999999;
    start_ = vplat::Clock();
    EndTimedGame();
    EXPECT_EQ(Summary(false),
              (std::vector<std::string>{"sounds\\gameover.wav", "sounds\\complete.wav", "sounds\\yfsw.wav",
                                        "sounds\\numbers\\30.wav", "sounds\\numbers\\million.wav",
                                        "sounds\\points.wav", "sounds\\nhs.wav"}));
    ASSERT_TRUE(SettingsWritten());  // by the end of the game itself, before RunGame's own save
    common::HighScore = 0;
    common::LoadSettings();
    EXPECT_EQ(common::HighScore, 30000000);
}

TEST_F(RunGameTest, FromTheMainMenuToAGameAndBackToTheMainMenu) {
    common::SaveSettings();  // the menu reads the stored choices
    // Main menu: start a game (item 0), 9x9, Easy.
    uint32_t t = vplat::Clock();
    vplat::Tap(k::Enter, t + 5000);
    vplat::Tap(k::Enter, t + 8000);
    vplat::Tap(k::Enter, t + 11000);
    const menu::MainMenuRequest request = menu::MainMenu();
    SettleKeys();
    ASSERT_EQ(request, menu::MainMenuRequest::Play);
    EXPECT_EQ(sudoku::BoxSize, 3);
    EXPECT_EQ(common::DifficultyLevel, 0);
    EXPECT_EQ(common::GameMode, 0);

    RunWith({{3500, k::Down}, {4500, k::Escape}, {8000, k::Escape}});
    EXPECT_EQ(Summary(false).front(), "numbers/title.wav");
    EXPECT_TRUE(LogWritten());

    t = vplat::Clock();
    vplat::Tap(k::Escape, t + 5000);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// The window closed runs the close hook; the display's connection lost writes only the files
// the game kept current after each key. Either way the game is kept as it was.
TEST_F(RunGameTest, ClosingTheWindowOrLosingTheDisplayDuringPlayKeepsTheGameAndTheNextMainMenuSaysSo) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "the display lost" : "the window closed");
        fs::remove_all(PlayerDir());
        WriteBook({{"3Easy", {HoledBookText(3, 2)}}});
        platform::PumpMessages();
        const uint32_t start = vplat::Clock();
        // Digits the player typed must survive the close (half the cells are empty).
        vplat::TapEvery({k::D7, k::Right, k::D7, k::Right, k::D7}, start + 3800, 300);
        if (lost) vplat::LoseDisplayAt(start + 6000);
        else vplat::CloseWindowAt(start + 6000);
        try {
            RunGame(menu::AskYesNo);
            ADD_FAILURE() << "the game went on";
        } catch (const vplat::ProgramEnded& end) {
            EXPECT_EQ(end.code, lost ? 1 : 0);
        }
        ASSERT_TRUE(fs::exists(PlayerDir() / "saved.sds")) << "the game in play is the saved game";
        auto atClose = PlayerCells;
        atClose[0] = "0";
        EXPECT_NE(PlayerCells, puzzler::PuzzleCells) << "the 7 was typed into an empty cell";

        // The next start: the main menu tells where the game went, and it resumes as it was.
        platform::SetCloseHook(nullptr);
        platform::SetLastFiles({});
        vplat::CloseWindowAt(vplat::Clock() + 30u * 60u * 1000u);
        const uint32_t menu = vplat::Clock();
        vplat::Tap(k::Escape, menu + 9000);
        menu::MainMenu();
        SettleKeys();
        const std::vector<std::string> heard = NamesSince(menu);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "system\\alerts\\keptonclose.wav"), 1);
        ASSERT_TRUE(LoadSavedGame());
        EXPECT_EQ(PlayerCells, atClose);
    }
}

// The mark for the next start goes through the whole-file write like the game: when it cannot
// be written, the close says so in the error log.
TEST_F(RunGameTest, AMarkThatCannotBeWrittenAtTheCloseIsLogged) {
    StartGrid(3, std::string(81, '0'));
    PlayerCells[1] = "5";
    common::CurrentTheme = "numbers/";
    fs::create_directories(PlayerDir() / "saved.sds.closed" / "x");
    EXPECT_FALSE(KeepGameOnClose());
    EXPECT_TRUE(fs::exists(PlayerDir() / "saved.sds")) << "the game itself was kept";
    EXPECT_NE(ReadText(common::ErrorLogPath()).find("could not be kept at the close"), std::string::npos);
}

TEST_F(RunGameTest, KeysPressedWhileAFailureIsToldEndItAndAreNotReplayed) {
    // The book is missing: told aloud, and the Escape and Enter pressed meanwhile are the
    // message's, not the menu's.
    fs::remove(Folder() / "tavimo.dat");
    platform::PumpMessages();
    const uint32_t start = vplat::Clock();
    vplat::Tap(k::Escape, start + 20);
    vplat::Tap(k::Enter, start + 80);
    RunGame(menu::AskYesNo);
    SettleKeys();
    EXPECT_LT(vplat::Clock() - start, 200u) << "the first key ended the message";
    EXPECT_EQ(common::PendingPress(), 0) << "no key left over for what comes next";
    EXPECT_FALSE(common::KeyPressed(k::Escape, k::None));
}

}  // namespace
}  // namespace gametest
