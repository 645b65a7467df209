// The custom puzzle menu: the "*.usp" files of the folder "puzzles", each name spelled.
#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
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

// The menu's keys among those that cut speech short. A quick press that cuts a name short is
// often over before the menu polls again (after the background is raised): it still counts.
constexpr uint8_t kCuttingKeys[] = {common::keys::Up, common::keys::Down, common::keys::Enter,
                                    common::keys::Escape};
std::vector<uint8_t> KeysThatCut() {
    std::vector<uint8_t> down;
    if (common::SoundInterrupted)
        for (uint8_t k : kCuttingKeys)
            if (common::KeyDown(k)) down.push_back(k);
    return down;
}

// KeyPressed, or the key (or its alternative) cut the last speech short; either way once.
bool Pressed(uint8_t key, uint8_t alternative, std::vector<uint8_t>& cut) {
    const auto before = cut.size();
    std::erase_if(cut, [&](uint8_t k) { return k == key || (alternative != common::keys::None && k == alternative); });
    const bool fired = common::KeyPressed(key, alternative);
    return fired || cut.size() != before;
}

}  // namespace

void CustomPuzzleMenu() {
    using namespace common;
    mainGame::CustomPuzzleFile = "";
    if (!FileExists("*.usp", PlayerPath("puzzles"))) {
        sound_device::SetPosition(InvalidSound, 0);
        sound_device::SetPan(InvalidSound, 0);
        sound_device::Play(InvalidSound, false);
        return;
    }
    const std::vector<std::string>& listed = app::flbMain.Entries;
    const std::vector<std::string> files(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(
                                                                              std::min(listed.size(), kMaxItems)));
    const uint8_t last = static_cast<uint8_t>(files.size() - 1);

    DuckMenuLoop();
    platform::ShowMenu(Caption("system\\menu\\custommenu.wav"), Stem(files[0]));
    Announcement("system\\menu\\custommenu.wav");
    if (!SoundInterrupted) SpellText(Stem(files[0]));
    std::vector<uint8_t> cut = KeysThatCut();
    RestoreMenuLoop();
    uint8_t current = 0;
    bool changed = false;
    bool open = true;
    while (open) {
        platform::PumpMessages();
        PollKeyboard();
        if (changed) {
            DuckMenuLoop();
            platform::ShowMenu(Caption("system\\menu\\custommenu.wav"), Stem(files[current]));
            SpellText(Stem(files[current]));
            cut = KeysThatCut();
            RestoreMenuLoop();
            changed = false;
        }
        if (Pressed(keys::Up, keys::I, cut)) {
            current = current == 0 ? last : static_cast<uint8_t>(current - 1);
            changed = true;
        }
        if (Pressed(keys::Down, keys::K, cut)) {
            current = current == last ? 0 : static_cast<uint8_t>(current + 1);
            changed = true;
        }
        if (Pressed(keys::Enter, keys::None, cut)) {
            mainGame::CustomPuzzleFile = files[current];
            open = false;
        }
        if (Pressed(keys::Escape, keys::None, cut)) {
            mainGame::CustomPuzzleFile = "";
            open = false;
        }
    }
}

}  // namespace menu
