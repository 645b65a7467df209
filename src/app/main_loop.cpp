// The program: start-up in its fixed order, then the main menu and the game in turn.
#include <string>

#include "app/app.h"
#include "app/settings.h"
#include "audio/modPAK.h"
#include "audio/playback.h"
#include "game/game.h"
#include "menus/menu.h"
#include "platform/platform.h"

namespace app {

bool QuitRequested = false;

namespace {

constexpr const char* kInstanceName = "tavimo";

std::string VersionedCaption() {
    return std::string(kDesignedCaption) + " V" + std::to_string(kVersionMajor) + "." +
           std::to_string(kVersionMinor) + "." + std::to_string(kVersionRevision);
}

}  // namespace

int Main() {
    // A second copy only wakes the first one; it opens no window and plays nothing.
    if (!platform::ClaimSingleInstance(kInstanceName)) {
        platform::RaiseRunningInstance(kInstanceName);
        return 0;
    }
    if (!platform::CreateMainWindow(kWindowWidth, kWindowHeight)) {
        // Without a window there is no keyboard either.
        platform::ShowMessage("The game window cannot be opened, so the keyboard cannot be read.",
                              kDesignedCaption);
        return 1;
    }
    platform::SetCaption(VersionedCaption());
    platform::ShowMainWindow();
    common::InitDevices();
    QuitRequested = false;
    common::LoadStandardSounds();
    common::LoadThemeList();
    common::LoadSettings();
    modPAK::OpenPak("themes.des");
    common::PlaySoundNP("system\\menu\\logo.wav", 0, true);
    do {
        platform::ServeMessages();
        menu::MainMenu();
        if (QuitRequested) break;
        mainGame::RunGame();
    } while (!QuitRequested);
    return 0;
}

}  // namespace app
