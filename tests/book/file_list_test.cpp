/*
 * Tests the list of files that match a pattern in one folder. Each test puts files in a scratch
 * folder, sets the path and pattern, refreshes the list and compares the names in order. A refresh
 * replaces what the list held before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/file_list.h"
#include "support/virtual_fixture.h"

namespace {

class FileListTest : public VirtualTest {
protected:
    // Every call goes through the same list object, so entries surviving from an earlier call
    // would show up in the result.
    std::vector<std::string> ListOf(const std::string& folder, const std::string& pattern) {
        list_.Path = folder;
        list_.Pattern = pattern;
        list_.Refresh();
        std::vector<std::string> v;
        for (int i = 0; i < list_.ListCount(); ++i) v.push_back(list_.List(i));
        return v;
    }
    common::FileList list_;
};

TEST_F(FileListTest, ListsMatchingOrdinaryFilesAlphabetically) {
    const auto dir = Folder() / "puzzles";
    for (const char* name : {"b2007.usp", "A2008.USP", "c.usp", "notes.txt", "readme", "x.usp.bak", "a.us"})
        WriteFile(std::string("puzzles/") + name, "x");
    // Its name fits "*.usp", so only the test for an ordinary file can keep it out.
    std::filesystem::create_directories(dir / "folder.usp");  // not an ordinary file
    std::filesystem::create_directories(Folder() / "other");
    WriteFile("other/d.usp", "x");

    using V = std::vector<std::string>;
    struct Case {
        const char* pattern;
        V expected;
    };
    // Patterns and sorting both ignore case. "a.us" comes before "A2008.USP" because "." sorts
    // before "2". "*.*" also takes "readme", which has no dot, while "*.usp" has to match to the
    // end and so leaves out "x.usp.bak".
    const Case cases[] = {
        {"*.usp", V{"A2008.USP", "b2007.usp", "c.usp"}},
        {"*.USP", V{"A2008.USP", "b2007.usp", "c.usp"}},
        {"?.usp", V{"c.usp"}},
        {"a*", V{"a.us", "A2008.USP"}},
        {"*.*", V{"a.us", "A2008.USP", "b2007.usp", "c.usp", "notes.txt", "readme", "x.usp.bak"}},
        {"readme", V{"readme"}},
        {"*.wav", V{}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListOf(dir.string(), c.pattern), c.expected) << c.pattern;

    // An index on either side of the range gives an empty string.
    EXPECT_EQ(list_.List(-1), "");
    EXPECT_EQ(list_.List(list_.ListCount()), "");
}

TEST_F(FileListTest, AMissingFolderListsNothing) {
    WriteFile("puzzles/a.usp", "x");
    // Fills the list first, so that there is something to clear when the folder turns out to be
    // missing.
    ListOf((Folder() / "puzzles").string(), "*.usp");
    EXPECT_EQ(ListOf((Folder() / "nowhere").string(), "*.usp"), std::vector<std::string>{});
    EXPECT_EQ(list_.ListCount(), 0) << "old entries do not linger";
}

}  // namespace
