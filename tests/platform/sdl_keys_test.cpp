// The sdl backend's key snapshot: the scancode table and the down/tapped bookkeeping.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "platform/sdl/sdl_keys.h"

namespace sk = platform::sdlkeys;
namespace keys = common::keys;

namespace {

// SDL scancode (USB HID usage id) -> set-1 code, as the keymap databases give them.
struct Pair {
    const char* key;
    int sdl;
    int set1;
};
const Pair kPublishedCodes[] = {
    {"Esc", 41, 1},        {"1", 30, 2},          {"5", 34, 6},          {"9", 38, 10},
    {"0", 39, 11},         {"A", 4, 30},          {"B", 5, 48},          {"C", 6, 46},
    {"D", 7, 32},          {"E", 8, 18},          {"F", 9, 33},          {"G", 10, 34},
    {"H", 11, 35},         {"I", 12, 23},         {"J", 13, 36},         {"K", 14, 37},
    {"L", 15, 38},         {"M", 16, 50},         {"O", 18, 24},         {"P", 19, 25},
    {"U", 24, 22},         {"V", 25, 47},         {"comma", 54, 51},     {"period", 55, 52},
    {"Enter", 40, 28},     {"Space", 44, 57},     {"left Ctrl", 224, 29}, {"right Ctrl", 228, 157},
    {"left Shift", 225, 42}, {"right Shift", 229, 54}, {"left Alt", 226, 56}, {"right Alt", 230, 184},
    {"F1", 58, 59},        {"F4", 61, 62},        {"F7", 64, 65},        {"F12", 69, 88},
    {"Up", 82, 200},       {"Down", 81, 208},     {"Left", 80, 203},     {"Right", 79, 205},
    {"Insert", 73, 210},   {"Delete", 76, 211},   {"Home", 74, 199},     {"End", 77, 207},
    {"Page Up", 75, 201},  {"Page Down", 78, 209},
};

TEST(SdlKeyMap, PublishedCodes) {
    for (const Pair& p : kPublishedCodes) EXPECT_EQ(sk::Set1FromSdl(p.sdl), p.set1) << p.key;
}

TEST(SdlKeyMap, EveryGameKeyIsReachableFromExactlyOneScancode) {
    const int gameKeys[] = {keys::Escape, keys::D1, keys::D2, keys::D3, keys::D4, keys::D5,
                            keys::D6, keys::D7, keys::D8, keys::D9, keys::D0, keys::E, keys::I,
                            keys::O, keys::P, keys::Enter, keys::LeftCtrl, keys::A, keys::D,
                            keys::F, keys::G, keys::H, keys::J, keys::K, keys::L, keys::LeftShift,
                            keys::B, keys::C, keys::V, keys::M, keys::Comma, keys::Period,
                            keys::RightShift, keys::LeftAlt, keys::Space, keys::F1, keys::F2,
                            keys::F3, keys::F4, keys::F5, keys::F6, keys::F7, keys::F12, keys::U,
                            keys::RightCtrl, keys::RightAlt, keys::Home, keys::Up, keys::PageUp,
                            keys::Left, keys::Right, keys::End, keys::Down, keys::PageDown,
                            keys::Insert, keys::Delete};
    for (int code : gameKeys) {
        int sources = 0;
        for (int sc = 0; sc < sk::kScancodeCount; ++sc) sources += sk::Set1FromSdl(sc) == code;
        EXPECT_EQ(sources, 1) << "set-1 code " << code;
    }
}

TEST(SdlKeyMap, NoTwoKeysShareACodeAndUnknownScancodesGiveNone) {
    std::map<int, int> owner;
    for (const sk::KeyMapping& m : sk::kKeyMap) {
        EXPECT_NE(m.set1, 0) << "scancode " << m.sdl;
        auto [it, fresh] = owner.emplace(m.set1, m.sdl);
        EXPECT_TRUE(fresh) << "set-1 code " << int(m.set1) << " from scancodes " << it->second
                           << " and " << m.sdl;
    }
    for (int sc : {0, 1, 3, 72, 232, 511, 512, -1, 100000}) EXPECT_EQ(sk::Set1FromSdl(sc), 0) << sc;
}

// Events between reads, written as "+N" (down) and "-N" (up); each step is the events that
// arrive before one read and the keys that read must show down.
struct Step {
    std::vector<std::string> events;
    std::vector<int> down;
};
struct Script {
    const char* name;
    std::vector<Step> steps;
};

std::vector<int> Read(sk::KeyTable& table) {
    uint8_t snap[256];
    sk::TakeSnapshot(table, snap);
    std::vector<int> down;
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(snap[i] == 0 || snap[i] == 0x80) << i;
        if (snap[i]) down.push_back(i);
    }
    return down;
}

TEST(SdlKeyTable, Snapshots) {
    const Script scripts[] = {
        {"held key stays down until released", {{{"+28"}, {28}}, {{}, {28}}, {{"-28"}, {}}}},
        {"tap between two reads shows once", {{{"+57", "-57"}, {57}}, {{}, {}}}},
        {"release and press again between reads stays down",
         {{{"+200"}, {200}}, {{"-200", "+200"}, {200}}, {{}, {200}}}},
        {"press, release, press, release between reads shows once",
         {{{"+1", "-1", "+1", "-1"}, {1}}, {{}, {}}}},
        {"two keys, one tapped one held", {{{"+29", "+208", "-208"}, {29, 208}}, {{}, {29}}}},
        {"release of a key never seen down", {{{"-30"}, {}}}},
        {"unmapped key is ignored", {{{"+0"}, {}}}},
    };
    for (const Script& s : scripts) {
        sk::KeyTable table;
        int n = 0;
        for (const Step& step : s.steps) {
            for (const std::string& e : step.events)
                sk::KeyEvent(table, static_cast<uint8_t>(std::stoi(e.substr(1))), e[0] == '+');
            EXPECT_EQ(Read(table), step.down) << s.name << ", read " << n;
            ++n;
        }
    }
}

TEST(SdlKeyTable, FocusLossReleasesHeldKeysButKeepsATapForTheNextRead) {
    sk::KeyTable table;
    sk::KeyEvent(table, 42, true);
    EXPECT_EQ(Read(table), std::vector<int>{42});
    sk::KeyEvent(table, 57, true);
    sk::ReleaseAll(table);
    EXPECT_EQ(Read(table), std::vector<int>{57});
    EXPECT_EQ(Read(table), std::vector<int>{});
}

}  // namespace
