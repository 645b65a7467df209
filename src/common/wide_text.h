// UTF-8 and Windows' UTF-16 text, for the calls of the Windows code that take wide strings.
// A malformed sequence becomes U+FFFD rather than an exception or a lost name.
#pragma once

#include <string>

namespace common {

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace common
