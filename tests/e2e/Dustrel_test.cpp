// The real program, started as the startup folder's entry starts it: an
// unattended sweep of a prepared rule list, with the independent trash-cli
// as the judge of what went into the trash.

#include "tests/support/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

// Starts the program with `argument`, offscreen, in the current HOME; its
// output goes to `log`.
pid_t Start(const std::string& argument, const fs::path& log)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execl(kProgram.c_str(), kProgram.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the program has not ended within `limit`.
int WaitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void Kill(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The original paths that trash-list reports, sorted.
std::vector<std::string> Trashed()
{
    std::vector<std::string> paths;
    std::istringstream lines(testsupport::RunProgram({"trash-list"}).output);
    for (std::string line; std::getline(lines, line);) {
        // "<date> <time> <path>"
        const std::size_t first = line.find(' ');
        const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second != std::string::npos)
            paths.push_back(line.substr(second + 1));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A hive value line: the text with '\' and '"' escaped.
using testsupport::HiveValue;

class DustrelProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree_ = home_.Root() / "tree";
        log_ = home_.Root() / "program.log";
    }

    fs::path Hive() const { return home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg"; }

    // Confirm off, Recycle on, and the rules given as five texts each.
    void WriteHive(const std::vector<std::vector<std::string>>& rules)
    {
        std::string text = "Windows Registry Editor Version 5.00\n\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n";
        text += HiveValue("Confirm", "0") + HiveValue("Recycle", "1") + "\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
        text += HiveValue("Count", std::to_string(rules.size()));
        const char* names[] = {"Path", "Spec", "Age", "Size", "Sub"};
        for (std::size_t n = 0; n < rules.size(); ++n)
            for (std::size_t i = 0; i < 5; ++i)
                text += HiveValue(names[i] + std::to_string(n + 1), rules[n][i]);
        fs::create_directories(Hive().parent_path());
        std::ofstream(Hive(), std::ios::binary) << text;
    }

    testsupport::TestHome home_;
    fs::path tree_;
    fs::path log_;
};

TEST_F(DustrelProgram, UnattendedSweepTrashesExactlyWhatTheRulesFind)
{
    ASSERT_TRUE(fs::exists(kProgram));
    const std::string folder = tree_.string() + "/";
    testsupport::MakeFile(tree_ / "a.tmp", 10);
    testsupport::MakeFile(tree_ / "deep/er/b.tmp", 10);
    testsupport::MakeFile(tree_ / "big.bak", 5000);
    testsupport::MakeFile(tree_ / "small.bak", 10);
    testsupport::MakeFile(tree_ / "deep/c.bak", 5000);
    testsupport::MakeFile(tree_ / "keep.txt", 10);
    testsupport::MakeFile(tree_ / "name with blanks.tmp", 1);
    // Read-only files fail the open check and stay.
    testsupport::MakeFile(tree_ / "readonly.tmp", 1);
    fs::permissions(tree_ / "readonly.tmp", fs::perms::owner_read | fs::perms::group_read);
    WriteHive({{folder, "*.tmp", "  ", "  ", "Yes"}, {folder, "*.bak", "  ", "> 1,000 Bytes", " "}});

    const pid_t pid = Start("-a", log_);
    ASSERT_GT(pid, 0);
    const int status = WaitFor(pid, std::chrono::seconds(90));
    if (status < 0)
        Kill(pid);
    ASSERT_EQ(status, 0) << ReadFile(log_);

    EXPECT_EQ(Trashed(), (std::vector<std::string>{folder + "a.tmp", folder + "big.bak", folder + "deep/er/b.tmp",
                                                   folder + "name with blanks.tmp"}));
    for (const char* gone : {"a.tmp", "deep/er/b.tmp", "big.bak", "name with blanks.tmp"})
        EXPECT_FALSE(fs::exists(tree_ / gone)) << gone;
    for (const char* kept : {"small.bak", "deep/c.bak", "keep.txt", "readonly.tmp"})
        EXPECT_TRUE(fs::exists(tree_ / kept)) << kept;

    // The close saved the settings as at any close: the rules, and the
    // layout values that the first save adds.
    const std::string hive = ReadFile(Hive());
    EXPECT_NE(hive.find(HiveValue("Count", "2")), std::string::npos) << hive;
    EXPECT_NE(hive.find(HiveValue("Spec2", "*.bak")), std::string::npos) << hive;
    EXPECT_NE(hive.find(HiveValue("Width", "549")), std::string::npos) << hive;
    EXPECT_NE(hive.find(HiveValue("Style", "Report")), std::string::npos) << hive;
}

TEST_F(DustrelProgram, HelpArgumentOpensOnlyTheViewerAndLeavesTheSettingsAlone)
{
    ASSERT_TRUE(fs::exists(kProgram));
    const pid_t pid = Start("-h", log_);
    ASSERT_GT(pid, 0);
    // The viewer is the program's window: the program keeps running.
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(2)), -1) << ReadFile(log_);
    Kill(pid);
    // Nothing was loaded: not even the empty product key was made.
    EXPECT_FALSE(fs::exists(Hive()));
}

