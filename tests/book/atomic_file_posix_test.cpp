// The whole-file write's file modes, which only POSIX systems have.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "support/virtual_fixture.h"

namespace {

using common::WriteResult;

class AtomicFileModes : public VirtualTest {};

TEST_F(AtomicFileModes, PlayerFilesArePrivateAndToolOutputIsReadable) {
    std::string error;
    struct stat st {};
    // No mode is passed here, so this checks the default: read and write for the owner alone.
    ASSERT_EQ(common::WriteWholeFile((Folder() / "saved.sds").string(), "x", true, error), WriteResult::Written);
    // An ASSERT, because a failed stat would leave older values in st to be compared.
    ASSERT_EQ(::stat((Folder() / "saved.sds").c_str(), &st), 0);
    // st_mode also holds the file type; the mask keeps just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(common::WriteWholeFile((Folder() / "themes.des").string(), "x", true, error, 0644), WriteResult::Written);
    ASSERT_EQ(::stat((Folder() / "themes.des").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
