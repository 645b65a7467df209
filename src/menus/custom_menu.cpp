// The custom puzzle menu: the "*.usp" files of the folder "puzzles", each name spelled.
#include <algorithm>
#include <string>
#include <vector>

#include "store/player_files.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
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
    ListMenu names;
    names.lastItem = last;
    names.open = [&files](uint8_t first) {
        platform::ShowMenu(Caption("system\\menu\\custommenu.wav"), Stem(files[first]));
        Say(Announced("system\\menu\\custommenu.wav"));
        if (!SoundInterrupted) Say(SpelledMessage(Stem(files[first])));
        RestoreMenuLoop();
    };
    names.say = [&files](uint8_t item) {
        DuckMenuLoop();
        platform::ShowMenu(Caption("system\\menu\\custommenu.wav"), Stem(files[item]));
        Say(SpelledMessage(Stem(files[item])));
        RestoreMenuLoop();
    };
    const uint8_t chosen = RunListMenu(names);
    mainGame::CustomPuzzleFile = chosen <= last ? files[chosen] : "";
}

}  // namespace menu
