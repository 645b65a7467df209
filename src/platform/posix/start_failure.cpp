// Failures at start on POSIX: no message box (nothing a player who cannot see it could
// close); the words go to the speech service and the terminal.
#include "platform/platform.h"

namespace platform {

bool ShowStartFailure(const std::string&, const std::string&) { return false; }

std::string ReinstallAdvice() { return "Build or install the game again."; }

}  // namespace platform
