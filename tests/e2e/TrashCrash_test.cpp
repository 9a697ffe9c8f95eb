// A pass into the trash, or an undo, ended by SIGKILL at each of its steps,
// and passes and undos of two processes at once: no file is lost, no info
// file stays without its file, trash-list reads every entry, and the undo
// record names every file that moved, so Undo Delete brings it back.

#include "main_program/engine/LastDeletion.h"

#include "tests/support/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";
constexpr int kFiles = 5;

// The ending of a process at one step: the Nth call of `function` on a
// path holding `path`, before or after it.
struct Step {
    const char* function;
    int nth;
    const char* when;
    const char* path;
};

std::string Describe(const Step& step)
{
    return std::string(step.function) + " " + std::to_string(step.nth) + " " + step.when + " on " + step.path;
}

std::vector<std::string> PlanOf(const Step& step, const char* action = "kill")
{
    // A sanitizer's runtime wants to come first; the preloaded library does.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    return {std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":verify_asan_link_order=0",
            "LD_PRELOAD=" KILL_AT_LIBRARY,
            "KILL_AT=" + std::string(step.function) + " " + std::to_string(step.nth) + " " + step.when + " " + action,
            std::string("KILL_AT_PATH=") + step.path};
}

pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment, const fs::path& log)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        for (const std::string& entry : environment) {
            const std::size_t equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// The exit code, 128 + the signal that ended it, 256 + the signal that
// stopped it (with `stopped`), or -1 when nothing happened in time.
int WaitFor(pid_t pid, bool stopped = false)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG | (stopped ? WUNTRACED : 0));
        if (done == pid) {
            if (WIFSTOPPED(status))
                return 256 + WSTOPSIG(status);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

using testsupport::HiveValue;

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

class TrashCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(home_.Root() / "tree");
        tree_ = fs::canonical(home_.Root() / "tree");
        for (int n = 1; n <= kFiles; ++n)
            testsupport::WriteFile(tree_ / FileName(n), FileName(n));
        UseRule(tree_, "*.tmp");
    }

    static std::string FileName(int n) { return "f" + std::to_string(n) + ".tmp"; }
    fs::path TrashFiles() const { return home_.DataHome() / "Trash/files"; }
    fs::path TrashInfo() const { return home_.DataHome() / "Trash/info"; }
    fs::path StateFolder() const { return home_.StateHome() / "dustrel"; }
    fs::path Log() const { return home_.Root() / "program.log"; }

    // The unattended sweep's one rule; Confirm off, Recycle on.
    void UseRule(const fs::path& folder, const std::string& spec)
    {
        std::string text = "Windows Registry Editor Version 5.00\n\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n";
        text += HiveValue("Confirm", "0") + HiveValue("Recycle", "1") + "\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
        text += HiveValue("Count", "1") + HiveValue("Path1", folder.string() + "/") + HiveValue("Spec1", spec)
                + HiveValue("Age1", "  ") + HiveValue("Size1", "  ") + HiveValue("Sub1", " ");
        const fs::path hive = home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg";
        fs::create_directories(hive.parent_path());
        std::ofstream(hive, std::ios::binary) << text;
    }

    int Sweep(const std::vector<std::string>& environment = {})
    {
        return WaitFor(Start({kProgram, "-a"}, environment, Log()));
    }

    std::string Undo(const std::vector<std::string>& environment = {})
    {
        const fs::path out = home_.Root() / "undo.out";
        fs::remove(out);
        const int status = WaitFor(Start({UNDO_PROBE}, environment, out));
        return std::to_string(status) + ": " + ReadFile(out);
    }

    // trash-list reads every entry of this home's trash.
    void ExpectTrashReadable() const
    {
        const testsupport::ProgramRun run =
            testsupport::RunProgram({"trash-list"}, {}, {.mergeStderr = true, .environment = {"LC_ALL=C.UTF-8"}});
        for (std::size_t at = run.output.find("Parse Error"); at != std::string::npos;
             at = run.output.find("Parse Error", at + 1))
            EXPECT_EQ(run.output.find(home_.Root().string(), at), std::string::npos) << run.output;
    }

    // Every info file has its file in files/.
    void ExpectNoOrphanInfo() const
    {
        const std::set<std::string> files = Names(TrashFiles());
        for (const std::string& info : Names(TrashInfo())) {
            ASSERT_TRUE(info.ends_with(".trashinfo")) << info;
            EXPECT_TRUE(files.count(info.substr(0, info.size() - 10))) << "orphan " << info;
        }
    }

    // Each file is in its place or in the trash, whole.
    void ExpectNothingLost() const
    {
        for (int n = 1; n <= kFiles; ++n) {
            const std::string name = FileName(n);
            if (fs::exists(tree_ / name))
                EXPECT_EQ(ReadFile(tree_ / name), name);
            else
                EXPECT_EQ(ReadFile(TrashFiles() / name), name) << name << " is lost";
        }
    }

    // Every entry in files/ is in the record.
    void ExpectRecordNamesEveryMovedFile() const
    {
        const dustrel::LastDeletion record = dustrel::ReadLastDeletion();
        ASSERT_NE(record.state, dustrel::LastDeletion::State::Damaged) << record.error;
        std::set<std::string> recorded;
        for (const dustrel::TrashedFile& file : record.files)
            recorded.insert(file.name);
        for (const std::string& moved : Names(TrashFiles()))
            EXPECT_TRUE(recorded.count(moved)) << moved << " moved but is not in the record";
    }

    void ExpectAllBackAndTrashEmpty() const
    {
        for (int n = 1; n <= kFiles; ++n)
            EXPECT_EQ(ReadFile(tree_ / FileName(n)), FileName(n));
        EXPECT_TRUE(Names(TrashFiles()).empty());
        EXPECT_TRUE(Names(TrashInfo()).empty());
        EXPECT_EQ(dustrel::ReadLastDeletion().state, dustrel::LastDeletion::State::None);
    }

    void ExpectNoTemporaryFiles() const
    {
        for (const std::string& name : Names(StateFolder()))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }

    testsupport::TestHome home_;
    fs::path tree_;
};

