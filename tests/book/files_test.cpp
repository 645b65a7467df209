// Files by UTF-8 name: the names the player's folders and puzzles really have, made and seen
// by the standard library under their char8_t spelling, so that a wrong conversion shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "support/virtual_fixture.h"

namespace {

namespace fs = std::filesystem;

// The same name twice: as the program holds it and as a char8_t literal.
struct Name {
    const char* utf8;
    const char8_t* u8;
};

const Name kNames[] = {
    {"plain.usp", u8"plain.usp"},
    {"Zoë's puzzle é.usp", u8"Zoë's puzzle é.usp"},
    {"Головоломка 7.usp", u8"Головоломка 7.usp"},
    {"数独 谜题.usp", u8"数独 谜题.usp"},
    {"ünï ✓ 🎲.txt", u8"ünï ✓ 🎲.txt"},
};

class FilesTest : public VirtualTest {
protected:
    std::vector<std::string> Names(const std::vector<common::FolderEntry>& entries, bool files) {
        std::vector<std::string> names;
        for (const auto& e : entries)
            if (e.ordinaryFile == files) names.push_back(e.name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FilesTest, NamesGoToTheHostAndBackExactly) {
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.utf8);
        EXPECT_EQ(common::PathFromUtf8(n.utf8), fs::path(n.u8));
        EXPECT_EQ(common::Utf8FromPath(fs::path(n.u8)), n.utf8);
        const std::string folder = FolderName() + "/" + n.utf8 + " folder";
        EXPECT_EQ(common::Utf8FromPath(common::PathFromUtf8(folder)), folder);
        EXPECT_EQ(common::ParentFolder(folder + "/" + n.utf8), folder);
    }
    EXPECT_EQ(common::ParentFolder("bare.txt"), "");
    EXPECT_TRUE(common::IsAbsolutePath(FolderName()));
    EXPECT_FALSE(common::IsAbsolutePath("puzzles/Ünï.usp"));
}

// Each name written by the helpers is the standard library's file of that name, and back.
TEST_F(FilesTest, FilesOutsideAsciiAreMadeReadListedRenamedAndRemoved) {
    const std::string folder = FolderName() + "/Jürgen's Папка 文件夹/sub";
    std::error_code ec;
    ASSERT_TRUE(common::MakeFolders(folder, ec)) << ec.message();
    EXPECT_FALSE(common::MakeFolders(folder, ec)) << "already there";
    EXPECT_FALSE(ec);
    const fs::path native = Folder() / fs::path(u8"Jürgen's Папка 文件夹") / "sub";
    EXPECT_TRUE(fs::is_directory(native));
    EXPECT_TRUE(common::IsFolder(folder));

    for (const Name& n : kNames) {
        SCOPED_TRACE(n.utf8);
        const std::string file = folder + "/" + n.utf8;
        const std::string bytes = std::string("bytes of ") + n.utf8 + "\r\n" + std::string(1, '\0') + "end";
        common::OutputFile(file) << bytes;
        EXPECT_TRUE(fs::is_regular_file(native / fs::path(n.u8)));
        EXPECT_TRUE(common::PathExists(file));
        EXPECT_TRUE(common::IsOrdinaryFile(file));
        EXPECT_FALSE(common::IsFolder(file));
        EXPECT_EQ(common::FileSize(file, ec), bytes.size());
        EXPECT_FALSE(ec);
        std::string read;
        EXPECT_TRUE(common::ReadWholeFile(file, read));
        EXPECT_EQ(read, bytes);
        EXPECT_TRUE(common::ReadFileStart(file, 5, read));
        EXPECT_EQ(read, "bytes");
        std::string line;  // text mode: Windows drops the "\r"
        std::getline(common::InputFile(file, std::ios::in), line);
        EXPECT_EQ(line.substr(0, line.find('\r')), std::string("bytes of ") + n.utf8);
        std::FILE* f = common::OpenFile(file, "rb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // Appending keeps what is there.
    common::OutputFile(folder + "/" + kNames[1].utf8, std::ios::binary | std::ios::app) << "+";
    std::string read;
    EXPECT_TRUE(common::ReadWholeFile(folder + "/" + kNames[1].utf8, read));
    EXPECT_EQ(read.back(), '+');

    fs::create_directory(native / fs::path(u8"Ordner ß"));
    std::vector<std::string> expected;
    for (const Name& n : kNames) expected.push_back(n.utf8);
    std::sort(expected.begin(), expected.end());
    const auto entries = common::ListFolder(folder, ec);
    EXPECT_FALSE(ec);
    EXPECT_EQ(Names(entries, true), expected);
    EXPECT_EQ(Names(entries, false), std::vector<std::string>{"Ordner ß"});

    std::ofstream(native / fs::path(u8"Ordner ß") / fs::path(u8"Ünï.wav")) << "x";
    auto under = common::FilesUnder(FolderName() + "/Jürgen's Папка 文件夹", ec);
    EXPECT_FALSE(ec);
    std::sort(under.begin(), under.end());
    std::vector<std::string> expectedUnder;
    for (const Name& n : kNames) expectedUnder.push_back(std::string("sub/") + n.utf8);
    expectedUnder.push_back("sub/Ordner ß/Ünï.wav");
    std::sort(expectedUnder.begin(), expectedUnder.end());
    EXPECT_EQ(under, expectedUnder);

    for (const Name& n : kNames) {
        SCOPED_TRACE(n.utf8);
        const std::string file = folder + "/" + n.utf8;
        common::RenamePath(file, file + ".старый", ec);
        EXPECT_FALSE(ec) << ec.message();
        EXPECT_FALSE(common::PathExists(file));
        EXPECT_TRUE(fs::exists(native / fs::path(std::u8string(n.u8) + u8".старый")));
        EXPECT_TRUE(common::RemovePath(file + ".старый", ec));
        EXPECT_FALSE(ec);
        EXPECT_FALSE(fs::exists(native / fs::path(std::u8string(n.u8) + u8".старый")));
    }
}

// A missing name is told as the standard library tells it: no exception, and the error
// where one is reported.
TEST_F(FilesTest, MissingNamesAreToldNotThrown) {
    const std::string missing = FolderName() + "/Нет такого/数独.usp";
    std::error_code ec;
    EXPECT_FALSE(common::PathExists(missing, ec));
    EXPECT_FALSE(ec) << "absent is an answer, not an error";
    EXPECT_FALSE(common::IsOrdinaryFile(missing));
    EXPECT_FALSE(common::IsOrdinaryFile(missing, ec));
    EXPECT_TRUE(ec);
    EXPECT_FALSE(common::IsFolder(missing));
    EXPECT_EQ(common::FileSize(missing, ec), static_cast<std::uintmax_t>(-1));
    EXPECT_TRUE(ec);

    std::string read = "left over";
    EXPECT_FALSE(common::ReadWholeFile(missing, read));
    EXPECT_EQ(read, "");
    EXPECT_FALSE(common::ReadFileStart(missing, 10, read));
    EXPECT_FALSE(common::InputFile(missing).is_open());
    errno = 0;
    EXPECT_EQ(common::OpenFile(missing, "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(common::OutputFile(missing).is_open()) << "its folder is not there";

    ec.clear();
    EXPECT_FALSE(common::RemovePath(missing, ec));
    EXPECT_FALSE(ec) << "nothing to remove is no failure";
    common::RenamePath(missing, FolderName() + "/elsewhere.usp", ec);
    EXPECT_TRUE(ec);
    EXPECT_TRUE(common::ListFolder(FolderName() + "/Нет такого", ec).empty());
    EXPECT_TRUE(ec);
    ec.clear();
    EXPECT_TRUE(common::FilesUnder(FolderName() + "/Нет такого", ec).empty());
    EXPECT_TRUE(ec);

    // A folder cannot be made where a file has its name.
    common::OutputFile(FolderName() + "/Файл") << "x";
    ec.clear();
    EXPECT_FALSE(common::MakeFolders(FolderName() + "/Файл/под", ec));
    EXPECT_TRUE(ec);
}

// Bytes that are no UTF-8 (a name from an old archive, a damaged setting) neither throw nor
// lose the file: the name the program holds opens what it made.
TEST_F(FilesTest, MalformedNamesStillNameOneFile) {
    const char* const kBad[] = {"\xFF.usp", "caf\xE9.usp", "\xC0\xAF.usp", "\xED\xA0\x80.usp", "cut \xE6\x95"};
    for (const char* bad : kBad) {
        SCOPED_TRACE(bad);
        const std::string file = FolderName() + "/" + bad;
        EXPECT_NO_THROW(common::PathFromUtf8(file));
        EXPECT_NO_THROW(common::Utf8FromPath(common::PathFromUtf8(file)));
        // Where the host cannot hold the bytes, the name it holds instead comes back the same.
        const std::string held = common::Utf8FromPath(common::PathFromUtf8(file));
        EXPECT_EQ(common::PathFromUtf8(held), common::PathFromUtf8(file));
        common::OutputFile(file) << "kept";
        std::string read;
        EXPECT_TRUE(common::ReadWholeFile(file, read));
        EXPECT_EQ(read, "kept");
        std::error_code ec;
        EXPECT_TRUE(common::RemovePath(file, ec));
    }
}

}  // namespace
