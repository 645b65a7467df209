// Listing the ordinary files of one folder that match a wildcard pattern.
#pragma once

#include <string>
#include <vector>

namespace common {

// Ordinary files of one folder that match a wildcard pattern ("*" and "?", letter case
// ignored), in alphabetical order.
struct FileList {
    std::string Path;
    std::string Pattern = "*.*";
    std::vector<std::string> Entries;
    void Refresh();
    int ListCount() const { return static_cast<int>(Entries.size()); }
    std::string List(int index) const;  // "" outside 0..ListCount()-1
};

// Case-blind wildcard match of one file name ("*" any run, "?" one character).
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace common
