// The sweep run on real trees, real shortcut files and real locks, with a
// user interface of plain records standing in for the windows: it notes
// what the run showed, in order, and lets a test act from inside the pump
// as a user would (press Stop, press Start again).

#include "main_program/engine/SweepRun.h"
#include "platform/fileaccess/OpenCheckRun.h"

#include "main_program/engine/FileDeletion.h"
#include "platform/fileaccess/FileReach.h"
#include "platform/shelllink/ShellLink.h"
#include "platform/shelllink/ShellLinkWriter.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/LinkTree.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using dustrel::FoundFileRow;
using dustrel::SweepRule;
using testsupport::MakeFile;
using testsupport::SetModified;
using testsupport::WriteFile;

class FakeUi : public dustrel::SweepWindow, public dustrel::SweepProgress, public dustrel::InfoLabel {
public:
    // SweepWindow
    std::vector<SweepRule> RuleRows() const override { return rules; }
    void ClearResults() override
    {
        results.clear();
        Note("clear");
    }
    void AppendResults(std::vector<FoundFileRow> rows) override
    {
        Note("append", std::to_string(rows.size()));
        results.insert(results.end(), rows.begin(), rows.end());
    }
    std::string StatusPanelText(int panel) const override { return panels[panel]; }
    void SetStatusPanelText(int panel, std::string_view text) override
    {
        panels[panel] = std::string(text);
        Note(panel == 0 ? "panel0" : "panel1", text);
    }
    void SetStartEnabled(bool enabled) override
    {
        startEnabled = enabled;
        Note(enabled ? "start on" : "start off");
    }

    // SweepProgress
    void ShowProgress() override
    {
        dialogShown = true;
        Note("show");
    }
    void HideProgress() override
    {
        dialogShown = false;
        Note("hide");
    }
    void SetActivity(std::string_view text) override
    {
        label3 = std::string(text);
        Note("Label3", label3);
    }
    void SetStatus(std::string_view text) override
    {
        status = std::string(text);
        std::string quoted(1, '\'');
        quoted.append(status).push_back('\'');
        Note("Status", quoted);
    }
    void RepaintProgress() override { Note("repaint"); }
    dustrel::InfoLabel* EntryLabel() override { return this; }

    // InfoLabel: one call per entry the scanner examines.
    void ShowEntry(std::string_view folder, std::string_view name) override
    {
        ++entries;
        status = dustrel::InfoLabelText(folder, name);
        if (startEnabled)
            entryWithStartEnabled = true;
        if (onEntry)
            onEntry();
    }

    void Note(std::string_view event, std::string_view detail = {})
    {
        std::string entry(event);
        if (!detail.empty() || event == "panel0" || event == "panel1") {
            entry += ' ';
            entry.append(detail);
        }
        log.push_back(std::move(entry));
    }

    std::vector<SweepRule> rules;
    std::vector<FoundFileRow> results;
    std::string panels[2] = {"", "Ready"};
    bool startEnabled = true;
    bool dialogShown = false;
    std::string label3;
    std::string status;
    std::vector<std::string> log;
    int entries = 0;
    bool entryWithStartEnabled = false;
    std::function<void()> onEntry;
    std::function<void()> onPump;
};

SweepRule Rule(const fs::path& location, std::string specs, bool subDirs = true)
{
    return SweepRule{location.string(), std::move(specs), "None", "None", dustrel::FormatSubDirText(subDirs)};
}

class SweepRunTest : public testing::Test {
protected:
    SweepRunTest()
    {
        platform::SetUserFormat(platform::UserFormat{});
        root_ = tree_.Path();
    }

    // A run whose pump passes every call on, so that a test acting from the
    // pump sees each yield point.
    dustrel::SweepRun& Run()
    {
        if (!run_) {
            dustrel::SweepServices services;
            services.pump = dustrel::ThrottledPump::Unthrottled([this] {
                ui_.Note("pump");
                if (ui_.onPump)
                    ui_.onPump();
            });
            services.iconIndex = [](const std::string& path) { return dustrel::HasShortcutExtension(path) ? 7 : 3; };
            run_ = std::make_unique<dustrel::SweepRun>(ui_, ui_, std::move(services));
        }
        return *run_;
    }

