// The key describer: the player presses a key and hears what it does in the menus and in
// play. Escape leaves.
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

// Every key the game answers to; a key not listed does nothing in the game.
const KeyWords kKeyWords[] = {
    {Up, "up"}, {I, "up"}, {Down, "down"}, {K, "down"}, {Left, "left"}, {J, "left"},
    {Right, "right"}, {L, "right"}, {Enter, "enter"}, {H, "h"}, {V, "v"}, {F12, "f12"},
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

void Describe(const char* name) {
    ShowMenuOnScreen(KeySound("title"), KeySound(name));
    DuckMenuLoop();
    common::Say(common::Announced(KeySound(name)));
    RestoreMenuLoop();
}

}  // namespace

void KeyDescriber() {
    using namespace common;
    ShowMenuOnScreen(KeySound("title"), "");
    DuckMenuLoop();
    Say(Announced(KeySound("title")));
    RestoreMenuLoop();
    for (;;) {
        WaitForKeys();
        PollKeyboard();
        if (KeyPressed(Escape, None)) return;
        // The keys this poll found going down (a modifier comes with the key after it).
        for (int k = 1; k < 256; ++k) {
            if (!KeyDown(static_cast<uint8_t>(k)) || KeyState.KeyLatch[k]) continue;
            KeyState.KeyLatch[k] = true;
            const char* sound = "none";
            for (const KeyWords& w : kKeyWords)
                if (w.key == k) sound = w.sound;
            Describe(sound);
        }
    }
}

}  // namespace menu
