// The solve tool as a program: one output line per input line, bad lines answered with
// "error" and a message naming the line, the run going on after them and failing at its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"
#include "support/host.h"

namespace {

// Drives the built solve program through a shell and checks its exit code, standard output and
// standard error. The first test prepares its own temporary folder, the second pipes its puzzles
// in with printf, and the later ones go through RunTool, which hands back all three results in a
// ToolRun. Folder names carry the process id, so test processes running side by side do not share
// files. Captured files must be read before their folder is removed. Each test is skipped when the
// program does not exist.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SolveTool, AnswersEveryLineAndReportsBadOnes) {
    const std::filesystem::path tool = std::filesystem::path(TAVIMO_BINARY_DIR) / "solve";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the solve tool is not built at " << tool;
    const auto dir = std::filesystem::temp_directory_path() / ("tavimo-solve-test-" + std::to_string(testhost::ProcessId()));
    std::filesystem::create_directories(dir);

    const std::string solution = enginetest::ValidSolution(3);
    std::string dotted = solution;
    // Opens indexes 0, 2, ... 80: 41 dots, with 40 clues left.
    for (size_t i = 0; i < dotted.size(); i += 2) dotted[i] = '.';
    std::string sixteen = enginetest::ValidSolution(4);
    sixteen[0] = '0';
    {
        std::ofstream in(dir / "in.txt", std::ios::binary);
        in << dotted << "\r\n"                              // 1: dots, CR LF
           << "12345\n"                                      // 2: wrong length
           << solution.substr(0, 80) + "A" << "\n"           // 3: not a symbol of a 9x9 grid
           << sixteen << "\n"                                // 4: 16x16, one cell open
           << "\n"                                           // 5: empty
           << std::string(81, '0') + "5" << "\n";            // 6: one too long
    }
    const std::string command = tool.string() + " < " + (dir / "in.txt").string() + " > " +
                                (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    // std::system returns a status in the platform's own form, so it is decoded before the
    // comparison.
    EXPECT_EQ(testhost::ExitCode(status), 1) << "bad lines fail the run";
    const std::string out = ReadAll(dir / "out.txt"), err = ReadAll(dir / "err.txt");
    // Both outputs are in memory by now; removing the folder here means a failed assertion below
    // leaves no files behind.
    std::filesystem::remove_all(dir);

    std::vector<std::string> lines;
    std::stringstream s(out);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u) << out;
    EXPECT_EQ(lines[0], "solved " + solution + " none 0");
    EXPECT_EQ(lines[1], "error");
    EXPECT_EQ(lines[2], "error");
    EXPECT_EQ(lines[3], "solved " + enginetest::ValidSolution(4) + " none 0");
    EXPECT_EQ(lines[4], "error");
    EXPECT_EQ(lines[5], "error");
    // The messages count input lines from 1 and include the empty one, so the bad ones are 2, 3, 5
    // and 6.
    for (const char* named : {"line 2:", "line 3:", "line 5:", "line 6:", "4 of 6 lines were not puzzles"})
        EXPECT_NE(err.find(named), std::string::npos) << named << " missing from: " << err;
    EXPECT_EQ(err.find("line 1:"), std::string::npos) << err;
    EXPECT_EQ(err.find("line 4:"), std::string::npos) << err;
}

TEST(SolveTool, ReportsTheHardestTechniqueAndTheGuesses) {
    const std::filesystem::path tool = std::filesystem::path(TAVIMO_BINARY_DIR) / "solve";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the solve tool is not built at " << tool;
    // The puzzle whose first guess fails and second succeeds, and one without a solution.
    const std::string command =
        "printf '308500000091480503040100000069030400000000030402000008520040980904000205000000000\\n"
        "600000000007100000981006000000090560010080092806004600020009005000045000065800000\\n' | " +
        tool.string();
    // The doubled backslashes reach the shell as \n, which printf turns into line ends, so the
    // tool reads two puzzles.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // A pipeline's status is that of its last command, here the tool. Zero is expected although
    // the second puzzle stays unsolved: that is an answer, not a failure.
    ASSERT_EQ(pclose(pipe), 0);
    std::stringstream s(out);
    std::string verdict, grid, technique, guesses;
    s >> verdict >> grid >> technique >> guesses;
    EXPECT_EQ(verdict, "solved");
    EXPECT_EQ(guesses, "2");
    EXPECT_NE(technique, "none");
    // Extraction skips the line end, so the next four fields are those of the second answer.
    s >> verdict >> grid >> technique >> guesses;
    EXPECT_EQ(verdict, "unsolved");
    EXPECT_EQ(grid.size(), 81u);
    EXPECT_NE(grid.find('0'), std::string::npos);
    EXPECT_EQ(guesses, "12");
}

}  // namespace

