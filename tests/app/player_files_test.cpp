// The player's files: in the program folder while it is writable, otherwise in the per-user
// data folder, which is always looked at first. The program folder is made unwritable in a
// way that binds root too: a folder in place of the trial file, or a path under a plain file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/player_files.h"
#include "book/checks.h"
#include "support/virtual_fixture.h"

namespace fs = std::filesystem;

namespace {

class PlayerFilesTest : public VirtualTest {
protected:
    fs::path Data() const { return Folder() / "data" / "tavimo"; }
    void MakeProgramFolderReadOnly() { fs::create_directory(Folder() / common::kWriteProbe); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(PlayerFilesTest, WritabilityIsTriedAndLeavesNothing) {
    EXPECT_TRUE(common::ProgramFolderWritable());
    EXPECT_FALSE(fs::exists(Folder() / common::kWriteProbe));

    WriteFile("plain", "x");
    vplat::SetProgramFolder((Folder() / "plain" / "game").string());
    EXPECT_FALSE(common::ProgramFolderWritable());

    vplat::SetProgramFolder(Folder().string());
    MakeProgramFolderReadOnly();
    EXPECT_FALSE(common::ProgramFolderWritable());
}

TEST_F(PlayerFilesTest, ProgramFolderWhileWritable) {
    EXPECT_EQ(common::PlayerFolder("saved.sds"), Folder().string());
    EXPECT_EQ(common::PlayerPath("saved.sds"), (Folder() / "saved.sds").string());
    EXPECT_EQ(common::PlayerPath("puzzles\\1-1-10A0.usp"), (Folder() / "puzzles/1-1-10A0.usp").string());
    EXPECT_FALSE(fs::exists(Data())) << "nothing is made in the data folder while it is not needed";
}

TEST_F(PlayerFilesTest, DataFolderWhenTheProgramFolderIsReadOnly) {
    MakeProgramFolderReadOnly();
    EXPECT_EQ(common::PlayerFolder("saved.sds"), Data().string());
    EXPECT_EQ(common::PlayerPath("puzzles"), (Data() / "puzzles").string());
    EXPECT_TRUE(fs::is_directory(Data())) << "made so that the first write succeeds";
}

TEST_F(PlayerFilesTest, DataFolderIsLookedAtFirst) {
    fs::create_directories(Data() / "puzzles");
    std::ofstream(Data() / "saved.sds") << "x";
    WriteFile("saved.sds", "y");
    EXPECT_EQ(common::PlayerPath("saved.sds"), (Data() / "saved.sds").string());
    EXPECT_EQ(common::PlayerPath("puzzles"), (Data() / "puzzles").string());
    // A name that is only in the program folder stays there.
    EXPECT_EQ(common::PlayerPath("lostgame.log"), (Folder() / "lostgame.log").string());
}

// The lost-game log follows the player's folder, with no message when it can be written.
TEST_F(PlayerFilesTest, LostGameLogGoesWhereThePlayerCanWrite) {
    std::string cells[82];
    for (std::string& c : cells) c = "0";

    EXPECT_FALSE(common::CheckSolution(cells, 3));
    EXPECT_TRUE(fs::exists(Folder() / "lostgame.log"));
    EXPECT_FALSE(fs::exists(Data() / "lostgame.log"));

    fs::remove(Folder() / "lostgame.log");
    MakeProgramFolderReadOnly();
    cells[1] = "5";
    EXPECT_FALSE(common::CheckSolution(cells, 3));
    EXPECT_FALSE(fs::exists(Folder() / "lostgame.log"));
    ASSERT_TRUE(fs::exists(Data() / "lostgame.log"));
    EXPECT_NE(Read(Data() / "lostgame.log").find("\r\n5--------\r\n"), std::string::npos);
    // The next lost game replaces it there.
    cells[1] = "7";
    EXPECT_FALSE(common::CheckSolution(cells, 3));
    const std::string second = Read(Data() / "lostgame.log");
    EXPECT_NE(second.find("\r\n7--------\r\n"), std::string::npos);
    EXPECT_EQ(second.find("5--------"), std::string::npos);
    EXPECT_TRUE(vplat::Messages().empty());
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