    std::vector<std::string> ResultPaths() const
    {
        std::vector<std::string> paths;
        for (const FoundFileRow& row : ui_.results)
            paths.push_back(row.Path);
        return paths;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string P(const char* relative) const { return (root_ / relative).string(); }

    // The run ended as it must, whatever ended it.
    void ExpectIdle() const
    {
        EXPECT_FALSE(run_->RunInProgress());
        EXPECT_FALSE(ui_.dialogShown);
        EXPECT_TRUE(ui_.startEnabled);
        EXPECT_FALSE(run_->FileScan().StopScan);
    }

    void WriteLink(const fs::path& path, const fs::path& target)
    {
        platform::ShellLinkSpec spec;
        spec.targetPath = target.string();
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(platform::WriteShellLink(path.string(), spec));
    }

    testsupport::TestHome home_;
    testsupport::TempDir tree_;
    fs::path root_;
    FakeUi ui_;
    std::unique_ptr<dustrel::SweepRun> run_;
};

TEST_F(SweepRunTest, EmptyRuleListEmptiesTheResultsAndFinishes)
{
    ui_.results.push_back(dustrel::MakeFoundFileRow("/x/old.tmp", 1, 0, 0));
    ui_.panels[0] = "a hint";
    Run().RunSweep();
    EXPECT_TRUE(ui_.results.empty());
    EXPECT_EQ(ui_.panels[0], " ");
    EXPECT_EQ(ui_.panels[1], "Search Finished!!");
    const std::vector<std::string> expected = {"panel1 Searching!!",       "panel0  ", "show", "clear",
                                               "panel1 Search Finished!!", "hide"};
    EXPECT_EQ(ui_.log, expected);
    ExpectIdle();
}

// The location as written, with or without its closing separator, starts
// every Location; files of subfolders get their own folder.
class SweepRunLocationTest : public SweepRunTest, public testing::WithParamInterface<bool> {};

TEST_P(SweepRunLocationTest, NameAndLocationSplitAtTheLastSeparator)
{
    MakeFile(root_ / "TEMP/A.TMP", 3);
    MakeFile(root_ / "TEMP/SUB/b.tmp", 4);
    MakeFile(root_ / "TEMP/SUB/c.txt", 4);
    const std::string location = (root_ / "TEMP").string() + (GetParam() ? "/" : "");
    ui_.rules = {SweepRule{location, "*.tmp", "None", "None", "Yes"}};
    Run().RunSweep();
    ASSERT_EQ(ui_.results.size(), 2u);
    const std::string temp = (root_ / "TEMP").string() + "/";
    EXPECT_EQ(ui_.results[0].Name(), "A.TMP");
    EXPECT_EQ(ui_.results[0].Location(), temp);
    EXPECT_EQ(ui_.results[0].Path, temp + "A.TMP");
    EXPECT_EQ(ui_.results[1].Name(), "b.tmp");
    EXPECT_EQ(ui_.results[1].Location(), temp + "SUB/");
    EXPECT_EQ(ui_.results[1].Path, temp + "SUB/b.tmp");
    for (const FoundFileRow& row : ui_.results) {
        EXPECT_EQ(std::string(row.Location()) + std::string(row.Name()), row.Path);
        EXPECT_EQ(row.ImageIndex, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(ClosingSeparator, SweepRunLocationTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "Given" : "Missing"; });

TEST_F(SweepRunTest, NameOfBytesThatAreNoUtf8IsKeptAsFound)
{
    const std::string name = "caf\xe9.tmp"; // Latin-1, not UTF-8
    MakeFile(root_ / name, 1);
    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();
    ASSERT_EQ(ui_.results.size(), 1u);
    EXPECT_EQ(ui_.results[0].Name(), name);
    EXPECT_EQ(ui_.results[0].Path, (root_ / name).string());
}

// A child process that holds a lock on the file until the holder ends.
class LockHolder {
public:
    LockHolder(const fs::path& path, int (*lock)(int fd))
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
            const char ok = fd >= 0 && lock(fd) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char ok = 'n';
        locked_ = pid_ > 0 && read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    ~LockHolder()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

int FcntlWriteLock(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_SETLK, &lock);
}
int ExclusiveFlock(int fd)
{
    return flock(fd, LOCK_EX);
}

TEST_F(SweepRunTest, FilesThatCannotBeWrittenAreNotListed)
{
    MakeFile(root_ / "plain.tmp", 1);
    MakeFile(root_ / "readonly.tmp", 1);
    fs::permissions(root_ / "readonly.tmp", fs::perms::owner_read | fs::perms::group_read);
    MakeFile(root_ / "flocked.tmp", 1);
    MakeFile(root_ / "fcntl-locked.tmp", 1);
    LockHolder flocked(root_ / "flocked.tmp", ExclusiveFlock);
    LockHolder fcntlLocked(root_ / "fcntl-locked.tmp", FcntlWriteLock);
    ASSERT_TRUE(flocked.Locked());
    ASSERT_TRUE(fcntlLocked.Locked());
    // A running program's file cannot be opened for writing.
    fs::copy_file("/bin/sleep", root_ / "running.tmp");
    fs::permissions(root_ / "running.tmp", fs::perms::owner_all);
    const pid_t program = fork();
    if (program == 0) {
        execl((root_ / "running.tmp").c_str(), "running.tmp", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(program, 0);
    // Wait until the program really runs from the file.
    const fs::path exe = fs::path("/proc") / std::to_string(program) / "exe";
    std::error_code ec;
    for (int i = 0; i < 500 && fs::read_symlink(exe, ec) != root_ / "running.tmp"; ++i)
        usleep(10'000);

    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);

    EXPECT_EQ(ResultPaths(), std::vector<std::string>{P("plain.tmp")});
    EXPECT_EQ(ui_.panels[1], "Search Finished!!");
}

// Removing a file needs its folder: a file whose folder the user may not
// change is collected, yet not listed.
TEST_F(SweepRunTest, FileInAFolderTheUserMayNotChangeIsNotListed)
{
    MakeFile(root_ / "open/a.tmp", 1);
    MakeFile(root_ / "closed/b.tmp", 1);
    fs::permissions(root_ / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    ui_.rules = {Rule(root_, "*.tmp")};
    testsupport::WithoutFileCapabilities asUser;
    if (!asUser.Active())
        GTEST_SKIP() << "running as root and the file capabilities cannot be dropped";
    Run().RunSweep();
    // The run keeps no list of its own; the scanner alone, set as the run
    // left it, collects both.
    EXPECT_TRUE(run_->FileScan().FileList.empty());
    run_->FileScan().SetStartScan(true);
    EXPECT_EQ(Sorted(run_->FileScan().FileList), Sorted({P("closed/b.tmp"), P("open/a.tmp")}));
    EXPECT_EQ(ResultPaths(), std::vector<std::string>{P("open/a.tmp")});
}

// A file collected by the scan and gone before it is examined leaves no row.
TEST_F(SweepRunTest, FileGoneBeforeItsExaminationIsNotListed)
{
    MakeFile(root_ / "a.tmp", 1);
    MakeFile(root_ / "b.tmp", 1);
    const std::string gone = P("a.tmp");
    bool removed = false;
    ui_.onPump = [&] {
        const std::vector<std::string>& collected = run_->FileScan().FileList;
        if (!removed && std::find(collected.begin(), collected.end(), gone) != collected.end())
            removed = fs::remove(gone);
    };
    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();
    ASSERT_TRUE(removed);
    EXPECT_EQ(ResultPaths(), std::vector<std::string>{P("b.tmp")});
    EXPECT_EQ(ui_.panels[1], "Search Finished!!");
}

// Shortcuts are tested whatever rule found them, and only the broken ones
// are listed; "Testing Shortcuts..." shows from the first shortcut on.
TEST_F(SweepRunTest, ShortcutRuleListsOnlyBrokenShortcuts)
{
    MakeFile(root_ / "target.txt", 1);
    fs::create_directories(root_ / "folder");
    WriteLink(root_ / "links/intact.lnk", root_ / "target.txt");
    WriteLink(root_ / "links/to-folder.LNK", root_ / "folder");
    WriteLink(root_ / "links/broken.lnk", root_ / "gone.txt");
    WriteLink(root_ / "links/sub/Broken2.Lnk", root_ / "gone-folder");
    // A broken shortcut that may not be written: tested, yet not listed.
    WriteLink(root_ / "links/readonly.lnk", root_ / "gone.txt");
    fs::permissions(root_ / "links/readonly.lnk", fs::perms::owner_read);

    ui_.rules = {Rule(root_ / "links", "*.lnk")};
    Run().RunSweep();

    EXPECT_EQ(Sorted(ResultPaths()), Sorted({P("links/broken.lnk"), P("links/sub/Broken2.Lnk")}));
    for (const FoundFileRow& row : ui_.results)
        EXPECT_EQ(row.ImageIndex, 7);
    const auto first = std::find(ui_.log.begin(), ui_.log.end(), "Label3 Searching for broken shortcuts");
    ASSERT_NE(first, ui_.log.end());
    const std::vector<std::string> afterRule(first, first + 5);
    const std::vector<std::string> expectedRule = {"Label3 Searching for broken shortcuts", "Status ''", "repaint",
                                                   "start off", "pump"};
    EXPECT_EQ(afterRule, expectedRule);
    // "Testing Shortcuts..." is set once, with a blank Status, and stays.
    EXPECT_EQ(std::count(ui_.log.begin(), ui_.log.end(), "Label3 Testing Shortcuts..."), 1);
    const auto testing = std::find(ui_.log.begin(), ui_.log.end(), "Label3 Testing Shortcuts...");
    ASSERT_GE(std::distance(testing, ui_.log.end()), 3);
    EXPECT_EQ(*(testing + 1), "Status ' '");
    EXPECT_EQ(*(testing + 2), "repaint");
    EXPECT_EQ(ui_.label3, "Testing Shortcuts...");
}

// A symbolic link that leads nowhere is what a broken shortcut is: listed,
// as find -xtype l lists it (a loop too), by its own name, with its own
// size and time; a link whose target exists is not, and no folder is
// entered through a link.
TEST_F(SweepRunTest, LinksLeadingNowhereAreListedAsFindSaysAndNoOthers)
{
    testsupport::LinkKinds(root_);
    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();

    std::set<std::string> links;
    std::vector<std::string> files;
    for (const FoundFileRow& row : ui_.results) {
        if (!row.Reach.link) {
            files.push_back(row.Path);
            continue;
        }
        links.insert(row.Path);
        struct statx sx {};
        ASSERT_EQ(platform::StatxIdentity(AT_FDCWD, row.Path.c_str(), AT_SYMLINK_NOFOLLOW, sx), 0) << row.Path;
        EXPECT_TRUE(S_ISLNK(sx.stx_mode)) << row.Path;
        EXPECT_EQ(row.Reach.identity, platform::IdentityOf(sx)) << row.Path;
        EXPECT_EQ(row.Size, static_cast<std::int64_t>(sx.stx_size)) << row.Path;
        EXPECT_EQ(row.Size, static_cast<std::int64_t>(fs::read_symlink(row.Path).string().size())) << row.Path;
        EXPECT_EQ(row.LastWrite, static_cast<std::int64_t>(sx.stx_mtime.tv_sec)) << row.Path;
    }
    const testsupport::FoundLinks find = testsupport::FindBrokenLinks(root_, "*.tmp");
    EXPECT_EQ(links, find.Both());
    EXPECT_EQ(links.size(), 11u);
    EXPECT_TRUE(links.count(P("loopa.tmp")) && links.count(P("self.tmp")) && links.count(P("sub/climbs.tmp")));
    EXPECT_FALSE(links.count(P("named.txt")));
    EXPECT_EQ(Sorted(files), Sorted({P("real.tmp"), P("folder/inner.tmp")}));
}

TEST_F(SweepRunTest, AgeAndSizeCriteriaJudgeTheLinksOwnTimeAndSize)
{
    fs::create_symlink("missing", root_ / "old.tmp");
    fs::create_symlink("missing", root_ / "new.tmp");
    std::string far;
    while (far.size() < 1500)
        far += "folder/";
    fs::create_symlink(far + "missing", root_ / "long.tmp");
    ASSERT_TRUE(SetModified(root_ / "old.tmp", testsupport::LocalDayAt(-40, 12)));
    ASSERT_TRUE(SetModified(root_ / "long.tmp", testsupport::LocalDayAt(-40, 12)));
    ui_.rules = {
        SweepRule{root_.string(), "*.tmp", dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThan, 30), "None",
                  "No"},
        SweepRule{root_.string(), "*.tmp", "None",
                  dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1, dustrel::TSizeUnit::suKBytes), "No"}};
    Run().RunSweep();
    EXPECT_EQ(Sorted(ResultPaths()), Sorted({P("old.tmp"), P("long.tmp"), P("old.tmp"), P("new.tmp")}));
}

// A link named like a shortcut is a link: it is never read as a shortcut
// file (through it), so it is no unreadable shortcut either.
TEST_F(SweepRunTest, ABrokenLinkNamedLikeAShortcutIsListedAsALink)
{
    fs::create_symlink("gone.lnk", root_ / "broken.lnk");
    WriteLink(root_ / "target.lnk", root_ / "gone.txt");
    fs::create_symlink("target.lnk", root_ / "intact.lnk");
    ui_.rules = {Rule(root_, "*.lnk")};
    EXPECT_NO_THROW(Run().RunSweep());
    EXPECT_EQ(Sorted(ResultPaths()), Sorted({P("broken.lnk"), P("target.lnk")}));
    for (const FoundFileRow& row : ui_.results)
        EXPECT_EQ(row.Reach.link, row.Path == P("broken.lnk")) << row.Path;
}

// Deleting the listed links for good removes each link alone: every target,
// every link not listed and every file stays as it was.
TEST_F(SweepRunTest, DeletingListedLinksLeavesEverythingTheyPointAt)
{
    testsupport::LinkKinds(root_);
    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();
    std::set<fs::path> expected = testsupport::TreeOf(root_);
    dustrel::FileDeleter deleter(false);
    for (const FoundFileRow& row : ui_.results) {
        if (!row.Reach.link)
            continue;
        EXPECT_TRUE(deleter.Delete(row.Path, row.Reach)) << row.Path << " " << errno;
        expected.erase(row.Path);
    }
    EXPECT_EQ(testsupport::TreeOf(root_), expected);
    EXPECT_EQ(testsupport::ReadFile(root_ / "real.tmp"), "12345");
    EXPECT_EQ(testsupport::ReadFile(root_ / "folder/inner.tmp"), "inner");
    EXPECT_EQ(fs::read_symlink(root_ / "chain1"), "chain2");
    EXPECT_EQ(fs::read_symlink(root_ / "named.txt"), "missing.tmp");
}

// A link's row deletes nothing once a regular file has taken the link's
// name, nor a regular file's row a link in the file's place.
TEST_F(SweepRunTest, ALinksRowAndAFilesRowDeleteOnlyTheirOwnKind)
{
    fs::create_symlink("missing", root_ / "link.tmp");
    MakeFile(root_ / "file.tmp", 3);
    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();
    ASSERT_EQ(ui_.results.size(), 2u);
    fs::remove(root_ / "link.tmp");
    MakeFile(root_ / "link.tmp", 4);
    fs::remove(root_ / "file.tmp");
    fs::create_symlink("missing", root_ / "file.tmp");
    for (const bool trash : {false, true}) {
        dustrel::FileDeleter deleter(trash);
        for (const FoundFileRow& row : ui_.results)
            EXPECT_FALSE(deleter.Delete(row.Path, row.Reach)) << row.Path;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root_ / "link.tmp")));
    EXPECT_TRUE(fs::is_symlink(root_ / "file.tmp"));
}

TEST_F(SweepRunTest, LabelSequenceOfTwoRules)
{
    // The second rule holds a shortcut among its files; the first has none.
    MakeFile(root_ / "one/a.tmp", 1);
    MakeFile(root_ / "two/b.dat", 1);
    WriteLink(root_ / "two/sub/gone.lnk", root_ / "missing");
    MakeFile(root_ / "three/c.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp"), Rule(root_ / "two", "*.*"), Rule(root_ / "three", "*.tmp")};

    // A pump that never passes a scanner yield on, so the log holds the
    // run's own pump before each scan only.
    dustrel::SweepServices services;
    services.pump = dustrel::ThrottledPump([this] { ui_.Note("pump"); }, std::chrono::hours(1));
    dustrel::SweepRun run(ui_, ui_, std::move(services));
    run.RunSweep();

    const std::vector<std::string> expected = {"panel1 Searching!!",
                                               "panel0  ",
                                               "show",
                                               "clear",
                                               "Label3 Searching for *.tmp",
                                               "Status ''",
                                               "repaint",
                                               "start off",
                                               "pump",
                                               "start on",
                                               "append 1",
                                               "Label3 Searching for *.*",
                                               "Status ''",
                                               "repaint",
                                               "start off",
                                               "pump",
                                               "start on",
                                               "Label3 Testing Shortcuts...",
                                               "Status ' '",
                                               "repaint",
                                               "append 2",
                                               "Label3 Searching for *.tmp",
                                               "Status ''",
                                               "repaint",
                                               "start off",
                                               "pump",
                                               "start on",
                                               "append 1",
                                               "panel1 Search Finished!!",
                                               "hide"};
    EXPECT_EQ(ui_.log, expected);
    EXPECT_FALSE(ui_.entryWithStartEnabled) << "EBStart must be disabled while a scan runs";
    EXPECT_GT(ui_.entries, 0);
}

struct TextCase {
    const char* what;
    std::int64_t size;
    int hour;
    int minute;
    const char* separator;
    const char* datePattern;
    const char* size_text;
    const char* date_text;
    const char* time_text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.what;
}

class SweepRunTextTest : public SweepRunTest, public testing::WithParamInterface<TextCase> {};

// A row's texts come from the size and the last-write time of the file, in
// local time and the user's formats.
TEST_P(SweepRunTextTest, RowTexts)
{
    const TextCase& c = GetParam();
    platform::SetUserFormat(platform::UserFormat{c.separator, c.datePattern});
    ASSERT_TRUE(testsupport::MakeSparseFile(root_ / "f.tmp", c.size));
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2; // March
    when.tm_mday = 9;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    when.tm_sec = 59;
    when.tm_isdst = -1;
    ASSERT_TRUE(SetModified(root_ / "f.tmp", std::mktime(&when)));

    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();
    ASSERT_EQ(ui_.results.size(), 1u);
    const platform::UserFormat& format = platform::CurrentUserFormat();
    const dustrel::FoundFileRow& row = ui_.results[0];
    EXPECT_EQ(dustrel::ResultSizeText(row.Size, format), c.size_text);
    EXPECT_EQ(dustrel::ResultDateText(static_cast<std::time_t>(row.LastWrite), format), c.date_text);
    EXPECT_EQ(dustrel::ResultTimeText(static_cast<std::time_t>(row.LastWrite)), c.time_text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepRunTextTest,
    testing::Values(TextCase{"afternoon", 1234, 13, 7, ",", "M/d/yy", "1,234", "3/9/24", "1:07 PM"},
                    TextCase{"after_midnight", 1234, 0, 5, ",", "M/d/yy", "1,234", "3/9/24", "12:05 AM"},
                    TextCase{"after_noon", 1234, 12, 30, ",", "M/d/yy", "1,234", "3/9/24", "12:30 PM"},
                    TextCase{"before_noon", 0, 11, 59, ",", "M/d/yy", "0", "3/9/24", "11:59 AM"},
                    TextCase{"late", 999, 23, 0, ",", "M/d/yy", "999", "3/9/24", "11:00 PM"},
                    TextCase{"user_formats", 1234567, 9, 41, ".", "dd.MM.yyyy", "1.234.567", "09.03.2024", "9:41 AM"},
                    TextCase{"narrow_no_break_space", 1234, 13, 7, "\xe2\x80\xaf", "yyyy-MM-dd",
                             "1\xe2\x80\xaf"
                             "234",
                             "2024-03-09", "1:07 PM"},
                    // Beyond 32 bits: listed with its true size.
                    TextCase{"three_gibibytes", 3LL << 30, 13, 7, ",", "M/d/yy", "3,221,225,472", "3/9/24", "1:07 PM"}),
    [](const auto& test) { return std::string(test.param.what); });

// Rules one and three hold a file each; rule two holds many, and the stop
// command comes while it scans.
TEST_F(SweepRunTest, StopDuringTheSecondOfThreeRules)
{
    MakeFile(root_ / "one/a.tmp", 1);
    for (int i = 0; i < 20; ++i)
        MakeFile(root_ / "two" / (std::to_string(i) + ".tmp"), 1);
    MakeFile(root_ / "three/c.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp"), Rule(root_ / "two", "*.tmp"), Rule(root_ / "three", "*.tmp")};
    int secondRuleEntries = 0;
    ui_.onEntry = [&] {
        if (run_->FileScan().Directory == ui_.rules[1].Location && ++secondRuleEntries == 5)
            run_->EBAbortClick();
    };
    Run().RunSweep();

    std::size_t fromTwo = 0;
    for (const FoundFileRow& row : ui_.results) {
        EXPECT_NE(row.Location(), (root_ / "three").string() + "/") << "the third rule must not be searched";
        if (row.Location() == (root_ / "two").string() + "/")
            ++fromTwo;
    }
    ASSERT_FALSE(ui_.results.empty());
    EXPECT_EQ(ui_.results[0].Path, P("one/a.tmp"));
    EXPECT_NE(run_->FileScan().Directory, ui_.rules[2].Location);
    // The lines collected before the stop are listed, and no others.
    EXPECT_GE(fromTwo, 4u);
    EXPECT_LE(fromTwo, 5u);
    EXPECT_EQ(ui_.panels[1], "Search Aborted!!");
    ExpectIdle();
}

// A stop that comes in the pump just before a scan is not lost when the
// scanner starts.
TEST_F(SweepRunTest, StopInThePumpBeforeAScanEndsTheRun)
{
    MakeFile(root_ / "one/a.tmp", 1);
    MakeFile(root_ / "two/b.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp"), Rule(root_ / "two", "*.tmp")};
    int pumpsAfterActivity = 0;
    ui_.onPump = [&] {
        if (run_->FileScan().Directory == ui_.rules[1].Location && ++pumpsAfterActivity == 1)
            run_->EBAbortClick();
    };
    Run().RunSweep();
    EXPECT_EQ(ResultPaths(), std::vector<std::string>{P("one/a.tmp")});
    EXPECT_EQ(ui_.panels[1], "Search Aborted!!");
    ExpectIdle();
}

