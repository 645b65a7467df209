// A write of the settings that fails half-way, made with a file-size limit (POSIX only:
// root ignores file modes, and Windows has no such limit).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "settings_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST_F(SettingsTest, FailedWriteLeavesTheOldStoreIntact) {
    const std::string old = "[settings]\nPHS=1\nPADV=False\nPDIFL=1\nPMOD=1\nPTP=abc/\n";
    WriteStore(old);
    common::CurrentTheme = std::string("animals/") + std::string(200, ' ');  // a longer file than the limit
    // A file-size limit makes every write past it fail, like a full disk (root ignores modes).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    common::SaveSettings();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadStore(), old);
    // No half-written temporary file is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(config_ + "/VOD070206")) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "settings.ini");
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
