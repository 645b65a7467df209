#include <gtest/gtest.h>

#include <filesystem>

#include "engine/sudoku.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "menu_fixture.h"

namespace {

using common::keys::Down;
using common::keys::Enter;
using common::keys::Escape;
using common::keys::Up;
using menutest::MenuTest;

using Names = std::vector<std::string>;

class MainMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        mainGame::SavedGameStatus = mainGame::SavedGameState::None;
        mainGame::CustomPuzzleFile = "";
        sudoku::BoxSize = 3;
    }
    bool LoopStopped() const {
        for (const auto& e : vplat::SoundTrace())
            if (e.op == "stop" && e.buffer == common::MenuLoop) return true;
        return false;
    }
};

TEST_F(MainMenuTest, EscapeAndQuitBothEndTheProgram) {
    for (bool viaItem : {false, true}) {
        SCOPED_TRACE(viaItem ? "item 7" : "escape");
        if (viaItem) Restart();
        if (viaItem)
            Script({Up, Enter});  // up from item 0 wraps to quit
        else
            Script({Escape});
        EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
        const Names spoken = Spoken();
        ASSERT_FALSE(spoken.empty());
        EXPECT_EQ(spoken[0], "system/menu/tavimo.wav");
        EXPECT_EQ(Count(spoken, "system/menu/grid/title.wav"), 0);
        EXPECT_TRUE(LoopStopped());
        // Quitting writes nothing.
        EXPECT_FALSE(std::filesystem::exists(common::SettingsPath()));
    }
}