TEST_F(SweepRunTest, StopWhileIdleOnlyShowsAbortedAndTheNextRunSearchesAll)
{
    MakeFile(root_ / "one/a.tmp", 1);
    MakeFile(root_ / "two/b.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp"), Rule(root_ / "two", "*.tmp")};
    ui_.startEnabled = false;
    Run().EBAbortClick();
    EXPECT_EQ(ui_.panels[1], "Search Aborted!!");
    EXPECT_TRUE(ui_.startEnabled);
    EXPECT_FALSE(ui_.dialogShown);
    EXPECT_FALSE(Run().RunInProgress());

    Run().RunSweep();
    EXPECT_EQ(ResultPaths(), (std::vector<std::string>{P("one/a.tmp"), P("two/b.tmp")}));
    EXPECT_EQ(ui_.panels[1], "Search Finished!!");
    ExpectIdle();
}

TEST_F(SweepRunTest, StartDuringARunIsRefused)
{
    MakeFile(root_ / "one/a.tmp", 1);
    MakeFile(root_ / "one/b.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp")};
    int starts = 0;
    ui_.onEntry = [&] {
        EXPECT_TRUE(run_->RunInProgress());
        ++starts;
        run_->RunSweep();
    };
    Run().RunSweep();
    EXPECT_GT(starts, 0);
    EXPECT_EQ(std::count(ui_.log.begin(), ui_.log.end(), "clear"), 1);
    EXPECT_EQ(std::count(ui_.log.begin(), ui_.log.end(), "show"), 1);
    EXPECT_EQ(Sorted(ResultPaths()), Sorted({P("one/a.tmp"), P("one/b.tmp")}));
    ExpectIdle();
}

