// The book maker as a program: the same book on any number of threads, and a loud failure
// for what is not a book or not a count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/host.h"

namespace {

namespace fs = std::filesystem;

struct MakebookTest : ::testing::Test {
    void SetUp() override {
        tool = fs::path(TAVIMO_BINARY_DIR) / "makebook";
        if (!fs::exists(tool)) GTEST_SKIP() << "the makebook tool is not built at " << tool;
        dir = fs::temp_directory_path() / ("tavimo-makebook-test-" + std::to_string(testhost::ProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit code of the tool with these arguments; its standard error lands in err. Measured,
    // its peak memory lands in peakKb.
    int Run(const std::string& args, bool measured = false) {
        const std::string timed = "/usr/bin/time -v -o " + (dir / "time.txt").string() + " ";
        const std::string command = (measured ? timed : "") + tool.string() + " " + args + " > " +
                                    (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        err = Read(dir / "err.txt");
        if (measured) peakKb = PeakKb(Read(dir / "time.txt"));
        return testhost::ExitCode(status);
    }
    // "Maximum resident set size" from /usr/bin/time -v; 0 when missing.
    static long PeakKb(const std::string& report) {
        const std::string field = "Maximum resident set size (kbytes): ";
        const auto at = report.find(field);
        return at == std::string::npos ? 0 : std::stol(report.substr(at + field.size()));
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path tool, dir;
    std::string err;
    long peakKb = 0;
};

TEST_F(MakebookTest, OneThreadAndTwoMakeTheSameBook) {
    for (int jobs : {1, 2}) {
        const std::string out = (dir / ("book" + std::to_string(jobs) + ".dat")).string();
        ASSERT_EQ(Run("--seed 11 --count9 3 --count16 1 --jobs " + std::to_string(jobs) + " --out " + out), 0) << err;
    }
    const std::string one = Read(dir / "book1.dat");
    EXPECT_EQ(one, Read(dir / "book2.dat"));
    EXPECT_NE(one.find("[4Hardest]\r\n1="), std::string::npos);
    // Piped, one line per section as it fills.
    EXPECT_NE(err.find("3Easy: 3 puzzles"), std::string::npos) << err;
    EXPECT_NE(err.find("4Hard: 1 puzzles"), std::string::npos) << err;
    // And the book it made passes the check.
    EXPECT_EQ(Run("--check " + (dir / "book1.dat").string()), 0) << err;
}

TEST_F(MakebookTest, FailsLoudly) {
    std::ofstream(dir / "empty.dat").close();
    std::ofstream(dir / "garbled.dat") << "\x01\x02 not a book\nat all\n";
    std::ofstream(dir / "wrong.dat") << "[3Easy]\r\n1=HIJ\r\n";
    fs::create_directories(dir / "folder");
    const struct {
        const char* name;
        std::string args;
        int code;
        const char* message;
    } cases[] = {
        {"a folder", "--check " + (dir / "folder").string(), 1, "is not a file"},
        {"an empty file", "--check " + (dir / "empty.dat").string(), 1, "holds no puzzles"},
        {"a garbled file", "--check " + (dir / "garbled.dat").string(), 1, "line 1:"},
        {"a puzzle of the wrong size", "--check " + (dir / "wrong.dat").string(), 1, "not a puzzle of this section"},
        {"a missing file", "--check " + (dir / "missing.dat").string(), 1, "cannot read"},
        {"a count that overflows", "--count9 99999999999999999999", 2, "--count9 needs a whole number"},
        {"a count that is not a number", "--count16 many", 2, "--count16 needs a whole number"},
        {"no threads", "--jobs 0", 2, "--jobs needs a whole number"},
        {"an unknown option", "--fast", 2, "Exit codes: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args), c.code);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// The check reads a line at a time: a file with a line of 64 MB among its puzzles takes the
// memory of one with a single puzzle. The long line is a fault, and the check goes on after it.
TEST_F(MakebookTest, CheckTakesTheSameMemoryWhateverTheFilesSize) {
    if (!fs::exists("/usr/bin/time")) GTEST_SKIP() << "no /usr/bin/time (Debian's time)";
    std::ifstream book(fs::path(TAVIMO_SOURCE_DIR) / "assets/tavimo.dat", std::ios::binary);
    std::string line, puzzle;
    while (std::getline(book, line) && line != "[3Easy]\r") {
    }
    ASSERT_TRUE(std::getline(book, puzzle)) << "the book has a 3Easy section";
    std::ofstream(dir / "small.dat", std::ios::binary) << "[3Easy]\r\n" << puzzle << "\n";
    {
        std::ofstream big(dir / "big.dat", std::ios::binary);
        big << "[3Easy]\r\n";
        for (int i = 0; i < 10; ++i) big << puzzle << "\n";
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) big << chunk;
        big << "\n" << puzzle << "\nnot a line of the book\n";
    }
    EXPECT_EQ(Run("--check " + (dir / "small.dat").string(), true), 0) << err;
    const long small = peakKb;
    EXPECT_EQ(Run("--check " + (dir / "big.dat").string(), true), 1);
    EXPECT_NE(err.find("line 12: longer than"), std::string::npos) << err;
    EXPECT_NE(err.find("line 14: not a puzzle"), std::string::npos) << "read on after it: " << err;
    EXPECT_GT(small, 0);
    EXPECT_LT(peakKb - small, 8 * 1024) << "peak " << small << " kB for one puzzle, " << peakKb << " kB for 65 MB";
}

}  // namespace
