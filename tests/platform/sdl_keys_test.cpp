// The sdl backend's scancode table, and the key queue of both backends.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "platform/key_queue.h"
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
// Keys from the extended part of set 1 carry 128 on top of their base code: right Ctrl is 29 + 128
// = 157, where left Ctrl is 29.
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
        // Each comparison adds 0 or 1, so the sum counts the scancodes that give this code. 0
        // would be a key nobody can press, 2 a pair the game cannot tell apart.
        for (int sc = 0; sc < sk::kScancodeCount; ++sc) sources += sk::Set1FromSdl(sc) == code;
        EXPECT_EQ(sources, 1) << "set-1 code " << code;
    }
}

TEST(SdlKeyMap, NoTwoKeysShareACodeAndUnknownScancodesGiveNone) {
    std::map<int, int> owner;
    for (const sk::KeyMapping& m : sk::kKeyMap) {
        EXPECT_NE(m.set1, 0) << "scancode " << m.sdl;
        // When the code is already present, emplace inserts nothing and returns the earlier entry,
        // so the message can name both scancodes.
        auto [it, fresh] = owner.emplace(m.set1, m.sdl);
        EXPECT_TRUE(fresh) << "set-1 code " << int(m.set1) << " from scancodes " << it->second
                           << " and " << m.sdl;
    }
    // Unused scancodes, negative ones and ones far too large must all give 0, the value for no
    // key.
    for (int sc : {0, 1, 3, 72, 232, 511, 512, -1, 100000}) EXPECT_EQ(sk::Set1FromSdl(sc), 0) << sc;
}

// The key queue both backends keep: steps of "+N" (down) and "-N" (up) pushed, then what a
// read takes, written the same way.
std::string Take(platform::KeyQueue& q) {
    // Larger than any script the callers push, so one read empties the queue.
    platform::KeyEvent out[400];
    const int n = q.Take(out, 400);
    std::string text;
    for (int i = 0; i < n; ++i) text += (text.empty() ? "" : " ") + std::string(out[i].down ? "+" : "-") +
                                        std::to_string(out[i].code);
    return text;
}

// Splits the script at spaces: "+28" pushes code 28 as down, "-28" as up.
void PushAll(platform::KeyQueue& q, const std::string& script) {
    std::istringstream in(script);
    std::string e;
    while (in >> e) q.Push(static_cast<uint8_t>(std::stoi(e.substr(1))), e[0] == '+');
}

// A Latin letter in the keycode decides the result; anything else falls back to the scancode.
// German Z arrives with scancode 28, the US Y, yet gives 44, the code of Z. The Cyrillic 0x44F is
// no Latin letter, so scancode 29 decides and gives 44 too.
TEST(SdlKeyMap, LettersFollowTheirLabelOtherKeysTheirPlace) {
    // scancode (the key's place, by US names) and keycode (its label in the layout).
    const struct {
        const char* layout;
        int scancode;
        int keycode;
        int set1;
    } cases[] = {
        {"US Z", 29, 'z', 44},
        {"German Z, where US has Y", 28, 'z', 44},
        {"German Y, where US has Z", 29, 'y', 21},
        {"French A, where US has Q", 20, 'a', 30},
        {"French M, where US has ;", 51, 'm', 50},
        {"French Q, where US has A", 4, 'q', 16},
        {"French 1 (the & key): digits by place", 30, '&', 2},
        {"Russian Ya, where US has Z: by place", 29, 0x44F, 44},
        {"Up arrow", 82, 0x40000052, 72 + 128},
        {"unknown key", 300, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(sk::Set1FromSdlKey(c.scancode, c.keycode), c.set1) << c.layout;
}

// The queue tracks which keys are down and takes in only real changes: a second "+200" without a
// "-200" between them is dropped, as is a release of a key that is not down.
TEST(KeyQueue, KeepsEveryPressInOrder) {
    const struct {
        const char* name;
        const char* pushed;
        const char* read;
    } cases[] = {
        {"two taps of one key are two presses", "+28 -28 +28 -28", "+28 -28 +28 -28"},
        {"digit then move keep their order", "+2 +205 -2 -205", "+2 +205 -2 -205"},
        {"auto-repeat is no press", "+200 +200 +200 -200", "+200 -200"},
        {"a release never seen down is dropped", "-30 +30", "+30"},
        {"code 0 is no key", "+0 -0 +1", "+1"},
    };
    for (const auto& c : cases) {
        platform::KeyQueue q;
        PushAll(q, c.pushed);
        EXPECT_EQ(Take(q), c.read) << c.name;
        // Reading removes the events, so a second read finds nothing.
        EXPECT_EQ(Take(q), "") << c.name;
    }
}

// Pushes 600 events of quick taps while another key is held. Once the queue is full, whole presses
// are dropped, never just the release of a press already taken in, since that would leave the key
// down for good.
TEST(KeyQueue, AFloodIsBoundedAndLeavesNoKeyStuck) {
    platform::KeyQueue q;
    q.Push(42, true);  // Shift held through the flood
    for (int i = 0; i < 300; ++i) {
        q.Push(30, true);
        q.Push(30, false);
    }
    q.Push(42, false);
    EXPECT_LE(q.Size(), platform::KeyQueue::kCapacity);
    platform::KeyEvent out[platform::KeyQueue::kCapacity];
    const int n = q.Take(out, platform::KeyQueue::kCapacity);
    int downs = 0, ups = 0;
    for (int i = 0; i < n; ++i) (out[i].down ? downs : ups)++;
    EXPECT_EQ(downs, ups) << "every press taken in has its release";
    EXPECT_GE(downs, 40) << "presses up to the bound are kept";
    // The release of 42 is pushed last, after the flood, so space for it must have been kept since
    // its press was taken in.
    EXPECT_EQ(out[n - 1].code, 42);
    EXPECT_FALSE(out[n - 1].down) << "the held key's release got in after the flood";
    // The state must match the queue: a press that was refused may not mark its key as down.
    EXPECT_FALSE(q.Down(30));
    // Room again once read: a later press is taken in.
    PushAll(q, "+30 -30");
    EXPECT_EQ(Take(q), "+30 -30");
}

// The releases are queued behind the waiting presses, so a reader still sees each key go down
// before it comes up. The second call adds nothing because no key is held any more.
TEST(KeyQueue, FocusLossReleasesHeldKeysAfterWhatWaits) {
    platform::KeyQueue q;
    PushAll(q, "+42 +57");
    q.ReleaseAll();
    EXPECT_EQ(Take(q), "+42 +57 -42 -57");
    q.ReleaseAll();
    EXPECT_EQ(Take(q), "");
}

}  // namespace
