// A sweep and its undo from a terminal, on the real program without a
// display: where the files go as the stored options and the command line
// say, the question asked on a terminal and refused where there is none,
// and a home left as it was whenever nothing may be deleted.

#include "main_program/windows/SettingsStore.h"

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/Terminal.h"
#include "tests/support/TestHome.h"
#include "tests/support/TrashTools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using dustrel::StoredSettings;
using dustrel::SweepRule;

// Sweeps small trees with the real program and checks the outcome in three places: the tree, the
// trash as the trash tools list it, and the record that --undo works from. SetUp lays out the
// files, Store writes the options and rules, and Run or RunOnTerminal starts the program, so Store
// has to come before a run. Tests that loop over cases call SetUp again, since the round before
// may have deleted the files. The exit status is 0 for success or a declined question, 1 for bad
// arguments, 2 for a refusal and 3 when some file could not be handled.
const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

// A folder that takes new names but gives none up, root's own files
// included: its files are found and read as any, and cannot be moved or
// removed. Whether the file system lets it be set is Held().
class AppendOnlyFolder {
public:
    explicit AppendOnlyFolder(const fs::path& folder) : folder_(folder) { held_ = Set(true); }
    // Without this the folder's files could not be removed afterwards either. Only a flag set here
    // is cleared.
    ~AppendOnlyFolder()
    {
        if (held_)
            Set(false);
    }
    // A copy would clear the flag on its own destruction while the first object still reports it
    // as held.
    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;
    bool Held() const { return held_; }

private:
    // Returns false if the folder cannot be opened or its flags cannot be read or written. On
    // Linux setting this flag takes a special privilege, so false is normal for an ordinary user
    // and the tests then skip.
    bool Set(bool on) const
    {
        const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            // Changes this one bit in the flags just read, so the folder's others are written back
            // as they were.
            flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }
    fs::path folder_;
    bool held_ = false;
};

// Gives each test a private home with a tree in it, and the means to store options, run the
// program and check that nothing was touched.
class TerminalSweep : public ::testing::Test {
protected:
    // a.tmp and b.tmp have 2 and 3 bytes, the "2 files (5 bytes)" of the summaries. keep.txt
    // matches no *.tmp rule and should survive. Calling this again writes deleted files anew.
    void SetUp() override
    {
        fs::create_directories(tree_);
        testsupport::WriteFile(tree_ / "a.tmp", "aa");
        testsupport::WriteFile(tree_ / "b.tmp", "bbb");
        testsupport::WriteFile(tree_ / "keep.txt", "keep");
    }

    // The stored options, and one rule for the tree's *.tmp files first.
    void Store(bool recycle, bool confirm, std::vector<SweepRule> more = {}) const
    {
        // Starts from fresh settings, so nothing carries over from an earlier Store in the same
        // test.
        StoredSettings settings;
        settings.Recycle = recycle;
        settings.Confirm = confirm;
        // Stays in front of the rules in `more`, so it is rule 1 and the first extra one is rule
        // 2.
        settings.Rules = {{tree_.string(), "*.tmp", "  ", "  ", "Yes"}};
        settings.Rules.insert(settings.Rules.end(), more.begin(), more.end());
        dustrel::WriteSettings(settings, false);
    }

