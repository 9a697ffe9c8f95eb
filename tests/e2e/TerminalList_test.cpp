// The terminal commands of the real program as a script or a person at a
// terminal meets them: records that a pipeline can take apart whatever the
// names hold, names that cannot work the terminal, and a home left as found.

#include "tests/support/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/Process.h"
#include "tests/support/Terminal.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

const testsupport::RunOptions kNoDisplay{.environment = {"TZ=UTC0", "LC_ALL=C.UTF-8"},
                                         .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

using testsupport::HiveValue;

std::vector<std::string> Split(const std::string& text, char end)
{
    std::vector<std::string> records;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + 1)
        records.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "the last record is not ended";
    std::sort(records.begin(), records.end());
    return records;
}

// What the program writes to a terminal: it runs on a pseudo-terminal in raw
// mode, so that the bytes arrive as written (no CR added before LF).
std::string RunOnTerminal(const std::vector<std::string>& argv)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return {};
    if (pid == 0) {
        termios mode{};
        if (tcgetattr(STDIN_FILENO, &mode) == 0) {
            cfmakeraw(&mode);
            tcsetattr(STDIN_FILENO, TCSANOW, &mode);
        }
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            unsetenv(name);
        setenv("TZ", "UTC0", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        testsupport::detail::ExecArgv(argv);
        _exit(127);
    }
    const std::string output = testsupport::ReadTerminal(master);
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return output;
}

class TerminalList : public ::testing::Test {
protected:
    void SetUp() override { tree_ = home_.Root() / "tree"; }

    fs::path Hive() const { return home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg"; }

    void WriteRule(const std::string& spec)
    {
        std::string text = "Windows Registry Editor Version 5.00\n\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
        text += HiveValue("Count", "1") + HiveValue("Path1", tree_.string() + "/") + HiveValue("Spec1", spec)
                + HiveValue("Age1", "  ") + HiveValue("Size1", "  ") + HiveValue("Sub1", " ");
        testsupport::WriteFile(Hive(), text);
    }

    testsupport::TestHome home_;
    fs::path tree_;
};

// A name holding a tab must not let the help's own pipeline name the file
// whose name is the part before the tab, here with rm in place of ls.
TEST_F(TerminalList, HelpPipelineNamesOnlyTheFilesFound)
{
    testsupport::WriteFile(tree_ / "notes\tkeep.tmp", "x");
    testsupport::WriteFile(tree_ / "line\nbreak.tmp", "xy");
    testsupport::WriteFile(tree_ / "plain.tmp", "xyz");
    testsupport::WriteFile(tree_ / "notes", "precious");
    testsupport::WriteFile(tree_ / "line", "precious");
    WriteRule("*.tmp");

    const testsupport::ProgramRun help = testsupport::RunProgram({kProgram, "--help"}, {}, kNoDisplay);
    ASSERT_EQ(help.status, 0);
    const std::size_t at = help.output.find("Dustrel --list --null | ");
    ASSERT_NE(at, std::string::npos) << help.output;
    std::string pipeline = help.output.substr(at, help.output.find('\n', at) - at);
    ASSERT_TRUE(pipeline.ends_with(" | xargs -0 ls -l")) << pipeline;
    // The help also says how a record is taken apart.
    EXPECT_NE(help.output.find("path last"), std::string::npos) << help.output;

    const std::string withoutProgram = pipeline.substr(std::string("Dustrel").size());
    const testsupport::ProgramRun looked =
        testsupport::RunProgram({"sh", "-c", "\"$0\"" + withoutProgram + " >/dev/null", kProgram}, {}, kNoDisplay);
    EXPECT_EQ(looked.status, 0) << pipeline;

    std::string removing = withoutProgram;
    removing.replace(removing.rfind("ls -l"), 5, "rm --");
    const testsupport::ProgramRun removed =
        testsupport::RunProgram({"sh", "-c", "\"$0\"" + removing, kProgram}, {}, kNoDisplay);
    EXPECT_EQ(removed.status, 0) << removing;
    EXPECT_EQ(testsupport::TreeOf(tree_), (std::set<fs::path>{tree_ / "notes", tree_ / "line"}));
    EXPECT_EQ(testsupport::ReadFile(tree_ / "notes"), "precious");
}

// Into a pipe the size and time come first and the path, raw, last.
TEST_F(TerminalList, RecordsEndWithThePathAsItsBytes)
{
    const std::string name = "a\tb\x1b]0;t\x07.tmp";
    testsupport::WriteFile(tree_ / name, "12345");
    WriteRule("*.tmp");
    const testsupport::ProgramRun list = testsupport::RunProgram({kProgram, "--list", "--null"}, {}, kNoDisplay);
    ASSERT_EQ(list.status, 0);
    const std::vector<std::string> records = Split(list.output, '\0');
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].starts_with("5\t")) << records[0];
    EXPECT_TRUE(records[0].ends_with("\t" + (tree_ / name).string())) << records[0];
    const testsupport::ProgramRun cut = testsupport::RunProgram({"cut", "-z", "-f3-"}, list.output);
    EXPECT_EQ(cut.output, (tree_ / name).string() + '\0');
}

