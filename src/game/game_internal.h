// Helpers shared by the game's own files.
#pragma once

#include <cstdint>

#include "audio/sound_device.h"

namespace mainGame {

// Plays a loaded buffer once from its start at the pan given; with wait it returns when the
// sound has ended (F12 cuts it short).
void PlayFromStart(sound_device::SoundBuffer buffer, int32_t pan, bool wait);
// The same without touching the pan (the centred beep keeps its own).
void PlayCentredFromStart(sound_device::SoundBuffer buffer, bool wait);

// Either Shift key held at this moment.
bool ShiftHeld();

// The main window's view of play: the grid as it stands, the clock and score of a timed
// game, and a flash of the cursor's cell where the invalid sound answers.
void ShowGridOnScreen();
void ShowClockOnScreen();
void FlashCursorCell();

}  // namespace mainGame
