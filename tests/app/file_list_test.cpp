/*
 * Points the global app::flbMain at a folder and a pattern, refreshes it and compares the names
 * listed, in order, with those expected. Both tests go through ListOf, whose entries stay in
 * flbMain for the checks that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/app.h"
#include "support/virtual_fixture.h"

namespace {

class FileListTest : public VirtualTest {
protected:
    std::vector<std::string> ListOf(const std::string& folder, const std::string& pattern) {
        app::flbMain.Path = folder;
        app::flbMain.Pattern = pattern;
        app::flbMain.Refresh();
        std::vector<std::string> v;
        for (int i = 0; i < app::flbMain.ListCount(); ++i) v.push_back(app::flbMain.List(i));
        return v;
    }
};

TEST_F(FileListTest, ListsMatchingOrdinaryFilesAlphabetically) {
    const auto dir = Folder() / "puzzles";
    for (const char* name : {"b2007.usp", "A2008.USP", "c.usp", "notes.txt", "readme", "x.usp.bak", "a.us"})
        WriteFile(std::string("puzzles/") + name, "x");
    std::filesystem::create_directories(dir / "folder.usp");  // not an ordinary file
    std::filesystem::create_directories(Folder() / "other");
    WriteFile("other/d.usp", "x");

    using V = std::vector<std::string>;
    struct Case {
        const char* pattern;
        V expected;
    };
    // Letter case counts neither in matching nor in order: "a*" gives a.us before A2008.USP, since
    // '.' sorts before '2'. "*.*" also takes readme, which has no dot.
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

    EXPECT_EQ(app::flbMain.List(-1), "");
    // The last pattern, "*.wav", matched nothing, so ListCount() is 0 and this asks for index 0.
    EXPECT_EQ(app::flbMain.List(app::flbMain.ListCount()), "");
}

TEST_F(FileListTest, AMissingFolderListsNothing) {
    WriteFile("puzzles/a.usp", "x");
    // Puts a.usp in the list first; without it the count of 0 below would prove nothing.
    ListOf((Folder() / "puzzles").string(), "*.usp");
    EXPECT_EQ(ListOf((Folder() / "nowhere").string(), "*.usp"), std::vector<std::string>{});
    EXPECT_EQ(app::flbMain.ListCount(), 0) << "old entries do not linger";
}

}  // namespace
