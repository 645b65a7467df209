// With speech-dispatcher the screen reader (Orca) speaks through the same service, so it
// offers no second route: the game's words reach the player one way.
#include "platform/speech.h"

namespace platform {

bool ScreenReaderVoiceOffered() { return false; }
bool ScreenReaderRunning() { return false; }
void UseScreenReader(bool) {}

}  // namespace platform
