// Play keys: what each key of the play table makes heard and changes, the stereo layout,
// region beeps, entry, symbol cycling and the background volume.
#include <gtest/gtest.h>

#include <functional>

#include "game_fixture.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace k = common::keys;

// Taps keys on a virtual clock and compares the resulting sounds, in order and with their pans,
// with exact lists, along with the player's grid, the cursor, the mode or the loop volume. The
// usual path is StartGrid, then changes to the cursor or mode, then a clock reading, then Keys or
// Chord, and last a look back through the sound trace from that reading. The order matters:
// StartGrid resets the cursor, regions, grids and theme sounds, so changes made before it are
// lost, and a clock reading taken before it would let the start of the theme loop into the list.
// StartGrid leaves AdvancedMode alone, so a test that switches it must set it back itself.
class PlayTest : public GameTest {};

// One row of the key table: the state to set up, the key to press and what must be heard and
// changed afterwards.
struct KeyCase {
    // Names the row in failure messages. The loop also compares it with "F3" to prepare the
    // volume, so renaming that row would drop its preparation.
    const char* label;
    // Zero-based column and row, while the spoken coordinates count from one: the row at (3, 7)
    // expects "4" and "8".
    int16_t x, y;           // cursor before
    uint8_t modifier;       // held around the key, 0 for none
    uint8_t key;
    std::vector<std::string> heard;  // "name@pan" in order
    bool prefixOnly;        // long sequences: only their beginning is listed
    int16_t toX, toY;       // cursor after
    // Runs after the sounds and cursor have been compared, for state that the other fields can't
    // express. Left empty, it is skipped.
    std::function<void()> check;
};

