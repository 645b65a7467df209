// The game action map: which keys and modifiers set which play action, press against held,
// and the symbol keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/actions.h"
#include "input/keyboard.h"
#include "platform/virtual/virtual_platform.h"

namespace {

namespace k = common::keys;
using actions::GameActions;
using actions::GameActionsRecord;
using actions::SymbolKey;
using Flag = bool GameActionsRecord::*;

// Pairs a printable name with a pointer to a bool member, so one loop can read the flags of
// GameActions and a failed comparison prints names instead of bare values.
struct NamedFlag {
    const char* name;
    Flag flag;
};

// Reported() sees a flag only through this table. A flag missing here could be set by mistake and
// the whole-set comparisons below would still pass, so a new flag of the record needs a row too.
const NamedFlag kFlags[] = {
    {"ToggleAdvanced", &GameActionsRecord::ToggleAdvanced},
    {"LoopQuieter", &GameActionsRecord::LoopQuieter},
    {"LoopFull", &GameActionsRecord::LoopFull},
    {"LoopMute", &GameActionsRecord::LoopMute},
    {"LoopLouder", &GameActionsRecord::LoopLouder},
    {"MoveDown", &GameActionsRecord::MoveDown},
    {"MoveLeft", &GameActionsRecord::MoveLeft},
    {"MoveRight", &GameActionsRecord::MoveRight},
    {"MoveUp", &GameActionsRecord::MoveUp},
    {"EndGame", &GameActionsRecord::EndGame},
    {"Save", &GameActionsRecord::Save},
    {"ScanColumn", &GameActionsRecord::ScanColumn},
    {"ScanRegion", &GameActionsRecord::ScanRegion},
    {"ScanRow", &GameActionsRecord::ScanRow},
    {"SayCoordinates", &GameActionsRecord::SayCoordinates},
    {"SayRegion", &GameActionsRecord::SayRegion},
    {"SayScore", &GameActionsRecord::SayScore},
    {"SayTimeLeft", &GameActionsRecord::SayTimeLeft},
    {"NextSymbol", &GameActionsRecord::NextSymbol},
    {"PreviousSymbol", &GameActionsRecord::PreviousSymbol},
    {"JumpBottom", &GameActionsRecord::JumpBottom},
    {"JumpLeft", &GameActionsRecord::JumpLeft},
    {"JumpRight", &GameActionsRecord::JumpRight},
    {"JumpTop", &GameActionsRecord::JumpTop},
    {"ToggleNoteMode", &GameActionsRecord::ToggleNoteMode},
    {"SayNotes", &GameActionsRecord::SayNotes},
    {"CountSymbols", &GameActionsRecord::CountSymbols},
    {"CountEmpty", &GameActionsRecord::CountEmpty},
    {"Hint", &GameActionsRecord::Hint},
    {"Undo", &GameActionsRecord::Undo},
    {"Redo", &GameActionsRecord::Redo},
    {"SayAgain", &GameActionsRecord::SayAgain},
};

// The names of the flags set by the last poll, plus the symbol as "sym:X".
std::set<std::string> Reported() {
    // A set, because the tests ask which actions are on, not in what order they were found.
    // Comparing whole sets also catches an action that is on but not expected.
    std::set<std::string> out;
    for (const NamedFlag& f : kFlags)
        if (GameActions.*(f.flag)) out.insert(f.name);
    // An empty SymbolKey means that no symbol was entered. The prefix keeps symbols apart from
    // flag names, so the key 3 shows up as "sym:3".
    if (!SymbolKey.empty()) out.insert("sym:" + SymbolKey);
    return out;
}

// Drives the action map through the virtual keyboard: keys are set on the device, PollActions
// reads them, and Reported() turns the result into a set that can be compared. Keys stay down
// between calls until a test releases them or SetUp runs again.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Device, key state and actions are reset together, since a key, a latch or a flag left by
        // an earlier case would appear in the next result. The table tests also call SetUp
        // themselves before each row.
        vplat::Reset();
        common::ResetKeyState();
        actions::ClearActions();
    }
    void TearDown() override { vplat::Reset(); }

    // Holds the given keys and runs one poll.
    std::set<std::string> PollWith(const std::vector<uint8_t>& held) {
        // The keys go down in the order listed, so a modifier must come before the key it changes,
        // as in {LeftCtrl, Down}. Nothing is released here: a later call adds its keys to those
        // already held, and naming a held key again is no new press.
        for (uint8_t code : held) vplat::SetKey(code, true);
        actions::PollActions();
        return Reported();
    }
    // Polls after the release so that the key state sees the keys up, and the flags of the
    // previous poll are replaced. The result of this poll is not returned.
    void ReleaseAll(const std::vector<uint8_t>& held) {
        for (uint8_t code : held) vplat::SetKey(code, false);
        actions::PollActions();
    }
};

