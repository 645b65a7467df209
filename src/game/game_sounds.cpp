// Small helpers of the game: playing the loaded standard sounds, the Shift test.
#include <cstdint>

#include "audio/playback.h"
#include "game/game_internal.h"
#include "input/keyboard.h"

namespace mainGame {

void PlayFromStart(sound_device::SoundBuffer buffer, int32_t pan, bool wait) {
    sound_device::SetPan(buffer, pan);
    PlayCentredFromStart(buffer, wait);
}

void PlayCentredFromStart(sound_device::SoundBuffer buffer, bool wait) {
    sound_device::SetPosition(buffer, 0);
    sound_device::Play(buffer, false);
    if (wait) common::WaitForSound(buffer);
}

bool ShiftHeld() {
    // The level now: during a scan no poll takes the keys.
    return common::KeyHeldNow(common::keys::LeftShift) || common::KeyHeldNow(common::keys::RightShift);
}

}  // namespace mainGame
