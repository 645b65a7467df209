/*
 * Checks how held keys become single presses. Scripted cases set keys on the virtual keyboard,
 * poll, and ask KeyPressed or the copied key levels for an answer, so setting a key, polling and
 * testing stay separate steps whose order matters. Two further tests look at the raw snapshot and
 * at the calls that peek at a waiting press or take it. The tests share the global KeyState, which
 * the scripted test resets before each case.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "support/virtual_fixture.h"

namespace {

using common::KeyState;

// Each case is a script of steps, run on the virtual keyboard:
//   +Key / -Key    the key goes down / up at once (no poll)
//   tap:Key        the key goes down and up again between two polls
//   P              PollKeyboard
//   Key?1, Key?0   KeyPressed(Key, 0) must return true / false
//   Key/Alt?1      KeyPressed(Key, Alt)
//   held:Key=1     CopyKeysDown, then KeysDown[Key] must be true (=0: false)
//   fail / ok      the keyboard's reads start failing / work again
struct LatchCase {
    const char* name;
    const char* script;
};

// The order of steps carries the meaning. In "+Esc P Esc?1 -Esc +Esc Esc?0 P Esc?1" the second
// press already exists when Esc?0 is tested, but it counts only after the next P.
const LatchCase kCases[] = {
    {"a held key fires once over many polls, again after a poll sees it up",
     "+Enter P Enter?1 P Enter?0 P Enter?0 P Enter?0 -Enter P Enter?0 +Enter P Enter?1"},
    {"two tests after one poll: only the first fires", "+Space P Space?1 Space?0"},
    {"without a poll since it fired, a held key does not fire again", "+Esc P Esc?1 Esc?0 Esc?0"},
    {"a release and a press between two polls are a second press", "+Esc P Esc?1 -Esc +Esc Esc?0 P Esc?1 P Esc?0"},
    {"a tap between two polls is one press", "tap:F12 P F12?1 P F12?0"},
    {"taps between two polls come one a poll, in order",
     "tap:Enter tap:Space tap:Enter P Enter?1 Space?0 P Space?1 Enter?0 P Enter?1 P Enter?0 Space?0"},
    {"a modifier is no press of its own: the press after it comes in the same poll",
     "+LShift tap:Down P Down?1 held:LShift=1"},
    {"an untouched key never fires", "P Enter?0 P Enter?0"},
    {"key and alternative both held: one press", "+Down +K P Down/K?1 P Down/K?0 P Down/K?0 K/Down?0"},
    {"alternative alone fires; its latch on the key is cleared by the next poll",
     "+K P Down/K?1 P Down/K?0 +Down P Down/K?1 P Down/K?0"},
    {"alternative 0 has its latch cleared by the next poll", "+Esc P Esc/Null?1 P Esc/Null?0 Null?0"},
    {"code 0 never reads down, even from a device that reports it", "+Null P Null?0 held:Null=0"},
    {"the level copy ignores latches", "+LShift P LShift?1 held:LShift=1 held:LShift=1 P held:LShift=1 -LShift "
                                        "held:LShift=1 P held:LShift=0"},
    {"a failed read keeps the old snapshot and every latch",
     "+Enter P Enter?1 -Enter fail P Enter?0 held:Enter=1 ok P +Enter P Enter?1"},
    {"a failed read keeps an unpressed key ready", "+Enter fail P Enter?0 ok P Enter?1"},
};

// Holds just the names the scripts use; a script with a new key needs an entry here.
const std::map<std::string, uint8_t> kNames = {
    {"Null", 0},  {"Esc", common::keys::Escape}, {"Enter", common::keys::Enter}, {"Space", common::keys::Space},
    {"F12", common::keys::F12},  {"Down", common::keys::Down},  {"K", common::keys::K},
    {"LShift", common::keys::LeftShift},
};

uint8_t Code(const std::string& name) {
    const auto it = kNames.find(name);
    // ADD_FAILURE marks the test as failed and goes on, which works in a function that returns a
    // value, where ASSERT macros do not compile. The caller then carries on with code 0.
    if (it == kNames.end()) ADD_FAILURE() << "unknown key " << name;
    return it == kNames.end() ? 0 : it->second;
}

class KeyboardTest : public VirtualTest {};

// Interprets each script word by word; the two traces name the case and the step in a failure
// message.
TEST_F(KeyboardTest, LatchesTurnHeldKeysIntoSinglePresses) {
    for (const LatchCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no keys down, no latches and working reads, since a script may end
        // with a key still held.
        vplat::Reset();
        common::ResetKeyState();
        std::istringstream in(c.script);
        std::string step;
        int n = 0;
        // Steps are split at white space, so a script written as two joined literals needs a space
        // at the seam.
        while (in >> step) {
            SCOPED_TRACE("step " + std::to_string(++n) + " " + step);
            if (step == "P") {
                platform::PumpMessages();
                common::PollKeyboard();
            } else if (step == "fail" || step == "ok") {
                vplat::SetKeyboardFails(step == "fail");
            } else if (step[0] == '+' || step[0] == '-') {
                vplat::SetKey(Code(step.substr(1)), step[0] == '+');
            } else if (step.rfind("tap:", 0) == 0) {
                vplat::SetKey(Code(step.substr(4)), true);
                vplat::SetKey(Code(step.substr(4)), false);
            } else if (step.rfind("held:", 0) == 0) {
                // For "held:LShift=1" the sign is at index 11, so the name is the 6 characters
                // from index 5 and the expected value is the character at 12. KeysDown is a copy,
                // so it is refreshed before it is read.
                const auto eq = step.find('=');
                common::CopyKeysDown();
                EXPECT_EQ(KeyState.KeysDown[Code(step.substr(5, eq - 5))], step[eq + 1] == '1');
            } else {
                const auto q = step.find('?');
                // Leaves the whole test, so a mistyped step also stops the cases after it.
                ASSERT_NE(q, std::string::npos) << "bad step";
                const std::string keys = step.substr(0, q);
                const auto slash = keys.find('/');
                const uint8_t key = Code(keys.substr(0, slash));
                // For "Down/K?1" the slash is at 4, giving Down and K. Without a slash the
                // alternative is 0, meaning none.
                const uint8_t alt = slash == std::string::npos ? 0 : Code(keys.substr(slash + 1));
                EXPECT_EQ(common::KeyPressed(key, alt), step[q + 1] == '1');
            }
        }
    }
}

TEST_F(KeyboardTest, SnapshotHoldsOnlyTheDownBitAndStartsAllUp) {
    for (int k = 0; k < 256; ++k) ASSERT_EQ(KeyState.KeyboardState[k], 0);
    vplat::SetKey(common::keys::Left, true);
    vplat::SetKey(common::keys::A, true);
    // Left and A are two presses, so the snapshot shows both only after two polls.
    common::PollKeyboard();  // one press a poll
    common::PollKeyboard();
    for (int k = 0; k < 256; ++k) {
        const bool down = k == common::keys::Left || k == common::keys::A;
        // Compares the whole byte, so a stray bit besides 0x80 fails even though the key would
        // still read as down.
        EXPECT_EQ(KeyState.KeyboardState[k], down ? 0x80 : 0) << k;
        EXPECT_EQ(common::KeyDown(static_cast<uint8_t>(k)), down) << k;
    }
}

// The steps build on each other: Shift stays held to the end, so the later checks also show that
// it is not taken for a waiting press.
TEST_F(KeyboardTest, WaitsSeePressesWithoutTakingThemExceptF12) {
    namespace k = common::keys;
    vplat::SetKey(k::LeftShift, true);
    EXPECT_EQ(common::PendingPress(), 0) << "Shift is a level, it cuts nothing";
    EXPECT_FALSE(common::TypeAhead());
    EXPECT_TRUE(common::KeyHeldNow(k::LeftShift)) << "seen before any poll";

    vplat::SetKey(k::Down, true);
    vplat::SetKey(k::Down, false);
    EXPECT_EQ(common::PendingPress(), k::Down);
    EXPECT_TRUE(common::TypeAhead());
    // Down is the oldest waiting press, so asking for F12 must fail and leave Down in place for
    // the poll below.
    EXPECT_FALSE(common::TakePress(k::F12)) << "only the oldest press can be taken";
    EXPECT_TRUE(common::TypeAhead()) << "looking takes nothing";
    common::PollKeyboard();
    EXPECT_TRUE(common::KeyPressed(k::Down, k::K)) << "the loop still acts on it";
    EXPECT_FALSE(common::TypeAhead());

    vplat::SetKey(k::F12, true);
    EXPECT_EQ(common::PendingPress(), k::F12);
    EXPECT_FALSE(common::TypeAhead()) << "F12 skips a sound and nothing more";
    // Taking the press removes it from the waiting ones, so the next poll has nothing to turn into
    // a KeyPressed, although F12 is still down.
    EXPECT_TRUE(common::TakePress(k::F12));
    EXPECT_EQ(common::PendingPress(), 0);
    common::PollKeyboard();
    EXPECT_FALSE(common::KeyPressed(k::F12, k::None)) << "taken by the wait, no loop sees it";

    // Ctrl is a modifier like Shift, yet it does count as a waiting press here.
    vplat::SetKey(k::RightCtrl, true);
    EXPECT_EQ(common::PendingPress(), k::RightCtrl) << "Ctrl silences speech, as in screen readers";
}

}  // namespace
