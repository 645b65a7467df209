// Numbers spoken from recorded number words, and text spelled letter by letter.
#pragma once

#include <cstdint>
#include <string>

namespace common {

void SayNumber(int32_t n);
void SpellText(const std::string& text);

}  // namespace common
