/*
 * Hands whole files and log lines to the common file helpers and sums up each call in one bool;
 * nothing is kept between calls.
 */
#include "platform/last_files.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "common/atomic_file.h"
#include "common/files.h"
#include "common/line_end.h"

namespace platform {

bool WriteLastFiles(const std::vector<LastFile>& files) {
    bool all = true;
    for (const LastFile& file : files) {
        std::string error;
        const common::WriteResult result = common::WriteWholeFile(file.path, file.bytes, file.replace, error);
        // The write above has already run, so an earlier failure skips no later file; once false,
        // the answer stays false.
        all = all && result == common::WriteResult::Written;
    }
    return all;
}

bool AppendLogLine(const std::string& path, const LocalTime& when, const std::string& text) {
    std::error_code ec;
    // The result is not checked here: without the folder the open below fails, and the returned
    // stream state says so.
    common::MakeFolders(common::ParentFolder(path), ec);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    // Binary, with the host's line ends: Notepad on Windows wants the carriage return.
    std::ofstream log = common::OutputFile(path, std::ios::app | std::ios::binary);
    log << common::HostLines(std::string(stamp) + text + "\n");
    // Flushed before the test, so that a write error still waiting in the buffer counts.
    log.flush();
    return static_cast<bool>(log);
}

}  // namespace platform
