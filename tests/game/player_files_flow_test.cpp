// The saved game, the custom puzzles and the lost-game log go to the per-user data folder,
// though the program folder could be written, and the main menu and the custom puzzle menu
// find them there; a saved game an earlier version left beside the program is moved there
// at start and resumed.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/player_files.h"
#include "game/custom_puzzle.h"
#include "game/saved_game.h"
#include "game_fixture.h"
#include "menus/menu.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace fs = std::filesystem;
namespace k = common::keys;

class PlayerFilesFlowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteFile("system/savecust.wav", Wav(kWordMs));
        WriteFile("system/custmany.wav", Wav(kWordMs));  // an empty grid has many solutions
        WriteFile("system/menu/custommenu.wav", Wav(kWordMs));
        for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWX"))
            WriteFile(std::string("system/initials/") + c + ".wav", Wav(kNumberMs));
        WriteFile("system/initials/minus.wav", Wav(kNumberMs));
        vplat::SetNow({2007, 12, 14, 15, 7, 0, 0});
    }

    fs::path Data() const { return Folder() / "data" / "tavimo"; }

    static void RunWith(const std::vector<std::pair<uint32_t, uint8_t>>& taps) {
        const uint32_t start = vplat::Clock();
        for (const auto& [at, key] : taps) vplat::Tap(key, start + at);
        RunGame(menu::AskYesNo);
        SettleKeys();
    }
};

TEST_F(PlayerFilesFlowTest, SavedGameAndLostGameLogLiveInTheDataFolder) {
    WriteBook({{"3Easy", {HoledBookText(3, 3)}}});
    common::GameMode = 0;
    sudoku::BoxSize = 3;
    RunWith({{3500, k::F7}});
    EXPECT_TRUE(fs::exists(Data() / "saved.sds"));
    EXPECT_FALSE(fs::exists(Folder() / "saved.sds"));
    const auto puzzle = puzzler::PuzzleCells;
    // As an earlier version kept it: beside the program; the start moves it.
    fs::rename(Data() / "saved.sds", Folder() / "saved.sds");
    EXPECT_EQ(common::MovePlayerFilesToDataFolder(), 1);
    EXPECT_TRUE(fs::exists(Data() / "saved.sds"));
    EXPECT_FALSE(fs::exists(Folder() / "saved.sds"));

    // Main menu item 3 finds it there and the game resumes from it.
    const uint32_t from = vplat::Clock() + 5000;
    vplat::TapEvery({k::Down, k::Down, k::Down, k::Enter}, from, 1000);
    menu::MainMenu();
    SettleKeys();
    ASSERT_EQ(SavedGameStatus, SavedGameState::ResumeAsked);
    RunWith({{3500, k::Escape}, {9000, k::Escape}});  // given up, no to the solution
    EXPECT_EQ(puzzler::PuzzleCells[1], puzzle[1]);
    EXPECT_FALSE(fs::exists(Data() / "saved.sds")) << "a resumed game is deleted";
    EXPECT_TRUE(fs::exists(Data() / "lostgame.log"));
    EXPECT_FALSE(fs::exists(Folder() / "lostgame.log"));
    EXPECT_TRUE(vplat::Messages().empty()) << vplat::Messages().front().text;
}

TEST_F(PlayerFilesFlowTest, CustomPuzzleIsMadeListedAndPlayedFromTheDataFolder) {
    common::GameMode = 99;
    sudoku::BoxSize = 4;
    RunWith({{3500, k::Right}, {4500, k::G}, {6000, k::Escape}});
    EXPECT_TRUE(fs::exists(Data() / "puzzles" / "14-12-07P7.usp"));
    EXPECT_FALSE(fs::exists(Folder() / "puzzles"));

    vplat::Tap(k::Enter, vplat::Clock() + 500);
    menu::CustomPuzzleMenu();
    SettleKeys();
    ASSERT_EQ(CustomPuzzleFile, "14-12-07P7.usp");

    common::GameMode = 2;
    sudoku::BoxSize = 3;
    RunWith({{3500, k::Escape}});
    EXPECT_EQ(sudoku::BoxSize, 4);
    EXPECT_EQ(puzzler::PuzzleCells[17], "G");
    EXPECT_TRUE(vplat::Messages().empty()) << vplat::Messages().front().text;
}

}  // namespace
}  // namespace gametest