// The terminal arguments run the real program with no display at all.
const testsupport::RunOptions kNoDisplay{.mergeStderr = true,
                                         .environment = {"TZ=XYZ-5"},
                                         .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

// The stamp as date(1) writes it, in the zone the program runs in.
std::string IsoStamp(std::time_t when)
{
    testsupport::RunOptions options{.environment = {"TZ=XYZ-5"}};
    std::string stamp =
        testsupport::RunProgram({"date", "-d", "@" + std::to_string(when), "+%Y-%m-%dT%H:%M:%S%:z"}, {}, options)
            .output;
    while (!stamp.empty() && stamp.back() == '\n')
        stamp.pop_back();
    return stamp;
}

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

TEST_F(DustrelProgram, HelpAndVersionPrintToStandardOutputWithoutADisplay)
{
    const testsupport::ProgramRun help = testsupport::RunProgram({kProgram, "--help"}, {}, kNoDisplay);
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_TRUE(help.output.starts_with("Usage: Dustrel ")) << help.output;
    for (const char* named : {"-a", "-h", "-u", "--list", "--null", "--json", "--at", "--rules", "--add-rule",
                              "--remove-rule", "--version", "dustrel(1)"})
        EXPECT_NE(help.output.find(named), std::string::npos) << named;

    const testsupport::ProgramRun version = testsupport::RunProgram({kProgram, "--version", "-a"}, {}, kNoDisplay);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "Dustrel 1.0\n");
    // Nothing was loaded, so not even the empty product key was made.
    EXPECT_FALSE(fs::exists(Hive()));
}

TEST_F(DustrelProgram, ListPrintsWhatTheRulesFindAndDeletesNothing)
{
    const std::string folder = tree_.string() + "/";
    testsupport::MakeFile(tree_ / "a.tmp", 10);
    testsupport::MakeFile(tree_ / "deep/b.tmp", 1234);
    testsupport::MakeFile(tree_ / "name with blanks.tmp", 0);
    testsupport::MakeFile(tree_ / "\xff\xfe.tmp", 3);
    testsupport::MakeFile(tree_ / "keep.txt", 10);
    testsupport::MakeFile(tree_ / "readonly.tmp", 1);
    fs::permissions(tree_ / "readonly.tmp", fs::perms::owner_read);
    const std::time_t stamp = 1700000000; // 2023-11-14 22:13:20 UTC
    for (const char* name : {"a.tmp", "deep/b.tmp", "name with blanks.tmp", "\xff\xfe.tmp"})
        ASSERT_TRUE(testsupport::SetModified(tree_ / name, stamp + 1));
    WriteHive({{folder, "*.tmp", "  ", "  ", "Yes"}});
    const std::string hive = ReadFile(Hive());

    const testsupport::ProgramRun list = testsupport::RunProgram({kProgram, "--list"}, {}, kNoDisplay);
    ASSERT_EQ(list.status, 0) << list.output;
    const std::string when = IsoStamp(stamp + 1);
    ASSERT_TRUE(when.ends_with("+05:00")) << when;
    EXPECT_EQ(Split(list.output, '\n'), (std::vector<std::string>{"0\t" + when + "\t" + folder + "name with blanks.tmp",
                                                                  "10\t" + when + "\t" + folder + "a.tmp",
                                                                  "1234\t" + when + "\t" + folder + "deep/b.tmp",
                                                                  "3\t" + when + "\t" + folder + "\xff\xfe.tmp"}));
    for (const char* kept : {"a.tmp", "deep/b.tmp", "\xff\xfe.tmp", "readonly.tmp"})
        EXPECT_TRUE(fs::exists(tree_ / kept)) << kept;
    // Not even a trash was made (trash-list would also show what other
    // programs put into the trashes of other volumes meanwhile).
    EXPECT_FALSE(fs::exists(home_.DataHome() / "Trash"));
    EXPECT_EQ(ReadFile(Hive()), hive);

    // NUL-ended records, as cut -z and xargs -0 read them.
    const testsupport::ProgramRun nul = testsupport::RunProgram({kProgram, "--list", "--null"}, {}, kNoDisplay);
    ASSERT_EQ(nul.status, 0) << nul.output;
    EXPECT_EQ(nul.output.find('\n'), std::string::npos);
    const testsupport::ProgramRun paths = testsupport::RunProgram({"cut", "-z", "-f3-"}, nul.output);
    EXPECT_EQ(Split(paths.output, '\0'),
              (std::vector<std::string>{folder + "a.tmp", folder + "deep/b.tmp", folder + "name with blanks.tmp",
                                        folder + "\xff\xfe.tmp"}));
}