// Each row starts on a fresh checkered 9x9 grid, where a cell is a given when x + y is even. From
// (4, 4) a single step therefore lands on an empty cell and only the marker sounds, while an Alt
// jump to an edge lands on a given: (4, 8) holds index (4 + 3 * 2 + 2) % 9 = 3, the symbol "4".
TEST_F(PlayTest, EveryKeyOfThePlayTableOnce) {
    // Ends in "@" so that a row only has to add the pan.
    const std::string z = "numbers/0.wav@";  // the empty cell, and the entry marker
    // Loose files appear in the trace summary with backslashes, archive entries with forward
    // slashes. This keeps the spoken number "5" apart from the theme's cell sound "5".
    const std::string w = "sounds\\", n = "sounds\\numbers\\";
    // Pans are 500 apart per column, with column 4 in the middle at 0. The scans show where they
    // begin: Page Down in region 5 starts at (3, 3), a "5" at -500, and Delete starts at (0, 4), a
    // "5" at -2000.
    const KeyCase cases[] = {
        {"Down", 4, 4, 0, k::Down, {z + "0"}, false, 4, 5, {}},
        {"K", 4, 4, 0, k::K, {z + "0"}, false, 4, 5, {}},
        {"Left", 4, 4, 0, k::Left, {z + "-500"}, false, 3, 4, {}},
        {"J", 4, 4, 0, k::J, {z + "-500"}, false, 3, 4, {}},
        {"Right", 4, 4, 0, k::Right, {z + "500"}, false, 5, 4, {}},
        {"L", 4, 4, 0, k::L, {z + "500"}, false, 5, 4, {}},
        {"Up", 4, 4, 0, k::Up, {z + "0"}, false, 4, 3, {}},
        {"I", 4, 4, 0, k::I, {z + "0"}, false, 4, 3, {}},
        {"Alt+Down", 4, 4, k::LeftAlt, k::Down, {w + "beep1.wav@0", "numbers/4.wav@0"}, false, 4, 8, {}},
        {"Alt+Left", 4, 4, k::LeftAlt, k::J, {w + "beep1.wav@-2000", "numbers/5.wav@-2000"}, false, 0, 4, {}},
        {"Alt+Right", 4, 4, k::RightAlt, k::Right, {w + "beep1.wav@2000", "numbers/4.wav@2000"}, false, 8, 4, {}},
        {"Alt+Up", 4, 4, k::LeftAlt, k::Up, {w + "beep1.wav@0", "numbers/5.wav@0"}, false, 4, 0, {}},
        {"Ctrl+Down", 4, 5, k::LeftCtrl, k::Down, {w + "beep2.wav@0", z + "0", "numbers/1.wav@0"}, false, 4, 5,
         [] { EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "1"); }},
        {"Ctrl+Up", 4, 5, k::RightCtrl, k::I, {w + "beep2.wav@0", z + "0", "numbers/9.wav@0"}, false, 4, 5,
         [] { EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "9"); }},
        {"5 on an empty cell", 4, 5, 0, k::D5, {w + "beep2.wav@0", z + "0", "numbers/5.wav@0"}, false, 4, 5,
         [] { EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "5"); }},
        {"5 on a given", 4, 4, 0, k::D5, {w + "invalid.wav@0"}, false, 4, 4,
         [] { EXPECT_EQ(PlayerCells[CellIndex(4, 4)], "9"); }},
        {"Page Up", 4, 4, 0, k::PageUp, {w + "advanced.wav@0"}, false, 4, 4,
         [] { EXPECT_TRUE(common::AdvancedMode); }},
        {"P", 4, 4, 0, k::P, {w + "advanced.wav@0"}, false, 4, 4, [] { EXPECT_TRUE(common::AdvancedMode); }},
        {"F1", 4, 4, 0, k::F1, {}, false, 4, 4, [] { EXPECT_EQ(sound_device::GetVolume(ThemeLoop), -10000); }},
        {"F2", 4, 4, 0, k::F2, {}, false, 4, 4, [] { EXPECT_EQ(sound_device::GetVolume(ThemeLoop), -250); }},
        {"F3", 4, 4, 0, k::F3, {}, false, 4, 4, [] { EXPECT_EQ(sound_device::GetVolume(ThemeLoop), -750); }},
        {"F4", 4, 4, 0, k::F4, {}, false, 4, 4, [] { EXPECT_EQ(sound_device::GetVolume(ThemeLoop), 0); }},
        {"Escape", 4, 4, 0, k::Escape, {}, false, 4, 4, [] { EXPECT_FALSE(GameRunning); }},
        {"End", 4, 4, 0, k::End, {w + "scanning.wav@0", w + "column.wav@0", n + "5.wav@0", w + "beep0.wav@0",
                                  "numbers/5.wav@0"}, true, 4, 4, {}},
        {"comma", 4, 4, 0, k::Comma, {w + "scanning.wav@0", w + "column.wav@0"}, true, 4, 4, {}},
        {"Page Down", 4, 4, 0, k::PageDown, {w + "scanning.wav@0", w + "region.wav@0", n + "5.wav@0",
                                             w + "beep0.wav@0", "numbers/5.wav@-500"}, true, 4, 4, {}},
        {"period", 4, 4, 0, k::Period, {w + "scanning.wav@0", w + "region.wav@0"}, true, 4, 4, {}},
        {"Delete", 4, 4, 0, k::Delete, {w + "scanning.wav@0", w + "row.wav@0", n + "5.wav@0", w + "beep0.wav@0",
                                        "numbers/5.wav@-2000"}, true, 4, 4, {}},
        {"M", 4, 4, 0, k::M, {w + "scanning.wav@0", w + "row.wav@0"}, true, 4, 4, {}},
        {"Home", 4, 4, 0, k::Home, {w + "coords.wav@0", n + "5.wav@0", w + "beep0.wav@0", n + "5.wav@0"},
         false, 4, 4, {}},
        {"O", 3, 7, 0, k::O, {w + "coords.wav@0", n + "4.wav@0", w + "beep0.wav@0", n + "8.wav@0"}, false, 3, 7,
         {}},
        {"Insert", 4, 4, 0, k::Insert, {w + "region.wav@0", n + "5.wav@0"}, false, 4, 4, {}},
        {"U", 8, 0, 0, k::U, {w + "region.wav@0", n + "3.wav@0"}, false, 8, 0, {}},
        // An untimed game has no time or score: one word, not zeros.
        {"F6", 4, 4, 0, k::F6, {w + "untimed.wav@0"}, false, 4, 4, {}},
        {"F5", 4, 4, 0, k::F5, {w + "untimed.wav@0"}, false, 4, 4, {}},
    };
    for (const KeyCase& c : cases) {
        StartGrid(3, Checkered(3));
        // The Page Up and P rows leave advanced mode on, which would silence the region beeps that
        // later rows could expect.
        common::AdvancedMode = false;
        CursorX = c.x;
        CursorY = c.y;
        // StartGrid set the regions for the top left cell. Without this a first move from the
        // middle would count as entering a new region and beep.
        CurrentRegion = LastRegion = RegionOf(c.x, c.y);
        // F3 raises the volume in steps of 250, so it needs a loop that is already lowered: from
        // -1000 one tap gives the expected -750.
        if (std::string(c.label) == "F3") sound_device::SetVolume(ThemeLoop, -1000);
        // Read after StartGrid, whose last message pump moves the clock past the start of the
        // loop.
        const uint32_t t = vplat::Clock();
        try {
            // Six seconds instead of the default 1500 ms leave room for announcements of several
            // words. Escape ends the play loop early, and the helper then still waits for the
            // key's release.
            if (c.modifier) Chord(c.modifier, c.key, 6000);
            else Keys({c.key}, 6000);
        } catch (const vplat::ProgramEnded&) {
            // The program ending in the middle of a row stops the whole test, since later rows
            // need a running platform. The last message shown, if there was one, goes into the
            // failure text.
            ADD_FAILURE() << c.label << ": the program ended at " << vplat::Clock() << ": "
                          << (vplat::Messages().empty() ? "" : vplat::Messages().back().text);
            return;
        }
        std::vector<std::string> heard = NamesAndPansSince(t);
        // Cuts a long scan to the listed beginning. A scan that is shorter than the list stays as
        // it is and so fails the comparison.
        if (c.prefixOnly && heard.size() > c.heard.size()) heard.resize(c.heard.size());
        EXPECT_EQ(heard, c.heard) << c.label;
        EXPECT_EQ(CursorX, c.toX) << c.label;
        EXPECT_EQ(CursorY, c.toY) << c.label;
        if (c.check) c.check();
    }
}

