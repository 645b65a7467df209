// Test view of what the main window would show on the virtual backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"

namespace vplat {

struct DisplayState {
    enum class Screen { Picture, Grid, Menu };
    Screen screen = Screen::Picture;  // what was last handed over
    platform::GridView grid;          // the last grid shown
    std::string menuTitle, menuItem;  // the last menu shown
    bool timed = false;
    int32_t secondsLeft = 0;          // whole seconds shown of a timed game
    int32_t score = 0;
    int flashes = 0;                  // cells flashed so far
    int flashX = -1, flashY = -1;     // the last one
    bool highContrast = false;
    bool fullScreen = false;
    bool dirty = false;               // changed since the last render
    int renders = 0;                  // renders done by the pump
};

const DisplayState& Display();
// Back to the picture, nothing flashed or rendered, usual colours.
void ResetDisplay();

}  // namespace vplat
