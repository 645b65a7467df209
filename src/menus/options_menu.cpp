// The options menu: choices that change how the game is presented, each stored at once.
#include <cstdint>

#include "app/settings.h"
#include "audio/playback.h"
#include "menus/menu.h"
#include "platform/display.h"

namespace menu {

namespace {

enum OptionItem : uint8_t {
    kHighContrast = 0,
    kLastOption = kHighContrast,
};

}  // namespace

void OptionsMenu() {
    switch (RunMenu("system\\menu\\options", kLastOption, 0)) {
        case kHighContrast:
            common::HighContrast = !common::HighContrast;
            platform::SetHighContrast(common::HighContrast);
            // Stored alone and at once: the main menu reloads the store when it reopens.
            common::SaveHighContrast();
            DuckMenuLoop();
            common::Announcement(common::HighContrast ? "system\\menu\\options\\contraston.wav"
                                                      : "system\\menu\\options\\contrastoff.wav");
            RestoreMenuLoop();
            break;
        default:  // Escape
            break;
    }
}

}  // namespace menu
