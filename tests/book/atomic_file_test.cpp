// The one whole-file write of the game and the tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/atomic_file.h"
#include "common/file_list.h"
#include "common/files.h"
#include "store/player_files.h"
#include "support/host.h"
#include "support/virtual_fixture.h"

namespace {

namespace fs = std::filesystem;
using common::WriteResult;

class AtomicFileTest : public VirtualTest {
protected:
    // Binary mode, so line ends are compared as they lie on disk. A file that cannot be opened
    // reads as an empty string.
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Everything in the folder but the named file: a temporary left behind shows here.
    std::vector<std::string> Others(const std::string& name) {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(Folder()))
            if (e.path().filename() != name) v.push_back(e.path().filename().string());
        return v;
    }
};

TEST_F(AtomicFileTest, ReplacesOrKeepsTheTargetAndLeavesNoTemporary) {
    struct Case {
        const char* what;
        bool existing;
        bool replace;
        WriteResult result;
        const char* content;
    };
    // The flag matters only when the target is already there: without replace the result is Exists
    // and the old bytes stay. A new file is written either way.
    const Case cases[] = {
        {"new file", false, true, WriteResult::Written, "new"},
        {"new file, no replace", false, false, WriteResult::Written, "new"},
        {"replaced", true, true, WriteResult::Written, "new"},
        {"kept", true, false, WriteResult::Exists, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the result of the previous row; removing a file that is not there is no error.
        fs::remove(Folder() / "f.sds");
        if (c.existing) WriteFile("f.sds", "old");
        // Taken after the old file is in place and compared after the write, so a temporary under
        // any name shows up as an extra entry, also in the row where the target is kept.
        const auto before = Others("f.sds");
        std::string error;
        EXPECT_EQ(common::WriteWholeFile((Folder() / "f.sds").string(), "new", c.replace, error), c.result);
        EXPECT_EQ(Read(Folder() / "f.sds"), c.content);
        EXPECT_EQ(Others("f.sds"), before);
    }
}

TEST_F(AtomicFileTest, AFailureSaysWhyAndLeavesNothing) {
    std::string error;
    // errno is cleared first, so the ENOENT checked below can only have been set after this point.
    errno = 0;
    EXPECT_EQ(common::WriteWholeFile((Folder() / "no folder" / "f.sds").string(), "x", true, error),
              WriteResult::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(errno, ENOENT);
    // The write does not create the missing parent folder; a caller has to make it beforehand.
    EXPECT_FALSE(fs::exists(Folder() / "no folder"));
}

TEST_F(AtomicFileTest, PlayerFilesArePrivateAndToolOutputIsReadable) {
    // A negative mode means the host has no permission bits, so there would be nothing to compare.
    if (testhost::FileMode(Folder()) < 0) GTEST_SKIP() << "no permission bits on this system";
    std::string error;
    // The mode is left out on purpose: the default gives 0600, while a file meant for other users
    // has to ask for 0644, as below.
    ASSERT_EQ(common::WriteWholeFile((Folder() / "saved.sds").string(), "x", true, error), WriteResult::Written);
    EXPECT_EQ(testhost::FileMode(Folder() / "saved.sds"), 0600);
    ASSERT_EQ(common::WriteWholeFile((Folder() / "themes.des").string(), "x", true, error, 0644), WriteResult::Written);
    EXPECT_EQ(testhost::FileMode(Folder() / "themes.des"), 0644);
}

// Names are UTF-8 throughout: a folder and a file with letters outside ASCII are written,
// replaced, kept, listed, read and swept under the very names the program gave them.
TEST_F(AtomicFileTest, NamesOutsideAsciiWorkEverywhere) {
    const std::string folder = common::Utf8FromPath(Folder()) + "/Zoë's puzzles ✓";
    ASSERT_TRUE(fs::create_directories(common::PathFromUtf8(folder)));
    const std::string file = folder + "/Ünïcödé 数独.usp";
    std::string error;
    // Three writes to one name: the first creates it although replace is false, the second
    // replaces it, and the third is refused. The file must therefore hold "second" in the reads
    // further down.
    EXPECT_EQ(common::WriteWholeFile(file, "first", false, error), WriteResult::Written) << error;
    EXPECT_EQ(common::WriteWholeFile(file, "second", true, error), WriteResult::Written) << error;
    EXPECT_EQ(common::WriteWholeFile(file, "third", false, error), WriteResult::Exists);

    common::FileList list;
    list.Path = folder;
    list.Pattern = "*.usp";
    list.Refresh();
    // An ASSERT, since the next line takes entry 0.
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0), "Ünïcödé 数独.usp");

    std::FILE* f = common::OpenFile(file, "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is all zeros and only 6 of its 16 bytes are filled, so the text is terminated for
    // the string comparison.
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 6u);
    std::fclose(f);
    EXPECT_STREQ(text, "second");
    EXPECT_EQ(Read(common::PathFromUtf8(file)), "second");
    EXPECT_EQ(common::Utf8FromPath(common::PathFromUtf8(file)), file);

    // A temporary an interrupted write left there goes at the next start.
    std::ofstream(common::PathFromUtf8(folder + "/.saved.sds.Ab12Cd")) << "half";
    // The stream that made the leftover was a temporary object, closed at the end of its
    // statement, so the file is no longer open when it is swept. The result counts removed files:
    // 1 means the puzzle next to it was not taken.
    EXPECT_EQ(common::SweepStaleTemporaries({folder}), 1);
    int entries = 0;
    // Walks the folder with the standard library, not with the game's own list, to show that the
    // puzzle alone is left and its name unchanged.
    for (const auto& e : fs::directory_iterator(common::PathFromUtf8(folder))) {
        ++entries;
        EXPECT_EQ(common::Utf8FromPath(e.path().filename()), "Ünïcödé 数独.usp");
    }
    EXPECT_EQ(entries, 1);
}

}  // namespace
