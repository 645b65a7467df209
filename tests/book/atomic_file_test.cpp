// The one whole-file write of the game and the tools.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/atomic_file.h"
#include "support/virtual_fixture.h"

namespace {

namespace fs = std::filesystem;
using common::WriteResult;

class AtomicFileTest : public VirtualTest {
protected:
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
    const Case cases[] = {
        {"new file", false, true, WriteResult::Written, "new"},
        {"new file, no replace", false, false, WriteResult::Written, "new"},
        {"replaced", true, true, WriteResult::Written, "new"},
        {"kept", true, false, WriteResult::Exists, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Folder() / "f.sds");
        if (c.existing) WriteFile("f.sds", "old");
        const auto before = Others("f.sds");
        std::string error;
        EXPECT_EQ(common::WriteWholeFile((Folder() / "f.sds").string(), "new", c.replace, error), c.result);
        EXPECT_EQ(Read(Folder() / "f.sds"), c.content);
        EXPECT_EQ(Others("f.sds"), before);
    }
}

TEST_F(AtomicFileTest, AFailureSaysWhyAndLeavesNothing) {
    std::string error;
    errno = 0;
    EXPECT_EQ(common::WriteWholeFile((Folder() / "no folder" / "f.sds").string(), "x", true, error),
              WriteResult::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(Folder() / "no folder"));
}

TEST_F(AtomicFileTest, PlayerFilesArePrivateAndToolOutputIsReadable) {
    std::string error;
    struct stat st {};
    ASSERT_EQ(common::WriteWholeFile((Folder() / "saved.sds").string(), "x", true, error), WriteResult::Written);
    ASSERT_EQ(::stat((Folder() / "saved.sds").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(common::WriteWholeFile((Folder() / "themes.des").string(), "x", true, error, 0644), WriteResult::Written);
    ASSERT_EQ(::stat((Folder() / "themes.des").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