// One row of the key table. An empty expected set means that the combination must do nothing at
// all.
struct KeyCase {
    std::vector<uint8_t> keys;  // held together for one poll
    std::set<std::string> expected;
};

// Each row starts from a clean keyboard, holds its keys for a single poll and compares the full
// set of results. A key that sets its own action and a second one therefore fails as well.
TEST_F(ActionsTest, EveryKeyOfTheTableSetsItsActionAndNothingElse) {
    const KeyCase cases[] = {
        {{k::PageUp}, {"ToggleAdvanced"}},      {{k::P}, {"ToggleAdvanced"}},
        {{k::F2}, {"LoopQuieter"}},             {{k::F4}, {"LoopFull"}},
        {{k::F1}, {"LoopMute"}},                {{k::F3}, {"LoopLouder"}},
        {{k::Down}, {"MoveDown"}},              {{k::K}, {"MoveDown"}},
        {{k::Left}, {"MoveLeft"}},              {{k::J}, {"MoveLeft"}},
        {{k::Right}, {"MoveRight"}},            {{k::L}, {"MoveRight"}},
        {{k::Up}, {"MoveUp"}},                  {{k::I}, {"MoveUp"}},
        {{k::Escape}, {"EndGame"}},             {{k::F7}, {"Save"}},
        {{k::End}, {"ScanColumn"}},             {{k::Comma}, {"ScanColumn"}},
        {{k::PageDown}, {"ScanRegion"}},        {{k::Period}, {"ScanRegion"}},
        {{k::Delete}, {"ScanRow"}},             {{k::M}, {"ScanRow"}},
        {{k::Home}, {"SayCoordinates"}},        {{k::O}, {"SayCoordinates"}},
        {{k::Insert}, {"SayRegion"}},           {{k::U}, {"SayRegion"}},
        {{k::F6}, {"SayScore"}},                {{k::F5}, {"SayTimeLeft"}},
        {{k::LeftCtrl, k::Down}, {"NextSymbol"}},
        {{k::RightCtrl, k::K}, {"NextSymbol"}},
        {{k::LeftCtrl, k::Up}, {"PreviousSymbol"}},
        {{k::RightCtrl, k::I}, {"PreviousSymbol"}},
        {{k::LeftAlt, k::Down}, {"JumpBottom"}}, {{k::RightAlt, k::K}, {"JumpBottom"}},
        {{k::LeftAlt, k::Left}, {"JumpLeft"}},   {{k::RightAlt, k::J}, {"JumpLeft"}},
        {{k::LeftAlt, k::Right}, {"JumpRight"}}, {{k::LeftAlt, k::L}, {"JumpRight"}},
        {{k::LeftAlt, k::Up}, {"JumpTop"}},      {{k::RightAlt, k::I}, {"JumpTop"}},
        {{k::N}, {"ToggleNoteMode"}},            {{k::S}, {"SayNotes"}},
        {{k::T}, {"CountSymbols"}},              {{k::R}, {"CountEmpty"}},
        {{k::H}, {"Hint"}},                      {{k::F9}, {"SayAgain"}},
        {{k::LeftCtrl, k::Z}, {"Undo"}},         {{k::RightCtrl, k::Z}, {"Undo"}},
        {{k::LeftCtrl, k::Y}, {"Redo"}},         {{k::RightCtrl, k::Y}, {"Redo"}},
        // The aids' letters alone are no undo, and with Ctrl or Alt no aid.
        {{k::Z}, {}},                            {{k::Y}, {}},
        {{k::LeftCtrl, k::N}, {}},               {{k::LeftAlt, k::H}, {}},
        {{k::LeftAlt, k::Z}, {}},
        // Modifiers keep the plain actions and the symbols out.
        {{k::LeftCtrl, k::Left}, {}},            {{k::LeftCtrl, k::Escape}, {}},
        {{k::LeftAlt, k::D5}, {}},               {{k::RightCtrl, k::A}, {}},
        {{k::LeftAlt, k::F2}, {}},
        // Shift is no modifier.
        {{k::LeftShift, k::Down}, {"MoveDown"}}, {{k::RightShift, k::D3}, {"sym:3"}},
        // With both modifiers Down and Up cycle the symbol, Left and Right still jump.
        {{k::LeftCtrl, k::LeftAlt, k::Down}, {"NextSymbol"}},
        {{k::LeftCtrl, k::LeftAlt, k::Up}, {"PreviousSymbol"}},
        {{k::LeftCtrl, k::LeftAlt, k::Right}, {"JumpRight"}},
    };
    for (const KeyCase& c : cases) {
        // The fixture's own SetUp runs once for the whole test, not once per row. Without this
        // call the keys of the previous row would still be held.
        SetUp();
        std::string label;
        // The codes are turned into numbers because a uint8_t would be printed as a character.
        for (uint8_t code : c.keys) label += std::to_string(code) + " ";
        EXPECT_EQ(PollWith(c.keys), c.expected) << "keys " << label;
    }
}

