// The menu engine: a spoken menu over a folder of recordings, the ducked background loop
// and the seagulls.
#include "menus/menu.h"

#include "platform/pause.h"
#include "common/version.h"
#include "store/settings.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "audio/voice.h"
#include "input/actions.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace menu {

int32_t NextAmbientTick = 0;

namespace {

constexpr int32_t kDuckedVolume = -1500;
constexpr int32_t kDuckStep = 150;

std::string ItemSound(const std::string& folder, unsigned item) {
    return folder + "\\item" + std::to_string(item) + ".wav";
}

}  // namespace

void DuckMenuLoop() {
    if (common::MenuLoop <= 0) return;
    if (sound_device::GetVolume(common::MenuLoop) == kDuckedVolume) return;
    for (;;) {
        const int32_t volume = sound_device::GetVolume(common::MenuLoop);
        if (volume <= kDuckedVolume) return;
        // A press waiting: straight to the end (the mixer ramps the step), no time lost.
        // The system speech starts with no wait of ours: the mixer's ramp is the duck.
        const bool jump = common::TypeAhead() || common::SystemVoiceOn();
        const int32_t next = jump ? kDuckedVolume : volume - kDuckStep;
        sound_device::SetVolume(common::MenuLoop, next);
        // A menu loop that failed to load reads full volume whatever is set: stop there
        // rather than step forever.
        if (sound_device::GetVolume(common::MenuLoop) == volume) return;
        if (jump) return;  // the words start now, not a step later
        common::Pause(10);
    }
}

void RestoreMenuLoop() {
    if (common::MenuLoop <= 0) return;
    for (;;) {
        const int32_t volume = sound_device::GetVolume(common::MenuLoop);
        if (volume >= -kDuckStep || common::TypeAhead()) {
            sound_device::SetVolume(common::MenuLoop, 0);
            return;
        }
        sound_device::SetVolume(common::MenuLoop, volume + kDuckStep);
        common::Pause(10);
    }
}

void PlayAmbientSounds() {
    const int32_t now = static_cast<int32_t>(platform::TickCount());
    if (now <= NextAmbientTick) {
        platform::WakeBy(static_cast<uint32_t>(NextAmbientTick) + 1);
        return;
    }
    // Seeded from the time of day when a sound is due, not on every pass of a menu's loop:
    // a later draw (the next puzzle) need not hang on the millisecond of the last pass.
    const platform::LocalTime t = platform::Now();
    common::Randomize(static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond));
    const int i = common::RandomInt(0, 1);
    sound_device::SoundBuffer gull = common::Seagulls[i];
    sound_device::SetPan(gull, common::RandomInt(-4000, 4000));
    sound_device::SetVolume(gull, common::RandomInt(-4000, -1000));
    sound_device::Play(gull, false);
    NextAmbientTick = static_cast<int32_t>(platform::TickCount()) + common::RandomInt(5000, 15000);
    platform::WakeBy(static_cast<uint32_t>(NextAmbientTick) + 1);
}

uint8_t RunListMenu(const ListMenu& menu) {
    using namespace common;
    uint8_t current = menu.startItem;
    bool changed = false;
    uint8_t result = 0;
    bool open = true;
    menu.open(current);

    // A press that cut the title or an item stays waiting and is the first the loop acts
    // on, so every press made while the menu spoke counts, once, in order.
    while (open) {
        if (changed) {
            menu.say(current);
            changed = false;
        }
        if (menu.menuKeys) PlayAmbientSounds();
        WaitForKeys();  // asleep until a key or the next seagull
        PollKeyboard();
        if (menu.menuKeys) CopyKeysDown();
        if (KeyPressed(keys::Up, keys::I)) {
            current = current == 0 ? menu.lastItem : static_cast<uint8_t>(current - 1);
            changed = true;
        }
        if (KeyPressed(keys::Down, keys::K)) {
            current = current >= menu.lastItem ? 0 : static_cast<uint8_t>(current + 1);
            changed = true;
        }
        if (KeyPressed(keys::Enter, keys::None)) {
            result = current;
            open = false;
        }
        if (KeyPressed(keys::Escape, keys::None)) {
            result = static_cast<uint8_t>(menu.lastItem + 1);
            open = false;
        }
        if (KeyPressed(actions::kSayAgainKey, keys::None)) {
            DuckMenuLoop();
            SayAgain();
            RestoreMenuLoop();
        }
        if (!menu.menuKeys) continue;
        if (KeyPressed(keys::H, keys::None)) Say(HighScoreMessage(HighScore));
        if (KeyPressed(keys::V, keys::None)) {
            DuckMenuLoop();
            Say(VersionMessage(common::kVersionMajor, common::kVersionMinor, common::kVersionRevision));
            RestoreMenuLoop();
        }
    }
    return result;
}

uint8_t RunMenu(const std::string& folder, uint8_t lastItem, uint8_t startItem, Opening opening) {
    using namespace common;
    const std::string title = folder + "\\title.wav";
    ListMenu menu;
    menu.lastItem = lastItem;
    menu.startItem = startItem;
    menu.menuKeys = true;
    menu.open = [&](uint8_t first) {
        ShowMenuOnScreen(title, ItemSound(folder, first));
        if (opening == Opening::Silent) return;
        DuckMenuLoop();
        if (opening == Opening::Spoken) Say(Announced(title));
        if (opening == Opening::ItemOnly || !SoundInterrupted) Say(Announced(ItemSound(folder, first)));
        RestoreMenuLoop();
    };
    menu.say = [&](uint8_t item) {
        ShowMenuOnScreen(title, ItemSound(folder, item));
        DuckMenuLoop();
        Say(Announced(ItemSound(folder, item)));
        RestoreMenuLoop();
    };
    return RunListMenu(menu);
}

}  // namespace menu
