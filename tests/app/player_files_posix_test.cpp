// The move of an earlier version's files onto a second file system (/dev/shm), POSIX only.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/player_files.h"
#include "support/virtual_fixture.h"

namespace fs = std::filesystem;

namespace {

class PlayerFilesAcross : public VirtualTest {
protected:
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Across file systems a rename cannot work: the file is copied, then the original removed.
TEST_F(PlayerFilesAcross, MovedAcrossFileSystems) {
    struct stat here{}, shm{};
    if (stat(Folder().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    std::string tmpl = "/dev/shm/tavimo-data-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    vplat::SetDataFolder(tmpl);
    WriteFile("saved.sds", "game");
    WriteFile("puzzles/1-1-10A0.usp", "puzzle");
    EXPECT_EQ(common::MovePlayerFilesToDataFolder(), 2);
    EXPECT_EQ(Read(fs::path(tmpl) / "tavimo/saved.sds"), "game");
    EXPECT_EQ(Read(fs::path(tmpl) / "tavimo/puzzles/1-1-10A0.usp"), "puzzle");
    EXPECT_FALSE(fs::exists(Folder() / "saved.sds"));
    EXPECT_FALSE(fs::exists(Folder() / "puzzles"));
    int leftovers = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmpl)) leftovers += e.path().filename().string()[0] == '.';
    EXPECT_EQ(leftovers, 0) << "no temporary copy left";
    fs::remove_all(tmpl);
}

}  // namespace