// Checks the symbol keys one at a time; the whole-set comparison also shows that none of them sets
// an action flag along with its symbol.
TEST_F(ActionsTest, EverySymbolKeyGivesItsSymbol) {
    const struct {
        uint8_t key;
        const char* symbol;
    } cases[] = {
        {k::D1, "1"}, {k::D2, "2"}, {k::D3, "3"}, {k::D4, "4"}, {k::D5, "5"}, {k::D6, "6"},
        {k::D7, "7"}, {k::D8, "8"}, {k::D9, "9"}, {k::D0, "0"}, {k::A, "A"}, {k::B, "B"},
        {k::C, "C"},  {k::D, "D"},  {k::E, "E"},  {k::F, "F"},  {k::G, "G"},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(PollWith({c.key}), std::set<std::string>{std::string("sym:") + c.symbol})
            << "key " << int(c.key);
    }
    // The numeric keypad's 5 (set-1 code 76) is no symbol key.
    SetUp();
    EXPECT_TRUE(PollWith({76}).empty());
}

// The keys are up again before the first poll, so the results can come only from remembered
// presses, not from the current key state. Each list of polls ends with an empty set, which shows
// that nothing is left over: three taps of Down give three moves and then nothing.
TEST_F(ActionsTest, PressesMadeBetweenTwoPollsComeOneAPollInTheOrderMade) {
    const struct {
        const char* name;
        std::vector<uint8_t> taps;  // each pressed and released before any poll
        std::vector<std::set<std::string>> polls;
    } cases[] = {
        {"digit then move: the digit first", {k::D1, k::Right, k::D2},
         {{"sym:1"}, {"MoveRight"}, {"sym:2"}, {}}},
        {"move then digit: the move first", {k::Right, k::D1}, {{"MoveRight"}, {"sym:1"}, {}}},
        {"two presses of one key are two moves", {k::Down, k::Down, k::Down},
         {{"MoveDown"}, {"MoveDown"}, {"MoveDown"}, {}}},
        {"letters and digits keep their order", {k::D5, k::A, k::G, k::D0},
         {{"sym:5"}, {"sym:A"}, {"sym:G"}, {"sym:0"}, {}}},
        {"a key the game does not know is taken and does nothing", {k::Right, 76, k::Left},
         {{"MoveRight"}, {}, {"MoveLeft"}, {}}},
    };
    for (const auto& c : cases) {
        SetUp();
        for (uint8_t code : c.taps) {
            vplat::SetKey(code, true);
            vplat::SetKey(code, false);
        }
        // One poll hands out one press, so the index of the poll is also the position of the tap.
        // An unknown key uses up its turn: Right, 76, Left gives a move, an empty poll and a move.
        for (size_t i = 0; i < c.polls.size(); ++i) {
            actions::PollActions();
            EXPECT_EQ(Reported(), c.polls[i]) << c.name << ", poll " << i;
        }
    }
}

