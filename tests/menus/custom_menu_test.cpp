// The custom puzzle menu: the listed files spelled, wrapping, Enter and Escape, and the main
// menu items that lead to custom puzzles.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "store/settings.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "menu_fixture.h"

namespace {

namespace k = common::keys;
using menutest::MenuTest;
using Names = std::vector<std::string>;

class CustomMenuTest : public MenuTest {
protected:
    // Keys come 2 s apart: a spelled name here takes about 1 s.
    static constexpr uint32_t kStep = 2000;

    void SetUp() override {
        MenuTest::SetUp();
        WriteFile("system/menu/custommenu.wav", menutest::Mono(menutest::kTitleMs));
        for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            WriteFile(std::string("system/initials/") + c + ".wav", menutest::Mono(menutest::kWordMs));
        WriteFile("system/initials/minus.wav", menutest::Mono(menutest::kWordMs));
        mainGame::CustomPuzzleFile = "unchanged";
        mainGame::SavedGameStatus = mainGame::SavedGameState::None;
    }

    void Puzzles(std::initializer_list<const char*> names) {
        for (const char* n : names) WritePlayerFile(std::string("puzzles/") + n, "x");
    }

    // Keys one every kStep from `first`.
    static void Script(std::initializer_list<uint8_t> keys, uint32_t first = 2000) {
        vplat::TapEvery(keys, vplat::Clock() + first, kStep);
    }

    // What was spoken, with each spelled name as one item in text ("-" for minus). The
    // letters of one name follow each other at once; between two names the background is
    // raised and lowered again (200 ms).
    Names Heard() const {
        Names out;
        uint32_t lastLetter = 0;
        bool spelling = false;
        for (const menutest::Played& p : Plays()) {
            if (p.name.find("seagull") != std::string::npos) continue;
            const std::string prefix = "system/initials/";
            if (p.name.rfind(prefix, 0) == 0) {
                std::string c = p.name.substr(prefix.size(), p.name.size() - prefix.size() - 4);
                if (c == "minus") c = "-";
                if (!spelling || p.time - lastLetter > 150) out.push_back("spelled ");
                out.back() += c;
                spelling = true;
                lastLetter = p.time;
            } else {
                out.push_back(p.name);
                spelling = false;
            }
        }
        return out;
    }
};

TEST_F(CustomMenuTest, NoPuzzleFileOnlyPlaysTheInvalidSound) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder without .usp" : "no folder");
        if (folder) {
            Restart();
            WritePlayerFile("puzzles/notes.txt", "x");
            WritePlayerFile("puzzles/old.usp.bak", "x");
        }
        menu::CustomPuzzleMenu();
        EXPECT_EQ(mainGame::CustomPuzzleFile, "");
        EXPECT_EQ(Spoken(), Names{"sounds/invalid.wav"});
    }
}

TEST_F(CustomMenuTest, OneFileIsSpelledAndUpAndDownStayOnIt) {
    Puzzles({"14-12-07P7.usp"});
    Script({k::Up, k::Down, k::Enter});
    menu::CustomPuzzleMenu();
    EXPECT_EQ(mainGame::CustomPuzzleFile, "14-12-07P7.usp");
    EXPECT_EQ(Heard(), (Names{"system/menu/custommenu.wav", "spelled 14-12-07P7", "spelled 14-12-07P7",
                              "spelled 14-12-07P7"}));
}

