// The player's files live in the per-user data folder; what an earlier version left beside
// the program is moved there once, never over a file already there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/files.h"
#include "store/player_files.h"
#include "audio/alerts.h"
#include "book/checks.h"
#include "support/host.h"
#include "support/virtual_fixture.h"

namespace fs = std::filesystem;

namespace {

class PlayerFilesTest : public VirtualTest {
protected:
    fs::path Data() const { return PlayerDir(); }
    // The data folder as the program names it.
    std::string DataName() const { return common::Utf8FromPath(Folder() / "data") + "/tavimo"; }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(PlayerFilesTest, TheDataFolderAlwaysEvenWhenTheProgramFolderIsWritable) {
    EXPECT_EQ(common::PlayerFolder("saved.sds"), DataName());
    EXPECT_TRUE(fs::is_directory(Data())) << "made so that the first write succeeds";
    EXPECT_EQ(common::PlayerPath("saved.sds"), DataName() + "/saved.sds");
    EXPECT_EQ(common::PlayerPath("puzzles\\1-1-10A0.usp"), DataName() + "/puzzles/1-1-10A0.usp");
    // A file that could not be moved is still found where it is, not lost.
    WriteFile("saved.sds", "y");
    EXPECT_EQ(common::PlayerPath("saved.sds"), FolderName() + "/saved.sds");
    WritePlayerFile("saved.sds", "x");
    EXPECT_EQ(common::PlayerPath("saved.sds"), DataName() + "/saved.sds");
}

// The player's name often has letters outside ASCII, and so do the folders under it: the
// files of an earlier version move between such folders and are found there.
TEST_F(PlayerFilesTest, FoldersWithLettersOutsideAsciiWork) {
    const std::string program = common::Utf8FromPath(Folder()) + "/Prógram ✓";
    const std::string data = common::Utf8FromPath(Folder()) + "/Jürgen's data";
    fs::create_directories(common::PathFromUtf8(program + "/puzzles"));
    vplat::SetProgramFolder(program);
    vplat::SetDataFolder(data);
    std::ofstream(common::PathFromUtf8(program + "/saved.sds"), std::ios::binary) << "game";
    std::ofstream(common::PathFromUtf8(program + "/puzzles/Ünï 7.usp"), std::ios::binary) << "puzzle";
    EXPECT_EQ(common::MovePlayerFilesToDataFolder(), 2);
    EXPECT_EQ(Read(common::PathFromUtf8(data + "/tavimo/saved.sds")), "game");
    EXPECT_EQ(Read(common::PathFromUtf8(data + "/tavimo/puzzles/Ünï 7.usp")), "puzzle");
    EXPECT_FALSE(fs::exists(common::PathFromUtf8(program + "/saved.sds")));
    EXPECT_EQ(common::PlayerPath("saved.sds"), data + "/tavimo/saved.sds");
}

// The lost-game log goes to the data folder, with no message when it can be written, and
// replaces the one before.
TEST_F(PlayerFilesTest, LostGameLogGoesToTheDataFolder) {
    std::string cells[82];
    for (std::string& c : cells) c = "0";
    cells[1] = "5";
    EXPECT_FALSE(common::CheckSolution(cells, 3));
    EXPECT_FALSE(fs::exists(Folder() / "lostgame.log"));
    ASSERT_TRUE(fs::exists(Data() / "lostgame.log"));
    EXPECT_NE(Read(Data() / "lostgame.log").find("\r\n5--------\r\n"), std::string::npos);
    cells[1] = "7";
    EXPECT_FALSE(common::CheckSolution(cells, 3));
    const std::string second = Read(Data() / "lostgame.log");
    EXPECT_NE(second.find("\r\n7--------\r\n"), std::string::npos);
    EXPECT_EQ(second.find("5--------"), std::string::npos);
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_F(PlayerFilesTest, FilesBesideTheProgramAreMovedOnceWithoutOverwriting) {
    const struct {
        const char* from;    // under the program folder, "" when not there
        const char* there;   // already in the data folder with this content, or nullptr
        const char* to;      // where the program's file ends up in the data folder, or "" when it stays
    } files[] = {
        {"saved.sds", nullptr, "saved.sds"},
        {"saved.sds.closed", nullptr, "saved.sds.closed"},
        {"LostGame.log", nullptr, "lostgame.log"},  // found in any letter case, as the game does
        {"puzzles/1-1-10A0.usp", nullptr, "puzzles/1-1-10A0.usp"},
        {"puzzles/2-3-11B5.usp", "the data folder's own", "puzzles/2-3-11B5-2.usp"},
        {"puzzles/notes.txt", nullptr, ""},  // not ours: stays
        {"tavimo.dat", nullptr, ""},
    };
    for (const auto& f : files) {
        WriteFile(f.from, std::string("from ") + f.from);
        if (f.there) WritePlayerFile(f.from, f.there);
    }
    EXPECT_EQ(common::MovePlayerFilesToDataFolder(), 5);
    for (const auto& f : files) {
        SCOPED_TRACE(f.from);
        if (f.to[0]) {
            EXPECT_EQ(Read(Data() / f.to), std::string("from ") + f.from);
            EXPECT_FALSE(fs::exists(Folder() / f.from));
        } else {
            EXPECT_TRUE(fs::exists(Folder() / f.from));
        }
        if (f.there) {
            EXPECT_EQ(Read(Data() / f.from), f.there) << "never overwritten";
        }
    }
    EXPECT_TRUE(fs::is_directory(Folder() / "puzzles")) << "kept for the file that is not ours";
    EXPECT_EQ(common::MovePlayerFilesToDataFolder(), 0) << "once";
    EXPECT_FALSE(fs::exists(common::ErrorLogPath()));
}

// A saved game already in the data folder is the player's newer one: the old one stays
// beside the program, named in the error log, and is not used.
TEST_F(PlayerFilesTest, ASavedGameWhoseNameIsTakenStaysAndIsLogged) {
    WriteFile("saved.sds", "old");
    WritePlayerFile("saved.sds", "new");
    EXPECT_EQ(common::MovePlayerFilesToDataFolder(), 0);
    EXPECT_EQ(Read(Folder() / "saved.sds"), "old");
    EXPECT_EQ(Read(Data() / "saved.sds"), "new");
    EXPECT_EQ(common::PlayerPath("saved.sds"), DataName() + "/saved.sds");
    EXPECT_NE(Read(common::ErrorLogPath()).find("saved.sds"), std::string::npos);
}

// Across file systems a rename cannot work: the file is copied, then the original removed.
TEST_F(PlayerFilesTest, MovedAcrossFileSystems) {
    struct stat here{}, shm{};
    if (stat(Folder().string().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    const std::string tmpl = testhost::MakeTempFolder("tavimo-data-", "/dev/shm").string();
    ASSERT_FALSE(tmpl.empty());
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

namespace {

TEST_F(PlayerFilesTest, StaleTemporariesOfOurWritesAreSweptAndNothingElse) {
    const struct {
        const char* path;  // under the program folder (config/ and data/ are beneath it here)
        bool swept;
    } files[] = {
        {"config/VOD070206/.settings.ini.a1B2c3", true},
        {"data/tavimo/.saved.sds.Zz09aQ", true},
        {"data/tavimo/puzzles/.14-12-07P7.usp.xYz123", true},
        {"puzzles/.mine.usp.000000", true},
        {"config/VOD070206/settings.ini", false},
        {"data/tavimo/saved.sds", false},
        {"data/tavimo/.saved.sds.short", false},      // five characters: not mkstemp's
        {"data/tavimo/.notes.txt.a1B2c3", false},     // not a file we write
        {"data/tavimo/puzzles/mine.usp", false},
        {".hidden", false},
    };
    for (const auto& f : files) WriteFile(f.path, "x");
    const int removed = common::SweepStaleTemporaries(common::PlayerFileFolders());
    int expected = 0;
    for (const auto& f : files) {
        expected += f.swept;
        EXPECT_EQ(fs::exists(Folder() / f.path), !f.swept) << f.path;
    }
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(common::SweepStaleTemporaries({(Folder() / "missing").string()}), 0);
}

}  // namespace