// A file below a chain of folders longer than PATH_MAX is listed too, with
// the size and time the sweep saw.
TEST_F(DustrelProgram, ListReachesPathsLongerThanPathMax)
{
    constexpr int kDepth = 2100; // "d/" 2,100 times: past the 4,096 of PATH_MAX
    testsupport::MakeDeepChain(tree_, kDepth);
    int folder = open(tree_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kDepth && folder >= 0; ++i) {
        const int next = openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = next;
    }
    ASSERT_GE(folder, 0);
    const int file = openat(folder, "deep.tmp", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    close(folder);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, "12345", 5), 5);
    close(file);
    WriteHive({{tree_.string() + "/", "*.tmp", "  ", "  ", "Yes"}});

    const testsupport::ProgramRun list = testsupport::RunProgram({kProgram, "--list"}, {}, kNoDisplay);
    ASSERT_EQ(list.status, 0) << list.output.substr(0, 200);
    std::string expected = tree_.string() + "/";
    for (int i = 0; i < kDepth; ++i)
        expected += "d/";
    expected += "deep.tmp\n";
    EXPECT_TRUE(list.output.starts_with("5\t")) << list.output.substr(0, 200);
    EXPECT_TRUE(list.output.ends_with("\t" + expected)) << list.output.size();
    EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\n'), 1);
}

TEST_F(DustrelProgram, ListStopsAtARuleThatCannotBeRead)
{
    const std::string folder = tree_.string() + "/";
    testsupport::MakeFile(tree_ / "a.tmp", 10);
    testsupport::MakeFile(tree_ / "b.bak", 10);
    WriteHive({{folder, "*.tmp", "  ", "  ", " "}, {folder, "*.bak", "> x Days", "  ", " "}});
    const testsupport::ProgramRun list = testsupport::RunProgram({kProgram, "--list"}, {}, kNoDisplay);
    EXPECT_EQ(list.status, 2);
    // The first rule's file was listed before the second rule failed.
    EXPECT_TRUE(list.output.starts_with("10\t")) << list.output;
    EXPECT_NE(list.output.find("\t" + folder + "a.tmp\n"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("'x' is not a valid integer value\n"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("b.bak"), std::string::npos) << list.output;
    EXPECT_TRUE(fs::exists(tree_ / "a.tmp"));

    // Settings that cannot be read at all end it the same way, and stay as they are.
    testsupport::WriteFile(Hive(), "Windows Registry Editor Version 5.00\n\nno line of a hive\n");
    const testsupport::ProgramRun damaged = testsupport::RunProgram({kProgram, "--list"}, {}, kNoDisplay);
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.output.find(Hive().string()), std::string::npos) << damaged.output;
    EXPECT_EQ(ReadFile(Hive()), "Windows Registry Editor Version 5.00\n\nno line of a hive\n");

    const testsupport::ProgramRun unknown = testsupport::RunProgram({kProgram, "--list", "--nul"}, {}, kNoDisplay);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("--nul"), std::string::npos) << unknown.output;
}

