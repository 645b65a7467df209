#include "input/keyboard.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/speech.h"

namespace common {

KeyStateRecord KeyState{};

namespace {

// Transitions read from the platform and not yet taken by a poll, oldest first.
constexpr int kPendingRoom = 128;
platform::KeyEvent g_pending[kPendingRoom];
int g_head = 0;
int g_count = 0;

platform::KeyEvent& PendingAt(int i) { return g_pending[(g_head + i) % kPendingRoom]; }

platform::KeyEvent TakeOldest() {
    const platform::KeyEvent e = g_pending[g_head];
    g_head = (g_head + 1) % kPendingRoom;
    --g_count;
    return e;
}

// Pulls what the platform holds, as far as there is room; false on a failed read.
bool Fetch() {
    platform::KeyEvent fresh[kPendingRoom];
    const int n = platform::ReadKeyEvents(fresh, kPendingRoom - g_count);
    if (n < 0) return false;
    for (int i = 0; i < n; ++i) {
        g_pending[(g_head + g_count) % kPendingRoom] = fresh[i];
        ++g_count;
    }
    return true;
}

// Keys that change what another key does; they are levels, never a press of their own.
bool IsModifier(uint8_t k) {
    return k == keys::LeftShift || k == keys::RightShift || k == keys::LeftCtrl || k == keys::RightCtrl ||
           k == keys::LeftAlt || k == keys::RightAlt || k == keys::LeftSystem || k == keys::RightSystem;
}

void Apply(const platform::KeyEvent& e) {
    if (e.code == 0) return;  // code 0 belongs to no key
    KeyState.KeyboardState[e.code] = e.down ? 0x80 : 0;
    if (!e.down) KeyState.KeyLatch[e.code] = false;
}

// The oldest waiting press that cuts speech (any key but Shift, Alt and the system keys;
// Ctrl is the screen readers' own key for silence), -1 when none.
int OldestCuttingPress() {
    Fetch();
    for (int i = 0; i < g_count; ++i) {
        const platform::KeyEvent& e = PendingAt(i);
        if (!e.down || e.code == 0) continue;
        if (IsModifier(e.code) && e.code != keys::LeftCtrl && e.code != keys::RightCtrl) continue;
        return i;
    }
    return -1;
}

}  // namespace

bool InitKeyboard() { return platform::InitKeyboard(); }

void PollKeyboard() {
    // A failed read keeps the old snapshot and every latch as they were.
    if (!Fetch()) return;
    // One press a poll, with the releases and modifiers made before it: every loop then sees
    // each press once, in the order made, however fast they came.
    while (g_count > 0) {
        const platform::KeyEvent e = TakeOldest();
        Apply(e);
        // The player's own speech stops at any key, as a screen reader's does (Ctrl too).
        if (e.down && e.code != 0 && (!IsModifier(e.code) || e.code == keys::LeftCtrl || e.code == keys::RightCtrl))
            platform::SystemSilence();
        if (e.down && e.code != 0 && !IsModifier(e.code)) break;
    }
    // A latch set on a key that is up (the other key of an action) goes with this poll.
    for (int k = 0; k < 256; ++k)
        if (!(KeyState.KeyboardState[k] & 0x80)) KeyState.KeyLatch[k] = false;
}

bool KeyPressed(uint8_t key, uint8_t alternative) {
    const bool fires = (KeyDown(key) && !KeyState.KeyLatch[key]) ||
                       (KeyDown(alternative) && !KeyState.KeyLatch[alternative]);
    if (!fires) return false;
    KeyState.KeyLatch[key] = true;
    KeyState.KeyLatch[alternative] = true;
    return true;
}

void CopyKeysDown() {
    for (int k = 0; k < 256; ++k) KeyState.KeysDown[k] = KeyDown(static_cast<uint8_t>(k));
}

uint8_t PendingPress() {
    const int i = OldestCuttingPress();
    return i < 0 ? 0 : PendingAt(i).code;
}

bool TypeAhead() {
    const uint8_t k = PendingPress();
    return k != 0 && k != keys::F12;
}

bool KeysWaiting() {
    Fetch();
    return g_count > 0;
}

void WaitForKeys() {
    if (!KeysWaiting()) platform::PumpMessages();
}

bool TakePress(uint8_t key) {
    const int i = OldestCuttingPress();
    if (i < 0 || PendingAt(i).code != key) return false;
    for (int n = 0; n <= i; ++n) Apply(TakeOldest());
    KeyState.KeyLatch[key] = true;  // done with: no loop acts on it again
    return true;
}

uint8_t TakeNextPress() {
    if (!Fetch()) return 0;
    while (g_count > 0) {
        const platform::KeyEvent e = TakeOldest();
        Apply(e);
        if (e.down && e.code != 0) {
            platform::SystemSilence();
            KeyState.KeyLatch[e.code] = true;
            return e.code;
        }
    }
    return 0;
}

bool KeyHeldNow(uint8_t key) {
    Fetch();
    bool down = KeyDown(key);
    for (int i = 0; i < g_count; ++i)
        if (PendingAt(i).code == key) down = PendingAt(i).down;
    return down;
}

int KeyMark() {
    Fetch();
    return g_count;
}

bool PressSince(int mark) {
    Fetch();
    for (int i = mark; i < g_count; ++i)
        if (PendingAt(i).down && PendingAt(i).code != 0) return true;
    return false;
}

void DropPressesSince(int mark) {
    Fetch();
    platform::KeyEvent kept[kPendingRoom];
    bool dropDown[256] = {};  // a press dropped whose release is still to drop
    int n = 0;
    for (int i = 0; i < g_count; ++i) {
        const platform::KeyEvent e = PendingAt(i);
        if (i >= mark && e.down) {
            dropDown[e.code] = true;
            continue;
        }
        if (!e.down && dropDown[e.code]) {
            dropDown[e.code] = false;
            continue;
        }
        kept[n++] = e;
    }
    g_head = 0;
    g_count = n;
    // A key still held: its release comes later and finds the key up already, harmless.
    for (int i = 0; i < n; ++i) g_pending[i] = kept[i];
}

void ResetKeyState() {
    std::memset(&KeyState, 0, sizeof KeyState);
    g_head = 0;
    g_count = 0;
}

}  // namespace common
