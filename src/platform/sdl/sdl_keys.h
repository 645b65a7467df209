// The key snapshot of the sdl backend, kept apart from SDL itself so that the tests can
// drive it: the one table from SDL scancodes (USB HID usage ids) to PC set-1 scan codes
// (E0 keys at code + 128). The key events go into a platform::KeyQueue.
#pragma once

#include <array>
#include <cstdint>

namespace platform::sdlkeys {

struct KeyMapping {
    uint16_t sdl;   // SDL_Scancode
    uint8_t set1;   // set-1 code, E0 keys + 128
};

// The main block, the function keys, the editing and arrow blocks and the keypad.
inline constexpr KeyMapping kKeyMap[] = {
    // letters A..Z (SDL 4..29)
    {4, 30}, {5, 48}, {6, 46}, {7, 32}, {8, 18}, {9, 33}, {10, 34}, {11, 35}, {12, 23},
    {13, 36}, {14, 37}, {15, 38}, {16, 50}, {17, 49}, {18, 24}, {19, 25}, {20, 16},
    {21, 19}, {22, 31}, {23, 20}, {24, 22}, {25, 47}, {26, 17}, {27, 45}, {28, 21},
    {29, 44},
    // 1..9, 0 of the main row
    {30, 2}, {31, 3}, {32, 4}, {33, 5}, {34, 6}, {35, 7}, {36, 8}, {37, 9}, {38, 10},
    {39, 11},
    // Enter, Escape, Backspace, Tab, Space, - = [ ] \ ; ' ` , . / CapsLock
    {40, 28}, {41, 1}, {42, 14}, {43, 15}, {44, 57}, {45, 12}, {46, 13}, {47, 26},
    {48, 27}, {49, 43}, {51, 39}, {52, 40}, {53, 41}, {54, 51}, {55, 52}, {56, 53},
    {57, 58},
    // F1..F10, F11, F12
    {58, 59}, {59, 60}, {60, 61}, {61, 62}, {62, 63}, {63, 64}, {64, 65}, {65, 66},
    {66, 67}, {67, 68}, {68, 87}, {69, 88},
    // PrintScreen, ScrollLock
    {70, 55 + 128}, {71, 70},
    // Insert, Home, PageUp, Delete, End, PageDown, Right, Left, Down, Up
    {73, 82 + 128}, {74, 71 + 128}, {75, 73 + 128}, {76, 83 + 128}, {77, 79 + 128},
    {78, 81 + 128}, {79, 77 + 128}, {80, 75 + 128}, {81, 80 + 128}, {82, 72 + 128},
    // keypad: NumLock / * - + Enter 1..9 0 .
    {83, 69}, {84, 53 + 128}, {85, 55}, {86, 74}, {87, 78}, {88, 28 + 128}, {89, 79},
    {90, 80}, {91, 81}, {92, 75}, {93, 76}, {94, 77}, {95, 71}, {96, 72}, {97, 73},
    {98, 82}, {99, 83},
    // the extra key left of Z on European keyboards, the menu key
    {100, 86}, {101, 93 + 128},
    // left Ctrl, Shift, Alt, GUI; right Ctrl, Shift, Alt, GUI
    {224, 29}, {225, 42}, {226, 56}, {227, 91 + 128}, {228, 29 + 128}, {229, 54},
    {230, 56 + 128}, {231, 92 + 128},
};

inline constexpr int kScancodeCount = 512;  // SDL_NUM_SCANCODES

inline constexpr std::array<uint8_t, kScancodeCount> kSet1FromSdl = [] {
    std::array<uint8_t, kScancodeCount> table{};
    for (const KeyMapping& m : kKeyMap) table[m.sdl] = m.set1;
    return table;
}();

// 0 for a scancode the game has no code for.
inline uint8_t Set1FromSdl(int scancode) {
    return scancode >= 0 && scancode < kScancodeCount ? kSet1FromSdl[scancode] : 0;
}

// A key as the game reads it: a letter by the label the player's layout gives it (its SDL
// keycode), so that Ctrl with the key labelled Z undoes on a German keyboard too; every
// other key (digits, arrows, function keys) and the letters of layouts without Latin ones
// by position.
inline uint8_t Set1FromSdlKey(int scancode, int keycode) {
    constexpr int kFirstLetterScancode = 4;  // SDL_SCANCODE_A, the US letters in order
    if (keycode >= 'a' && keycode <= 'z') return kSet1FromSdl[kFirstLetterScancode + (keycode - 'a')];
    return Set1FromSdl(scancode);
}

}  // namespace platform::sdlkeys