// A shortcut that cannot be read is left out, named on standard error, and
// the list is whole all the same: it ends with 0.
TEST_F(DustrelProgram, ListGoesOnPastAShortcutItCannotRead)
{
    const std::string folder = tree_.string() + "/";
    testsupport::MakeFile(tree_ / "a.tmp", 10);
    testsupport::WriteFile(tree_ / "x.lnk", "this is no shell link");
    testsupport::MakeFile(tree_ / "z/b.tmp", 3);
    WriteHive({{folder, "*.lnk", "  ", "  ", "Yes"}, {folder, "*.tmp", "  ", "  ", "Yes"}});
    const fs::path errors = home_.Root() / "errors.txt";
    const testsupport::ProgramRun list = testsupport::RunProgram(
        {"sh", "-c", "exec \"$0\" --list 2>\"$1\"", kProgram, errors.string()}, {}, kNoDisplay);
    EXPECT_EQ(list.status, 0) << list.output;
    const std::vector<std::string> records = Split(list.output, '\n');
    ASSERT_EQ(records.size(), 2u) << list.output;
    EXPECT_TRUE(records[0].ends_with("\t" + folder + "a.tmp")) << records[0];
    EXPECT_TRUE(records[1].ends_with("\t" + folder + "z/b.tmp")) << records[1];
    const std::string said = ReadFile(errors);
    EXPECT_NE(said.find("'" + folder + "x.lnk'"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A file that another process holds open is in use: not listed, as a
// locked one is not.
TEST_F(DustrelProgram, ListLeavesOutAFileAnotherProcessHoldsOpen)
{
    const std::string folder = tree_.string() + "/";
    testsupport::MakeFile(tree_ / "held_open.log", 10);
    testsupport::MakeFile(tree_ / "other.log", 4);
    WriteHive({{folder, "*.log", "  ", "  ", "Yes"}});
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        dup2(ready[1], 1);
        if (chdir(tree_.c_str()) != 0)
            _exit(127);
        execl("/bin/sh", "sh", "-c", "exec 3>>held_open.log; echo ready; exec sleep 100", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char word[8] = {};
    const bool held = holder > 0 && read(ready[0], word, sizeof word) > 0;
    close(ready[0]);
    const testsupport::ProgramRun list = testsupport::RunProgram({kProgram, "--list"}, {}, kNoDisplay);
    if (holder > 0) {
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    }
    ASSERT_TRUE(held);
    EXPECT_EQ(list.status, 0) << list.output;
    const std::vector<std::string> records = Split(list.output, '\n');
    ASSERT_EQ(records.size(), 1u) << list.output;
    EXPECT_TRUE(records[0].ends_with("\t" + folder + "other.log")) << records[0];

    // Once it is let go, it is listed.
    const testsupport::ProgramRun again = testsupport::RunProgram({kProgram, "--list"}, {}, kNoDisplay);
    EXPECT_EQ(Split(again.output, '\n').size(), 2u) << again.output;
}

// A hostile hive beside the real settings: one key 100,000 names deep. It is
// refused naming its line, within an address space of 1 GB (a sanitizer's
// shadow needs more, so there it runs without the limit), and stays as it is.
TEST_F(DustrelProgram, AKeyTooDeepIsRefusedAtItsLineAndTheSettingsStayAsTheyAre)
{
    WriteHive({});
    std::string deep = "a";
    for (int i = 1; i < 100000; ++i)
        deep += "\\a";
    std::ofstream(Hive(), std::ios::binary | std::ios::app) << "\n[HKEY_CURRENT_USER\\" << deep << "]\n\"A\"=\"1\"\n";
    const std::string before = ReadFile(Hive());
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<std::string> limit;
#else
    const std::vector<std::string> limit{"prlimit", "--as=1073741824", "--"};
#endif
    std::vector<std::string> argv = limit;
    argv.push_back(kProgram);
    argv.push_back("--list");
    const testsupport::ProgramRun list = testsupport::RunProgram(argv, {}, kNoDisplay);
    EXPECT_EQ(list.status, 2);
    EXPECT_NE(list.output.find(Hive().string() + "\" is damaged at line 10: the key is more than 512 levels deep"),
              std::string::npos)
        << list.output.substr(0, 400);
    EXPECT_TRUE(ReadFile(Hive()) == before) << "the hive was written over";
}

// The unattended sweep tells the desktop what it did: a notification service
// of the test's own on a private session bus receives it.
TEST_F(DustrelProgram, UnattendedSweepTellsTheDesktopWhatItDid)
{
    testsupport::MakeFile(tree_ / "a.tmp", 10);
    testsupport::MakeFile(tree_ / "b.tmp", 20);
    WriteHive({{tree_.string() + "/", "*.tmp", "  ", "  ", " "}});
    const testsupport::ProgramRun run =
        testsupport::RunProgram({"dbus-run-session", "--", NOTIFICATION_PROBE, kProgram, "-a"}, {},
                                {.environment = {"QT_QPA_PLATFORM=offscreen"}});
    ASSERT_EQ(run.status, 0) << run.output;
    // A service without buttons gets none, and nothing waits for it.
    EXPECT_EQ(run.output, "Dustrel\tdustrel\tMoved 2 files (30 bytes) to the trash\t"
                          "File > Undo Delete in Dustrel brings them back.\t10000\t\tDustrel-Dustrel\n");
    EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));
    EXPECT_FALSE(fs::exists(tree_ / "b.tmp"));
}

// No service on the bus, or no bus at all: nothing is shown, the sweep
// deletes and ends as ever.
TEST_F(DustrelProgram, UnattendedSweepEndsAlikeWithoutANotificationService)
{
    const std::vector<std::vector<std::string>> starts = {
        {"dbus-run-session", "--", kProgram, "-a"},
        {kProgram, "-a"},
    };
    for (const std::vector<std::string>& start : starts) {
        testsupport::MakeFile(tree_ / "a.tmp", 10);
        WriteHive({{tree_.string() + "/", "*.tmp", "  ", "  ", " "}});
        const testsupport::ProgramRun run =
            testsupport::RunProgram(start, {},
                                    {.mergeStderr = true,
                                     .environment = {"QT_QPA_PLATFORM=offscreen",
                                                     "DBUS_SESSION_BUS_ADDRESS=unix:path="
                                                         + (home_.Root() / "no-bus").string()}});
        EXPECT_EQ(run.status, 0) << start.front() << run.output;
        EXPECT_FALSE(fs::exists(tree_ / "a.tmp")) << start.front();
    }
}

// Where the service shows buttons the notification offers Undo and the
// process waits for it: pressed, it puts back exactly the sweep's files
// and says so; dismissed, the process ends and the files stay in the trash.
TEST_F(DustrelProgram, TheNotificationsUndoPutsTheSweepBack)
{
    struct Case {
        const char* answer;
        bool restored;
        std::string notifications;
    };
    const std::string first = "Dustrel\tdustrel\tMoved 2 files (30 bytes) to the trash\t"
                              "File > Undo Delete in Dustrel brings them back.\t600000\tundo,Undo\tDustrel-Dustrel\n";
    const std::vector<Case> cases = {
        {"--answer=undo", true, first + "Dustrel\tdustrel\tRestored 2 files\t\t10000\t\tDustrel-Dustrel\n"},
        {"--dismiss", false, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        testsupport::MakeFile(tree_ / "a.tmp", 10);
        testsupport::MakeFile(tree_ / "sub/b.tmp", 20);
        // Not the sweep's: an older deletion stays in the trash.
        testsupport::MakeFile(tree_ / "older.txt", 5);
        ASSERT_EQ(testsupport::RunProgram({"gio", "trash", (tree_ / "older.txt").string()}).status, 0);
        WriteHive({{tree_.string() + "/", "*.tmp", "  ", "  ", "Yes"}});
        const testsupport::ProgramRun run = testsupport::RunProgram({"dbus-run-session", "--", NOTIFICATION_PROBE,
                                                                     "--actions", c.answer, kProgram, "-a"},
                                                                    {}, {.environment = {"QT_QPA_PLATFORM=offscreen"}});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, c.notifications);
        EXPECT_EQ(fs::exists(tree_ / "a.tmp"), c.restored);
        EXPECT_EQ(fs::exists(tree_ / "sub/b.tmp"), c.restored);
        EXPECT_FALSE(fs::exists(tree_ / "older.txt"));
        std::vector<std::string> trashed = {(tree_ / "older.txt").string()};
        if (!c.restored)
            trashed = {(tree_ / "a.tmp").string(), (tree_ / "older.txt").string(), (tree_ / "sub/b.tmp").string()};
        EXPECT_EQ(Trashed(), trashed);
        fs::remove_all(home_.DataHome() / "Trash");
        fs::remove_all(tree_);
    }
}

} // namespace
