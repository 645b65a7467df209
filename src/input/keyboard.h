// Keyboard polling and key latching: a snapshot of every key by set-1 scan code, a latch
// per key that turns a held key into one press, and a level copy for modifiers. The
// snapshot advances through the presses in the order they were made, one press a poll, so
// no press is merged with another or lost between two polls.
#pragma once

#include <cstdint>

namespace common {

struct KeyStateRecord {
    uint8_t KeyboardState[256];  // 0x80 = down
    bool KeyLatch[256];
    bool KeysDown[256];
};
extern KeyStateRecord KeyState;

// Keyboard start-up (the device is the platform's).
bool InitKeyboard();
// Takes the transitions made since the last poll up to and including the next press.
void PollKeyboard();
bool KeyPressed(uint8_t key, uint8_t alternative);
void CopyKeysDown();
// Level test on the current snapshot.
inline bool KeyDown(uint8_t key) { return (KeyState.KeyboardState[key] & 0x80) != 0; }
// The oldest press made and not yet taken by a poll that cuts speech (any key but Shift,
// Alt and the system keys), or 0. It stays waiting for the loop that acts on it.
uint8_t PendingPress();
// A press other than F12 is waiting: sounds and waits that a key may cut end for it.
bool TypeAhead();
// Key transitions made and not yet taken by a poll.
bool KeysWaiting();
// A loop's idle step: sleeps (PumpMessages) unless keys already wait for the next poll.
void WaitForKeys();
// When the oldest waiting press is key, takes it (latched: no loop acts on it again).
bool TakePress(uint8_t key);
// Takes the transitions up to and including the oldest press of any key, modifiers too
// (the key describer), latched; 0 when no press waits.
uint8_t TakeNextPress();
// The level of key now, counting what no poll has taken yet (Shift during a scan).
bool KeyHeldNow(uint8_t key);
// A mark in the waiting keys: presses after it are those made from now on.
int KeyMark();
bool PressSince(int mark);
// Drops the presses made since the mark, with their releases (keys meant for a message).
void DropPressesSince(int mark);
// Back to the start state (tests).
void ResetKeyState();

// Set-1 scan codes; E0 keys at code + 128.
namespace keys {
constexpr uint8_t None = 0, Escape = 1, D1 = 2, D2 = 3, D3 = 4, D4 = 5, D5 = 6, D6 = 7, D7 = 8,
                  D8 = 9, D9 = 10, D0 = 11, E = 18, I = 23, O = 24, P = 25, Enter = 28,
                  LeftCtrl = 29, A = 30, D = 32, F = 33, G = 34, H = 35, J = 36, K = 37, L = 38,
                  LeftShift = 42, B = 48, C = 46, V = 47, M = 50, Comma = 51, Period = 52,
                  RightShift = 54, LeftAlt = 56, Space = 57, F1 = 59, F2 = 60, F3 = 61, F4 = 62,
                  F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68, F11 = 87, F12 = 88, U = 22, N = 49, S = 31, T = 20, R = 19, Y = 21, Z = 44, RightCtrl = 157, RightAlt = 184, LeftSystem = 219, RightSystem = 220,
                  Home = 199, Up = 200, PageUp = 201, Left = 203, Right = 205, End = 207,
                  Down = 208, PageDown = 209, Insert = 210, Delete = 211;
}  // namespace keys

}  // namespace common