TEST_F(PlayTest, FirstAndLastColumnsSitAtTheirPansAndTheEdgesSoundBeyondThem) {
    struct Case {
        int box;
        // The pans of the first and last columns. Both sizes use 500 per column: 8 steps from
        // -2000 reach 2000, and 15 steps from -4250 reach 3250.
        int32_t left, right;
    };
    for (const Case& c : {Case{3, -2000, 2000}, Case{4, -4250, 3250}}) {
        // box to the fourth power is the cell count, 81 or 256. With every cell empty, each
        // landing sounds just the marker.
        StartGrid(c.box, std::string(static_cast<size_t>(c.box * c.box * c.box * c.box), '0'));
        // Keeps region beeps out of the lists, which the Alt jump across the grid would otherwise
        // add.
        common::AdvancedMode = true;
        uint32_t t = vplat::Clock();
        Keys({k::Left});  // against the left edge: invalid further left, then the cell again
        EXPECT_EQ(NamesAndPansSince(t),
                  (std::vector<std::string>{"sounds\\invalid.wav@" + std::to_string(c.left - 500),
                                            "numbers/0.wav@" + std::to_string(c.left)}));
        t = vplat::Clock();
        // Jumps from the first column to the last, so the next Right runs into the edge. The list
        // below covers both keys: one landing, then the refusal and the cell again.
        Chord(k::LeftAlt, k::Right);
        Keys({k::Right});
        EXPECT_EQ(NamesAndPansSince(t),
                  (std::vector<std::string>{"numbers/0.wav@" + std::to_string(c.right),
                                            "sounds\\invalid.wav@" + std::to_string(c.right + 500),
                                            "numbers/0.wav@" + std::to_string(c.right)}));
        t = vplat::Clock();
        Keys({k::Up});  // top edge: the invalid sound at the column's own pan
        EXPECT_EQ(NamesAndPansSince(t),
                  (std::vector<std::string>{"sounds\\invalid.wav@" + std::to_string(c.right),
                                            "numbers/0.wav@" + std::to_string(c.right)}));
        // The refused moves must leave the cursor in the top right corner.
        EXPECT_EQ(CursorX, c.box * c.box - 1);
        EXPECT_EQ(CursorY, 0);
    }
}

