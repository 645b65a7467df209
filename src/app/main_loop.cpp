// The program: start-up in its fixed order, then the main menu and the game in turn.
#include <string>

#include "audio/alerts.h"
#include "app/app.h"
#include "common/catalog.h"
#include "common/version.h"
#include "store/player_files.h"
#include "store/settings.h"
#include "audio/modPAK.h"
#include "audio/playback.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "menus/menu.h"
#include "platform/platform.h"

namespace app {

namespace {

constexpr const char* kInstanceName = "tavimo";

std::string VersionedCaption() {
    return std::string(kDesignedCaption) + " V" + std::to_string(common::kVersionMajor) + "." +
           std::to_string(common::kVersionMinor) + "." + std::to_string(common::kVersionRevision);
}

}  // namespace

int Main() {
    // A second copy only wakes the first one; it opens no window and plays nothing.
    if (!platform::ClaimSingleInstance(kInstanceName)) {
        platform::RaiseRunningInstance(kInstanceName);
        return 0;
    }
    // Sound first: the logo starts before the window and the sounds not yet needed, which
    // the player cannot perceive, are set up while it plays.
    platform::SetCaption(VersionedCaption());
    platform::SetFailureLog(common::ErrorLogPath());
    common::EndUnlessRecordingsThere();
    common::InitSound();
    common::PlaySoundNP("system\\menu\\logo.wav", 0, false);
    if (!platform::CreateMainWindow(kWindowWidth, kWindowHeight)) {
        // Without a window there is no keyboard either.
        common::ReportFailure(common::Failure::NoWindow,
                              "The game window cannot be opened, so the keyboard cannot be read.",
                              kDesignedCaption);
        return 1;
    }
    platform::ShowMainWindow();
    common::InitKeyboard();
    // Files an earlier version kept beside the program join the others, where a rebuild or
    // an uninstall cannot reach them; then what an interrupted write left behind (a crash,
    // a power cut) goes, once a start.
    common::MovePlayerFilesToDataFolder();
    common::SweepStaleTemporaries(common::PlayerFileFolders());
    common::LoadStandardSounds();
    common::LoadThemeList();
    // The catalogs beside the program: the settings name one of them, or the system's.
    common::SetCatalogFolder(platform::ProgramFolder() + "/locale");
    common::LoadSettings();
    common::UseLanguage(common::ChosenLanguage);
    if (modPAK::OpenPak("themes.des")) modPAK::CheckThemeEntries();
    common::WaitForSound(common::CurrentSound);  // the logo; a key cuts it
    for (;;) {
        platform::ServeMessages();
        if (menu::MainMenu() == menu::MainMenuRequest::Quit) break;
        mainGame::RunGame(menu::AskYesNo);
    }
    return 0;
}

}  // namespace app