// The run reads the rules as they stood at its start.
TEST_F(SweepRunTest, RuleEditsDuringARunDoNotShiftWhatItReads)
{
    MakeFile(root_ / "one/a.tmp", 1);
    MakeFile(root_ / "two/b.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp"), Rule(root_ / "two", "*.tmp")};
    ui_.onEntry = [&] {
        ui_.rules.erase(ui_.rules.begin());
        ui_.onEntry = nullptr;
    };
    Run().RunSweep();
    EXPECT_EQ(ResultPaths(), (std::vector<std::string>{P("one/a.tmp"), P("two/b.tmp")}));
}

TEST_F(SweepRunTest, TwoRulesMatchingOneFileGiveTwoRows)
{
    MakeFile(root_ / "a.tmp", 1);
    ui_.rules = {Rule(root_, "*.tmp"), Rule(root_, "a.*")};
    Run().RunSweep();
    EXPECT_EQ(ResultPaths(), (std::vector<std::string>{P("a.tmp"), P("a.tmp")}));
}

TEST_F(SweepRunTest, RuleCriteriaReachTheScanner)
{
    MakeFile(root_ / "small.tmp", 999);
    MakeFile(root_ / "large.tmp", 1000);
    MakeFile(root_ / "sub/small.tmp", 10);
    MakeFile(root_ / "old.tmp", 10);
    ASSERT_TRUE(SetModified(root_ / "old.tmp", testsupport::LocalDayAt(-40, 12)));
    ui_.rules = {
        SweepRule{root_.string(), "*.tmp", "None",
                  dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1, dustrel::TSizeUnit::suKBytes), "No"},
        SweepRule{root_.string(), "*.tmp", dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThan, 30), "None",
                  "Yes"}};
    Run().RunSweep();
    EXPECT_EQ(Sorted(ResultPaths()), Sorted({P("small.tmp"), P("old.tmp"), P("old.tmp")}));
}

