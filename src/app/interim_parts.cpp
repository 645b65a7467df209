// TEMPORARY: stand in for the main menu and the game until theirs land; delete then.
#include "app/app.h"
#include "game/game.h"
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

namespace mainGame {

void RunGame() {}

}  // namespace mainGame