    fs::path Hive() const { return home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg"; }
    // What --undo works from; the tests expect it only after a deletion into the trash.
    fs::path Record() const { return home_.StateHome() / "dustrel/last-deletion"; }

    // No display, and no session bus: a desktop's notification service
    // must not hold the program.
    std::vector<std::string> Environment() const
    {
        // A session bus is commonly found as a socket in the runtime folder. Pointing that at the
        // private root keeps the program off the real one, together with the address that Run and
        // RunOnTerminal unset.
        return {"TZ=UTC0", "LC_ALL=C.UTF-8", "XDG_RUNTIME_DIR=" + home_.Root().string()};
    }

    // `before` is a command to run the program under: {"env", "A=b"} with {"--sweep"} runs env A=b
    // Dustrel --sweep. Without mergeStderr the output holds standard output alone.
    testsupport::ProgramRun Run(std::vector<std::string> arguments, bool mergeStderr = true,
                                std::vector<std::string> before = {}) const
    {
        arguments.insert(arguments.begin(), kProgram);
        arguments.insert(arguments.begin(), before.begin(), before.end());
        std::vector<std::string> unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        // A private bus names its own address.
        if (before.empty())
            unset.push_back("DBUS_SESSION_BUS_ADDRESS");
        return testsupport::RunProgram(arguments, {},
                                       {.mergeStderr = mergeStderr, .environment = Environment(), .unset = unset});
    }

    // Runs the program on a pseudo-terminal and types `answer` once the
    // question is on it; everything the terminal showed, and the exit code.
    testsupport::ProgramRun RunOnTerminal(std::vector<std::string> arguments, const std::string& answer) const
    {
        arguments.insert(arguments.begin(), kProgram);
        // putenv keeps the pointer and copies nothing, so these strings have to live until the
        // child has started the program. Taking them before the fork gives the child its own copy.
        const std::vector<std::string> environment = Environment();
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid < 0)
            return {};
        if (pid == 0) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
                unsetenv(name);
            for (const std::string& entry : environment)
                putenv(const_cast<char*>(entry.c_str()));
            testsupport::detail::ExecArgv(arguments);
        }
        testsupport::ProgramRun run;
        // The question stays on the screen after it is answered; this keeps a later call of the
        // reader from typing the answer again. If no question appears, nothing is typed.
        bool answered = false;
        run.output = testsupport::ReadTerminal(master, [&](const std::string& shown) {
            if (!answered && shown.find("[y/N] ") != std::string::npos) {
                answered = true;
                EXPECT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
            }
        });
        close(master);
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = testsupport::detail::ExitCode(status);
        return run;
    }

    // Takes the settings file as it was after Store. Files, trash, undo record and settings must
    // all be unchanged, so a trash or record left by an earlier round fails here too.
    void ExpectUntouched(const std::string& hiveBefore) const
    {
        EXPECT_TRUE(fs::exists(tree_ / "a.tmp"));
        EXPECT_TRUE(fs::exists(tree_ / "b.tmp"));
        EXPECT_TRUE(trashtools::TrashListPaths().empty()) << trashtools::RunTool({"trash-list"}).out;
        EXPECT_FALSE(fs::exists(Record()));
        EXPECT_EQ(testsupport::ReadFile(Hive()), hiveBefore);
    }

    // Declared before tree_, which is built from it.
    testsupport::TestHome home_;
    fs::path tree_ = home_.Root() / "tree";
};

// `recycle` is the stored option and `arguments` what the command line adds to it; `intoTrash` is
// where the files must end up.
struct WhereCase {
    const char* name;
    bool recycle;
    std::vector<std::string> arguments;
    bool intoTrash;
    std::string summary;
};

TEST_F(TerminalSweep, FilesGoWhereTheOptionsAndTheCommandLineSay)
{
    const WhereCase cases[] = {
        {"stored recycle", true, {"--yes"}, true, "Moved 2 files (5 bytes) to the trash\n"},
        {"stored for good", false, {"--yes"}, false, "Deleted 2 files (5 bytes)\n"},
        {"--trash over for good", false, {"--trash", "--yes"}, true, "Moved 2 files (5 bytes) to the trash\n"},
        {"--for-good over recycle", true, {"--yes", "--for-good"}, false, "Deleted 2 files (5 bytes)\n"},
    };
    // The rounds share one home, and the undo record is not cleared between them. The second
    // round, for good, therefore also checks that the record of the first has gone: an undo must
    // not go back to an older sweep.
    for (const WhereCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Otherwise the files trashed in an earlier round would still be listed and hide a wrong
        // outcome.
        fs::remove_all(home_.DataHome() / "Trash");
        // The question is switched on, so each case needs its --yes.
        Store(c.recycle, true);
        std::vector<std::string> arguments = {"--sweep"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const testsupport::ProgramRun run = Run(arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, c.summary);
        EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));
        EXPECT_FALSE(fs::exists(tree_ / "b.tmp"));
        EXPECT_EQ(testsupport::ReadFile(tree_ / "keep.txt"), "keep");
        EXPECT_EQ(trashtools::TrashListShows((tree_ / "a.tmp").string()), c.intoTrash);
        EXPECT_EQ(trashtools::TrashListShows((tree_ / "b.tmp").string()), c.intoTrash);
        // Only a deletion into the trash can be undone.
        EXPECT_EQ(fs::exists(Record()), c.intoTrash);
    }
}

TEST_F(TerminalSweep, SummaryGoesToStandardErrorOnly)
{
    Store(true, false);
    // Standard error is left out, so an empty output shows that nothing reached standard output.
    // The question is stored as off, hence no --yes.
    const testsupport::ProgramRun run = Run({"--sweep"}, false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));
}

