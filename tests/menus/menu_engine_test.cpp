/*
 * Drives the menu loop on a virtual clock and checks which item comes back, what was spoken and
 * how loud the background loop was. Keys are scheduled before the call, because RunMenu and
 * AskYesNo return only once a press has closed the menu. The results are then read from the
 * recorded sound trace, so a test that counts sounds needs a trace holding only its own events.
 * Key times are absolute clock times: a second menu in the same test adds vplat::Clock(), while
 * table cases call Restart.
 */
#include <gtest/gtest.h>

#include "common/version.h"
#include "input/keyboard.h"
#include "menu_fixture.h"

namespace {

using common::keys::Down;
using common::keys::Enter;
using common::keys::Escape;
using common::keys::H;
using common::keys::I;
using common::keys::K;
using common::keys::Up;
using common::keys::V;
using menutest::MenuTest;

using Names = std::vector<std::string>;

// Menus are named with backslashes, as the game does it, while the trace readers give the same
// sounds with forward slashes.
const std::string kYesNo = "system\\menu\\yesno";
const std::string kMain = "system\\menu\\main";

// RunMenu takes the highest item index, not a count, and reports a cancel as that index plus one.
// The yes/no menu has items 0 and 1, so Escape gives 2.
TEST_F(MenuTest, ReturnsTheChosenItemOrCancel) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, uint32_t>> taps;
        uint8_t start;
        uint8_t expected;
    };
    const Case cases[] = {
        {"escape cancels", {{Escape, 1000}}, 0, 2},
        {"enter at once", {{Enter, 1000}}, 0, 0},
        {"down then enter", {{Down, 1000}, {Enter, 2000}}, 0, 1},
        {"K steps down", {{K, 1000}, {Enter, 2000}}, 0, 1},
        {"I steps up", {{I, 1000}, {Enter, 2000}}, 1, 0},
        {"start item kept", {{Enter, 1000}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already prepared the first case, so only the later ones need a new fixture.
        if (&c != &cases[0]) Restart();
        Taps(c.taps);
        EXPECT_EQ(menu::RunMenu(kYesNo, 1, c.start), c.expected);
    }
}

// Item 0 is yes. Item 1 and the cancel value 2 must both read as false, so backing out never
// counts as consent.
TEST_F(MenuTest, AskYesNoIsTrueOnlyForYes) {
    Taps({{Enter, 1000}});
    EXPECT_TRUE(menu::AskYesNo());
    Taps({{Escape, vplat::Clock() + 1000}});
    EXPECT_FALSE(menu::AskYesNo());
    Taps({{Down, vplat::Clock() + 1000}, {Enter, vplat::Clock() + 2000}});
    EXPECT_FALSE(menu::AskYesNo());
}

// From item 0, Up wraps to 6, Down wraps back to 0, and the next Down reaches 1, which Enter
// returns.
TEST_F(MenuTest, WrapsAtBothEndsAndSpeaksEachNewItem) {
    Taps({{Up, 1000}, {Down, 2000}, {Down, 3000}, {Enter, 4000}});
    EXPECT_EQ(menu::RunMenu(kMain, 6, 0), 1);
    EXPECT_EQ(Spoken(), (Names{"system/menu/main/title.wav", "system/menu/main/item0.wav",
                               "system/menu/main/item6.wav", "system/menu/main/item0.wav",
                               "system/menu/main/item1.wav"}));
}

TEST_F(MenuTest, KeyDuringTheTitleSkipsTheStartItem) {
    // Down goes down while the title is spoken and is still held when the menu polls.
    vplat::KeyDown(Down, 150);
    // The title lasts 300 ms, so a press at 150 falls inside it and the release at 450 comes after
    // its natural end.
    vplat::KeyUp(Down, 450);
    Taps({{Enter, 1500}});
    EXPECT_EQ(menu::RunMenu(kMain, 6, 0), 1);
    EXPECT_EQ(Spoken(), (Names{"system/menu/main/title.wav", "system/menu/main/item1.wav"}));
    // The title was cut where the key went down, long before its end.
    bool stopped = false;
    // Only the first stop of the title counts, and the flag makes the test fail if there was none,
    // since the time check would then not run at all.
    for (const auto& e : vplat::SoundTrace())
        if (e.op == "stop" && Relative(e.name) == "system/menu/main/title.wav") {
            stopped = true;
            EXPECT_LT(e.time, 200u);
            break;
        }
    EXPECT_TRUE(stopped);
}

// Each press must act on the item left by the one before it. Up, Down, Down, Enter from item 3
// goes 2, 3, 4 and returns 4; a menu that kept only the latest press would lose steps.
TEST_F(MenuTest, KeysMadeBetweenTwoPassesAreServedInTheOrderMade) {
    struct Case {
        const char* name;
        std::vector<uint8_t> keys;
        uint8_t expected;
    };
    // Start on item 3 of the main menu (items 0..6, cancel 7).
    const Case cases[] = {
        {"up and enter return the item above", {Up, Enter}, 2},
        {"I and enter", {I, Enter}, 2},
        {"down and enter return the item below", {Down, Enter}, 4},
        {"enter then escape: enter chooses first", {Enter, Escape}, 3},
        {"down then escape cancel", {Down, Escape}, 7},
        {"down twice steps twice", {Down, Down, Enter}, 5},
        {"up, down, down: one below", {Up, Down, Down, Enter}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) Restart();
        vplat::TapEvery(c.keys, 1000, 40);  // all within one announcement
        EXPECT_EQ(menu::RunMenu(kMain, 6, 3), c.expected);
        // Items typed past are not announced.
        EXPECT_EQ(Spoken(), (Names{"system/menu/main/title.wav", "system/menu/main/item3.wav"}));
    }
}

TEST_F(MenuTest, HighScoreOverTheFullLoopVersionOverTheLoweredOne) {
    // The loop starts at full volume, so a reading of -1500 later can only come from the lowering
    // during the version.
    sound_device::SetVolume(common::MenuLoop, 0);
    sound_device::Play(common::MenuLoop, true);
    common::HighScore = 21;
    Taps({{H, 1000}, {V, 2000}, {Escape, 4000}});
    EXPECT_EQ(menu::RunMenu(kMain, 6, 0), 7);

    std::vector<menutest::Played> words;
    for (const auto& p : Plays())
        if (p.name.rfind("sounds/numbers/", 0) == 0) words.push_back(p);
    Names names;
    for (const auto& w : words) names.push_back(w.name);
    // The score, then the version the build was given, each part a single number word.
    Names expected{"sounds/numbers/20.wav", "sounds/numbers/1.wav"};
    // The score 21 takes two words, so the size test adds "point" before the second and third
    // parts but not before the first. Two score words, three parts and two points make the seven
    // checked below.
    for (int part : {common::kVersionMajor, common::kVersionMinor, common::kVersionRevision}) {
        ASSERT_LT(part, 20) << "a part said in more than one word";
        if (expected.size() > 2) expected.push_back("sounds/numbers/point.wav");
        expected.push_back("sounds/numbers/" + (part == 0 ? std::string("zero") : std::to_string(part)) + ".wav");
    }
    EXPECT_EQ(names, expected);
    // This must stop the test on a mismatch, because the loops below index words up to 6.
    ASSERT_EQ(words.size(), 7u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(MenuLoopVolumeAt(words[i].time), 0) << names[i];
    for (size_t i = 2; i < 7; ++i) EXPECT_EQ(MenuLoopVolumeAt(words[i].time), -1500) << names[i];
    // Raised again after the version, before the menu ends.
    EXPECT_EQ(MenuLoopVolumeAt(3900), 0);
    // The last word starts well before 3900, so the full volume read there is that of the loop
    // after the version, not during it.
    EXPECT_LT(words[6].time, 3000u);
}

// Escape closes the menu and H stays queued. Had the menu served H too, the score 7 would have
// been spoken as one word, which the count would catch.
TEST_F(MenuTest, APressAfterTheOneThatClosesTheMenuWaitsForWhatComesNext) {
    common::HighScore = 7;
    vplat::TapEvery({Escape, H}, 1000, 0);  // both before the menu's first look
    EXPECT_EQ(menu::RunMenu(kMain, 6, 0), 7);
    EXPECT_EQ(Count(Spoken(), "sounds/numbers/7.wav"), 0);
    EXPECT_EQ(common::PendingPress(), H);
}

TEST_F(MenuTest, FirstSeagullAtOnceThenFiveToFifteenSecondsApart) {
    Taps({{Escape, 60000}});
    EXPECT_EQ(menu::RunMenu(kMain, 6, 0), 7);
    std::vector<menutest::Played> gulls;
    for (const auto& p : Plays())
        if (p.name.find("system/menu/seagull") == 0) gulls.push_back(p);
    // With gaps of at most about 15 s, gulls fall no later than roughly 0.6, 15.6, 30.6 and 45.6
    // s, so four fit before Escape at 60 s.
    ASSERT_GE(gulls.size(), 4u);
    // The first pass of the menu follows its title and item (about 600 ms in).
    const uint32_t itemEnd = FirstPlay("system/menu/main/item0.wav") + menutest::kItemMs;
    EXPECT_GE(gulls[0].time, itemEnd);
    EXPECT_LE(gulls[0].time, itemEnd + 150);
    for (size_t i = 1; i < gulls.size(); ++i) {
        const uint32_t gap = gulls[i].time - gulls[i - 1].time;
        EXPECT_GT(gap, 5000u);
        EXPECT_LE(gap, 15002u);
    }
    // Each one at a random place and a lowered volume.
    for (const auto& e : vplat::SoundTrace()) {
        if (Relative(e.name).find("system/menu/seagull") != 0) continue;
        if (e.op == "pan") {
            EXPECT_GE(e.value, -4000);
            EXPECT_LE(e.value, 4000);
        }
        if (e.op == "volume") {
            EXPECT_GE(e.value, -4000);
            EXPECT_LE(e.value, -1000);
        }
    }
}

// Passes of a menu's loop between two seagulls leave the program's random source alone:
// the draws after the menu (the next puzzle) follow from the seed, not from the last pass.
TEST_F(MenuTest, PassesWithNoSeagullDueLeaveTheRandomSourceAlone) {
    // Puts the next seagull ten seconds ahead so that none falls due during the passes below.
    menu::NextAmbientTick = static_cast<int32_t>(platform::TickCount()) + 10000;
    auto draws = [] {
        std::vector<int16_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(common::RandomInt(0, 30000));
        return v;
    };
    common::Randomize(1234);
    const std::vector<int16_t> expected = draws();
    // The same seed is set again, so a single number drawn by a pass would shift the sequence and
    // make the two lists differ.
    common::Randomize(1234);
    for (int pass = 0; pass < 50; ++pass) {
        menu::PlayAmbientSounds();
        platform::PumpMessages();
    }
    EXPECT_EQ(draws(), expected);
}

// Both directions move in steps of 150. Lowering waits 10 ms after each of its ten steps, 100 ms
// in all; raising waits after nine and then goes to 0 without a wait, hence 90 ms.
TEST_F(MenuTest, DuckingAndRestoringStepTheLoopVolume) {
    auto loopVolumes = [] {
        std::vector<int32_t> v;
        for (const auto& e : vplat::SoundTrace())
            if (e.op == "volume" && e.buffer == common::MenuLoop) v.push_back(e.value);
        return v;
    };
    sound_device::SetVolume(common::MenuLoop, 0);
    vplat::ClearSoundTrace();
    uint32_t t0 = vplat::Clock();
    menu::DuckMenuLoop();
    EXPECT_EQ(loopVolumes(), (std::vector<int32_t>{-150, -300, -450, -600, -750, -900, -1050, -1200, -1350, -1500}));
    EXPECT_EQ(vplat::Clock() - t0, 100u);

    // Already lowered: nothing changes.
    vplat::ClearSoundTrace();
    // At -1500 the loop is already at the lowered level, so a repeated call must not lower it
    // further.
    menu::DuckMenuLoop();
    EXPECT_TRUE(loopVolumes().empty());

    vplat::ClearSoundTrace();
    t0 = vplat::Clock();
    menu::RestoreMenuLoop();
    EXPECT_EQ(loopVolumes(), (std::vector<int32_t>{-1350, -1200, -1050, -900, -750, -600, -450, -300, -150, 0}));
    EXPECT_EQ(vplat::Clock() - t0, 90u);

    // Close to full: straight to 0, no wait.
    sound_device::SetVolume(common::MenuLoop, -100);
    vplat::ClearSoundTrace();
    t0 = vplat::Clock();
    menu::RestoreMenuLoop();
    EXPECT_EQ(loopVolumes(), (std::vector<int32_t>{0}));
    EXPECT_EQ(vplat::Clock(), t0);
}

TEST_F(MenuTest, MissingMenuLoopDoesNotHangTheMenus) {
    // A loop whose sound is gone reads full volume whatever is set.
    sound_device::SoundBuffer copy = common::MenuLoop;
    // Releasing through a copy leaves common::MenuLoop with its old value, so the menus go on
    // using a buffer that is gone. Code that waited for the volume to reach -1500 would then never
    // finish.
    sound_device::Release(copy);
    const uint32_t t0 = vplat::Clock();
    menu::DuckMenuLoop();
    menu::RestoreMenuLoop();
    EXPECT_LT(vplat::Clock() - t0, 20u);
    Taps({{Enter, vplat::Clock() + 1000}});
    EXPECT_EQ(menu::RunMenu(kYesNo, 1, 0), 0);
}

}  // namespace
