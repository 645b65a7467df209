/*
 * Fills a FileList with the names in one folder that fit a pattern. Refresh lists the folder,
 * filters by WildcardMatch and sorts; List reads the stored result, so a changed Path or Pattern
 * shows only after another Refresh.
 */
#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/file_list.h"
#include "common/files.h"

namespace common {

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // Iterative match with one backtrack point for the last "*".
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing. On a later mismatch the branch below returns here
            // and lets it take one more character.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    if (p == pattern.size()) return true;
    // "*.*" also matches names without a dot, as the classic lister does.
    return pattern.substr(p) == ".*";
}

void FileList::Refresh() {
    Entries.clear();
    std::error_code ec;
    // A listing error is dropped: names read before it are kept.
    for (const FolderEntry& entry : ListFolder(Path.empty() ? "." : Path, ec))
        if (entry.ordinaryFile && WildcardMatch(Pattern, entry.name)) Entries.push_back(entry.name);
    // ListFolder promises no order. Names differing only in case compare equal, so their order is
    // not fixed.
    std::sort(Entries.begin(), Entries.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
}

std::string FileList::List(int index) const {
    if (index < 0 || index >= ListCount()) return "";
    return Entries[static_cast<size_t>(index)];
}

}  // namespace common