// At a terminal a name shows as ls shows it there (its shell-escape
// quoting), so that no byte of it can set the title or clear the screen.
TEST_F(TerminalList, TerminalShowsNamesQuotedAsLsDoes)
{
    const std::vector<std::string> names = {
        "x \x1b]0;owned\x07\x1b[2J.tmp",
        "tab\there.tmp",
        "nl\nx.tmp",
        "plain.tmp",
        "blank name.tmp",
        "it's.tmp",
        "\xff\xfe.tmp",
        "\x1bstart.tmp",
        "del\x7f.tmp",
        "c1\xc2\x85.tmp",
        "\xc3\xa9t\xc3\xa9.tmp",
        "q?.tmp",
    };
    for (const std::string& name : names)
        testsupport::WriteFile(tree_ / name, "x");
    WriteRule("*.tmp");

    std::vector<std::string> expected;
    for (const std::string& name : names) {
        testsupport::ProgramRun shown =
            testsupport::RunProgram({"ls", "-d", "--quoting-style=shell-escape", "--", (tree_ / name).string()}, {},
                                    kNoDisplay);
        ASSERT_EQ(shown.status, 0) << name;
        ASSERT_TRUE(shown.output.ends_with("\n"));
        shown.output.pop_back();
        expected.push_back("1\t" + shown.output);
    }
    std::sort(expected.begin(), expected.end());

    const std::string output = RunOnTerminal({kProgram, "--list"});
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    EXPECT_EQ(output.find('\x07'), std::string::npos);
    std::vector<std::string> shown;
    for (std::string record : Split(output, '\n')) {
        // "1\t<time>\t<name>": the time between is checked elsewhere.
        const std::size_t first = record.find('\t');
        const std::size_t second = record.find('\t', first + 1);
        ASSERT_NE(second, std::string::npos) << record;
        shown.push_back(record.substr(0, first + 1) + record.substr(second + 1));
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);

    // The help says so.
    const testsupport::ProgramRun help = testsupport::RunProgram({kProgram, "--help"}, {}, kNoDisplay);
    EXPECT_NE(help.output.find("shell-escape"), std::string::npos) << help.output;
}

// The options that only read leave an empty home as it was: no settings
// file, no lock, no folder.
TEST_F(TerminalList, ReadingOptionsWriteNothing)
{
    const std::set<fs::path> before = testsupport::TreeOf(home_.Root());
    const std::vector<std::vector<std::string>> runs = {{kProgram, "--list"},
                                                        {kProgram, "--list", "--null"},
                                                        {kProgram, "--help"},
                                                        {kProgram, "--version"}};
    for (const std::vector<std::string>& run : runs) {
        const testsupport::ProgramRun done = testsupport::RunProgram(run, {}, kNoDisplay);
        EXPECT_EQ(done.status, 0) << run[1];
        EXPECT_EQ(testsupport::TreeOf(home_.Root()), before) << run[1];
    }
}

} // namespace
