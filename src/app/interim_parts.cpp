// TEMPORARY: stands in for the main menu until the menus land; delete with their arrival.
#include "app/app.h"
#include "input/keyboard.h"
#include "menus/menu.h"
#include "platform/platform.h"

namespace menu {

void MainMenu() {
    for (;;) {
        platform::PumpMessages();
        common::PollKeyboard();
        if (common::KeyPressed(common::keys::Escape, 0)) {
            app::QuitRequested = true;
            return;
        }
    }
}

}  // namespace menu