TEST_F(TerminalSweep, WithoutATerminalToAskNothingIsDeleted)
{
    Store(true, true);
    const std::string hive = testsupport::ReadFile(Hive());
    // --trash says where the files go but does not stand in for the confirmation.
    const testsupport::ProgramRun run = Run({"--sweep", "--trash"});
    EXPECT_EQ(run.status, 2);
    // The message has to name the option that would let the sweep run, and the question itself
    // must not be printed.
    EXPECT_NE(run.output.find("--yes"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[y/N]"), std::string::npos) << run.output;
    ExpectUntouched(hive);
}

struct AnswerCase {
    std::string answer;
    bool deleted;
};

TEST_F(TerminalSweep, TheQuestionIsAnsweredOnTheTerminal)
{
    // The answer counts as a whole: "yess" is a no although it starts with "yes", and so is an
    // empty line.
    const AnswerCase cases[] = {{"y\n", true}, {"yes\n", true}, {"n\n", false}, {"\n", false}, {"yess\n", false}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.answer);
        SetUp();
        Store(true, true);
        const std::string hive = testsupport::ReadFile(Hive());
        const testsupport::ProgramRun run = RunOnTerminal({"--sweep"}, c.answer);
        // Saying no is a normal end, not an error.
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Delete 2 files (5 bytes) found by Dustrel? [y/N] "), std::string::npos)
            << run.output;
        if (c.deleted) {
            EXPECT_NE(run.output.find("Moved 2 files (5 bytes) to the trash"), std::string::npos) << run.output;
            EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));
            EXPECT_TRUE(trashtools::TrashListShows((tree_ / "a.tmp").string()));
            // Puts the files back, and with that empties the trash and drops the record, which
            // ExpectUntouched demands in the rounds answered with no.
            EXPECT_EQ(Run({"--undo"}).status, 0);
        } else {
            EXPECT_NE(run.output.find("Nothing was deleted."), std::string::npos) << run.output;
            ExpectUntouched(hive);
        }
    }
}

TEST_F(TerminalSweep, YesNeedsNoTerminal)
{
    Store(true, true);
    // The "n" is there to be typed should a question come up. With --yes none does, and the files
    // go.
    const testsupport::ProgramRun run = RunOnTerminal({"--sweep", "--yes"}, "n\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[y/N]"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));
}

TEST_F(TerminalSweep, SweepThenUndoPutsTheFilesBack)
{
    Store(false, true);
    // Overrides the stored deletion for good, as otherwise there would be nothing to undo.
    const testsupport::ProgramRun sweep = Run({"--sweep", "--trash", "--yes"});
    ASSERT_EQ(sweep.status, 0) << sweep.output;
    ASSERT_EQ(trashtools::TrashListPaths().size(), 2u);

    const testsupport::ProgramRun undo = Run({"--undo"});
    EXPECT_EQ(undo.status, 0) << undo.output;
    EXPECT_EQ(undo.output, "Restored 2 files\n");
    EXPECT_EQ(testsupport::ReadFile(tree_ / "a.tmp"), "aa");
    EXPECT_EQ(testsupport::ReadFile(tree_ / "b.tmp"), "bbb");
    EXPECT_TRUE(trashtools::TrashListPaths().empty()) << trashtools::RunTool({"trash-list"}).out;

    // The first undo used up the record. A second one finds nothing and still ends with 0.
    const testsupport::ProgramRun again = Run({"--undo"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.output.find("Nothing to undo"), std::string::npos) << again.output;
}

TEST_F(TerminalSweep, AFileThatCannotBeDeletedEndsWithThree)
{
    // Found through the rule's subfolders, so the sweep meets three files and can move two.
    testsupport::WriteFile(tree_ / "held/c.tmp", "c");
    Store(true, false);
    const AppendOnlyFolder held(tree_ / "held");
    if (!held.Held())
        GTEST_SKIP() << "no folder can be made append-only here";
    const testsupport::ProgramRun run = Run({"--sweep"});
    EXPECT_EQ(run.status, 3) << run.output;
    // rfind from position 0 tests for a prefix, so the reason in the brackets may read as it
    // likes.
    EXPECT_EQ(run.output.rfind("Moved 2 files (5 bytes) to the trash; 1 could not be deleted (", 0), 0u) << run.output;
    EXPECT_TRUE(fs::exists(tree_ / "held/c.tmp"));
    EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));

    // What went is put back all the same.
    const testsupport::ProgramRun undo = Run({"--undo"});
    EXPECT_EQ(undo.status, 0) << undo.output;
    EXPECT_TRUE(fs::exists(tree_ / "a.tmp"));
}