TEST_F(PlayTest, RegionBeepSitsBetweenTheCellsInBasicModeOnly) {
    StartGrid(3, std::string(81, '0'));
    // The last column of region 1. The region that StartGrid set for (0, 0) still holds here, so
    // it needs no update.
    CursorX = 2;
    uint32_t t = vplat::Clock();
    Keys({k::Right});
    const std::vector<Heard> right = HeardSince(t);
    // Stops the test here if a sound is missing, because the lines below index both entries.
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].name, "sounds\\beep1.wav");
    // Halfway between the two columns: column 3 is at -500 and column 2 at -1000, so the beep sits
    // at -750.
    EXPECT_EQ(right[0].pan, CellPan(3) - 250);
    EXPECT_EQ(right[1].name, "numbers/0.wav");
    EXPECT_EQ(right[1].pan, CellPan(3));
    // The cell follows the beep's end and a quarter-second pause.
    EXPECT_GE(right[1].time - right[0].time, static_cast<uint32_t>(kBeepMs + 250));
    EXPECT_EQ(CurrentRegion, 2);

    t = vplat::Clock();
    // Going back, the beep is offset the other way from the target, -1000 + 250, and so lands on
    // the same -750 between the columns.
    Keys({k::Left});
    EXPECT_EQ(NamesAndPansSince(t), (std::vector<std::string>{"sounds\\beep1.wav@" + std::to_string(CellPan(2) + 250),
                                                             "numbers/0.wav@-1000"}));
    // Within a region: no beep.
    t = vplat::Clock();
    Keys({k::Down});
    EXPECT_EQ(NamesAndPansSince(t), std::vector<std::string>{"numbers/0.wav@-1000"});

    // Advanced mode: no beeps, and the region last announced is not followed...
    common::AdvancedMode = true;
    t = vplat::Clock();
    // Moves through column 3 to column 4, both in region 2, while LastRegion must stay at 1.
    Keys({k::Right, k::Right});
    EXPECT_EQ(NamesAndPansSince(t), (std::vector<std::string>{"numbers/0.wav@-500", "numbers/0.wav@0"}));
    EXPECT_EQ(LastRegion, 1);
    // ...so back in basic mode a move inside region 2 still beeps once.
    common::AdvancedMode = false;
    t = vplat::Clock();
    // Down notices that region 2 differs from the remembered 1 and beeps; Up finds them equal and
    // stays quiet. A vertical move has no column border to sit on, so the beep takes the column's
    // own pan, 0.
    Keys({k::Down, k::Up});
    EXPECT_EQ(NamesAndPansSince(t),
              (std::vector<std::string>{"sounds\\beep1.wav@0", "numbers/0.wav@0", "numbers/0.wav@0"}));
}