TEST_F(MainMenuTest, SpeechSpeedIsChosenInTheOptionsKeptAtOnceAndHeardAtOnce) {
    WriteFile("sounds/speed2/system/menu/speed/item2.wav", menutest::Mono(menutest::kItemMs));
    WriteFile("sounds/speed2/system/menu/main/title.wav", menutest::Mono(menutest::kTitleMs));
    common::SpeechSpeed = 0;
    // Options (up twice from the first item), speech speed (its third item), the third
    // speed, then back out of the options and quit.
    Script({Up, Up, Enter, Down, Down, Enter, Down, Down, Enter, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(common::SpeechSpeed, 2);
    const std::string store = Store();
    EXPECT_NE(store.find("PSPEED=2"), std::string::npos) << store;
    EXPECT_EQ(store.find("PTP="), std::string::npos) << "only the speed is written";

    const Names spoken = Spoken();
    const auto chosen = std::find(spoken.begin(), spoken.end(), "sounds/speed2/system/menu/speed/item2.wav");
    ASSERT_NE(chosen, spoken.end()) << "the choice is said again at its own speed";
    EXPECT_EQ(*(chosen - 1), "system/menu/speed/item2.wav") << "the item itself was heard at the old speed";
    EXPECT_EQ(*(chosen + 1), "system/menu/options/title.wav") << "back in the options, which have no faster recording";
    EXPECT_EQ(Count(spoken, "sounds/speed2/system/menu/main/title.wav"), 1) << "the main menu, now faster";
    common::SpeechSpeed = 0;
}

TEST_F(MainMenuTest, OpensWithTheStoredChoicesAndStartsAGame) {
    WriteStore("PMOD=1\nPDIFL=4\n");
    common::GameMode = 0;
    common::DifficultyLevel = 0;
    Script({Enter, Down, Enter, Enter});  // start, 16x16, level 4
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Play);
    EXPECT_EQ(common::GameMode, 1);
    EXPECT_EQ(sudoku::BoxSize, 4);
    EXPECT_EQ(common::DifficultyLevel, 4);
    EXPECT_EQ(Spoken(), (Names{"system/menu/tavimo.wav", "system/menu/main/title.wav", "system/menu/main/item0.wav",
                               "system/menu/mode/item1.wav",  // the stored mode's name
                               "system/menu/grid/title.wav", "system/menu/grid/item0.wav",
                               "system/menu/grid/item1.wav", "system/menu/diff/title.wav",
                               "system/menu/diff/item4.wav"}));
    // The loop played under the menus and is faded out for the game.
    EXPECT_TRUE(LoopStopped());
    EXPECT_EQ(sound_device::GetVolume(common::MenuLoop), 0);
}

TEST_F(MainMenuTest, EscapeInTheDifficultyMenuKeepsTheGridSize) {
    Script({Enter, Down, Enter, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(sudoku::BoxSize, 4);
    const Names spoken = Spoken();
    EXPECT_EQ(Count(spoken, "system/menu/diff/title.wav"), 1);
    // Back in the main menu, on its first item again.
    EXPECT_EQ(Count(spoken, "system/menu/main/title.wav"), 2);
    EXPECT_EQ(Count(spoken, "system/menu/main/item0.wav"), 2);
}

TEST_F(MainMenuTest, EscapeInTheGridMenuReturnsToTheMainMenu) {
    Script({Enter, Escape, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(sudoku::BoxSize, 3);
    EXPECT_EQ(Count(Spoken(), "system/menu/diff/title.wav"), 0);
}

TEST_F(MainMenuTest, ResumeNeedsTheSavedGameFile) {
    Script({Down, Down, Down, Enter, Escape});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    EXPECT_EQ(mainGame::SavedGameStatus, mainGame::SavedGameState::None);
    const Names spoken = Spoken();
    EXPECT_EQ(Count(spoken, "sounds/invalid.wav"), 1);
    // The main menu reopens on its first item.
    EXPECT_EQ(Count(spoken, "system/menu/main/title.wav"), 2);
    EXPECT_EQ(Count(spoken, "system/menu/main/item0.wav"), 2);

    Restart();
    WritePlayerFile("saved.sds", "a saved game");
    Script({Down, Down, Down, Enter});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Play);
    EXPECT_EQ(mainGame::SavedGameStatus, mainGame::SavedGameState::ResumeAsked);
    EXPECT_EQ(Count(Spoken(), "sounds/invalid.wav"), 0);
    EXPECT_TRUE(LoopStopped());
}

TEST_F(MainMenuTest, ModeMenuStartsOnTheCurrentMode) {
    struct Case {
        const char* stored;
        const char* firstItem;
        uint8_t after;
    };
    // Making a custom puzzle (99) opens the mode menu on item 0.
    const Case cases[] = {{"PMOD=2\n", "system/menu/mode/item2.wav", 2}, {"PMOD=99\n", "system/menu/mode/item0.wav", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (&c != &cases[0]) Restart();
        WriteStore(c.stored);
        Script({Down, Enter, Enter, Escape});
        menu::MainMenu();
        const Names spoken = Spoken();
        auto title = std::find(spoken.begin(), spoken.end(), "system/menu/mode/title.wav");
        ASSERT_NE(title, spoken.end());
        ASSERT_NE(title + 1, spoken.end());
        EXPECT_EQ(*(title + 1), c.firstItem);
        EXPECT_EQ(common::GameMode, c.after);
    }
}

TEST_F(MainMenuTest, ChoosingAnotherModeThenStarting) {
    Script({Down, Enter, Down, Enter, Enter, Escape, Escape});  // mode 1, then start: its name
    menu::MainMenu();
    EXPECT_EQ(common::GameMode, 1);
    const Names spoken = Spoken();
    EXPECT_EQ(Count(spoken, "system/menu/mode/item1.wav"), 2);  // stepped to, then named by start
    EXPECT_EQ(Count(spoken, "system/menu/grid/title.wav"), 1);
}

TEST_F(MainMenuTest, StartAfterMakingAPuzzleOffersABookGame) {
    // Making a puzzle leaves mode 99 in the store; starting a game then is an untimed book game.
    WriteStore("PMOD=99\n");
    Script({Enter, Enter, Enter, Escape});  // start, 9x9, the stored level
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Play);
    EXPECT_EQ(common::GameMode, 0);
    EXPECT_EQ(sudoku::BoxSize, 3);
    const Names spoken = Spoken();
    EXPECT_EQ(Count(spoken, "system/menu/mode/item0.wav"), 1);
    EXPECT_EQ(Count(spoken, "system/menu/mode/item99.wav"), 0);
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_F(MainMenuTest, ThemeMenuStartsAtTheFirstThemeAndWraps) {
    struct Case {
        const char* name;
        std::vector<uint8_t> keys;
        Names titles;  // archive titles spoken after the menu's own title
        std::string theme;
    };
    const Case cases[] = {
        {"escape keeps the old theme", {Down, Escape}, {"numbers/title.wav", "abc/title.wav"}, "lab/"},
        {"up wraps to the last", {Up, Enter}, {"numbers/title.wav", "saloon/title.wav"}, "saloon/"},
        {"down wraps to the first",
         {Up, Down, Enter},
         {"numbers/title.wav", "saloon/title.wav", "numbers/title.wav"},
         "numbers/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) Restart();
        common::CurrentTheme = "lab/";
        vplat::TapEvery(c.keys, 1000, 1000);
        menu::ThemeMenu();
        Names expected = {"system/menu/main/item2.wav"};
        expected.insert(expected.end(), c.titles.begin(), c.titles.end());
        EXPECT_EQ(Spoken(), expected);
        EXPECT_EQ(common::CurrentTheme, c.theme);
    }
}

TEST_F(MainMenuTest, ThemeChosenInTheMenuIsDroppedWhenTheMenuReopens) {
    // Theme item, Up (the last theme), Enter; then quit: the store was never written, so the
    // next opening of the main menu brings back the stored theme.
    WriteStore("PTP=abc/\n");
    Script({Down, Down, Enter, Up, Enter, Escape});
    menu::MainMenu();
    EXPECT_EQ(common::CurrentTheme, "saloon/");
    Restart();
    WriteStore("PTP=abc/\n");
    common::CurrentTheme = "saloon/";
    Script({Escape});
    menu::MainMenu();
    EXPECT_EQ(common::CurrentTheme, "abc/");
}

TEST_F(MainMenuTest, StereoDemoWalksTheThemeFromLeftToRight) {
    common::CurrentTheme = "drums/";
    sound_device::SetVolume(common::MenuLoop, 0);
    sound_device::Play(common::MenuLoop, true);
    vplat::ClearSoundTrace();
    menu::StereoDemo();

    std::vector<menutest::Played> plays = Plays();
    ASSERT_EQ(plays.size(), 11u);
    EXPECT_EQ(plays.front().name, "system/menu/left.wav");
    EXPECT_EQ(plays.back().name, "system/menu/right.wav");
    auto panOf = [](int32_t buffer) {
        int32_t pan = 0;
        for (const auto& e : vplat::SoundTrace())
            if (e.op == "pan" && e.buffer == buffer) pan = e.value;
        return pan;
    };
    EXPECT_EQ(panOf(plays.front().buffer), -4000);
    EXPECT_EQ(panOf(plays.back().buffer), 4000);
    for (int i = 1; i <= 9; ++i) {
        const auto& p = plays[static_cast<size_t>(i)];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.name, "drums/" + std::to_string(i) + ".wav");
        EXPECT_EQ(panOf(p.buffer), 1000 * i - 5000);
        EXPECT_EQ(MenuLoopVolumeAt(p.time), -1500);
        if (i > 1) {
            EXPECT_EQ(p.time - plays[static_cast<size_t>(i - 1)].time, 250u);
        }
    }
    // Each number is cut off by the next one.
    for (int i = 1; i < 9; ++i) {
        const int32_t b = plays[static_cast<size_t>(i)].buffer;
        bool released = false;
        for (const auto& e : vplat::SoundTrace())
            if (e.op == "release" && e.buffer == b && e.time == plays[static_cast<size_t>(i + 1)].time) released = true;
        EXPECT_TRUE(released) << i;
    }
    EXPECT_EQ(sound_device::GetVolume(common::MenuLoop), 0);
}

}  // namespace

namespace {

TEST_F(MainMenuTest, PressesMadeDuringTheOpeningAreAllActedOnInTheMenu) {
    // Down five times and Enter while the name is spoken and the sea fades in: the stereo
    // demonstration (item 5) starts at once, nothing of the menu spoken before it.
    Taps({{Down, 100}, {Down, 180}, {Down, 260}, {Down, 340}, {Down, 420},
          {Enter, 500}, {Escape, 30000}});
    EXPECT_EQ(menu::MainMenu(), menu::MainMenuRequest::Quit);
    const uint32_t demo = FirstPlay("system/menu/left.wav");
    ASSERT_NE(demo, UINT32_MAX);
    EXPECT_LT(demo, 700u) << "no wait for the pause, the fade, the title or the items";
    for (const char* item : {"system/menu/main/title.wav", "system/menu/main/item0.wav", "system/menu/main/item4.wav"})
        EXPECT_GT(FirstPlay(item), demo) << item << " was typed past";
}

TEST_F(MainMenuTest, QuickTransitionsChosenInTheOptionsMenuAreKeptAtOnceAndShortenTheOpening) {
    WriteStore("PMOD=1\n");
    common::GameMode = 0;  // chosen in a menu, no game started: not to be written
    // Up twice: quit, then options; quick transitions; off is first, Down to on.
    Script({Up, Up, Enter, Enter, Down, Enter, Escape, Escape});
    menu::MainMenu();
    EXPECT_TRUE(common::QuickTransitions);
    const Names spoken = Spoken();
    EXPECT_EQ(Count(spoken, "system/menu/quick/title.wav"), 1);
    EXPECT_EQ(Count(spoken, "system/menu/quick/item0.wav"), 1) << "opens on the current value";
    const std::string store = Store();
    EXPECT_NE(store.find("PQUICK=1"), std::string::npos) << store;
    EXPECT_NE(store.find("PMOD=1"), std::string::npos) << "the stored mode is untouched: " << store;
    EXPECT_EQ(store.find("PHS"), std::string::npos) << store;

    // The next opening: no pause, a fade of at most 300 ms, and read back from the store.
    common::QuickTransitions = false;
    common::LoadSettings();
    EXPECT_TRUE(common::QuickTransitions);
    const uint32_t t0 = vplat::Clock();
    vplat::Tap(Escape, t0 + 3000);
    menu::MainMenu();
    const uint32_t opening = FirstPlay("system/menu/tavimo.wav", t0);
    EXPECT_LE(FirstPlay("system/menu/main/title.wav", t0), opening + 400) << "the menu speaks within 400 ms";
    common::QuickTransitions = false;
}

TEST_F(MainMenuTest, RemovingNotesWhenPlacingIsOnWithoutAStoredValueAndTurnedOffInTheOptionsMenu) {
    WriteStore("PMOD=1\n");
    common::LoadSettings();
    EXPECT_TRUE(common::RemoveNotesOnPlacing) << "a store without the key reads on";
    // Up twice: quit, then options; Up three times to the notes option (before the voice
    // and the language, the last); it opens on On, Up to Off.
    Script({Up, Up, Enter, Up, Up, Up, Enter, Up, Enter, Escape, Escape});
    menu::MainMenu();
    EXPECT_FALSE(common::RemoveNotesOnPlacing);
    const Names spoken = Spoken();
    EXPECT_EQ(Count(spoken, "system/menu/notes/title.wav"), 1);
    EXPECT_EQ(Count(spoken, "system/menu/notes/item1.wav"), 1) << "opens on the current value";
    const std::string store = Store();
    EXPECT_NE(store.find("PNOTES=0"), std::string::npos) << store;
    common::RemoveNotesOnPlacing = true;
    common::LoadSettings();
    EXPECT_FALSE(common::RemoveNotesOnPlacing) << "read back from the store";
    common::RemoveNotesOnPlacing = true;
}

}  // namespace