class PassKilled : public TrashCrash, public ::testing::WithParamInterface<Step> {};

TEST_P(PassKilled, LeavesARecordOfEveryMovedFileAndTheNextUndoClearsUp)
{
    const Step step = GetParam();
    ASSERT_EQ(Sweep(PlanOf(step)), 128 + SIGKILL) << Describe(step) << "\n" << ReadFile(Log());
    ExpectTrashReadable();
    ExpectNothingLost();
    ExpectRecordNamesEveryMovedFile();

    Undo();
    ExpectAllBackAndTrashEmpty();
    ExpectNoTemporaryFiles();
}

TEST_P(PassKilled, TheNextPassClearsUp)
{
    const Step step = GetParam();
    ASSERT_EQ(Sweep(PlanOf(step)), 128 + SIGKILL) << Describe(step) << "\n" << ReadFile(Log());
    ASSERT_EQ(Sweep(), 0) << ReadFile(Log());
    ExpectTrashReadable();
    ExpectNoOrphanInfo();
    ExpectNoTemporaryFiles();
    for (int n = 1; n <= kFiles; ++n)
        EXPECT_FALSE(fs::exists(tree_ / FileName(n)));
    EXPECT_EQ(Names(TrashFiles()).size(), static_cast<std::size_t>(kFiles));
}

INSTANTIATE_TEST_SUITE_P(Steps, PassKilled,
                         ::testing::Values(
                             // The record begun, its first line not yet written.
                             Step{"write", 1, "after", "last-deletion"},
                             // The new record written, not yet in place.
                             Step{"rename", 1, "before", "last-deletion"},
                             // The second file's info file about to be written.
                             Step{"write", 2, "before", "/Trash/info/"},
                             // The second file's line written, its info file not yet named.
                             Step{"write", 3, "after", "last-deletion"},
                             // Its info file named, the file not yet moved.
                             Step{"linkat", 2, "after", "/Trash/info/"},
                             // The file moved, nothing after.
                             Step{"renameat2", 2, "after", "/Trash/files/"},
                             Step{"renameat2", kFiles, "after", "/Trash/files/"}));

class UndoKilled : public TrashCrash, public ::testing::WithParamInterface<Step> {};

TEST_P(UndoKilled, TheNextUndoBringsBackTheRest)
{
    const Step step = GetParam();
    ASSERT_EQ(Sweep(), 0) << ReadFile(Log());
    ASSERT_EQ(Names(TrashFiles()).size(), static_cast<std::size_t>(kFiles));
    const std::string killed = Undo(PlanOf(step));
    ASSERT_TRUE(killed.starts_with(std::to_string(128 + SIGKILL) + ":")) << Describe(step) << " " << killed;
    ExpectTrashReadable();
    ExpectNothingLost();
    ExpectRecordNamesEveryMovedFile();

    Undo();
    ExpectAllBackAndTrashEmpty();
    ExpectNoTemporaryFiles();
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoKilled,
                         ::testing::Values(
                             // The second file back, its info file not yet removed.
                             Step{"renameat2", 2, "after", "/tree/"},
                             // Its info file removed, the record not yet rewritten.
                             Step{"unlinkat", 2, "after", "/Trash/info/"},
                             // Every file back, the record not yet cleared.
                             Step{"renameat2", kFiles, "after", "/tree/"}));

TEST_F(TrashCrash, TemporaryFilesOfKilledRunsAreRemoved)
{
    // A process that has ended: its number is free.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const fs::path stale = StateFolder() / ("last-deletion.tmp-" + std::to_string(gone));
    testsupport::WriteFile(stale, std::string(500 * 1024, 'x'));
    const fs::path live = StateFolder() / ("last-deletion.tmp-" + std::to_string(getpid()));
    testsupport::WriteFile(live, "in use");

    ASSERT_EQ(Sweep(), 0) << ReadFile(Log());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
}

