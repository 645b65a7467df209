// On Linux the screen reader (Orca) speaks through speech-dispatcher itself, so the speech
// service is the one route: the game never talks to the screen reader directly.
#include "platform/speech.h"

namespace platform {

bool ScreenReaderVoiceOffered() { return false; }
bool ScreenReaderRunning() { return false; }
void UseScreenReader(bool) {}

}  // namespace platform