TEST_F(CustomMenuTest, UpAndDownWrapOverTheNamesInOrder) {
    struct Case {
        const char* label;
        std::initializer_list<uint8_t> keys;
        Names spelled;  // after the first name
        const char* chosen;
    };
    const Case cases[] = {
        {"up from the first is the last", {k::Up, k::Enter}, {"spelled 2-3-11B5"}, "2-3-11B5.usp"},
        {"down past the last is the first",
         {k::K, k::Down, k::Down, k::Enter},
         {"spelled 14-12-07P7", "spelled 2-3-11B5", "spelled 1-1-10A0"},
         "1-1-10A0.usp"},
        {"I goes up", {k::Down, k::I, k::I, k::Enter}, {"spelled 14-12-07P7", "spelled 1-1-10A0", "spelled 2-3-11B5"},
         "2-3-11B5.usp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        Puzzles({"2-3-11B5.usp", "14-12-07P7.usp", "1-1-10A0.usp"});
        Script(c.keys);
        menu::CustomPuzzleMenu();
        EXPECT_EQ(mainGame::CustomPuzzleFile, c.chosen);
        Names expected{"system/menu/custommenu.wav", "spelled 1-1-10A0"};
        expected.insert(expected.end(), c.spelled.begin(), c.spelled.end());
        EXPECT_EQ(Heard(), expected);
    }
}

TEST_F(CustomMenuTest, EnterWhileTheFirstNameIsSpelledChoosesIt) {
    Puzzles({"14-12-07P7.usp", "15-12-07P7.usp"});
    // The title takes 300 ms after the 100 ms duck, then a letter every 80 ms. The tap is
    // over before the background is raised again and the menu polls: it still counts.
    vplat::Tap(k::Enter, vplat::Clock() + 750, 30);
    menu::CustomPuzzleMenu();
    EXPECT_EQ(mainGame::CustomPuzzleFile, "14-12-07P7.usp");
    const Names heard = Heard();
    ASSERT_EQ(heard.size(), 2u);
    // Cut short by the key: only the start of the name was heard.
    const std::string whole = "spelled 14-12-07P7";
    EXPECT_LT(heard[1].size(), whole.size());
    EXPECT_GT(heard[1].size(), std::string("spelled ").size());
    EXPECT_EQ(whole.rfind(heard[1], 0), 0u) << heard[1];
}

TEST_F(CustomMenuTest, EscapeChoosesNothing) {
    Puzzles({"14-12-07P7.usp"});
    Script({k::Down, k::Escape});
    menu::CustomPuzzleMenu();
    EXPECT_EQ(mainGame::CustomPuzzleFile, "");
}

TEST_F(CustomMenuTest, AQuickKeyThatCutsANameCountsOnce) {
    Puzzles({"1-1-10A0.usp", "14-12-07P7.usp", "2-3-11B5.usp"});
    // Down while the first name is spelled: the second is spelled, once; then Enter.
    const uint32_t t = vplat::Clock();
    vplat::Tap(k::Down, t + 600, 30);
    vplat::Tap(k::Enter, t + 4000);
    menu::CustomPuzzleMenu();
    EXPECT_EQ(mainGame::CustomPuzzleFile, "14-12-07P7.usp");
    std::string all;
    for (const std::string& h : Heard()) all += h + "|";
    const auto first = all.find("14-12-07P7");
    ASSERT_NE(first, std::string::npos) << all;
    EXPECT_EQ(all.find("14-12-07P7", first + 1), std::string::npos) << "spelled once: " << all;
    EXPECT_EQ(all.find("1-1-10A0"), std::string::npos) << "the first name was cut: " << all;
}

TEST_F(CustomMenuTest, OnlyTheFirst256FilesAreOffered) {
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.usp", i);
        WritePlayerFile(std::string("puzzles/") + name, "x");
    }
    Script({k::Up, k::Enter});
    menu::CustomPuzzleMenu();
    EXPECT_EQ(mainGame::CustomPuzzleFile, "p255.usp");
}

// The main menu first polls about 4.5 s in.
constexpr uint32_t kMainFirst = 5000;

TEST_F(CustomMenuTest, MainMenuInModeTwoAsksForThePuzzleFile) {
    common::GameMode = 2;
    common::SaveSettings();

    // Escape in the custom puzzle menu: the main menu reopens on its first item.
    Puzzles({"14-12-07P7.usp"});
    Script({k::Enter}, kMainFirst);
    Script({k::Escape}, kMainFirst + 3000);
    Script({k::Escape}, kMainFirst + 5000);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(mainGame::CustomPuzzleFile, "");
    Names heard = Heard();
    EXPECT_EQ(Count(heard, "system/menu/mode/item2.wav"), 1);
    EXPECT_EQ(Count(heard, "system/menu/custommenu.wav"), 1);
    EXPECT_EQ(Count(heard, "system/menu/main/item0.wav"), 2);
    EXPECT_EQ(Count(heard, "system/menu/grid/title.wav"), 0);

    // Enter chooses the file and the main menu ends for the game.
    Restart();
    common::GameMode = 2;
    common::SaveSettings();
    Puzzles({"14-12-07P7.usp"});
    Script({k::Enter}, kMainFirst);
    Script({k::Enter}, kMainFirst + 3000);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Play);
    EXPECT_EQ(mainGame::CustomPuzzleFile, "14-12-07P7.usp");
    EXPECT_EQ(common::GameMode, 2);
}

TEST_F(CustomMenuTest, MainMenuItemFourMakesAPuzzleOfTheChosenSize) {
    // Item 4, then 16x16.
    Script({k::Down, k::Down, k::Down, k::Down, k::Enter}, kMainFirst);
    Script({k::Down, k::Enter}, kMainFirst + 5 * kStep);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Play);
    EXPECT_EQ(common::GameMode, 99);
    EXPECT_EQ(sudoku::BoxSize, 4);

    // Escape in the grid menu: nothing chosen, the main menu stays until Escape.
    Restart();
    sudoku::BoxSize = 3;
    Script({k::Up, k::Up, k::Up, k::Up, k::Up, k::Enter}, kMainFirst);  // up from item 0: 8, 7, 6, 5, 4
    Script({k::Escape, k::Escape}, kMainFirst + 6 * kStep);
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(common::GameMode, 0);
    EXPECT_EQ(sudoku::BoxSize, 3);
    EXPECT_EQ(Count(Spoken(), "system/menu/grid/title.wav"), 1);
}

}  // namespace
