/*
 * Looks up sections, key names and values in INI-style text by splitting the whole file into lines
 * and scanning them on each call. The key count, the key name at an index and the value lookup
 * share one section scan, so they agree on which lines belong to a section. A caller can therefore
 * take a count, ask for a name by index and read that name's value, as long as the file does not
 * change in between.
 */
#include "book/ini_control.h"

#include <algorithm>
#include <vector>

#include "audio/alerts.h"
#include "common/files.h"
#include "platform/platform.h"

namespace ini_control {

namespace {

// A directory lookup finds files, not folders.
bool FileMissing(const std::string& file) {
    std::error_code ec;
    return !common::PathExists(file, ec) || common::IsFolder(file);
}

void FileNotFoundMessage(const std::string& file) {
    common::ReportFailureOnce(common::Failure::BookDamaged, file + " not found.", "File Not Found");
}

void SectionNotFoundMessage(const std::string& section, const std::string& caller) {
    common::ReportFailureOnce(common::Failure::BookDamaged,
                              "Section, " + section + ", Not Found. ~(" + caller + ")\r\n" +
                                  "Check the spelling and the capitalization: the name is case-sensitive.",
                              "Section Not Found.");
}

// The file's lines without their CR LF or LF. A file that cannot be read has no lines.
std::vector<std::string> ReadLines(const std::string& file) {
    std::vector<std::string> lines;
    std::string text;
    if (!common::ReadWholeFile(file, text)) return lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Without this a CR LF file would never match a header, since "[3Easy]\r" differs from
        // "[3Easy]", and values would end in a CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // Steps over the LF, so a file ending in one yields no extra empty line; after an
        // unterminated last line, start passes the size and the loop ends.
        start = end + 1;
    }
    return lines;
}

// The key lines of a section, in file order: the lines after the first header that equals
// "[" + section + "]", up to and including the next section line or the file's last line.
// found tells whether the header exists.
std::vector<std::string> SectionKeyLines(const std::vector<std::string>& lines,
                                         const std::string& section, bool& found) {
    std::vector<std::string> keys;
    const std::string header = "[" + section + "]";
    auto it = std::find(lines.begin(), lines.end(), header);
    found = it != lines.end();
    if (!found) return keys;
    for (++it; it != lines.end(); ++it) {
        // The key test comes before the break, so a closing line such as "[a=b]" still counts as
        // this section's last key line, named "[a".
        if (IsKeyLine(*it)) keys.push_back(*it);
        if (IsSectionLine(*it)) break;
    }
    return keys;
}

// Cuts at the first "=" and trims nothing: "a=b=c" has the name "a", and "a =b" has the name "a "
// with its space.
std::string KeyName(const std::string& keyLine) { return keyLine.substr(0, keyLine.find('=')); }

}  // namespace

bool IsKeyLine(const std::string& line) { return line.find('=') != std::string::npos; }

bool IsSectionLine(const std::string& line) {
    return !line.empty() && line.front() == '[' && line.back() == ']';
}

bool SectionExists(const std::string& file, const std::string& section) {
    if (FileMissing(file)) {
        FileNotFoundMessage(file);
        return false;
    }
    const auto lines = ReadLines(file);
    return std::find(lines.begin(), lines.end(), "[" + section + "]") != lines.end();
}

int16_t NumKeys(const std::string& file, const std::string& section) {
    if (FileMissing(file)) {
        FileNotFoundMessage(file);
        return 0;
    }
    bool found = false;
    const auto keys = SectionKeyLines(ReadLines(file), section, found);
    if (!found) {
        SectionNotFoundMessage(section, "NumKeys");
        return 0;
    }
    // Capped at 32767, because a larger count could turn negative in the cast and look like an
    // empty section to a caller testing n <= 0.
    return static_cast<int16_t>(std::min<size_t>(keys.size(), INT16_MAX));
}

std::string GetKey(const std::string& file, const std::string& section, int16_t index) {
    if (FileMissing(file)) {
        FileNotFoundMessage(file);
        return "";
    }
    bool found = false;
    const auto keys = SectionKeyLines(ReadLines(file), section, found);
    if (!found) {
        SectionNotFoundMessage(section, "GetKey");
        return "";
    }
    // Only the section's own key lines are numbered: an index past them names no line.
    if (index < 0 || static_cast<size_t>(index) >= keys.size()) return "";
    return KeyName(keys[index]);
}

uint32_t GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                  const std::string& defaultValue, char* buffer, uint32_t size,
                                  const std::string& file) {
    // Must come first: with size 0, size - 1 below would wrap round to the largest uint32_t.
    if (buffer == nullptr || size == 0) return 0;
    // Stays in force when the file, the section or the key is absent; none of these shows a
    // message here.
    std::string value = defaultValue;
    if (!FileMissing(file)) {
        bool found = false;
        for (const auto& line : SectionKeyLines(ReadLines(file), section, found)) {
            if (KeyName(line) == key) {
                value = line.substr(line.find('=') + 1);
                break;
            }
        }
    }
    // A longer value is cut silently, so a result of size - 1 may mean a cut one. SoundEntry
    // passes cells + 2 to tell them apart: for 256 cells, a longer value returns 257.
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(value.size(), size - 1));
    std::copy_n(value.data(), count, buffer);
    buffer[count] = '\0';
    return count;
}

std::string ReadKeyValue(const std::string& file, const std::string& section, const std::string& key) {
    if (FileMissing(file)) {
        FileNotFoundMessage(file);
        return "";
    }
    // Room for 256 characters, exactly a 16x16 puzzle, and the closing zero.
    char buffer[257] = {};
    const uint32_t count = GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, file);
    if (count == 0) return "";
    return std::string(buffer);
}

}  // namespace ini_control
