#include "book/ini_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_test_files.h"
#include "platform/virtual/virtual_platform.h"

namespace {

using booktest::TempFolder;

const std::string kSectionNote =
    "\r\nCheck the spelling and the capitalization: the name is case-sensitive.";

// Lines of the fixture book; joined with CR LF or with LF alone.
const std::vector<std::string> kFixtureLines = {
    "; a note line before any section",
    "[3Easy]",
    "1=abc",
    "",
    "a note without an equals sign",
    "2=def",
    "[3Mild ]",
    "x=1",
    "[Other]",
    "",
    "=empty name",
    "note = here",
    "[Next]",
    "k=first",
    "k=second",
    "[Last]",
    "z=end of file",
};

std::string Join(const std::vector<std::string>& lines, const std::string& eol, bool finalEol) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || finalEol) text += eol;
    }
    return text;
}

class IniControlTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        vplat::Reset();
        // The last line has no line end in the LF variant, and one in the CR LF variant.
        book = folder.Write("book.dat", Join(kFixtureLines, GetParam(), GetParam() == "\r\n"));
    }
    TempFolder folder;
    std::string book;
};

TEST_P(IniControlTest, CountsKeyLinesOfEachSection) {
    struct Case {
        const char* section;
        int16_t keys;
    };
    const Case cases[] = {
        {"3Easy", 2},  // blank and note lines are not counted; stops at the next header
        {"Other", 2},  // "=empty name" and "note = here" are key lines
        {"Next", 2},
        {"Last", 1},   // the last section runs to the last line of the file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini_control::NumKeys(book, c.section), c.keys) << c.section;
    }
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_P(IniControlTest, HeaderMustMatchExactly) {
    // "[3Mild ]" has a blank before the bracket; case differs in the second and third.
    for (const char* section : {"3Mild", "3easy", "LAST"}) {
        vplat::Reset();
        EXPECT_FALSE(ini_control::SectionExists(book, section));
        EXPECT_EQ(ini_control::NumKeys(book, section), 0);
        EXPECT_EQ(ini_control::GetKey(book, section, 0), "");
        ASSERT_EQ(vplat::Messages().size(), 2u) << section;
        EXPECT_EQ(vplat::Messages()[0].text,
                  "Section, " + std::string(section) + ", Not Found. ~(NumKeys)" + kSectionNote);
        EXPECT_EQ(vplat::Messages()[1].text,
                  "Section, " + std::string(section) + ", Not Found. ~(GetKey)" + kSectionNote);
        for (const auto& m : vplat::Messages()) EXPECT_EQ(m.title, "Section Not Found.");
    }
}

TEST_P(IniControlTest, GetKeyNamesKeyLinesInOrder) {
    struct Case {
        const char* section;
        int16_t index;
        const char* key;
    };
    const Case cases[] = {
        {"3Easy", 0, "1"},
        {"3Easy", 1, "2"},  // the blank and the note line between do not count
        {"3Easy", 2, ""},   // past the section's own key lines
        {"3Easy", -1, ""},
        {"Other", 0, ""},   // first line of the section is blank; then "=empty name"
        {"Other", 1, "note "},
        {"Last", 0, "z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini_control::GetKey(book, c.section, c.index), c.key) << c.section << " " << c.index;
    }
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_P(IniControlTest, ReadKeyValueGivesTheLineThatGetKeyNames) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"3Easy", "1", "abc"},  {"3Easy", "2", "def"},      {"Other", "", "empty name"},
        {"Other", "note ", " here"}, {"Last", "z", "end of file"},
        {"Next", "k", "first"},  // the first of two equal names wins
        {"3Easy", "x", ""},     // a key of another section
        {"3Easy", "3", ""},     {"Nowhere", "1", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini_control::ReadKeyValue(book, c.section, c.key), c.value) << c.section << " " << c.key;
    }
    // Absent keys and sections are quiet for ReadKeyValue.
    EXPECT_TRUE(vplat::Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, IniControlTest, ::testing::Values("\r\n", "\n"),
                         [](const auto& info) { return info.param == "\n" ? "LF" : "CRLF"; });

TEST(IniControl, HeaderOnTheLastLineHasNoKeys) {
    vplat::Reset();
    TempFolder folder;
    const auto book = folder.Write("book.dat", "[A]\r\n1=x\r\n[B]");
    EXPECT_EQ(ini_control::NumKeys(book, "A"), 1);
    EXPECT_EQ(ini_control::NumKeys(book, "B"), 0);
    EXPECT_EQ(ini_control::GetKey(book, "B", 0), "");
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST(IniControl, MissingFileIsReportedByEveryScan) {
    vplat::Reset();
    TempFolder folder;
    const std::string missing = folder.Path("absent.dat");
    EXPECT_EQ(ini_control::ReadKeyValue(missing, "3Easy", "1"), "");
    EXPECT_EQ(ini_control::NumKeys(missing, "3Easy"), 0);
    EXPECT_EQ(ini_control::GetKey(missing, "3Easy", 0), "");
    EXPECT_FALSE(ini_control::SectionExists(missing, "3Easy"));
    ASSERT_EQ(vplat::Messages().size(), 4u);
    for (const auto& m : vplat::Messages()) {
        EXPECT_EQ(m.text, missing + " not found.");
        EXPECT_EQ(m.title, "File Not Found");
    }
    // A folder of that name is not a file either.
    vplat::Reset();
    EXPECT_EQ(ini_control::NumKeys(folder.Path(""), "3Easy"), 0);
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_EQ(vplat::Messages()[0].title, "File Not Found");
}

TEST(IniControl, EmptyFileHasNoSections) {
    vplat::Reset();
    TempFolder folder;
    const auto book = folder.Write("empty.dat", "");
    EXPECT_FALSE(ini_control::SectionExists(book, "3Easy"));
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST(IniControl, LongValuesAreReadUpTo256Characters) {
    vplat::Reset();
    TempFolder folder;
    std::string exact(256, 'x');
    for (size_t i = 0; i < exact.size(); i += 7) exact[i] = static_cast<char>('H' + i % 16);
    const std::string longer = exact + "HIJK";
    const auto book = folder.Write("book.dat", "[4Easy]\r\n1=" + exact + "\r\n2=" + longer + "\r\n");
    EXPECT_EQ(ini_control::ReadKeyValue(book, "4Easy", "1"), exact);
    EXPECT_EQ(ini_control::ReadKeyValue(book, "4Easy", "2"), exact);  // cut at 256

    // The profile reader reports how much it copied, so a caller with a larger buffer
    // sees the whole value.
    char buffer[300];
    EXPECT_EQ(ini_control::GetPrivateProfileStringA("4Easy", "2", "", buffer, sizeof buffer, book), 260u);
    EXPECT_EQ(std::string(buffer), longer);
    EXPECT_EQ(ini_control::GetPrivateProfileStringA("4Easy", "9", "dflt", buffer, 3, book), 2u);
    EXPECT_EQ(std::string(buffer), "df");
}

TEST(IniControl, LineKinds) {
    struct Case {
        const char* line;
        bool key;
        bool section;
    };
    const Case cases[] = {
        {"1=HIJ", true, false}, {"=", true, false},        {"[3Easy]", false, true},
        {"[a=b]", true, true},  {"[3Easy", false, false},  {"3Easy]", false, false},
        {"", false, false},     {" [3Easy]", false, false}, {"[]", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini_control::IsKeyLine(c.line), c.key) << c.line;
        EXPECT_EQ(ini_control::IsSectionLine(c.line), c.section) << c.line;
    }
}

}  // namespace
