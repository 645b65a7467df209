// The main menu and its option menus: grid size, difficulty, game mode, sound theme, the
// stereo demonstration, the options and the yes/no question after a game.
#include <string>

#include "store/player_files.h"
#include "store/settings.h"
#include "audio/alerts.h"
#include "audio/message.h"
#include "audio/modPAK.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "audio/voice.h"
#include "book/checks.h"
#include "engine/sudoku.h"
#include "game/custom_puzzle.h"
#include "game/game.h"
#include "game/saved_game.h"
#include "input/keyboard.h"
#include "menus/menu.h"
#include "platform/platform.h"

namespace menu {

namespace {

// A running service answers well within this, even on a busy machine.
constexpr uint32_t kConnectWaitMs = 600;

enum MainItem : uint8_t {
    kStartGame = 0,
    kGameMode = 1,
    kSoundTheme = 2,
    kResumeGame = 3,
    kMakePuzzle = 4,
    kStereoDemo = 5,
    kKeys = 6,
    kOptions = 7,
    kQuit = 8,
    kCancel = 9,
};

void PlayInvalidSound() {
    sound_device::SetPosition(common::InvalidSound, 0);
    sound_device::SetPan(common::InvalidSound, 0);
    sound_device::Play(common::InvalidSound, false);
}

// Grid menu: sets BoxSize for the choice; false on Escape.
bool AskGridSize() {
    const uint8_t g = RunMenu("system\\menu\\grid", 1, 0);
    if (g > 1) return false;
    sudoku::BoxSize = static_cast<int16_t>(g + 3);
    return true;
}

// Item 0: speaks the mode, then asks what the mode needs. True when a game is to start.
bool StartGame() {
    // Making a puzzle is stored as mode 99, which the mode menu does not offer: start as an
    // untimed game, as the mode menu does, rather than name a mode that has no sound.
    if (common::GameMode == common::kModeMaking) common::GameMode = common::kModeUntimed;
    DuckMenuLoop();
    common::Say(common::Announced("system\\menu\\mode\\item" + std::to_string(common::GameMode) + ".wav"));
    RestoreMenuLoop();
    if (common::GameMode == common::kModeCustom) {
        CustomPuzzleMenu();
        return !mainGame::CustomPuzzleFile.empty();
    }
    // A grid size chosen before an Escape in the difficulty menu stays set.
    if (!AskGridSize()) return false;
    const uint8_t start = common::DifficultyLevel <= 6 ? common::DifficultyLevel : 0;
    const uint8_t d = RunMenu("system\\menu\\diff", 6, start);
    if (d > 6) return false;
    common::DifficultyLevel = d;
    return true;
}

void ChooseGameMode() {
    if (common::GameMode == common::kModeMaking) common::GameMode = common::kModeUntimed;
    const uint8_t start = common::GameMode <= 2 ? common::GameMode : 0;
    const uint8_t m = RunMenu("system\\menu\\mode", 2, start);
    if (m <= 2) common::GameMode = m;
}

}  // namespace

MainMenuRequest MainMenu() {
    // The player's own speech, when chosen, is tried again each time the main menu opens,
    // from the top or back from a submenu: a restarted service speaks again from there.
    common::StartSystemVoice();
    common::AwaitSystemVoice(kConnectWaitMs);
    // The system voice names the game once; the recordings open every main menu with it.
    if (!common::SystemVoiceOn() || !common::SystemVoiceGreeted())
        common::Say(common::StartedRecording("system\\menu\\tavimo.wav"));
    common::MarkSystemVoiceGreeted();
    // A key pressed here ends the opening at once; the menu then acts on it.
    if (!common::QuickTransitions) common::PauseUnlessPressed(1000);
    common::FadeIn(common::MenuLoop);
    RestoreMenuLoop();
    PlayAmbientSounds();
    // The menus always work on the stored values: a choice no game has written is dropped.
    common::LoadSettings();
    if (mainGame::TakeClosedMarker())
        common::ReportFailure(common::Failure::GameKeptOnClose,
                              "The game in play when the program was closed was kept as the saved game.");
    mainGame::TellPuzzleKeptOnClose();

    MainMenuRequest request = MainMenuRequest::Play;
    bool stay = true;
    uint8_t start = kStartGame;
    Opening opening = Opening::Spoken;
    bool first = true;
    while (stay) {
        // Back from a submenu or a game: a restarted service is taken up here.
        if (!first) common::StartSystemVoice();
        first = false;
        const uint8_t chosen = RunMenu("system\\menu\\main", kQuit, start, opening);
        start = kStartGame;
        opening = Opening::Spoken;
        switch (chosen) {
            case kStartGame:
                if (StartGame()) stay = false;
                break;
            case kGameMode:
                ChooseGameMode();
                break;
            case kSoundTheme:
                ThemeMenu();
                break;
            case kResumeGame:
                if (common::FileExists("saved.sds", common::PlayerFolder("saved.sds"))) {
                    mainGame::SavedGameStatus = mainGame::SavedGameState::ResumeAsked;
                    stay = false;
                } else {
                    PlayInvalidSound();
                    // The buzz is the answer: the system voice stays on the item, silent.
                    if (common::SystemVoiceOn()) {
                        start = kResumeGame;
                        opening = Opening::Silent;
                    }
                }
                break;
            case kMakePuzzle:
                if (AskGridSize()) {
                    common::GameMode = common::kModeMaking;
                    stay = false;
                }
                break;
            case kStereoDemo:
                StereoDemo();
                break;
            case kKeys:
                KeyDescriber();
                break;
            case kOptions:
                OptionsMenu();
                break;
            case kQuit:
            case kCancel:
            default:
                request = MainMenuRequest::Quit;
                stay = false;
                break;
        }
    }
    common::FadeOut(common::MenuLoop);
    return request;
}

void ThemeMenu() {
    using namespace common;
    DuckMenuLoop();
    // The main menu's own theme item serves as the title.
    constexpr const char* kTitle = "system\\menu\\main\\item2.wav";
    ListMenu themes;
    themes.lastItem = kThemeCount - 1;
    themes.startItem = 0;  // always the first theme, whatever CurrentTheme is
    themes.open = [](uint8_t first) {
        menu::ShowMenuOnScreen(kTitle, ThemeList[first] + "title.wav");
        Say(Announced(kTitle));
        if (!SoundInterrupted) Say(AnnouncedPak(ThemeList[first] + "title.wav"));
        RestoreMenuLoop();
    };
    themes.say = [](uint8_t item) {
        menu::ShowMenuOnScreen(kTitle, ThemeList[item] + "title.wav");
        DuckMenuLoop();
        Say(AnnouncedPak(ThemeList[item] + "title.wav"));
        RestoreMenuLoop();
    };
    const uint8_t chosen = RunListMenu(themes);
    if (chosen < kThemeCount) CurrentTheme = ThemeList[chosen];
}

void StereoDemo() {
    DuckMenuLoop();
    // "Left" and "Right" are told by where they are heard: recorded, whatever the voice.
    common::PlayRecordingNP("system\\menu\\left.wav", -4000, true);
    for (int i = 1; i <= 9; ++i) {
        // Each number cuts off the one before: the voice walks from left to right.
        modPAK::PlayPakSound(common::CurrentTheme + std::to_string(i) + ".wav", static_cast<int16_t>(1000 * i - 5000),
                             false, 22050, 1);
        if (common::PauseUnlessPressed(250)) break;
    }
    common::PlayRecordingNP("system\\menu\\right.wav", 4000, true);
    RestoreMenuLoop();
}

// Asked after a question: the system voice does not ask it again ("Yes or no?"), it names
// the item the player is on.
bool AskYesNo() {
    return RunMenu("system\\menu\\yesno", 1, 0, common::SystemVoiceOn() ? Opening::ItemOnly : Opening::Spoken) == 0;
}

}  // namespace menu