// Follows one empty cell through entry, refusal, overwriting and clearing, then tries a given, and
// last repeats entry with letters on the larger grid. The steps build on each other, as the cursor
// and grid carry over.
TEST_F(PlayTest, EntryWritesClearsAndRefuses) {
    StartGrid(3, Checkered(3));
    CursorX = 1;  // (1, 0) is empty, (0, 0) a given "1"
    const int16_t cell = CellIndex(1, 0);
    uint32_t t = vplat::Clock();
    Keys({k::D5});
    EXPECT_EQ(PlayerCells[cell], "5");
    EXPECT_EQ(NamesAndPansSince(t), (std::vector<std::string>{"sounds\\beep2.wav@-1500", "numbers/0.wav@-1500",
                                                             "numbers/5.wav@-1500"}));
    // The marker and the symbol start together, after the beep and a pause.
    const std::vector<Heard> h = HeardSince(t);
    EXPECT_EQ(h[1].time, h[2].time);
    // At least 140 ms: the 40 ms beep plus a pause of 100.
    EXPECT_GE(h[1].time - h[0].time, static_cast<uint32_t>(kBeepMs + 100));

    t = vplat::Clock();
    Keys({k::A});  // letters are no symbols on 9x9
    EXPECT_EQ(NamesAndPansSince(t), std::vector<std::string>{"sounds\\invalid.wav@-1500"});
    EXPECT_EQ(PlayerCells[cell], "5");

    t = vplat::Clock();
    Keys({k::D7});  // overwriting an entry
    EXPECT_EQ(PlayerCells[cell], "7");

    t = vplat::Clock();
    // Moving left to the given "1" shows that clearing gives the beep and marker with no symbol
    // after them. Both cells lie in region 1, so no region beep comes between.
    Keys({k::D0, k::Left});  // "0" clears; the cell then sounds empty
    EXPECT_EQ(PlayerCells[cell], "0");
    EXPECT_EQ(NamesAndPansSince(t), (std::vector<std::string>{"sounds\\beep2.wav@-1500", "numbers/0.wav@-1500",
                                                             "numbers/1.wav@-2000"}));

    t = vplat::Clock();
    Keys({k::D3, k::D0});  // a given takes neither a symbol nor "0"
    EXPECT_EQ(PlayerCells[CellIndex(0, 0)], "1");
    EXPECT_EQ(NamesAndPansSince(t),
              (std::vector<std::string>{"sounds\\invalid.wav@-2000", "sounds\\invalid.wav@-2000"}));

    // On 16x16 letters are symbols.
    StartGrid(4, Checkered(4));
    CursorX = 1;
    // A goes into the empty (1, 0). Down then reaches (1, 1), a given with index 1 + 4 = 5, the
    // symbol "6", which must refuse the G.
    Keys({k::A, k::Down, k::G});
    EXPECT_EQ(PlayerCells[CellIndex(1, 0)], "A");
    EXPECT_EQ(PlayerCells[CellIndex(1, 1)], "6");  // (1, 1) is a given
    Keys({k::Down, k::G});
    EXPECT_EQ(PlayerCells[CellIndex(1, 2)], "G");
}

// The cycle includes the empty cell: 0, then 1 up to the grid's last symbol, then 0 again. That
// last symbol is "9" on 9x9 and "G" on 16x16, where "A" follows "9".
TEST_F(PlayTest, CtrlCyclesThroughTheSymbolsOfTheGrid) {
    struct Case {
        int box;
        const char* from;
        uint8_t key;  // Down: next, Up: previous
        const char* to;
    };
    const Case cases[] = {
        {3, "0", k::Down, "1"}, {3, "8", k::Down, "9"}, {3, "9", k::Down, "0"}, {3, "0", k::Up, "9"},
        {3, "1", k::Up, "0"},   {4, "9", k::Down, "A"}, {4, "G", k::Down, "0"}, {4, "0", k::Up, "G"},
        {4, "A", k::Up, "9"},   {4, "C", k::Down, "D"},
    };
    for (const Case& c : cases) {
        StartGrid(c.box, std::string(static_cast<size_t>(c.box * c.box * c.box * c.box), '0'));
        // Written to the player's grid alone. The puzzle's own cell stays "0", so the value counts
        // as an entry and may change; cell 1 is the top left, where StartGrid puts the cursor.
        PlayerCells[1] = c.from;
        const uint32_t t = vplat::Clock();
        Chord(k::LeftCtrl, c.key);
        EXPECT_EQ(PlayerCells[1], c.to) << c.box << " " << c.from;
        const std::string pan = c.box == 3 ? "-2000" : "-4250";
        std::vector<std::string> expected{"sounds\\beep2.wav@" + pan, "numbers/0.wav@" + pan};
        // Cycling to empty ends with the marker, as there is no symbol to sound.
        if (std::string(c.to) != "0") expected.push_back("numbers/" + std::string(c.to) + ".wav@" + pan);
        EXPECT_EQ(NamesAndPansSince(t), expected) << c.box << " " << c.from;
    }
    // A given does not cycle.
    StartGrid(3, Checkered(3));
    const uint32_t t = vplat::Clock();
    Chord(k::LeftCtrl, k::Down);
    EXPECT_EQ(PlayerCells[1], "1");
    EXPECT_EQ(NamesAndPansSince(t), std::vector<std::string>{"sounds\\invalid.wav@-2000"});
}

