// Text files a player may open (settings.ini, errors.log) end their lines as the host's own
// editors expect: LF on POSIX, CRLF on Windows, where Notepad and screen readers' review
// cursors want the carriage return.
#pragma once

#include <string>

namespace common {

// "\n" or "\r\n".
const char* LineEnd();
// text with every line end (LF or CRLF) made the host's.
std::string HostLines(const std::string& text);

}  // namespace common
