// Writing the last files (platform::SetLastFiles) and the failure log's line, shared by the
// backends: plain file writes that touch nothing of the game.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Writes each file whole, in order; false when one could not be (the rest are still tried).
bool WriteLastFiles(const std::vector<LastFile>& files);
// Adds "YYYY-MM-DD HH:MM:SS text" as a line to the log at path, its folder made first.
bool AppendLogLine(const std::string& path, const LocalTime& when, const std::string& text);

}  // namespace platform
