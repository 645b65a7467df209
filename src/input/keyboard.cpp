#include "input/keyboard.h"

#include <cstring>

#include "platform/platform.h"

namespace common {

KeyStateRecord KeyState{};

bool InitKeyboard() { return platform::InitKeyboard(); }

void PollKeyboard() {
    uint8_t fresh[256];
    // A failed read keeps the old snapshot and every latch as they were.
    if (!platform::ReadKeyboard(fresh)) return;
    for (int k = 0; k < 256; ++k) {
        const bool down = k != 0 && (fresh[k] & 0x80) != 0;  // code 0 belongs to no key
        KeyState.KeyboardState[k] = down ? 0x80 : 0;
        if (!down) KeyState.KeyLatch[k] = false;
    }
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

void ResetKeyState() { std::memset(&KeyState, 0, sizeof KeyState); }

}  // namespace common