TEST_F(PlayTest, HeldF2AndF3StepTheLoopBetweenTheirLimits) {
    StartGrid(3, std::string(81, '0'));
    // Collects each volume set on the theme loop since the given time, in order, so that repeated
    // or skipped steps show up as well as the final value.
    auto loopVolumes = [](uint32_t since) {
        std::vector<int32_t> v;
        for (const vplat::SoundEvent& e : vplat::SoundTrace())
            if (e.op == "volume" && e.buffer == ThemeLoop && e.time >= since) v.push_back(e.value);
        return v;
    };
    std::vector<int32_t> down, up;
    // 18 steps from -250 down to -4500, starting from a freshly loaded loop at full volume.
    for (int32_t v = -250; v >= -4500; v -= 250) down.push_back(v);
    // 17 steps back up. The first is -4250 because the loop is already at -4500.
    for (int32_t v = -4250; v <= -250; v += 250) up.push_back(v);

    uint32_t t = vplat::Clock();
    vplat::KeyDown(k::F2, t + 10);
    // Holding the key for almost three seconds is long enough to reach the limit and stay there.
    // The exact list also proves that no further volume is set once it is reached.
    vplat::KeyUp(k::F2, t + 3000);
    PlayUntil(t + 3100);
    EXPECT_EQ(loopVolumes(t), down);
    EXPECT_EQ(sound_device::GetVolume(ThemeLoop), -4500);

    t = vplat::Clock();
    vplat::KeyDown(k::F3, t + 10);
    vplat::KeyUp(k::F3, t + 3000);
    PlayUntil(t + 3100);
    EXPECT_EQ(loopVolumes(t), up);
    EXPECT_EQ(sound_device::GetVolume(ThemeLoop), -250);  // F3 never gives full volume

    // F4 and F1 jump straight to full and to -10000, outside the range that F2 and F3 step
    // through; the second F4 shows that full volume returns from there.
    Keys({k::F4});
    EXPECT_EQ(sound_device::GetVolume(ThemeLoop), 0);
    Keys({k::F1});
    EXPECT_EQ(sound_device::GetVolume(ThemeLoop), -10000);
    Keys({k::F4});
    EXPECT_EQ(sound_device::GetVolume(ThemeLoop), 0);
}

TEST_F(PlayTest, ToggleSwitchesBetweenBasicAndAdvanced) {
    StartGrid(3, std::string(81, '0'));
    const uint32_t t = vplat::Clock();
    // The two keys share one toggle: P switches to advanced and Page Up back to basic, each
    // announcing the mode just entered.
    Keys({k::P, k::PageUp});
    EXPECT_EQ(NamesSince(t), (std::vector<std::string>{"sounds\\advanced.wav", "sounds\\basic.wav"}));
    EXPECT_FALSE(common::AdvancedMode);
}

}  // namespace
}  // namespace gametest