// Each rule's own exception reaches the scanner, and one rule's does not
// stay for the next; a broken shortcut whose name is excepted is not listed.
TEST_F(SweepRunTest, EachRulesExceptionReachesTheScanner)
{
    MakeFile(root_ / "a.tmp", 1);
    MakeFile(root_ / "keep.tmp", 1);
    MakeFile(root_ / "build/b.tmp", 1);
    WriteLink(root_ / "links/broken.lnk", root_ / "gone.txt");
    WriteLink(root_ / "links/Keep-broken.lnk", root_ / "gone.txt");
    SweepRule excepting = Rule(root_, "*.tmp");
    excepting.Except = "keep*;BUILD";
    SweepRule shortcuts = Rule(root_ / "links", "*.lnk");
    shortcuts.Except = "keep*";
    ui_.rules = {excepting, Rule(root_, "*.tmp"), shortcuts};
    Run().RunSweep();
    EXPECT_EQ(Sorted(ResultPaths()), Sorted({P("a.tmp"), P("a.tmp"), P("build/b.tmp"), P("keep.tmp"),
                                             P("links/broken.lnk")}));
}

// A rule made under fr_FR ("> 100 000 Bytes" with U+202F) and swept under
// de_DE: it reads, and its criterion holds; it ends no run.
TEST_F(SweepRunTest, SizeRuleWrittenUnderAnotherLocale)
{
    MakeFile(root_ / "big.iso", 100001);
    MakeFile(root_ / "edge.iso", 100000);
    platform::SetUserFormat(platform::UserFormat{".", "dd.MM.yy"});
    ui_.rules = {SweepRule{root_.string(), "*.iso", "  ", "> 100\u202f000 Bytes", " "}};
    EXPECT_NO_THROW(Run().RunSweep());
    EXPECT_EQ(ResultPaths(), std::vector<std::string>{P("big.iso")});
    EXPECT_EQ(dustrel::ResultSizeText(ui_.results.at(0).Size, platform::CurrentUserFormat()), "100.001");
    EXPECT_EQ(ui_.panels[1], "Search Finished!!");
}

