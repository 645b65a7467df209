// The virtual main window: keeps what it was asked to show and counts the renders, so that
// flow tests can check what a watcher would see and that nothing is drawn twice.
#include "platform/virtual/virtual_display.h"

#include "platform/platform.h"

namespace {

vplat::DisplayState& D() {
    static vplat::DisplayState state;
    return state;
}

int32_t WholeSeconds(int32_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

}  // namespace

namespace vplat {

const DisplayState& Display() { return D(); }

void ResetDisplay() { D() = DisplayState{}; }

}  // namespace vplat

namespace platform {

void ShowGrid(const GridView& grid) {
    auto& d = D();
    if (d.screen == vplat::DisplayState::Screen::Grid && d.grid == grid) return;
    d.screen = vplat::DisplayState::Screen::Grid;
    d.grid = grid;
    d.dirty = true;
}

void ShowClock(bool timed, int32_t msLeft, int32_t score) {
    auto& d = D();
    const int32_t seconds = WholeSeconds(msLeft);
    // The score falls every millisecond; it is shown as it stands when the second turns.
    if (d.timed == timed && (!timed || d.secondsLeft == seconds)) return;
    d.timed = timed;
    d.secondsLeft = seconds;
    d.score = score;
    d.dirty = true;
}

void FlashCell(int x, int y) {
    auto& d = D();
    ++d.flashes;
    d.flashX = x;
    d.flashY = y;
    d.dirty = true;
}

void ShowMenu(const std::string& title, const std::string& item) {
    auto& d = D();
    if (d.screen == vplat::DisplayState::Screen::Menu && d.menuTitle == title && d.menuItem == item) return;
    d.screen = vplat::DisplayState::Screen::Menu;
    d.menuTitle = title;
    d.menuItem = item;
    d.dirty = true;
}

void SetHighContrast(bool on) {
    auto& d = D();
    if (d.highContrast == on) return;
    d.highContrast = on;
    d.dirty = true;
}

void RenderIfDirty() {
    auto& d = D();
    if (!d.dirty) return;
    d.dirty = false;
    ++d.renders;
}

void ToggleFullScreen() {
    D().fullScreen = !D().fullScreen;
    D().dirty = true;
}

}  // namespace platform
