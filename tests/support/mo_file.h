// A compiled gettext catalog (.mo) written by the tests themselves, so that a catalog
// fixture needs no msgfmt on the machine that runs them (Windows under wine).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testmo {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A .mo file as GNU msgfmt lays it out: header, the two tables of (length, offset), then
// the strings, each ending with a NUL. Sorted by msgid as msgfmt does; big-endian on request.
inline std::string MoFile(Entries entries, bool bigEndian = false) {
    std::sort(entries.begin(), entries.end());
    std::string out;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(bigEndian ? (v >> (8 * (3 - i))) & 0xFF : (v >> (8 * i)) & 0xFF);
    };
    const uint32_t n = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28, translations = originals + 8 * n;
    const uint32_t at = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> ids, strs;
    for (const auto& [id, str] : entries) {
        ids.emplace_back(static_cast<uint32_t>(id.size()), at + static_cast<uint32_t>(strings.size()));
        strings += id + '\0';
    }
    for (const auto& [id, str] : entries) {
        strs.emplace_back(static_cast<uint32_t>(str.size()), at + static_cast<uint32_t>(strings.size()));
        strings += str + '\0';
    }
    for (auto [length, offset] : ids) {
        word(length);
        word(offset);
    }
    for (auto [length, offset] : strs) {
        word(length);
        word(offset);
    }
    return out + strings;
}

}  // namespace testmo