// Ctrl is already up when the first poll runs. The first K can become NextSymbol only if the
// modifiers are remembered with the press, not read at poll time.
TEST_F(ActionsTest, ModifiersHeldAtAPressCountForThatPressOnly) {
    // Ctrl+K then a plain K, all before the next poll: the next symbol, then a move.
    for (auto [code, down] : std::vector<std::pair<uint8_t, bool>>{
             {k::LeftCtrl, true}, {k::K, true}, {k::K, false}, {k::LeftCtrl, false}, {k::K, true}, {k::K, false}})
        vplat::SetKey(code, down);
    actions::PollActions();
    EXPECT_EQ(Reported(), std::set<std::string>{"NextSymbol"});
    actions::PollActions();
    EXPECT_EQ(Reported(), std::set<std::string>{"MoveDown"});
    // A third poll shows that the two K presses were the only ones waiting and that releasing Ctrl
    // left nothing behind.
    actions::PollActions();
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ActionsTest, PressesFireOnceWhileHeldAndAgainAfterRelease) {
    EXPECT_TRUE(PollWith({k::Down}).count("MoveDown"));
    // Setting a key down that is already down makes no new press, so these five polls must stay
    // without a move.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(PollWith({k::Down}).count("MoveDown")) << i;
    // The release has to be seen by a poll of its own here; the next PollWith then makes a fresh
    // press.
    ReleaseAll({k::Down});
    EXPECT_TRUE(PollWith({k::Down}).count("MoveDown"));

    // A symbol key is a press too.
    EXPECT_EQ(PollWith({k::D4}), (std::set<std::string>{"sym:4"}));
    EXPECT_TRUE(PollWith({k::D4}).empty());
}

// Unlike the moves, the volume flags follow the held key, so each poll reports them again without
// a new press.
TEST_F(ActionsTest, HeldVolumeKeysFireOnEveryPoll) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PollWith({k::F2}), std::set<std::string>{"LoopQuieter"}) << i;
    }
    // F2 must be up before F3 is tried, or LoopQuieter would be reported next to LoopLouder and
    // the exact comparison would fail.
    ReleaseAll({k::F2});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PollWith({k::F3}), std::set<std::string>{"LoopLouder"}) << i;
    }
    ReleaseAll({k::F3});
    EXPECT_TRUE(PollWith({}).empty());
}

// Down and K mean the same move, so pressing both before one poll counts once. The second poll
// checks that the press of K was not kept back to move again later.
TEST_F(ActionsTest, ArrowAndLetterTogetherAreOnePress) {
    EXPECT_EQ(PollWith({k::Down, k::K}), std::set<std::string>{"MoveDown"});
    EXPECT_TRUE(PollWith({k::Down, k::K}).empty());
}

TEST_F(ActionsTest, ModifierPressedAfterAMoveDoesNotRepeatIt) {
    // Down reported plain; Ctrl comes while Down is still held: no NextSymbol, no new move.
    EXPECT_EQ(PollWith({k::Down}), std::set<std::string>{"MoveDown"});
    // Down is still held from the call above, so this adds Ctrl to it.
    EXPECT_TRUE(PollWith({k::LeftCtrl}).empty());
    EXPECT_TRUE(PollWith({}).empty());
    // Down released and pressed again with Ctrl held cycles once.
    vplat::SetKey(k::Down, false);
    // Lets the key state see Down released before it is pressed again.
    actions::PollActions();
    // Ctrl is not listed because it is still held from the earlier call.
    EXPECT_EQ(PollWith({k::Down}), std::set<std::string>{"NextSymbol"});
}

TEST_F(ActionsTest, EveryPollStartsFromNothing) {
    EXPECT_EQ(PollWith({k::Escape}), std::set<std::string>{"EndGame"});
    actions::PollActions();
    EXPECT_TRUE(Reported().empty()) << "a held key is one press";

    // Both keys go down before this poll, but F2 was pressed first, so the digit waits for the
    // next poll.
    EXPECT_EQ(PollWith({k::F2, k::D1}), std::set<std::string>{"LoopQuieter"});
    // F2 is still held and fires again, while the waiting press of 1 now gets its turn. Both
    // results therefore appear in the same poll.
    actions::PollActions();
    EXPECT_EQ(Reported(), (std::set<std::string>{"LoopQuieter", "sym:1"}));
    // Clears the results without a poll and with the keys still down, so the empty set comes from
    // the clearing and not from a release.
    actions::ClearActions();
    EXPECT_TRUE(Reported().empty());
}

}  // namespace
