// The key describer: the player presses a key and hears what it does in the menus and in
// play. Escape says what it does and leaves. Every key the game acts on (input/actions.h)
// has its words here; tests hold the two tables together.
#include <cstdint>
#include <string>

#include "audio/message.h"
#include "audio/playback.h"
#include "input/actions.h"
#include "input/keyboard.h"
#include "menus/menu.h"

namespace menu {

namespace {

struct KeyWords {
    uint8_t key;
    const char* sound;  // under system\keys
};

using namespace common::keys;

const KeyWords kKeyWords[] = {
    {Up, "up"}, {I, "up"}, {Down, "down"}, {K, "down"}, {Left, "left"}, {J, "left"},
    {Right, "right"}, {L, "right"}, {Enter, "enter"}, {Escape, "escape"}, {H, "h"}, {V, "v"},
    {F11, "f11"}, {F12, "f12"},
    {D1, "digit"}, {D2, "digit"}, {D3, "digit"}, {D4, "digit"}, {D5, "digit"}, {D6, "digit"},
    {D7, "digit"}, {D8, "digit"}, {D9, "digit"}, {D0, "zero"},
    {A, "letter"}, {B, "letter"}, {C, "letter"}, {D, "letter"}, {E, "letter"}, {F, "letter"}, {G, "letter"},
    {End, "end"}, {Comma, "end"}, {Delete, "delete"}, {M, "delete"}, {PageDown, "pagedown"},
    {Period, "pagedown"}, {Home, "home"}, {O, "home"}, {Insert, "insert"}, {U, "insert"},
    {PageUp, "pageup"}, {P, "pageup"}, {LeftShift, "shift"}, {RightShift, "shift"},
    {LeftCtrl, "ctrl"}, {RightCtrl, "ctrl"}, {LeftAlt, "alt"}, {RightAlt, "alt"},
    {F1, "f1"}, {F2, "f2"}, {F3, "f3"}, {F4, "f4"}, {F5, "f5"}, {F6, "f6"}, {F7, "f7"},
    {N, "n"}, {S, "s"}, {T, "t"}, {R, "r"}, {Z, "z"}, {Y, "y"}, {actions::kSayAgainKey, "f9"},
};

std::string KeySound(const char* name) { return std::string("system\\keys\\") + name + ".wav"; }

void Describe(const std::string& sound) {
    ShowMenuOnScreen(KeySound("title"), sound);
    DuckMenuLoop();
    common::Say(common::Announced(sound));
    RestoreMenuLoop();
}

}  // namespace

std::string KeyDescription(uint8_t key) {
    for (const KeyWords& w : kKeyWords)
        if (w.key == key) return KeySound(w.sound);
    return KeySound("none");
}

std::vector<uint8_t> DescribedKeys() {
    std::vector<uint8_t> keys;
    for (const KeyWords& w : kKeyWords) keys.push_back(w.key);
    return keys;
}

void KeyDescriber() {
    using namespace common;
    ShowMenuOnScreen(KeySound("title"), "");
    DuckMenuLoop();
    Say(Announced(KeySound("title")));
    RestoreMenuLoop();
    for (;;) {
        WaitForKeys();
        // Each press on its own, a modifier too: Alt pressed alone is described.
        const uint8_t key = TakeNextPress();
        if (key == 0) continue;
        Describe(KeyDescription(key));
        if (key == Escape) return;
    }
}

}  // namespace menu
