/*
 * Rewrites text in one pass, so input that mixes LF and CRLF comes out uniform.
 */
#include "common/line_end.h"

namespace common {

std::string HostLines(const std::string& text) {
    const std::string end = LineEnd();
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR with no LF after it is copied as text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // its LF ends the line
        if (text[i] == '\n')
            out += end;
        else
            out += text[i];
    }
    return out;
}

}  // namespace common
