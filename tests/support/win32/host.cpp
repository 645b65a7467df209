/*
 * Windows answers: ids and exit codes pass straight through, while file modes and size limits
 * report unsupported.
 */
#include "support/host.h"

#include <windows.h>

namespace testhost {

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

int ExitCode(int systemStatus) { return systemStatus; }

int FileMode(const std::filesystem::path&) { return -1; }

bool LimitFileSize(long) { return false; }

void RestoreFileSize() {}

}  // namespace testhost
