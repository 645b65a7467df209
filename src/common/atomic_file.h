// The one way our programs write a whole file: a temporary file beside the target
// (".NAME.XXXXXX", which start-up sweeps when a crash left one), flushed to disk, renamed
// over the target, then the folder flushed, so that the target is always either absent,
// the old file or the whole new one.
#pragma once

#include <string>

namespace common {

enum class WriteResult { Written, Exists, Failed };

// Writes data as the file path. With replace false an existing path is left alone
// (Exists). On Failed, error says why and errno holds the cause; nothing is left behind.
// permissions are those of a new file (the player's own files are private; what the tools
// build is read by everyone).
WriteResult WriteWholeFile(const std::string& path, const std::string& data, bool replace, std::string& error,
                           unsigned permissions = 0600);

}  // namespace common
