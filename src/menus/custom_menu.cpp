// The custom puzzle menu: the "*.usp" files of the folder "puzzles", each name spelled.
#include <algorithm>
#include <string>
#include <vector>

#include "app/player_files.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "audio/speech.h"
#include "book/checks.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "menus/menu.h"
#include "platform/display.h"
#include "platform/platform.h"

namespace menu {

namespace {

// The current item is a byte: the menu offers the first 256 files.
constexpr size_t kMaxItems = 256;

// A file name as spoken: without its extension ".usp".
std::string Stem(const std::string& file) { return file.size() >= 4 ? file.substr(0, file.size() - 4) : ""; }

}  // namespace

void CustomPuzzleMenu() {
    using namespace common;
    mainGame::CustomPuzzleFile = "";
    const std::vector<std::string> listed = MatchingFiles("*.usp", PlayerPath("puzzles"));
    if (listed.empty()) {
        sound_device::SetPosition(InvalidSound, 0);
        sound_device::SetPan(InvalidSound, 0);
        sound_device::Play(InvalidSound, false);
        return;
    }
    const std::vector<std::string> files(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(
                                                                              std::min(listed.size(), kMaxItems)));
    const uint8_t last = static_cast<uint8_t>(files.size() - 1);

    DuckMenuLoop();
    platform::ShowMenu(Caption("system\\menu\\custommenu.wav"), Stem(files[0]));
    Announcement("system\\menu\\custommenu.wav");
    if (!SoundInterrupted) SpellText(Stem(files[0]));
    RestoreMenuLoop();
    uint8_t current = 0;
    bool changed = false;
    bool open = true;
    // A press that cut a name short stays waiting: the loop acts on it like any other.
    while (open) {
        if (changed) {
            DuckMenuLoop();
            platform::ShowMenu(Caption("system\\menu\\custommenu.wav"), Stem(files[current]));
            SpellText(Stem(files[current]));
            RestoreMenuLoop();
            changed = false;
        }
        WaitForKeys();
        PollKeyboard();
        if (KeyPressed(keys::Up, keys::I)) {
            current = current == 0 ? last : static_cast<uint8_t>(current - 1);
            changed = true;
        }
        if (KeyPressed(keys::Down, keys::K)) {
            current = current == last ? 0 : static_cast<uint8_t>(current + 1);
            changed = true;
        }
        if (KeyPressed(keys::Enter, keys::None)) {
            mainGame::CustomPuzzleFile = files[current];
            open = false;
        }
        if (KeyPressed(keys::Escape, keys::None)) {
            mainGame::CustomPuzzleFile = "";
            open = false;
        }
    }
}

}  // namespace menu