TEST_F(TerminalSweep, AnUndoThatCannotPutAFileBackEndsWithThree)
{
    Store(true, false);
    // Both files are in the trash now, which leaves the name a.tmp free to be taken.
    ASSERT_EQ(Run({"--sweep"}).status, 0);
    // Never over a file that took the place meanwhile.
    testsupport::WriteFile(tree_ / "a.tmp", "new");
    const testsupport::ProgramRun undo = Run({"--undo"});
    EXPECT_EQ(undo.status, 3) << undo.output;
    // b.tmp returns alone. a.tmp stays in the trash, as checked below, so its old content is not
    // lost.
    EXPECT_EQ(undo.output, "Restored 1 file; 1 could not be restored\n");
    EXPECT_EQ(testsupport::ReadFile(tree_ / "a.tmp"), "new");
    EXPECT_EQ(testsupport::ReadFile(tree_ / "b.tmp"), "bbb");
    EXPECT_TRUE(trashtools::TrashListShows((tree_ / "a.tmp").string()));
}

TEST_F(TerminalSweep, UnreadableRulesOrSettingsDeleteNothing)
{
    // The damage is a function because it has to be done inside the loop, after SetUp.
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // In the first case the rule for *.txt is unreadable, yet the sound *.tmp rule ahead of it
    // must not run either: a.tmp and b.tmp have to stay.
    const Case cases[] = {
        {"a rule's age", [&] { Store(true, false, {{tree_.string(), "*.txt", "> x Days", "  ", "Yes"}}); }},
        {"the settings file", [&] { testsupport::WriteFile(Hive(), "not a registry file\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.damage();
        // Read after the damage, so the check also shows that the damaged file was not repaired or
        // replaced.
        const std::string hive = testsupport::ReadFile(Hive());
        // --yes rules out that the sweep stopped merely for want of an answer.
        const testsupport::ProgramRun run = Run({"--sweep", "--yes"});
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_FALSE(run.output.empty());
        ExpectUntouched(hive);
    }
}

TEST_F(TerminalSweep, ARuleForAWholeFolderIsLeftOutAndSaid)
{
    // If it were not left out, it would take the private home's files,
    // the settings among them.
    Store(true, false, {{home_.Home().string(), "*", "  ", "  ", "Yes"}});
    // Leaving out one rule is no failure: the status is 0, the message names the folder, and the
    // tree's own rule is still carried out.
    const testsupport::ProgramRun run = Run({"--sweep"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The rule for " + home_.Home().string() + " was left out"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Moved 2 files (5 bytes) to the trash"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(Hive()));
}

TEST_F(TerminalSweep, ArgumentsItDoesNotTakeChangeNothing)
{
    // With the question off, a sweep that passed over the bad argument would delete at once and be
    // caught by ExpectUntouched.
    Store(true, false);
    const std::string hive = testsupport::ReadFile(Hive());
    // Two options that contradict each other, a short form that does not exist, an option of
    // --list and an option of --sweep given to --undo.
    const std::vector<std::string> refused[] = {
        {"--sweep", "--trash", "--for-good"}, {"--sweep", "-y"}, {"--sweep", "--null"}, {"--undo", "--yes"}};
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(arguments.back());
        const testsupport::ProgramRun run = Run(arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("Dustrel --help"), std::string::npos) << run.output;
        ExpectUntouched(hive);
    }
}

// The daily timer's sweep, on a session bus with a notification service of
// the test's own: the desktop is told, and its Undo puts the sweep back.
TEST_F(TerminalSweep, TheTimersSweepCanBeUndoneFromTheNotification)
{
    struct Case {
        const char* answer;
        bool restored;
    };
    // One round chooses Undo in the notification, the other closes it, and the file checks below
    // are reversed between them.
    for (const Case& c : {Case{"--answer=undo", true}, Case{"--dismiss", false}}) {
        SCOPED_TRACE(c.answer);
        SetUp();
        fs::remove_all(home_.DataHome() / "Trash");
        Store(false, true);
        // dbus-run-session starts a bus that lasts as long as its command, and the probe runs the
        // program on it. Standard error is left out so that the output begins with the
        // notification's fields.
        const testsupport::ProgramRun run = Run({"--sweep", "--trash", "--yes"}, false,
                                                {"dbus-run-session", "--", NOTIFICATION_PROBE, "--actions", c.answer});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.rfind("Dustrel\tdustrel\tMoved 2 files (5 bytes) to the trash\t", 0), 0u) << run.output;
        EXPECT_NE(run.output.find("\tundo,Undo\t"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Restored 2 files") != std::string::npos, c.restored) << run.output;
        EXPECT_EQ(fs::exists(tree_ / "a.tmp"), c.restored);
        // The opposite of the line above: a file is either back in the tree or still in the trash.
        EXPECT_EQ(trashtools::TrashListShows((tree_ / "b.tmp").string()), !c.restored);
    }
}

// A bus that is named but does not answer: the sweep ends as without one.
TEST_F(TerminalSweep, ABusThatIsNotThereHoldsNothing)
{
    Store(true, false);
    // The address names a socket that was not made, so connecting fails. As `before` is not empty,
    // Run leaves the address variable to the env command.
    const testsupport::ProgramRun run =
        Run({"--sweep"}, true, {"env", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home_.Root() / "no-bus").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Moved 2 files (5 bytes) to the trash"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));
}

// What became of each file, read by Python's own JSON reader: one line per
// file, its rule and outcome, the reason of a failure, then the totals.
TEST_F(TerminalSweep, JsonLinesSayWhatBecameOfEachFile)
{
    // Made once for both rounds, since neither can delete it from the append-only folder.
    testsupport::WriteFile(tree_ / "held/c.tmp", "c");
    testsupport::WriteFile(tree_ / "d.log", "dddd");
    struct Case {
        std::vector<std::string> arguments;
        const char* outcome;
    };
    for (const Case& c : {Case{{"--trash"}, "trashed"}, Case{{"--for-good"}, "deleted"}}) {
        SCOPED_TRACE(c.outcome);
        SetUp();
        fs::remove_all(home_.DataHome() / "Trash");
        testsupport::WriteFile(tree_ / "d.log", "dddd");
        // Makes *.log rule 2, with subfolders off, so the objects have to tell two rules apart.
        Store(true, true, {{tree_.string(), "*.log", "  ", "  ", " "}});
        // Lives for one round; the flag is cleared at its end and set again in the next.
        const AppendOnlyFolder held(tree_ / "held");
        if (!held.Held())
            GTEST_SKIP() << "no folder can be made append-only here";
        std::vector<std::string> arguments = {"--sweep", "--json", "--yes"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The summary goes to standard error, which is left out here, so that each line is JSON.
        const testsupport::ProgramRun run = Run(arguments, false);
        EXPECT_EQ(run.status, 3);
        // Turns each object into one line with bars between the fields, with "-" where there is no
        // reason. A line that is no JSON makes Python fail, and the status check below reports it.
        const testsupport::ProgramRun read = testsupport::RunProgram(
            {"python3", "-c",
             "import json, sys\n"
             "for line in sys.stdin:\n"
             "    o = json.loads(line)\n"
             "    if 'path' in o:\n"
             "        print(o['path'].rsplit('/', 1)[1], o['size'], o['rule'], o['why']['spec'], o['outcome'],\n"
             "              o.get('reason', '-'), sep='|')\n"
             "    else:\n"
             "        print(o['files'], o['bytes'], o['failed'], sep='|')\n"},
            run.output);
        ASSERT_EQ(read.status, 0) << run.output;
        const std::string outcome = c.outcome;
        // The totals count the file that failed too: 2 + 3 + 1 + 4 bytes make 10 over 4 files, 1
        // of them failed. The reason is the system's text for a move or removal the folder does
        // not permit.
        EXPECT_EQ(read.output, "a.tmp|2|1|*.tmp|" + outcome + "|-\n" + "b.tmp|3|1|*.tmp|" + outcome + "|-\n"
                                   + "c.tmp|1|1|*.tmp|failed|Operation not permitted\n" + "d.log|4|2|*.log|"
                                   + outcome + "|-\n" + "4|10|1\n")
            << run.output;
        EXPECT_FALSE(fs::exists(tree_ / "d.log"));
        EXPECT_EQ(trashtools::TrashListShows((tree_ / "d.log").string()), outcome == "trashed");
    }
}

TEST_F(TerminalSweep, NothingFoundAndNothingToUndo)
{
    // The question is on and there is no terminal, which ends with 2 when files are found. With
    // none found there is nothing to ask, so the status is 0.
    Store(true, true);
    fs::remove(tree_ / "a.tmp");
    fs::remove(tree_ / "b.tmp");
    const testsupport::ProgramRun sweep = Run({"--sweep"});
    EXPECT_EQ(sweep.status, 0) << sweep.output;
    EXPECT_EQ(sweep.output, "No files were found.\n");
    const testsupport::ProgramRun undo = Run({"--undo"});
    EXPECT_EQ(undo.status, 0) << undo.output;
    EXPECT_EQ(undo.output, "Nothing to undo: no deletion into the trash is on record.\n");
    // Neither a sweep without files nor an undo without a record may leave one behind.
    EXPECT_FALSE(fs::exists(Record()));
}

} // namespace