TEST_F(TrashCrash, TwoPassesAtOnceShareOneRecord)
{
    constexpr int kMore = 6;
    for (int n = kFiles + 1; n <= kFiles + kMore; ++n)
        testsupport::WriteFile(tree_ / FileName(n), FileName(n));
    // The first pass stops after its second file; the second runs whole
    // meanwhile and takes what is left; then the first goes on.
    const pid_t first = Start({kProgram, "-a"}, PlanOf({"renameat2", 2, "after", "/Trash/files/"}, "stop"), Log());
    ASSERT_EQ(WaitFor(first, true), 256 + SIGSTOP) << ReadFile(Log());
    ASSERT_EQ(Sweep(), 0) << ReadFile(Log());
    kill(first, SIGCONT);
    ASSERT_EQ(WaitFor(first), 0) << ReadFile(Log());

    EXPECT_EQ(Names(TrashFiles()).size(), static_cast<std::size_t>(kFiles + kMore));
    ExpectTrashReadable();
    ExpectRecordNamesEveryMovedFile();
    EXPECT_EQ(dustrel::ReadLastDeletion().files.size(), static_cast<std::size_t>(kFiles + kMore));
    EXPECT_EQ(Undo(), "0: restored " + std::to_string(kFiles + kMore) + " failed 0\n");
    for (int n = 1; n <= kFiles + kMore; ++n)
        EXPECT_EQ(ReadFile(tree_ / FileName(n)), FileName(n));
    EXPECT_TRUE(Names(TrashFiles()).empty());
}

TEST_F(TrashCrash, APassDuringAnUndoKeepsItsRecord)
{
    ASSERT_EQ(Sweep(), 0) << ReadFile(Log());
    testsupport::WriteFile(home_.Root() / "other/b.bak", "b");
    UseRule(fs::canonical(home_.Root() / "other"), "*.bak");
    dustrel::UndoOutcome outcome;
    pid_t pass = -1;
    {
        dustrel::LastDeletionUndo undo;
        ASSERT_EQ(undo.Record().files.size(), static_cast<std::size_t>(kFiles));
        pass = Start({kProgram, "-a"}, {}, Log());
        // Time for the pass to reach its first file; it waits for the undo.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        outcome = undo.Restore();
    }
    ASSERT_EQ(WaitFor(pass), 0) << ReadFile(Log());
    EXPECT_EQ(outcome.restored, static_cast<std::size_t>(kFiles));
    for (int n = 1; n <= kFiles; ++n)
        EXPECT_EQ(ReadFile(tree_ / FileName(n)), FileName(n));
    // The newer deletion is the one to undo now.
    const dustrel::LastDeletion record = dustrel::ReadLastDeletion();
    ASSERT_EQ(record.files.size(), 1u) << record.error;
    EXPECT_EQ(record.files[0].name, "b.bak");
    EXPECT_FALSE(fs::exists(home_.Root() / "other/b.bak"));
}

TEST_F(TrashCrash, AnEntrySwappedInTheTrashDuringTheUndoGoesBackIntoTheTrash)
{
    ASSERT_EQ(Sweep(), 0) << ReadFile(Log());
    // The undo has looked at its first entry and is about to move it;
    // meanwhile another file takes that entry's name in the trash.
    const fs::path out = home_.Root() / "undo.out";
    const pid_t undo = Start({UNDO_PROBE}, PlanOf({"renameat2", 1, "before", "/tree/"}, "stop"), out);
    ASSERT_EQ(WaitFor(undo, true), 256 + SIGSTOP) << ReadFile(out);
    const dustrel::LastDeletion record = dustrel::ReadLastDeletion();
    ASSERT_EQ(record.files.size(), static_cast<std::size_t>(kFiles));
    const std::string first = record.files[0].name;
    fs::rename(TrashFiles() / first, home_.Root() / "aside");
    testsupport::WriteFile(TrashFiles() / first, "EVIL");
    kill(undo, SIGCONT);
    ASSERT_EQ(WaitFor(undo), 0) << ReadFile(out);
    EXPECT_EQ(ReadFile(out), "restored " + std::to_string(kFiles - 1) + " failed 1\n");

    EXPECT_FALSE(fs::exists(tree_ / first));
    EXPECT_EQ(ReadFile(TrashFiles() / first), "EVIL");
    EXPECT_TRUE(fs::exists(TrashInfo() / (first + ".trashinfo")));
    const dustrel::LastDeletion left = dustrel::ReadLastDeletion();
    ASSERT_EQ(left.files.size(), 1u);
    EXPECT_EQ(left.files[0].name, first);
}

} // namespace