namespace {

struct ToolRun {
    // The raw status from pclose, not an exit code; it stays -1 if the pipe cannot be opened. Zero
    // can be compared directly, other codes need testhost::ExitCode.
    int status = -1;
    std::string out, err;
};

// Runs the solve tool through the shell with the given arguments and redirections; the
// input is a file holding `input` unless the arguments redirect it.
ToolRun RunTool(const std::string& args, const std::string& input = "") {
    const std::filesystem::path tool = std::filesystem::path(TAVIMO_BINARY_DIR) / "solve";
    const auto dir = std::filesystem::temp_directory_path() / ("tavimo-solve-run-" + std::to_string(testhost::ProcessId()));
    std::filesystem::create_directories(dir);
    ToolRun r;
    std::string command = tool.string() + " " + args + " 2> " + (dir / "err.txt").string();
    // A '<' anywhere in the arguments counts as a redirected input, and then `input` is ignored.
    if (args.find('<') == std::string::npos) {
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before the tool opens it.
        std::ofstream(dir / "in.txt", std::ios::binary) << input;
        command += " < " + (dir / "in.txt").string();
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // Waits for the tool to end, so err.txt is complete when it is read next. Draining the pipe
    // first keeps a long output from blocking the tool.
    r.status = pclose(pipe);
    r.err = ReadAll(dir / "err.txt");
    std::filesystem::remove_all(dir);
    return r;
}

TEST(SolveTool, CompleteFinishesEveryPuzzleWithASolution) {
    if (!std::filesystem::exists(std::filesystem::path(TAVIMO_BINARY_DIR) / "solve")) GTEST_SKIP();
    // Guessing stalls on the first; the second guess solves the second; the third has no
    // solution.
    const ToolRun r = RunTool("--complete",
                          "...3..5...5..1..3...7..4..12.....4...6..9......1..6..28..7..2...9..8..5...5..9..7\n"
                          "308500000091480503040100000069030400000000030402000008520040980904000205000000000\n"
                          "600000000007100000981006000000090560010080092806004600020009005000045000065800000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::stringstream s(r.out);
    std::string verdict, grid, technique, guesses;
    s >> verdict >> grid >> technique >> guesses;
    EXPECT_EQ(verdict, "solved");
    EXPECT_EQ(grid.find('0'), std::string::npos) << grid;
    // The technique field tells the two ways apart: "search" where guessing stalled, something
    // else for the second puzzle, which guessing alone finishes.
    EXPECT_EQ(technique, "search");
    s >> verdict >> grid >> technique >> guesses;
    EXPECT_EQ(verdict, "solved");
    EXPECT_EQ(guesses, "2");
    EXPECT_NE(technique, "search");
    s >> verdict >> grid >> technique >> guesses;
    // The same puzzle is reported as "unsolved" without --complete; here the verdict is definite,
    // and the exit code is still 0.
    EXPECT_EQ(verdict, "nosolution");
    EXPECT_EQ(grid.size(), 81u);
}

TEST(SolveTool, FailsLoudly) {
    if (!std::filesystem::exists(std::filesystem::path(TAVIMO_BINARY_DIR) / "solve")) GTEST_SKIP();
    const std::string puzzle = "308500000091480503040100000069030400000000030402000008520040980904000205000000000";
    // Code 1 stands for bad input or failed output, 2 for wrong usage. /dev/zero never supplies a
    // line end, so the tool has to stop at a length limit of its own; /dev/full refuses every
    // write.
    struct Case {
        const char* name;
        std::string args, input;
        int code;
        const char* message;
    } const cases[] = {
        {"an endless line", "< /dev/zero", "", 1, "longer than"},
        {"a full disk", "> /dev/full", puzzle + "\n", 1, "cannot write"},
        {"a bad line among puzzles", "", puzzle + "\nnot a puzzle\n" + puzzle + "\n", 1, "line 2:"},
        {"an unknown option", "--fast", puzzle + "\n", 2, "Exit codes: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = RunTool(c.args, c.input);
        EXPECT_EQ(testhost::ExitCode(r.status), c.code);
        // For the unknown option this expects the usage text on standard error, whereas --help
        // below must put it on standard output.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Asked for, the usage with the exit codes goes to the output, and all is well.
    const ToolRun help = RunTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit codes: 0"), std::string::npos) << help.out;
}

}  // namespace