// A size criterion beyond 32-bit byte counts compares against its whole
// amount: 2,500,000 KBytes are 2.5 GB.
TEST_F(SweepRunTest, SizeRuleBeyond32BitsComparesTheWholeAmount)
{
    ASSERT_TRUE(testsupport::MakeSparseFile(root_ / "large.tmp", 2'600'000'000LL));
    ASSERT_TRUE(testsupport::MakeSparseFile(root_ / "smaller.tmp", 2'400'000'000LL));
    const std::string above =
        dustrel::FormatSizeText(dustrel::TFileCompType::fctGreaterThan, 2'500'000, dustrel::TSizeUnit::suKBytes);
    const std::string below =
        dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 2'500'000, dustrel::TSizeUnit::suKBytes);
    ui_.rules = {SweepRule{root_.string(), "*.tmp", "None", above, "No"},
                 SweepRule{root_.string(), "*.tmp", "None", below, "No"}};
    Run().RunSweep();
    ASSERT_EQ(ResultPaths(), (std::vector<std::string>{P("large.tmp"), P("smaller.tmp")}));
    EXPECT_EQ(ui_.results[0].Size, 2'600'000'000LL);
    EXPECT_EQ(ui_.results[1].Size, 2'400'000'000LL);
    EXPECT_EQ(dustrel::ResultSizeText(ui_.results[0].Size, platform::CurrentUserFormat()), "2,600,000,000");
}

// A rule text whose number cannot be read ends the run at that rule, before
// its scan; the rows so far stay and the run has ended when the error comes.
TEST_F(SweepRunTest, ConversionErrorInTheSecondRule)
{
    MakeFile(root_ / "one/a.tmp", 1);
    MakeFile(root_ / "two/b.tmp", 1);
    MakeFile(root_ / "three/c.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp"), Rule(root_ / "two", "*.tmp"), Rule(root_ / "three", "*.tmp")};
    ui_.rules[1].AgeText = "> 5x Days";
    int entriesAfterFirstRule = -1;
    ui_.onEntry = [&] {
        if (run_->FileScan().Directory != ui_.rules[0].Location)
            entriesAfterFirstRule = ui_.entries;
    };
    try {
        Run().RunSweep();
        FAIL() << "the conversion error must reach the caller";
    } catch (const dustrel::EConvertError& error) {
        EXPECT_STREQ(error.what(), "'5x' is not a valid integer value");
        // Raised after step 8: the status and the dialog are already final.
        EXPECT_EQ(ui_.panels[1], "Search Finished!!");
        ExpectIdle();
    }
    EXPECT_EQ(entriesAfterFirstRule, -1) << "no later rule may be scanned";
    EXPECT_EQ(ResultPaths(), std::vector<std::string>{P("one/a.tmp")});
    ASSERT_GE(ui_.log.size(), 2u);
    EXPECT_EQ(ui_.log.back(), "hide");

    // The next run is not affected.
    ui_.rules[1].AgeText = "None";
    Run().RunSweep();
    EXPECT_EQ(ResultPaths(), (std::vector<std::string>{P("one/a.tmp"), P("two/b.tmp"), P("three/c.tmp")}));
}

// The 76-byte header of a shell link with the given flags, then rest.
std::string LinkHeader(std::uint32_t flags, const std::string& rest)
{
    std::string bytes(76, '\0');
    const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    bytes[0] = 0x4C;
    for (int i = 0; i < 16; ++i)
        bytes[4 + i] = static_cast<char>(clsid[i]);
    for (int i = 0; i < 4; ++i)
        bytes[20 + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
    bytes[60] = 1; // SW_SHOWNORMAL
    return bytes + rest;
}

// Shortcut files the reader fails on, as anyone may drop them into a
// shared folder: each is left out, the run goes on through every rule, and
// the reader's errors come once, after the run has ended.
TEST_F(SweepRunTest, ShortcutsThatCannotBeReadAreLeftOutAndTheRunGoesOn)
{
    MakeFile(root_ / "one/a.tmp", 1);
    MakeFile(root_ / "two/b.dat", 1);
    WriteFile(root_ / "two/sub/no-link.lnk", "this is no shell link");
    fs::permissions(root_ / "two/sub/no-link.lnk", fs::perms::owner_read); // fails the open check as well
    // An ID list of 65,535 bytes in a file of 88.
    const std::string idList = LinkHeader(0x01, std::string("\xFF\xFF", 2) + std::string(10, '\x01'));
    ASSERT_EQ(idList.size(), 88u);
    WriteFile(root_ / "two/sub/id-list.lnk", idList);
    // A LinkInfo that claims 0xFFFFFFF0 bytes.
    WriteFile(root_ / "two/sub/link-info.lnk", LinkHeader(0x02, std::string("\xF0\xFF\xFF\xFF", 4) + std::string(24, '\0')));
    // Ten gigabytes of nothing: refused by its size, never read.
    ASSERT_TRUE(testsupport::MakeSparseFile(root_ / "two/sub/huge.lnk", off_t{10} * 1000 * 1000 * 1000));
    WriteLink(root_ / "two/sub/broken.lnk", root_ / "gone.txt");
    MakeFile(root_ / "two/sub/c.dat", 1);
    MakeFile(root_ / "three/d.tmp", 1);
    ui_.rules = {Rule(root_ / "one", "*.tmp"), Rule(root_ / "two", "*.*"), Rule(root_ / "three", "*.tmp")};

    std::vector<std::string> reasons;
    try {
        Run().RunSweep();
        ADD_FAILURE() << "the shortcuts that cannot be read are not told of";
    } catch (const dustrel::UnreadableShortcuts& error) {
        reasons = error.Reasons();
        const std::string text = error.what();
        for (const char* name : {"no-link.lnk", "id-list.lnk", "link-info.lnk", "huge.lnk"})
            EXPECT_NE(text.find(P((std::string("two/sub/") + name).c_str())), std::string::npos) << name;
        EXPECT_EQ(text.find("broken.lnk"), std::string::npos);
    }
    EXPECT_EQ(reasons.size(), 4u);
    EXPECT_EQ(Sorted(ResultPaths()),
              Sorted({P("one/a.tmp"), P("two/b.dat"), P("two/sub/broken.lnk"), P("two/sub/c.dat"), P("three/d.tmp")}));
    EXPECT_EQ(ui_.panels[1], "Search Finished!!");
    ExpectIdle();

    // The next run tells of them again, and only of this run's.
    fs::remove(root_ / "two/sub/huge.lnk");
    EXPECT_THROW(Run().RunSweep(), dustrel::UnreadableShortcuts);
    ExpectIdle();
}

// The same on a rule with files enough for the check to run on threads;
// past the first few, the shortcuts are counted rather than named.
TEST_F(SweepRunTest, ManyShortcutsThatCannotBeReadAmongManyFiles)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 1500; ++i) {
        const fs::path file = root_ / "many" / ("f" + std::to_string(i) + ".dat");
        MakeFile(file, 1);
        if (i % 5 == 0)
            fs::permissions(file, fs::perms::owner_read);
        else
            expected.push_back(file.string());
    }
    for (int i = 0; i < 7; ++i)
        WriteFile(root_ / "many/sub" / ("bad" + std::to_string(i) + ".lnk"), "this is no shell link");
    for (int i = 0; i < 1500; ++i) {
        const fs::path file = root_ / "many/sub/deeper" / ("g" + std::to_string(i) + ".dat");
        MakeFile(file, 1);
        expected.push_back(file.string());
    }
    ui_.rules = {Rule(root_ / "many", "*.*")};
    try {
        Run().RunSweep();
        ADD_FAILURE() << "the shortcuts that cannot be read are not told of";
    } catch (const dustrel::UnreadableShortcuts& error) {
        EXPECT_EQ(error.Reasons().size(), 7u);
        const std::string text = error.what();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
        EXPECT_NE(text.find("\n2 more shortcuts could not be read either"), std::string::npos) << text;
    }
    EXPECT_EQ(Sorted(ResultPaths()), Sorted(expected));
    ExpectIdle();
}

TEST_F(SweepRunTest, MissingLocationYieldsNoRowsAndNoError)
{
    MakeFile(root_ / "one/a.tmp", 1);
    ui_.rules = {Rule(root_ / "nowhere", "*.tmp"), Rule(root_ / "one", "*.tmp")};
    Run().RunSweep();
    EXPECT_EQ(ResultPaths(), std::vector<std::string>{P("one/a.tmp")});
    EXPECT_EQ(ui_.panels[1], "Search Finished!!");
}

} // namespace

// A rule of many files hands its rows on in parts of at most kRowBatch,
// in the order found, and the parts make the whole list.
TEST_F(SweepRunTest, ManyFilesComeInPartsInTheOrderFound)
{
    const std::size_t files = dustrel::kRowBatch + 3;
    for (std::size_t i = 0; i < files; ++i)
        testsupport::MakeFile(root_ / ("d" + std::to_string(i % 5)) / (std::to_string(i) + ".tmp"), 1);
    ui_.rules = {Rule(root_, "*.tmp")};
    Run().RunSweep();
    ExpectIdle();
    const std::vector<std::string> appends = [&] {
        std::vector<std::string> noted;
        for (const std::string& entry : ui_.log)
            if (entry.rfind("append", 0) == 0)
                noted.push_back(entry);
        return noted;
    }();
    ASSERT_EQ(appends.size(), 2u);
    EXPECT_EQ(appends[0], "append " + std::to_string(dustrel::kRowBatch));
    EXPECT_EQ(appends[1], "append 3");
    ASSERT_EQ(ui_.results.size(), files);
    // The scanner's own order, which a second run gives again.
    const std::vector<std::string> first = ResultPaths();
    Run().RunSweep();
    EXPECT_EQ(ResultPaths(), first);
    EXPECT_EQ(Sorted(first).size(), files);
}

// The other processes' open files are read once for a sweep of several
// rules, by the first rule that found files, and afresh for the next
// sweep; a file another process holds open is left out in a later rule
// all the same.
TEST_F(SweepRunTest, OpenFilesAreReadOnceASweep)
{
    for (const char* folder : {"a", "b", "c", "none"})
        fs::create_directories(root_ / folder);
    testsupport::MakeFile(root_ / "a" / "1.tmp", 1);
    testsupport::MakeFile(root_ / "b" / "2.tmp", 1);
    testsupport::MakeFile(root_ / "c" / "3.tmp", 1);
    testsupport::MakeFile(root_ / "c" / "held.tmp", 1);
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        dup2(ready[1], 1);
        if (chdir((root_ / "c").c_str()) != 0)
            _exit(127);
        execl("/bin/sh", "sh", "-c", "exec 3>>held.tmp; echo ready; exec sleep 100", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char buffer[8] = {};
    const bool held = read(ready[0], buffer, sizeof buffer) > 0;
    close(ready[0]);

    ui_.rules = {Rule(root_ / "none", "*.tmp"), Rule(root_ / "a", "*.tmp"), Rule(root_ / "b", "*.tmp"),
                 Rule(root_ / "c", "*.tmp")};
    const std::size_t before = platform::OpenFilesPass::PassesRead();
    Run().RunSweep();
    const std::size_t once = platform::OpenFilesPass::PassesRead();
    Run().RunSweep();
    const std::size_t twice = platform::OpenFilesPass::PassesRead();
    const std::vector<std::string> found = Sorted(ResultPaths());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_TRUE(held);
    EXPECT_EQ(once - before, 1u);
    EXPECT_EQ(twice - once, 1u);
    EXPECT_EQ(found, (std::vector<std::string>{P("a/1.tmp"), P("b/2.tmp"), P("c/3.tmp")}));
}
