// The solution heard after a lost game, for a book puzzle that the techniques and
// single-level guessing cannot finish: the complete search does, and the player walks it.
#include <gtest/gtest.h>

#include <algorithm>

#include "book/checks.h"
#include "game_fixture.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace k = common::keys;

// One solution, on which the techniques with guessing stall; in the book's letters.
const char* const kOnlyTheSearchFinishes =
    "xxxIxxOxxxLxxMxxPxxxNxxHxxLJxxxxxNxxxHxxPxxOxxxKxxMxxPLxxKxxIxxxJxxxxxLxxxHxxIxxN";

class CompleteSolutionTest : public GameTest {};

TEST_F(CompleteSolutionTest, APuzzleOnlyTheSearchFinishesIsHeardSolved) {
    sudoku::BoxSize = 3;
    WriteBook({{"3Hardest", {kOnlyTheSearchFinishes}}});
    common::GameMode = 0;
    common::DifficultyLevel = 6;
    platform::PumpMessages();
    const uint32_t start = vplat::Clock();
    // Given up at once, yes to the solution, one step down it, then out.
    for (const auto& [at, key] : std::vector<std::pair<uint32_t, uint8_t>>{
             {3500, k::Escape}, {10000, k::Enter}, {12000, k::Down}, {13000, k::Escape}})
        vplat::Tap(key, start + at);
    RunGame(menu::AskYesNo);
    SettleKeys();

    EXPECT_EQ(sudoku::LastSolve.Hardest, sudoku::kCompleteSearch);  // the search was needed
    EXPECT_TRUE(vplat::Messages().empty()) << vplat::Messages().front().text;
    EXPECT_TRUE(SolutionView);
    EXPECT_EQ(std::count(PlayerCells.begin() + 1, PlayerCells.end(), "0"), 0);
    EXPECT_TRUE(common::RowsComplete() && common::ColumnsComplete() && common::BoxesComplete());
    // After the question, the solved cells are heard where the cursor walks.
    const std::vector<std::string> heard = NamesSince(start);
    const auto asked = std::find(heard.begin(), heard.end(), "system\\menu\\yesno\\item0.wav");
    ASSERT_NE(asked, heard.end());
    const auto cells = std::count_if(asked, heard.end(), [](const std::string& n) {
        return n.rfind("numbers/", 0) == 0 && n != "numbers/title.wav" && n != "numbers/loop.wav";
    });
    EXPECT_GE(cells, 2);
}

}  // namespace
}  // namespace gametest
