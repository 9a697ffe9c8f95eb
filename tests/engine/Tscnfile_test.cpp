/*
 * Runs the file scan on real trees made in temporary folders and compares the lines it collects
 * with an expectation worked out apart from it. Most tests go through the Scan fixture: they make
 * files, set criteria on its one scan object, call Run and read FileList. ExpectedOrder repeats
 * the walk through readdir, so that order can be checked on any file system, while AsSet serves
 * where only membership counts. Tests that stop the walk or change the tree under it hook in
 * through the label and the pump, both called during the walk. Time zone and number format belong
 * to the whole process and are put back afterwards; mounts are confined to a child process.
 */
#include "main_program/engine/Tscnfile.h"

#include "main_program/engine/NameExceptions.h"

#include "platform/files/UserFormat.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/LinkTree.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using dustrel::TFileAttr;
using dustrel::TFileCompType;
using dustrel::TFileScan;
using testsupport::MakeFile;

// Contains ftHidden, so tests that use this set expect files with a leading dot, while a scan left
// at its constructor value of ftNormal alone leaves them out.
const dustrel::TFileType kMainWindowTypes{TFileAttr::ftReadOnly, TFileAttr::ftHidden, TFileAttr::ftArchive,
                                          TFileAttr::ftNormal};

// A collected line is the folder, a separator and the name. The paths built here carry no closing
// separator, so expected lines need it added.
std::string Slash(const fs::path& p)
{
    return p.string() + "/";
}

// The collection order the walk must follow, found independently through
// readdir: a folder's matching files in the directory's order, then each
// subfolder that is not hidden, in the directory's order, depth first.
void ExpectedOrder(const std::string& folder, const std::string& suffix, std::vector<std::string>& out)
{
    // A folder that cannot be opened adds nothing and ends only its own branch of the recursion.
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    // Subfolders are held back until the directory has been read to its end, because all matching
    // files of a folder come before anything from below it.
    std::vector<std::string> subfolders;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const fs::path path = fs::path(folder) / name;
        std::error_code ec;
        // The status is that of the entry itself, not of what a link points to. A link is
        // therefore neither a folder nor a regular file here and drops out, as it does from the
        // scan.
        const fs::file_status status = fs::symlink_status(path, ec);
        if (fs::is_directory(status) && name[0] != '.')
            subfolders.push_back(name);
        else if (fs::is_regular_file(status) && name[0] != '.' && name.size() >= suffix.size()
                 && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(folder + name);
    }
    // Closed before the recursion starts, so a deep tree costs this helper one open directory at a
    // time and not one per level.
    closedir(dir);
    for (const std::string& sub : subfolders)
        ExpectedOrder(folder + sub + "/", suffix, out);
}

// A set drops order and duplicates, so a comparison through it cannot tell a file listed once from
// one listed twice. Tests where that matters compare the vectors.
std::set<std::string> AsSet(const std::vector<std::string>& lines)
{
    return {lines.begin(), lines.end()};
}

class Scan : public testing::Test {
protected:
    // The fixture has one scan, and criteria set on it stay for later runs in the same test.
    // SetStartScan(true) returns after the scan has ended, so FileList can be read at once from
    // the returned reference.
    TFileScan& Run(const fs::path& folder, const std::string& specs = "*.tmp")
    {
        scan.Directory = folder.string();
        scan.FileSpecs = specs;
        scan.SetStartScan(true);
        return scan;
    }
    // Declared before root because members are initialized in order of declaration and root is
    // computed from home. The folder named by root is not created here; each test makes it along
    // with its files.
    testsupport::TestHome home;
    const fs::path root = home.Root() / "TEMP";
    TFileScan scan;
};

// Other tests lean on these values without setting them: subfolders are walked, hidden files are
// left out, no size or age is compared, and each scan starts with an empty list.
TEST_F(Scan, ConstructorValues)
{
    const TFileScan fresh;
    EXPECT_EQ(fresh.FileType, dustrel::TFileType{TFileAttr::ftNormal});
    EXPECT_TRUE(fresh.IncSubDir);
    EXPECT_EQ(fresh.Directory, "/");
    EXPECT_FALSE(fresh.SearchAllDrives);
    EXPECT_EQ(fresh.FileSpecs, "*.*");
    EXPECT_EQ(fresh.ExceptSpecs, "");
    EXPECT_EQ(fresh.SearchString, "");
    EXPECT_FALSE(fresh.CaseSense);
    EXPECT_EQ(fresh.FileSize, 0);
    EXPECT_EQ(fresh.FileSizeComp, TFileCompType::fctNone);
    EXPECT_EQ(fresh.FileAge, 0);
    EXPECT_EQ(fresh.FileAgeComp, TFileCompType::fctNone);
    EXPECT_EQ(fresh.CurrInfoLabel, nullptr);
    EXPECT_FALSE(fresh.StartScan());
    EXPECT_FALSE(fresh.ShowSize);
    EXPECT_FALSE(fresh.ShowDate);
    EXPECT_FALSE(fresh.ShowAttr);
    EXPECT_FALSE(fresh.AppendItems);
    EXPECT_TRUE(fresh.FileList.empty());
    EXPECT_FALSE(fresh.StopScan);
}

TEST_F(Scan, WithOrWithoutAClosingSeparatorGivesTheSameLines)
{
    // The upper-case names also show that the pattern *.tmp is matched without regard to case, and
    // that a folder's own file precedes those of its subfolder.
    MakeFile(root / "A.TMP");
    MakeFile(root / "SUB" / "B.TMP");
    const std::vector<std::string> expected = {Slash(root) + "A.TMP", Slash(root / "SUB") + "B.TMP"};
    EXPECT_EQ(Run(root).FileList, expected);
    EXPECT_EQ(Run(Slash(root)).FileList, expected);
}

TEST_F(Scan, CollectsDepthFirstInTheDirectorysOrder)
{
    // Names made in shuffled order, at three levels, so that neither
    // creation nor sorted order can pass for the directory's own.
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 have no common factor, so k takes each value from 0 to 39 once, in mixed
        // order: 0, 17, 34, 11 and so on.
        const int k = (i * 17) % 40;
        MakeFile(root / ("f" + std::to_string(k) + ".tmp"));
        MakeFile(root / ("s" + std::to_string(k % 5)) / ("g" + std::to_string(k) + ".tmp"));
        MakeFile(root / ("s" + std::to_string(k % 5)) / ("t" + std::to_string(k % 3))
                 / ("h" + std::to_string(k) + ".tmp"));
        MakeFile(root / ("s" + std::to_string(k % 5)) / ("n" + std::to_string(k) + ".txt"));
    }
    std::vector<std::string> expected;
    ExpectedOrder(Slash(root), ".tmp", expected);
    // Three .tmp files for each of the 40 numbers make 120, and the 40 .txt files are decoys. The
    // check keeps the comparison below from passing with two empty lists.
    ASSERT_EQ(expected.size(), 120u);
    EXPECT_EQ(Run(root).FileList, expected);
}

TEST_F(Scan, LeavesOutHiddenFoldersAndFoldersNamedLikeFiles)
{
    testsupport::trees::Basic(root);
    // With ftHidden in the set a hidden file is wanted, so what is still missing from the result
    // is missing because its folder was not entered.
    scan.FileType = kMainWindowTypes;
    const std::set<std::string> expected = {Slash(root) + "a.tmp",
                                            Slash(root) + "B.TMP",
                                            Slash(root) + ".hidden.tmp",
                                            Slash(root / "sub") + "b.tmp",
                                            Slash(root / "sub/deeper") + "d.tmp",
                                            Slash(root / "old.files") + "f.tmp"};
    EXPECT_EQ(AsSet(Run(root).FileList), expected);
}

// Names with a dot are ordinary folders here; only a leading dot hides one.
TEST_F(Scan, EntersFoldersWithADotInsideTheirName)
{
    const char* entered[] = {"python3.11", "conf.d", "org.gnome.Maps",        "x.default-release",
                             "trailing.",  "a..b",   "old.files/deeper.still"};
    // The name ..x begins like the parent entry but is an ordinary hidden folder, and conf.d/.git
    // is a hidden folder below one that is entered.
    const char* hidden[] = {".cache", "..x", ".conf.d", "conf.d/.git"};
    std::set<std::string> expected;
    for (const char* folder : entered) {
        MakeFile(root / folder / "k.h");
        expected.insert(Slash(root / folder) + "k.h");
    }
    for (const char* folder : hidden)
        MakeFile(root / folder / "k.h");
    std::vector<std::string> order;
    ExpectedOrder(Slash(root), ".h", order);
    EXPECT_EQ(AsSet(Run(root, "*.h").FileList), expected);
    // The line above checks the contents against a list written by hand; this one checks the
    // sequence against readdir.
    EXPECT_EQ(scan.FileList, order);
}

struct TypeCase {
    const char* what;
    dustrel::TFileType types;
    bool hiddenCollected;
};

class ScanFileType : public Scan, public testing::WithParamInterface<TypeCase> {};

TEST_P(ScanFileType, HiddenFilesOnlyWithHiddenInTheSetReadOnlyAlways)
{
    MakeFile(root / ".h.tmp");
    MakeFile(root / "ro.tmp");
    // fs::permissions replaces the whole mode by default, which leaves the owner's read bit alone
    // and makes the file read-only.
    fs::permissions(root / "ro.tmp", fs::perms::owner_read);
    MakeFile(root / "plain.tmp");
    scan.FileType = GetParam().types;
    // These two are expected for every set of types, even the empty one and the one with ftHidden
    // alone. The set decides only whether hidden files are added; it never takes ordinary ones
    // away.
    std::set<std::string> expected = {Slash(root) + "ro.tmp", Slash(root) + "plain.tmp"};
    if (GetParam().hiddenCollected)
        expected.insert(Slash(root) + ".h.tmp");
    EXPECT_EQ(AsSet(Run(root).FileList), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanFileType,
    testing::Values(TypeCase{"Normal", {TFileAttr::ftNormal}, false}, TypeCase{"MainWindow", kMainWindowTypes, true},
                    TypeCase{"Empty", {}, false},
                    TypeCase{"SystemAndVolume", {TFileAttr::ftSystem, TFileAttr::ftVolumeID}, false},
                    TypeCase{"HiddenOnly", {TFileAttr::ftHidden}, true}),
    [](const testing::TestParamInfo<TypeCase>& test) { return std::string(test.param.what); });

struct SizeCase {
    const char* what;
    TFileCompType comp;
    std::int64_t criterion;
    off_t size;
    bool collected;
};

class ScanSize : public Scan, public testing::WithParamInterface<SizeCase> {};

TEST_P(ScanSize, ComparesTheWholeSize)
{
    const SizeCase& c = GetParam();
    // A sparse file has the wanted length without its bytes being written, so the cases of several
    // GiB cost neither time nor disk space.
    ASSERT_TRUE(testsupport::MakeSparseFile(root / "f.tmp", c.size));
    scan.FileSizeComp = c.comp;
    scan.FileSize = c.criterion;
    EXPECT_EQ(Run(root).FileList.size(), c.collected ? 1u : 0u);
}

// The factor 1024LL makes the product 64 bits wide. 4 * kGiB + 500 is 4294967796, whose low 32
// bits are just 500, and 2 * kGiB is one more than a signed 32-bit number can hold. The cases
// built from these fail if a size or a criterion is cut to 32 bits on its way.
constexpr off_t kGiB = 1024LL * 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanSize,
    testing::Values(SizeCase{"Below", TFileCompType::fctLessThan, 1000, 999, true},
                    SizeCase{"AtIsNotBelow", TFileCompType::fctLessThan, 1000, 1000, false},
                    SizeCase{"EmptyEqualsZero", TFileCompType::fctEqual, 0, 0, true},
                    SizeCase{"OneIsNotZero", TFileCompType::fctEqual, 0, 1, false},
                    SizeCase{"AtLeast", TFileCompType::fctGreaterThanOrEqual, 1000, 1000, true},
                    SizeCase{"AtMost", TFileCompType::fctLessThanOrEqual, 1000, 1001, false},
                    SizeCase{"Above", TFileCompType::fctGreaterThan, 1000, 1001, true},
                    SizeCase{"NoneTakesAll", TFileCompType::fctNone, 5, 123, true},
                    // Beyond 32 bits nothing wraps: 4 GiB + 500 bytes is large, 2 GiB is
                    // not negative.
                    SizeCase{"FourGiBPlus500IsNotSmall", TFileCompType::fctLessThan, 1000, 4 * kGiB + 500, false},
                    SizeCase{"FourGiBPlus500IsLarge", TFileCompType::fctGreaterThan, 1000, 4 * kGiB + 500, true},
                    SizeCase{"FourGiBPlus500IsNot500", TFileCompType::fctEqual, 500, 4 * kGiB + 500, false},
                    SizeCase{"TwoGiBIsNotNegative", TFileCompType::fctLessThan, 0, 2 * kGiB, false},
                    // A criterion beyond 32 bits keeps its value too.
                    SizeCase{"BelowFiveGiB", TFileCompType::fctLessThan, 5 * kGiB, 4 * kGiB + 500, true},
                    SizeCase{"SixGiBIsNotBelowFiveGiB", TFileCompType::fctLessThan, 5 * kGiB, 6 * kGiB, false},
                    SizeCase{"ExactlyFiveGiB", TFileCompType::fctEqual, 5 * kGiB, 5 * kGiB, true}),
    [](const testing::TestParamInfo<SizeCase>& test) { return std::string(test.param.what); });

// Scanning with the real clock: the days are counted from today.
struct AgeCase {
    const char* what;
    TFileCompType comp;
    std::int32_t days;
    std::vector<int> daysAgo; // of the files collected out of -3 .. 32, at noon
};

class ScanAge : public Scan, public testing::WithParamInterface<AgeCase> {};

TEST_P(ScanAge, CountsCalendarDays)
{
    // Should midnight pass between making the files and scanning them, the
    // days move under the test: then it runs once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // One reading of the clock dates all the files of an attempt, so they cannot be spread
        // over two different days.
        const std::time_t now = std::time(nullptr);
        // This gives 36 files, one for each day from three days ahead to 32 days back. The day
        // offset is the negated count, so ago = -3 becomes three days after today. Noon keeps each
        // file well away from the day's borders.
        for (int ago = -3; ago <= 32; ++ago) {
            const fs::path file = root / ("d" + std::to_string(ago) + ".tmp");
            MakeFile(file);
            ASSERT_TRUE(testsupport::SetModified(file, testsupport::LocalDayAt(-ago, 12, now)));
        }
        scan.FileAgeComp = GetParam().comp;
        scan.FileAge = GetParam().days;
        Run(root);
        // The start of today is worked out once from the saved time and once from the present
        // clock. If the two differ, midnight passed during the scan and the files no longer have
        // the ages their names say.
        if (testsupport::LocalDayAt(0, 0, now) != testsupport::LocalDayAt(0, 0))
            continue;
        std::set<std::string> expected;
        for (int ago : GetParam().daysAgo)
            expected.insert(Slash(root) + "d" + std::to_string(ago) + ".tmp");
        EXPECT_EQ(AsSet(scan.FileList), expected);
        return;
    }
}

// A file dated tomorrow has age 0, like one of today, and later days count down from there: the
// day after tomorrow is -1 and the third day ahead is -2. That is why "equal to 0" collects 0 and
// -1 days ago, and "less than -1" leaves only the file of -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanAge,
    testing::Values(AgeCase{"OlderThan30", TFileCompType::fctGreaterThan, 30, {31, 32}},
                    AgeCase{"TodayOrTomorrow", TFileCompType::fctEqual, 0, {0, -1}},
                    AgeCase{"DayAfterTomorrow", TFileCompType::fctEqual, -1, {-2}},
                    AgeCase{"AtMostYesterday", TFileCompType::fctLessThanOrEqual, 1, {1, 0, -1, -2, -3}},
                    AgeCase{"AtLeast30", TFileCompType::fctGreaterThanOrEqual, 30, {30, 31, 32}},
                    AgeCase{"FarFuture", TFileCompType::fctLessThan, -1, {-3}}),
    [](const testing::TestParamInfo<AgeCase>& test) { return std::string(test.param.what); });

// Time zone for one test; the previous one comes back afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            // Copied into a string, since the pointer from getenv need not stay valid once setenv
            // has changed the same variable.
            old_ = old;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own idea of the zone; tzset makes it read the variable just
        // written.
        tzset();
    }
    ~TimeZone()
    {
        // A variable that was not set is removed again and not set to an empty text, which would
        // be a different state for the C library.
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Each object puts the earlier zone back once. A copy would do so a second time, at the end of
    // its own life.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

using testsupport::LocalTime;

struct ClockCase {
    const char* what;
    const char* zone;
    int now[5]; // year, month, day, hour, minute in that zone
    int mtime[5];
    std::int64_t age;
};

class FileAge : public testing::TestWithParam<ClockCase> {};

// Around the changes to and from daylight-saving time a day has 23 or 25
// hours; the age still counts calendar days. Each comparison of the
// criterion agrees with the age for the days around it.
TEST_P(FileAge, CountsLocalCalendarDaysAcrossClockChanges)
{
    const ClockCase& c = GetParam();
    // Has to stand before the two calls of LocalTime, which read the year, month, day, hour and
    // minute as a time in this zone.
    const TimeZone zone(c.zone);
    const std::time_t now = LocalTime(c.now[0], c.now[1], c.now[2], c.now[3], c.now[4]);
    const std::time_t mtime = LocalTime(c.mtime[0], c.mtime[1], c.mtime[2], c.mtime[3], c.mtime[4]);
    EXPECT_EQ(dustrel::FileAgeInDays(mtime, now), c.age);
    for (TFileCompType comp :
         {TFileCompType::fctEqual, TFileCompType::fctGreaterThan, TFileCompType::fctLessThan,
          TFileCompType::fctGreaterThanOrEqual, TFileCompType::fctLessThanOrEqual, TFileCompType::fctNone}) {
        // Three day counts around the age meet each of the six comparisons, 18 checks for each
        // case. For an age of 2 the counts are 1, 2 and 3, so each comparison is tried just below,
        // at and just above its border. The criterion judges the raw modification time, while
        // dustrel::Passes judges the age in days, and both have to agree.
        for (std::int64_t days = c.age - 1; days <= c.age + 1; ++days) {
            const dustrel::LastWriteRange criterion(comp, static_cast<std::int32_t>(days), now);
            EXPECT_TRUE(criterion.Covers(now));
            EXPECT_EQ(criterion.Passes(mtime), dustrel::Passes(comp, c.age, days))
                << "comparison " << static_cast<int>(comp) << " with " << days << " days";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileAge,
    testing::Values(
        // 8 March 2026: New York springs forward at 2:00.
        ClockCase{"SpringTwoDaysBefore", "America/New_York", {2026, 3, 9, 10, 0}, {2026, 3, 7, 23, 30}, 2},
        ClockCase{"SpringDayOfChange", "America/New_York", {2026, 3, 9, 0, 30}, {2026, 3, 8, 0, 30}, 1},
        ClockCase{"SpringLateOnChangeDay", "America/New_York", {2026, 3, 8, 23, 59}, {2026, 3, 8, 0, 0}, 0},
        // 1 November 2026: New York falls back at 2:00; that day has 25 hours.
        ClockCase{"FallEarlySameDay", "America/New_York", {2026, 11, 1, 23, 30}, {2026, 11, 1, 0, 10}, 0},
        ClockCase{"FallYesterdayLate", "America/New_York", {2026, 11, 1, 23, 30}, {2026, 10, 31, 23, 45}, 1},
        ClockCase{"FallThirtyOneDays", "America/New_York", {2026, 11, 1, 12, 0}, {2026, 10, 1, 12, 0}, 31},
        ClockCase{"FallTomorrow", "America/New_York", {2026, 10, 31, 23, 0}, {2026, 11, 1, 23, 59}, 0},
        ClockCase{"FallDayAfter", "America/New_York", {2026, 10, 31, 0, 0}, {2026, 11, 2, 0, 0}, -1},
        ClockCase{"UtcSameDay", "UTC", {2026, 3, 9, 23, 59}, {2026, 3, 9, 0, 0}, 0},
        ClockCase{"UtcYesterday", "UTC", {2026, 3, 9, 0, 0}, {2026, 3, 8, 23, 59}, 1},
        ClockCase{"UtcThirtyDays", "UTC", {2026, 3, 31, 8, 0}, {2026, 3, 1, 20, 0}, 30},
        ClockCase{"UtcLeapDay", "UTC", {2028, 3, 1, 0, 0}, {2028, 2, 28, 23, 0}, 2},
        ClockCase{"UtcFarPast", "UTC", {2026, 1, 1, 0, 0}, {1970, 1, 1, 0, 0}, 20454},
        ClockCase{"UtcFarFuture", "UTC", {2026, 1, 1, 0, 0}, {2100, 1, 1, 0, 0}, -27027}),
    [](const testing::TestParamInfo<ClockCase>& test) { return std::string(test.param.what); });

TEST(LastWriteRangeBounds, ExtremeDayCountsNeitherWrapNorFail)
{
    const std::time_t now = std::time(nullptr);
    // About 2.1 billion days is millions of years, far past any date a file carries here. The
    // limits must therefore act as "nothing is older" and "everything is newer" for max, and the
    // other way round for min. Even time 0, some twenty thousand days back, is not older than max
    // days.
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    EXPECT_FALSE(dustrel::LastWriteRange(TFileCompType::fctGreaterThan, max, now).Passes(0));
    EXPECT_TRUE(dustrel::LastWriteRange(TFileCompType::fctLessThan, max, now).Passes(now));
    EXPECT_TRUE(dustrel::LastWriteRange(TFileCompType::fctGreaterThan, min, now).Passes(now));
    EXPECT_FALSE(dustrel::LastWriteRange(TFileCompType::fctLessThan, min, now).Passes(now));
    EXPECT_FALSE(dustrel::LastWriteRange(TFileCompType::fctEqual, max, now).Passes(now));
}

// Records what the label was shown; the walk gives folder and name apart.
class RecordingLabel : public dustrel::InfoLabel {
public:
    // The arguments are views into memory the caller owns, so both are stored as copies. The last
    // name is kept apart so that a pump callback, which is given no arguments, can tell which file
    // the walk has reached.
    void ShowEntry(std::string_view folder, std::string_view name) override
    {
        shown.push_back(dustrel::InfoLabelText(folder, name));
        lastName = name;
    }
    std::vector<std::string> shown;
    std::string lastName;
};

TEST_F(Scan, TheLabelShowsEachFileThatMatchesThePatternBeforeAnyCriterion)
{
    MakeFile(root / "small.tmp", 1);
    MakeFile(root / "large.tmp", 5000);
    MakeFile(root / "other.txt", 1);
    RecordingLabel label;
    scan.CurrInfoLabel = &label;
    // With the limit at 1000 bytes large.tmp is not collected, yet the label still shows it. Only
    // other.txt, which fails the pattern, stays unseen by both.
    scan.FileSizeComp = TFileCompType::fctLessThan;
    scan.FileSize = 1000;
    EXPECT_EQ(Run(root).FileList, std::vector<std::string>{Slash(root) + "small.tmp"});
    // The label's text is the path followed by 78 blanks, and the set compares it whole.
    const std::string blanks(78, ' ');
    EXPECT_EQ(AsSet(label.shown),
              (std::set<std::string>{Slash(root) + "small.tmp" + blanks, Slash(root) + "large.tmp" + blanks}));
}

TEST_F(Scan, StoppingInTheFirstFolderKeepsWhatWasCollectedAndEntersNoFolder)
{
    for (int i = 0; i < 6; ++i) {
        MakeFile(root / ("f" + std::to_string(i) + ".tmp"));
        MakeFile(root / ("sub" + std::to_string(i)) / "inner.tmp");
    }
    std::vector<std::string> order;
    ExpectedOrder(Slash(root), ".tmp", order);
    // Stop at the third file of the first folder.
    const std::string stopAt = fs::path(order[2]).filename().string();
    RecordingLabel label;
    scan.CurrInfoLabel = &label;
    // Without throttling the callback gets its turn at every file. With an interval the walk could
    // be well past the third file before the flag was set.
    scan.Pump = dustrel::ThrottledPump::Unthrottled([&] {
        if (label.lastName == stopAt)
            scan.StopScan = true;
    });
    Run(root);
    EXPECT_TRUE(scan.StopScan);
    // The label is shown a file before the pump gets its turn, and the file at which the stop was
    // asked for is still collected. Hence three lines and not two, and nothing from the
    // subfolders.
    EXPECT_EQ(scan.FileList, std::vector<std::string>(order.begin(), order.begin() + 3));
    // The next scan starts afresh.
    scan.Pump = dustrel::ThrottledPump();
    Run(root);
    EXPECT_FALSE(scan.StopScan);
    EXPECT_EQ(scan.FileList, order);
}

TEST_F(Scan, StoppingInASubfolderEndsTheWholeWalk)
{
    MakeFile(root / "a" / "x.tmp");
    MakeFile(root / "b" / "y.tmp");
    MakeFile(root / "c" / "z.tmp");
    std::vector<std::string> order;
    ExpectedOrder(Slash(root), ".tmp", order);
    // Which of the three folders comes first is up to the directory. The file names differ from
    // folder to folder, so the bare name is enough to recognise the first one found.
    const std::string stopAt = fs::path(order[0]).filename().string();
    RecordingLabel label;
    scan.CurrInfoLabel = &label;
    scan.Pump = dustrel::ThrottledPump::Unthrottled([&] {
        if (label.lastName == stopAt)
            scan.StopScan = true;
    });
    EXPECT_EQ(Run(root).FileList, std::vector<std::string>{order[0]});
}

TEST_F(Scan, AFolderThatDoesNotExistYieldsNothing)
{
    EXPECT_TRUE(Run(root / "nowhere").FileList.empty());
    MakeFile(root / "keep.tmp");
    Run(root);
    scan.AppendItems = true;
    // The missing folder adds nothing, and with AppendItems on the line from the run before stays
    // in place.
    EXPECT_EQ(Run(root / "nowhere").FileList, std::vector<std::string>{Slash(root) + "keep.tmp"});
    // A file given as the folder is no folder either.
    EXPECT_EQ(Run(root / "keep.tmp").FileList.size(), 1u);
}

TEST_F(Scan, AppendItemsKeepsEarlierLines)
{
    MakeFile(root / "one" / "1.tmp");
    MakeFile(root / "two" / "2.tmp");
    scan.AppendItems = true;
    Run(root / "one");
    Run(root / "two");
    EXPECT_EQ(scan.FileList, (std::vector<std::string>{Slash(root / "one") + "1.tmp", Slash(root / "two") + "2.tmp"}));
    scan.AppendItems = false;
    // With AppendItems off again, the two lines gathered before are dropped at the start of the
    // run.
    EXPECT_EQ(Run(root / "two").FileList, std::vector<std::string>{Slash(root / "two") + "2.tmp"});
    scan.SetStartScan(false); // does nothing
    EXPECT_EQ(scan.FileList.size(), 1u);
}

TEST_F(Scan, AnEmptyPatternCollectsNothingAnywhere)
{
    testsupport::trees::Basic(root);
    EXPECT_TRUE(Run(root, "").FileList.empty());
    // The same question is put to the scan of a single folder, which has to refuse the pattern as
    // well.
    scan.IncSubDir = false;
    EXPECT_TRUE(Run(root, "").FileList.empty());
}

// A rule whose pattern was missing reads back as one blank, which means no
// file, also not one named " ".
TEST_F(Scan, OneBlankCollectsNothingNotEvenAFileNamedBlank)
{
    MakeFile(root / " ");
    MakeFile(root / "sub" / " ");
    MakeFile(root / "a.tmp");
    EXPECT_TRUE(Run(root, " ").FileList.empty());
    scan.IncSubDir = false;
    EXPECT_TRUE(Run(root, " ").FileList.empty());
    // Two blanks are a pattern of their own.
    MakeFile(root / "  ");
    EXPECT_EQ(Run(root, "  ").FileList, std::vector<std::string>{Slash(root) + "  "});
}

TEST_F(Scan, ASemicolonJoinsNoPatterns)
{
    MakeFile(root / "a.tmp");
    MakeFile(root / "b.bak");
    MakeFile(root / "c.tmp;d.bak");
    // In FileSpecs a semicolon is a character like any other: the first star takes "c", the second
    // "d", and the text ".tmp;" must stand between them. In ExceptSpecs, by contrast, it separates
    // patterns.
    EXPECT_EQ(Run(root, "*.tmp;*.bak").FileList, std::vector<std::string>{Slash(root) + "c.tmp;d.bak"});
}

struct ExceptCase {
    const char* except;
    std::vector<std::string> listed; // below root, in the walk's order of folders
};

class ScanExcept : public Scan, public testing::WithParamInterface<ExceptCase> {};

// A file whose name matches an exception is not listed, a folder whose name
// matches one is not entered; the patterns are the file spec's (case left
// aside), ";" separates them, empty ones count for nothing, and blanks are
// part of a pattern as they are of the file spec.
TEST_P(ScanExcept, LeavesOutMatchingFilesAndFolders)
{
    scan.FileType = kMainWindowTypes;
    // Each name serves some pattern below: the capital in Important1 tests case, the leading blank
    // in " spaced.tmp" tests that blanks count, and the leading dot tests ".*".
    for (const char* name : {"a.tmp", "keep.tmp", "Important1.tmp", " spaced.tmp", ".hidden.tmp"})
        MakeFile(root / name);
    MakeFile(root / "build" / "b.tmp");
    MakeFile(root / "Build.Old" / "c.tmp");
    MakeFile(root / "sub" / "keep.tmp");
    MakeFile(root / "sub" / "d.tmp");
    scan.ExceptSpecs = GetParam().except;
    std::set<std::string> listed;
    // The pattern "*" collects every file, so what is absent is absent because of the exception.
    // Cutting off the root leaves paths that can be compared with the case's short list.
    for (const std::string& line : Run(root, "*").FileList)
        listed.insert(line.substr(Slash(root).size()));
    EXPECT_EQ(listed, std::set<std::string>(GetParam().listed.begin(), GetParam().listed.end()))
        << "exception \"" << GetParam().except << "\"";
}

// The nine files the test makes. The list stands above the cases because they copy it, and objects
// of one source file are initialized from top to bottom.
const std::vector<std::string> kEveryFile = {"a.tmp",       "keep.tmp",    "Important1.tmp", " spaced.tmp",
                                             ".hidden.tmp", "build/b.tmp", "Build.Old/c.tmp", "sub/keep.tmp",
                                             "sub/d.tmp"};

INSTANTIATE_TEST_SUITE_P(
    Patterns, ScanExcept,
    testing::Values(ExceptCase{"", kEveryFile}, ExceptCase{";", kEveryFile}, ExceptCase{";;;", kEveryFile},
                    // Matches nothing here: no name is one blank.
                    ExceptCase{" ", kEveryFile},
                    ExceptCase{"keep.tmp",
                               {"a.tmp", "Important1.tmp", " spaced.tmp", ".hidden.tmp", "build/b.tmp",
                                "Build.Old/c.tmp", "sub/d.tmp"}},
                    ExceptCase{"*.KEEP;KEEP.*;important*",
                               {"a.tmp", " spaced.tmp", ".hidden.tmp", "build/b.tmp", "Build.Old/c.tmp",
                                "sub/d.tmp"}},
                    ExceptCase{";keep.tmp;;", // empties at either end and between
                               {"a.tmp", "Important1.tmp", " spaced.tmp", ".hidden.tmp", "build/b.tmp",
                                "Build.Old/c.tmp", "sub/d.tmp"}},
                    // A blank beside ";" belongs to the pattern.
                    ExceptCase{"a.tmp; keep.tmp",
                               {"keep.tmp", "Important1.tmp", " spaced.tmp", ".hidden.tmp", "build/b.tmp",
                                "Build.Old/c.tmp", "sub/keep.tmp", "sub/d.tmp"}},
                    ExceptCase{" *", {"a.tmp", "keep.tmp", "Important1.tmp", ".hidden.tmp", "build/b.tmp",
                                      "Build.Old/c.tmp", "sub/keep.tmp", "sub/d.tmp"}},
                    ExceptCase{".*", {"a.tmp", "keep.tmp", "Important1.tmp", " spaced.tmp", "build/b.tmp",
                                      "Build.Old/c.tmp", "sub/keep.tmp", "sub/d.tmp"}},
                    // Folders: not entered, whatever they hold; a dotted
                    // folder name is matched whole too.
                    ExceptCase{"BUILD", {"a.tmp", "keep.tmp", "Important1.tmp", " spaced.tmp", ".hidden.tmp",
                                         "Build.Old/c.tmp", "sub/keep.tmp", "sub/d.tmp"}},
                    ExceptCase{"build*", {"a.tmp", "keep.tmp", "Important1.tmp", " spaced.tmp", ".hidden.tmp",
                                          "sub/keep.tmp", "sub/d.tmp"}},
                    ExceptCase{"*.old;s?b", {"a.tmp", "keep.tmp", "Important1.tmp", " spaced.tmp", ".hidden.tmp",
                                             "build/b.tmp"}},
                    // "*" excepts every name: nothing at all is listed.
                    ExceptCase{"*", {}}));

// The location itself is walked whatever its own name: the exception is for
// the names below it.
TEST_F(Scan, TheLocationIsWalkedEvenWhenItsNameMatchesTheException)
{
    MakeFile(root / "build" / "a.tmp");
    MakeFile(root / "build" / "build" / "b.tmp");
    scan.ExceptSpecs = "build";
    // The outer build is the location and is walked; the inner one is a name below it and matches
    // the exception, so b.tmp is never reached.
    EXPECT_EQ(Run(root / "build").FileList, std::vector<std::string>{Slash(root / "build") + "a.tmp"});
    scan.IncSubDir = false;
    EXPECT_EQ(Run(root / "build").FileList, std::vector<std::string>{Slash(root / "build") + "a.tmp"});
}

TEST(ExceptionPatterns, SplitAtSemicolonsWithoutTheEmptyOnesNorTrimming)
{
    using dustrel::ExceptionPatterns;
    EXPECT_EQ(ExceptionPatterns(""), std::vector<std::string>{});
    EXPECT_EQ(ExceptionPatterns(";;"), std::vector<std::string>{});
    EXPECT_EQ(ExceptionPatterns("*.keep;important*"), (std::vector<std::string>{"*.keep", "important*"}));
    EXPECT_EQ(ExceptionPatterns(";a;;b;"), (std::vector<std::string>{"a", "b"}));
    // Blanks around a semicolon stay in the patterns, as they do in the scan, where "; keep.tmp"
    // does not except keep.tmp.
    EXPECT_EQ(ExceptionPatterns(" a ; b"), (std::vector<std::string>{" a ", " b"}));
    EXPECT_EQ(ExceptionPatterns(" "), std::vector<std::string>{" "});
    EXPECT_TRUE(dustrel::NameExceptions("").Empty());
    EXPECT_TRUE(dustrel::NameExceptions(";;").Empty());
    EXPECT_FALSE(dustrel::NameExceptions("").Matches("anything"));
    // Letters beyond ASCII are folded in names, so the capital umlaut matches the small one, but
    // an umlaut is not taken for its plain letter. The content test below differs: it folds ASCII
    // alone.
    EXPECT_TRUE(dustrel::NameExceptions("x;ÄPFEL.*").Matches("äpfel.txt"));
    EXPECT_FALSE(dustrel::NameExceptions("x;ÄPFEL.*").Matches("apfel.txt"));
}

TEST_F(Scan, WithoutSubfoldersOnlyTheFolderItself)
{
    testsupport::trees::Basic(root);
    scan.IncSubDir = false;
    EXPECT_EQ(AsSet(Run(root).FileList), (std::set<std::string>{Slash(root) + "a.tmp", Slash(root) + "B.TMP"}));
}

TEST_F(Scan, NeverFollowsLinksNorOpensSpecialFiles)
{
    testsupport::trees::Links(root);
    // With the content test on, opening the FIFO would block the scan.
    scan.SearchString = "x";
    EXPECT_EQ(AsSet(Run(root).FileList),
              (std::set<std::string>{Slash(root) + "real.tmp", Slash(root / "target") + "inner.tmp"}));
    // The starting folder is the caller's choice and may be reached through
    // a link; the lines keep the path as given.
    EXPECT_EQ(Run(root / "tofolder").FileList, std::vector<std::string>{Slash(root / "tofolder") + "inner.tmp"});
}

// Asked for, the links that lead nowhere are taken too, the same by one
// thread and by several, with the link's own size column; a content test
// finds nothing in a link, and without the ask none is taken.
TEST_F(Scan, BrokenLinksAreTakenOnlyWhenAsked)
{
    testsupport::LinkKinds(root);
    const std::set<std::string> files = {Slash(root) + "real.tmp", Slash(root / "folder") + "inner.tmp"};
    EXPECT_EQ(AsSet(Run(root).FileList), files);
    EXPECT_FALSE(scan.TakeBrokenLinks);

    scan.TakeBrokenLinks = true;
    scan.FileType.Include(TFileAttr::ftHidden); // .hidden.tmp
    std::set<std::string> expected = files;
    // The expected links come from a separate search of the same tree and not from the scan under
    // test.
    for (const std::string& link : testsupport::FindBrokenLinks(root, "*.tmp").Both())
        expected.insert(link);
    for (const unsigned threads : {1u, 4u}) {
        scan.WalkThreads = threads;
        EXPECT_EQ(AsSet(Run(root).FileList), expected) << threads;
    }
    scan.ShowSize = true;
    // Together with the exact name as pattern this leaves one line, whose path can be checked as a
    // prefix and whose remainder holds the size column.
    scan.IncSubDir = false;
    const std::vector<std::string> one = Run(root, "gone.tmp").FileList;
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].substr(0, (Slash(root) + "gone.tmp").size()), Slash(root) + "gone.tmp");
    // The size of a link is the length of the path text stored in it, and "missing.tmp" has 11
    // characters.
    EXPECT_NE(one[0].find("11"), std::string::npos) << one[0]; // "missing.tmp"
    scan.ShowSize = false;
    // The broken links are still asked for in this run, but a content test has nothing to read in
    // them. Only a real file that contains the text remains.
    scan.SearchString = "123";
    EXPECT_EQ(AsSet(Run(root).FileList), std::set<std::string>{Slash(root) + "real.tmp"});

    // A rule's exception keeps a link out as it keeps a file out.
    scan.SearchString.clear();
    scan.IncSubDir = true;
    scan.ExceptSpecs = "gone.tmp";
    std::set<std::string> excepted = expected;
    excepted.erase(Slash(root) + "gone.tmp");
    EXPECT_EQ(AsSet(Run(root).FileList), excepted);
}

TEST_F(Scan, AllDrivesStopsAcrossDrivesAndRestoresAppendItems)
{
    // Stopped at the first turn: the walk of every drive ends there, and
    // the lines of before stay, as AppendItems asks.
    MakeFile(root / "keep.tmp");
    scan.AppendItems = true;
    Run(root);
    scan.SearchAllDrives = true;
    // Asking for the stop at every turn keeps the test from walking all the drives of the machine
    // it runs on.
    scan.Pump = dustrel::ThrottledPump::Unthrottled([&] { scan.StopScan = true; });
    Run(root, "");
    EXPECT_TRUE(scan.StopScan);
    // The caller's value has to be the same after the scan as before it, and the test tries both:
    // true here, false further down.
    EXPECT_TRUE(scan.AppendItems);
    EXPECT_EQ(scan.FileList, std::vector<std::string>{Slash(root) + "keep.tmp"});
    scan.AppendItems = false;
    Run(root, "");
    EXPECT_FALSE(scan.AppendItems);
    // The pump still stops this run at once, but with AppendItems off the line from the earlier
    // run is gone.
    EXPECT_TRUE(scan.FileList.empty());
}

// Mounts made in a child process of a mount namespace of its own (as root,
// else as root of a user namespace), so nothing is mounted where anyone
// else can see it and everything goes with the child. The child scans
// after mounting and hands the lines back through a pipe.
struct MountedScan {
    bool made = false;
    std::string why; // where the mounts could not be made
    std::vector<std::string> lines;
};

// write may take fewer bytes than it was offered, so the loop goes on from where the last call
// ended. A result of zero or less ends it as a failure.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool EnterPrivateMountNamespace(std::string& why)
{
    // A new mount namespace alone needs privileges. Only when that is refused is a user namespace
    // made along with it, inside which the process may mount.
    if (unshare(CLONE_NEWNS) != 0) {
        // Read before the second unshare: inside a new user namespace without maps the ids no
        // longer show as the caller's own.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = std::string("no mount namespace: ") + std::strerror(errno);
            return false;
        }
        const auto put = [](const char* file, const std::string& text) {
            const int fd = open(file, O_WRONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && WriteAll(fd, text);
            if (fd >= 0)
                close(fd);
            return ok;
        };
        // The order is fixed by the kernel: without privileges gid_map can be written only after
        // setgroups is set to "deny". Each map line holds the id inside, the id outside and a
        // count, so "0 1000 1" makes user 1000 root within the namespace and maps no one else.
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            why = "user namespace maps could not be written";
            return false;
        }
    }
    // A new namespace starts as a copy whose mounts may still be shared with the original. Made
    // private all the way down, they no longer pass new mounts on to the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("mounts cannot be made private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

struct MountStep {
    // Any other text is the folder to bind at the target.
    std::string source; // empty: a fresh tmpfs
    fs::path target;
    std::vector<fs::path> filesAfter; // made once mounted
};

MountedScan ScanWithMounts(const fs::path& folder, const std::vector<MountStep>& steps)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {false, "no pipe", {}};
    // The namespaces are changed in a child because the change lasts for the rest of the process.
    // A forked child also has just one thread, which a new user namespace requires.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::string why;
        std::string out;
        bool made = EnterPrivateMountNamespace(why);
        for (const MountStep& step : steps) {
            if (!made)
                break;
            const int done = step.source.empty()
                                 ? mount("tmpfs", step.target.c_str(), "tmpfs", 0, "size=1m")
                                 : mount(step.source.c_str(), step.target.c_str(), nullptr, MS_BIND, nullptr);
            if (done != 0) {
                why = "mount on " + step.target.string() + ": " + std::strerror(errno);
                made = false;
            }
            // These files are made only after the mount, so they lie on the mounted file system
            // and not in the folder it covers.
            for (const fs::path& file : step.filesAfter)
                if (made)
                    MakeFile(file);
        }
        if (made) {
            TFileScan scan;
            scan.FileType = kMainWindowTypes;
            scan.Directory = folder.string();
            scan.FileSpecs = "*.tmp";
            scan.SetStartScan(true);
            // The leading plus marks a scan that took place, so one that found nothing is not
            // mistaken for a child that failed. A minus is followed by the reason.
            out = "+";
            // Each line ends with a zero byte, the one byte a path cannot contain; a line break
            // could be part of a name.
            for (const std::string& line : scan.FileList)
                out += line + '\0';
        } else {
            out = "-" + why;
        }
        WriteAll(pipeFds[1], out);
        // _exit leaves without running destructors or exit handlers. The child holds copies of the
        // parent's objects, among them the temporary home, and must not clean up what the parent
        // still uses.
        _exit(0);
    }
    // The parent has to give up its own writing end first: as long as one is open, read waits for
    // more and never reports the end.
    close(pipeFds[1]);
    std::string got;
    char buffer[4096];
    // The pipe is emptied before the child is waited for. The other way round, a child with more
    // output than the pipe holds would wait for a reader while the parent waited for its end.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    MountedScan result;
    if (got.empty() || got[0] == '-') {
        result.why = got.empty() ? "the child gave nothing" : got.substr(1);
        return result;
    }
    result.made = true;
    // Reading starts behind the plus. From "+", "/t/a", zero, "/t/b", zero, the first search runs
    // from 1 to the first zero, the next starts right after it, and the loop ends when the
    // position reaches the size.
    for (std::size_t at = 1; at < got.size();) {
        const std::size_t end = got.find('\0', at);
        result.lines.push_back(got.substr(at, end - at));
        at = end + 1;
    }
    return result;
}

TEST_F(Scan, StaysOnTheFileSystemOfItsLocation)
{
    const fs::path outside = home.Root() / "outside";
    MakeFile(outside / "d.tmp");
    MakeFile(root / "a.tmp");
    MakeFile(root / "sub/b.tmp");
    MakeFile(root / "inner/e.tmp");
    // A mount needs an existing folder as its target, so all four are made before the child
    // starts.
    fs::create_directories(root / "backup");
    fs::create_directories(root / "bound");
    fs::create_directories(root / "inner-again");
    fs::create_directories(root / "sub/deeper");

    const MountedScan scanned = ScanWithMounts(
        root, {
                  {"", root / "backup", {root / "backup/c.tmp", root / "backup/more/f.tmp"}}, // another file system
                  {outside.string(), root / "bound", {}},      // a bind mount of the same device
                  {(root / "inner").string(), root / "inner-again", {}}, // the tree's own folder once more
                  {"", root / "sub/deeper", {root / "sub/deeper/g.tmp"}},
              });
    if (!scanned.made)
        GTEST_SKIP() << "cannot mount here: " << scanned.why;
    // None of the four mounts is entered, not even the two binds, whose files lie on the same
    // device as the location. A comparison of device numbers alone would therefore not give this
    // result. The file e.tmp appears once, by way of inner, and not again through inner-again.
    EXPECT_EQ(AsSet(scanned.lines),
              (std::set<std::string>{Slash(root) + "a.tmp", Slash(root) + "sub/b.tmp", Slash(root) + "inner/e.tmp"}));
}

TEST_F(Scan, ALocationThatIsAMountPointIsWalked)
{
    fs::create_directories(root);
    // The mount covers the location itself, so the walk begins on the mounted file system, and
    // both files lie on the same one as the start.
    const MountedScan scanned = ScanWithMounts(root, {{"", root, {root / "a.tmp", root / "sub/b.tmp"}}});
    if (!scanned.made)
        GTEST_SKIP() << "cannot mount here: " << scanned.why;
    EXPECT_EQ(AsSet(scanned.lines), (std::set<std::string>{Slash(root) + "a.tmp", Slash(root) + "sub/b.tmp"}));
}

TEST_F(Scan, NamesThatAreNotUtf8AreKeptByteForByte)
{
    // In UTF-8, 0xff and 0xfe occur nowhere, 0xc3 must be followed by a continuation byte, which
    // "(" is not, and 0x80 cannot start a character. The names still have to match the pattern,
    // with .TMP in either case, and come back unchanged.
    MakeFile(root / "\xff\xfe.tmp");
    MakeFile(root / "f\xc3(" / "\x80.TMP");
    EXPECT_EQ(AsSet(Run(root).FileList),
              (std::set<std::string>{Slash(root) + "\xff\xfe.tmp", Slash(root) + "f\xc3(/\x80.TMP"}));
}

TEST_F(Scan, AnUnreadableFolderIsPassedOverAndTheRestWalked)
{
    testsupport::trees::Permissions(root);
    // Root may read any folder whatever its mode, which would leave nothing unreadable to test.
    // The tree is made before this line, and the scan runs while the object lives.
    const testsupport::WithoutFileCapabilities asUser;
    if (!asUser.Active())
        GTEST_SKIP() << "running as root and unable to drop the capabilities that read any folder";
    EXPECT_EQ(AsSet(Run(root).FileList), (std::set<std::string>{Slash(root) + "ro.tmp", Slash(root) + "rw.tmp",
                                                                Slash(root / "open") + "visible.tmp"}));
}

TEST_F(Scan, AFolderRemovedMidWalkLosesNothingElse)
{
    for (const char* folder : {"a", "b", "c", "d"})
        for (int i = 0; i < 3; ++i)
            MakeFile(root / folder / ("f" + std::to_string(i) + ".tmp"));
    // Two of the four folders get a subfolder, so that the one removed still has something below
    // it that the walk has yet to visit.
    MakeFile(root / "a" / "below" / "deep.tmp");
    MakeFile(root / "b" / "below" / "deep.tmp");
    std::vector<std::string> order;
    ExpectedOrder(Slash(root), ".tmp", order);
    // When the first file of a or b shows, its folder goes, subfolder and all.
    const auto first = std::find_if(order.begin(), order.end(), [&](const std::string& line) {
        const fs::path folder = fs::path(line).parent_path();
        return folder == root / "a" || folder == root / "b";
    });
    // If neither folder showed up in the expected order, the iterator could not be read in the
    // next lines.
    ASSERT_NE(first, order.end());
    const std::string doomed = Slash(fs::path(*first).parent_path());
    const std::string doomedName = fs::path(*first).filename().string();
    RecordingLabel label;
    scan.CurrInfoLabel = &label;
    bool removed = false;
    scan.Pump = dustrel::ThrottledPump::Unthrottled([&] {
        // The names f0.tmp to f2.tmp occur in all four folders, so the name alone does not
        // identify the file; the text last shown must also begin with the doomed folder. The flag
        // comes first, so the removal happens once.
        if (!removed && label.lastName == doomedName && label.shown.back().rfind(doomed, 0) == 0) {
            fs::remove_all(doomed);
            removed = true;
        }
    });
    Run(root);
    ASSERT_TRUE(removed);
    // What the folder listed before it went may still be reported; nothing
    // of the other folders may be lost.
    const auto outsideDoomed = [&](const std::vector<std::string>& lines) {
        std::set<std::string> kept;
        for (const std::string& line : lines)
            if (line.rfind(doomed, 0) != 0)
                kept.insert(line);
        return kept;
    };
    EXPECT_EQ(outsideDoomed(scan.FileList), outsideDoomed(order));
    // Files of a folder are shown before its subfolders are entered, so below is gone before the
    // walk could get to it.
    EXPECT_FALSE(AsSet(scan.FileList).count(doomed + "below/deep.tmp"));
}

TEST_F(Scan, ATreeDeeperThanAThousandLevels)
{
    // Each level holds the next level and, listed after it, a side folder
    // with a file, so that walking back up needs folders whose descriptors
    // were given up on the way down.
    const int depth = 1200;
    const testsupport::TempDir tree;
    const fs::path base = tree.Path() / "deep";
    fs::create_directories(base);
    const auto listedInOrder = [](int fd, const std::string& first, const std::string& second) {
        // closedir also closes the descriptor that fdopendir was given. A duplicate is handed over
        // so that the caller's fd stays open.
        DIR* dir = fdopendir(dup(fd));
        rewinddir(dir); // a duplicate shares the position of the last look
        bool seenFirst = false;
        bool inOrder = false;
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name == first)
                seenFirst = true;
            else if (entry->d_name == second)
                inOrder = seenFirst;
        }
        closedir(dir);
        return inOrder;
    };
    std::vector<std::string> chain;
    std::vector<std::string> sides;
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < depth; ++i) {
        // Which pair of names the directory lists in the wanted order
        // depends on the file system (hash order, newest first, ...).
        std::string next;
        std::string side;
        // Each pair of letters is tried in both roles. The first letter becomes the next level and
        // the second the side folder, and the pair is kept only if the directory lists them in
        // that order.
        for (const char* pair : {"ab", "ba", "cd", "dc", "ef", "fe"}) {
            const std::string n(1, pair[0]);
            const std::string s(1, pair[1]);
            ASSERT_EQ(mkdirat(fd, n.c_str(), 0755), 0);
            ASSERT_EQ(mkdirat(fd, s.c_str(), 0755), 0);
            if (listedInOrder(fd, n, s)) {
                next = n;
                side = s;
                break;
            }
            // A rejected pair is removed, so that each level ends up with just the two folders
            // chosen for it.
            unlinkat(fd, n.c_str(), AT_REMOVEDIR);
            unlinkat(fd, s.c_str(), AT_REMOVEDIR);
        }
        ASSERT_FALSE(side.empty()) << "no pair of names listed in the wanted order";
        chain.push_back(next);
        sides.push_back(side);
        const int sideFd = openat(fd, side.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Opening with O_CREAT and closing at once leaves an empty file; nothing has to be written
        // for the pattern to match.
        close(openat(sideFd, "s.tmp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        close(sideFd);
        // The next level is opened relative to the present one before that is closed, so building
        // the tree keeps only a few descriptors at any depth.
        const int nextFd = openat(fd, next.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = nextFd;
    }
    close(openat(fd, "bottom.tmp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    close(fd);

    std::size_t mostOpen = 0;
    const auto countOpen = [] {
        std::size_t n = 0;
        // The listing itself opens a descriptor and is counted too, both in the figure taken
        // before the scan and in those taken during it, so it cancels out.
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    };
    const std::size_t before = countOpen();
    scan.Pump = dustrel::ThrottledPump::Unthrottled([&] { mostOpen = std::max(mostOpen, countOpen()); });
    Run(base);
    // Deepest first, then each side folder on the way back up.
    std::vector<std::string> expected;
    std::string folder = Slash(base);
    std::vector<std::string> sideFiles;
    // Builds the path of each side file on the way down. For three levels the result is
    // bottom.tmp, then the side files of levels 2, 1 and 0, since each side folder is listed after
    // the chain that leads deeper.
    for (int i = 0; i < depth; ++i) {
        sideFiles.push_back(folder + sides[static_cast<std::size_t>(i)] + "/s.tmp");
        folder += chain[static_cast<std::size_t>(i)] + "/";
    }
    expected.push_back(folder + "bottom.tmp");
    expected.insert(expected.end(), sideFiles.rbegin(), sideFiles.rend());
    EXPECT_EQ(scan.FileList, expected);
    // The limit of 100 above the starting figure is far below the 1200 levels, so a walk that kept
    // one descriptor per level would exceed it.
    EXPECT_LT(mostOpen, before + 100) << "descriptors grow with the depth";
}

struct ContentCase {
    const char* what;
    std::string content;
    std::string search;
    bool caseSense;
    bool found;
};

class ContentTest : public testing::TestWithParam<ContentCase> {};

TEST_P(ContentTest, SearchesRunsBetweenZeroBytesWithinEachBlock)
{
    const ContentCase& c = GetParam();
    testsupport::TestHome home;
    const fs::path file = home.Root() / "f.dat";
    testsupport::WriteFile(file, c.content);
    TFileScan scan;
    scan.SearchString = c.search;
    scan.CaseSense = c.caseSense;
    EXPECT_EQ(scan.FileContainsText(file.string()),
              c.found ? dustrel::ContentTestResult::Found : dustrel::ContentTestResult::NotFound);
}

// The dots place the text at an exact offset. They are not zero bytes, so they do not divide the
// content into separate runs.
std::string At(std::size_t offset, const std::string& text)
{
    return std::string(offset, '.') + text;
}

using namespace std::string_literals;

// The offsets turn on blocks of 30000 bytes. At 29994 the six letters of needle end with the first
// block, at 29997 three fall on each side and the text is not found, and at 30000 it opens the
// second. 65000 lies in the third, which starts at 60000. The suffix s keeps the content beyond a
// zero byte, where a plain literal would end.
INSTANTIATE_TEST_SUITE_P(Cases, ContentTest,
                         testing::Values(ContentCase{"Plain", "hello world", "world", false, true},
                                         ContentCase{"FoldsAscii", "Hello World", "hELLO", false, true},
                                         ContentCase{"HeedsCase", "Hello World", "hello", true, false},
                                         ContentCase{"HeedsCaseFound", "Hello World", "Hello", true, true},
                                         ContentCase{"NonAsciiAsIs",
                                                     "Gr\xc3\x96\xc3\x9f"
                                                     "e",
                                                     "gr\xc3\xb6", false, false},
                                         ContentCase{"NonAsciiSame",
                                                     "Gr\xc3\xb6\xc3\x9f"
                                                     "e",
                                                     "GR\xc3\xb6", false, true},
                                         ContentCase{"Missing", "hello world", "planet", false, false},
                                         ContentCase{"Empty", "", "a", false, false},
                                         ContentCase{"AfterZeros", "\0\0\0needle\0"s, "needle", false, true},
                                         ContentCase{"SplitByZero", "nee\0dle"s, "needle", false, false},
                                         ContentCase{"LongerThanFile", "abc", "abcd", false, false},
                                         ContentCase{"EndOfFirstBlock", At(30000 - 6, "needle"), "needle", false, true},
                                         ContentCase{"SplitByBlock", At(30000 - 3, "needle"), "needle", false, false},
                                         ContentCase{"StartOfSecondBlock", At(30000, "needle"), "needle", false, true},
                                         ContentCase{"ThirdBlock", At(65000, "Needle"), "nEEDLE", false, true}),
                         [](const testing::TestParamInfo<ContentCase>& test) { return std::string(test.param.what); });

TEST_F(Scan, TheContentTestSelectsFilesAndReportsThoseItCannotRead)
{
    testsupport::WriteFile(root / "yes.tmp", "a needle here");
    testsupport::WriteFile(root / "no.tmp", "nothing");
    testsupport::WriteFile(root / "shut.tmp", "a needle too");
    // The file is written first and then loses all its permissions, so it matches the pattern but
    // cannot be opened for the content test.
    fs::permissions(root / "shut.tmp", fs::perms::none);
    scan.SearchString = "NEEDLE";
    const testsupport::WithoutFileCapabilities asUser;
    if (!asUser.Active())
        GTEST_SKIP() << "running as root and unable to drop the capabilities that read any file";
    // The file that cannot be read is not dropped silently: it gets a line of its own with the
    // error text before the path. Only no.tmp, which was read and lacks the text, is missing.
    EXPECT_EQ(AsSet(Run(root).FileList),
              (std::set<std::string>{Slash(root) + "yes.tmp", "*** Error Scanning: " + Slash(root) + "shut.tmp"}));
    // Called directly with a missing file, the content test answers Error and not NotFound, so a
    // caller can tell the two apart.
    EXPECT_EQ(scan.FileContainsText((root / "gone.tmp").string()), dustrel::ContentTestResult::Error);
}

class Columns : public Scan {
protected:
    // The format belongs to the process and not to the scan. It is saved here and put back in
    // TearDown, so that a test's separator does not reach the tests after it.
    void SetUp() override { saved = platform::CurrentUserFormat(); }
    void TearDown() override { platform::SetUserFormat(saved); }
    platform::UserFormat saved;
};

TEST_F(Columns, AddSizeDateAndAttributesInThatOrder)
{
    const TimeZone zone("UTC");
    const fs::path file = root / "f.tmp";
    MakeFile(file, 1234567);
    // LocalTime stops at the minutes, so the seconds are added to its result.
    ASSERT_TRUE(testsupport::SetModified(file, LocalTime(1997, 5, 9, 13, 4) + 5));
    fs::permissions(file, fs::perms::owner_read);
    platform::SetUserFormat({".", "dd.MM.yyyy"});
    scan.ShowSize = scan.ShowDate = scan.ShowAttr = true;
    // The size takes 14 places, aligned to the right: 1.234.567 has nine, which leaves five
    // blanks. Its separator comes from the user's format, while the date keeps year, month, day
    // whatever the pattern says. R is the first of six attribute places.
    EXPECT_EQ(Run(root).FileList, std::vector<std::string>{Slash(root) + "f.tmp" + "     1.234.567"
                                                           + "  1997/05/09  13:04:05" + "  R-----"});
}

struct ColumnCase {
    const char* what;
    bool size, date, attr;
    const char* separator;
    const char* name;
    std::uintmax_t bytes;
    const char* columns;
};

class OneColumn : public Columns, public testing::WithParamInterface<ColumnCase> {};

TEST_P(OneColumn, Appears)
{
    const ColumnCase& c = GetParam();
    const TimeZone zone("UTC");
    const fs::path file = root / c.name;
    MakeFile(file, c.bytes);
    // Gives 23:59:58 on the last day of the year, the value the Date case spells out.
    ASSERT_TRUE(testsupport::SetModified(file, LocalTime(2026, 12, 31, 23, 59) + 58));
    platform::SetUserFormat({c.separator, "M/d/yy"});
    scan.FileType = kMainWindowTypes;
    scan.ShowSize = c.size;
    scan.ShowDate = c.date;
    scan.ShowAttr = c.attr;
    EXPECT_EQ(Run(root, "*").FileList, std::vector<std::string>{Slash(root) + c.name + c.columns});
}

// The separator U+202F is three bytes in UTF-8, so 1234567 written with two of them is 13 bytes
// but nine places. The size column has 14 places, so five blanks are right; padding counted in
// bytes would give one.
INSTANTIATE_TEST_SUITE_P(Cases, OneColumn,
                         testing::Values(ColumnCase{"SizeZero", true, false, false, ",", "z", 0, "             0"},
                                         ColumnCase{"SizeComma", true, false, false, ",", "z", 1000, "         1,000"},
                                         // A separator of several bytes takes one place.
                                         ColumnCase{"SizeNarrowSpace", true, false, false, "\u202f", "z", 1234567,
                                                    "     1\u202f234\u202f567"},
                                         ColumnCase{"Date", false, true, false, ",", "z", 1, "  2026/12/31  23:59:58"},
                                         ColumnCase{"AttrPlain", false, false, true, ",", "z", 1, "  ------"},
                                         ColumnCase{"AttrHidden", false, false, true, ",", ".z", 1, "  -H----"}),
                         [](const testing::TestParamInfo<ColumnCase>& test) { return std::string(test.param.what); });

TEST(ThrottledPumpTest, PumpsNoMoreOftenThanItsIntervalYetKeepsPumping)
{
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> pumps;
    dustrel::ThrottledPump pump([&] { pumps.push_back(Clock::now()); }, std::chrono::milliseconds(20));
    // Starts the interval anew just before the clock is read, so the wait until the first pump can
    // be checked as well.
    pump.Restart();
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(300))
        pump.Yield();
    // The loop below compares neighbours and would check nothing with fewer than two pumps. In 300
    // ms at most about 15 are possible.
    ASSERT_GE(pumps.size(), 2u);
    // Seen from the callback, each pump comes a few microseconds after the
    // pump's own reading of the clock, and not always the same few.
    const auto interval = std::chrono::milliseconds(20) - std::chrono::microseconds(500);
    for (std::size_t i = 1; i < pumps.size(); ++i)
        EXPECT_GE(pumps[i] - pumps[i - 1], interval);
    EXPECT_GE(pumps.front() - start, interval);
}

TEST(ThrottledPumpTest, SlowCallsStillPumpOnTime)
{
    // Each call takes 5 ms, as a stat on a slow file system might: the
    // pump must not wait for hundreds of them.
    using Clock = std::chrono::steady_clock;
    int pumps = 0;
    dustrel::ThrottledPump pump([&] { ++pumps; }, std::chrono::milliseconds(20));
    pump.Restart();
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(400)) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(5);
        // Waits by watching the clock, so each call takes close to 5 ms, without depending on how
        // late a sleeping thread is woken.
        while (Clock::now() < until) {}
        pump.Yield();
    }
    // In 400 ms there are at most about 80 calls, with room for some 20 pumps. Asking for 3 leaves
    // slack on a busy machine, yet a pump that looked at the clock only every few hundred calls
    // would not get there.
    EXPECT_GE(pumps, 3);
}

// ---- Folders read on several threads ----

// A tree of every shape the walk meets: wide and deep (beyond the depth
// where folders are shared out among the threads), one large subfolder
// beside small ones, empty, hidden and dotted folders, links to folders,
// folders named like files, names in mixed case, sizes and ages apart.
void MakeVariedTree(const fs::path& root)
{
    // The fixed start makes the draws the same on each run. Each call of next() moves the sequence
    // on, so adding or removing one changes the whole tree made after it.
    unsigned seed = 7;
    // The comma first stores the new seed and then returns its bits 16 to 30, a number from 0 to
    // 32767.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    const std::time_t now = std::time(nullptr);
    const auto make = [&](const fs::path& path) {
        MakeFile(path, next() % 3 == 0 ? 5000 : next() % 100);
        // Spreads the modification times over today and the 89 days before, so that the case
        // asking for more than 30 days finds files on both sides of its limit.
        const std::time_t when = now - static_cast<std::time_t>(next() % 90) * 86400;
        const timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    const char* const names[] = {"a.tmp", "B.TMP", "c.txt", ".hidden.tmp", "d.Tmp", "e.tmpx"};
    // A few top folders, one of them far larger, each with subfolders down
    // to twelve levels.
    for (int top = 0; top < 5; ++top) {
        const fs::path folder = root / ("top" + std::to_string(top));
        // Down to the third step each folder of top2 has 12 subfolders, which makes 12, 144 and
        // 1728, against 2, 4 and 8 in the other top folders. Threads that divided the work by top
        // folder alone would be badly out of balance.
        const int width = top == 2 ? 12 : 2;
        std::vector<fs::path> level{folder};
        for (int depth = 0; depth < 12 && !level.empty(); ++depth) {
            std::vector<fs::path> deeper;
            for (const fs::path& at : level) {
                fs::create_directories(at);
                for (unsigned i = 0; i < next() % 8; ++i)
                    make(at / (std::to_string(i) + names[next() % 6]));
                // Beyond that only about one folder in four goes on, with a single subfolder,
                // which gives a few long thin branches.
                const int children = depth < 3 ? width : (next() % 4 == 0 ? 1 : 0);
                for (int c = 0; c < children; ++c)
                    deeper.push_back(at / ("s" + std::to_string(c)));
            }
            level = std::move(deeper);
        }
    }
    for (int i = 0; i < 40; ++i)
        make(root / ("root" + std::to_string(i) + names[i % 6]));
    fs::create_directories(root / "empty" / "emptier");
    make(root / ".hid" / "inside.tmp");
    make(root / "top1" / ".cache" / "inside.tmp");
    make(root / "old.files" / "f.tmp");
    make(root / "X.TMP" / "g.tmp");
    // Both links lead to the large folder top2, so following either would add many lines. The
    // first even has a name that matches *.tmp. The second needs top0/s1, which the loop above has
    // made.
    fs::create_directory_symlink(root / "top2", root / "link.tmp");
    fs::create_directory_symlink(root / "top2", root / "top0" / "s1" / "linked");
}

struct ThreadedCase {
    const char* what;
    std::function<void(TFileScan&)> set;
};

class ScanThreads : public Scan, public testing::WithParamInterface<ThreadedCase> {};

// Every line, in order, as the walk on one thread gives it (a scan with
// neither label nor pump, as the terminal's list runs it).
TEST_P(ScanThreads, GiveWhatOneThreadGives)
{
    MakeVariedTree(root);
    const auto walk = [&](unsigned threads) {
        // Every walk has a scan of its own, so no list or setting from one can hide a difference
        // in the next.
        TFileScan walker;
        GetParam().set(walker);
        walker.Directory = root.string();
        walker.WalkThreads = threads;
        walker.SetStartScan(true);
        return walker.FileList;
    };
    const std::vector<std::string> one = walk(1);
    // Two short or empty lists would agree too easily, so the single-thread walk has to find more
    // than 100 lines before it serves as the measure.
    ASSERT_GT(one.size(), 100u) << GetParam().what;
    for (const unsigned threads : {2u, 3u, 8u})
        for (int round = 0; round < 3; ++round)
            ASSERT_EQ(walk(threads), one) << GetParam().what << ", " << threads << " threads";
}

// No name function is given, so the tests are numbered; the descriptions contain blanks and stars,
// which test names may not, and appear in the messages instead.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScanThreads,
    testing::Values(ThreadedCase{"*.tmp", [](TFileScan& scan) { scan.FileSpecs = "*.tmp"; }},
                    ThreadedCase{"every file, hidden ones too",
                                 [](TFileScan& scan) {
                                     scan.FileSpecs = "*";
                                     scan.FileType = kMainWindowTypes;
                                 }},
                    ThreadedCase{"size, age and every column",
                                 [](TFileScan& scan) {
                                     scan.FileSpecs = "*.tmp";
                                     scan.FileSizeComp = TFileCompType::fctLessThan;
                                     scan.FileSize = 1000;
                                     scan.FileAgeComp = TFileCompType::fctGreaterThan;
                                     scan.FileAge = 30;
                                     scan.ShowSize = scan.ShowDate = scan.ShowAttr = true;
                                 }},
                    ThreadedCase{"an exception of files and folders",
                                 [](TFileScan& scan) {
                                     scan.FileSpecs = "*";
                                     // The empty pattern between the semicolons counts for
                                     // nothing. S1 shuts out the folders named s1 at every level,
                                     // and top3 a whole top folder.
                                     scan.ExceptSpecs = "*.TXT;;S1;top3";
                                 }}));

// A label's own code may change the tree during the walk: a folder put in
// place of one the walk still has to come back to is not walked, whatever
// threads are asked for, and an untouched tree loses nothing.
TEST_F(Scan, AFolderSwappedFromTheLabelIsNotWalkedInItsReplacement)
{
    // Deeper than the one-thread walk keeps descriptors for, so that it too
    // must come back to top by name.
    constexpr int kDepth = 48;
    const fs::path top = root / "top";
    // Two long chains hang from top. When the bottom of one has been shown, the walk still has to
    // return to top for the other.
    for (const char* chain : {"a", "b"}) {
        fs::path deep = top / chain;
        for (int level = 0; level < kDepth; ++level)
            deep /= "d";
        MakeFile(deep / "bottom.tmp");
    }
    class SwapAtFirstBottom : public dustrel::InfoLabel {
    public:
        explicit SwapAtFirstBottom(std::function<void()> act) : act_(std::move(act)) {}
        void ShowEntry(std::string_view, std::string_view name) override
        {
            // The flag is set before the action runs, so that a second bottom.tmp does not swap
            // the folders again.
            if (!done && name == "bottom.tmp") {
                done = true;
                act_();
            }
        }
        bool done = false;

    private:
        std::function<void()> act_;
    };
    for (const unsigned threads : {1u, 2u, 8u}) {
        for (const bool swap : {false, true}) {
            SwapAtFirstBottom label([&] {
                if (!swap)
                    return;
                // The renamed folder keeps its identity under the name moved, and MakeFile then
                // creates a new folder under the old name. A walk that went back to top by name
                // without checking which folder it got would list the impostors.
                fs::rename(top, root / "moved");
                for (const char* chain : {"a", "b"})
                    MakeFile(top / chain / "impostor.tmp");
            });
            TFileScan walker;
            walker.WalkThreads = threads;
            walker.CurrInfoLabel = &label;
            walker.Directory = root.string();
            walker.FileSpecs = "*.tmp";
            walker.SetStartScan(true);
            // Without this check a walk that never showed a bottom.tmp would make the test for
            // impostors pass for nothing.
            ASSERT_TRUE(label.done);
            const auto found = [&](const std::string& name) {
                return std::count_if(walker.FileList.begin(), walker.FileList.end(),
                                     [&](const std::string& line) { return fs::path(line).filename() == name; });
            };
            EXPECT_EQ(found("impostor.tmp"), 0) << threads << " threads";
            // With the swap only the chain already walked to its end gives its file; the other one
            // went with the moved folder. Without it both are found.
            EXPECT_EQ(found("bottom.tmp"), swap ? 1 : 2) << threads << " threads, swapped: " << swap;
            if (swap) {
                // The replacement has to go first, since a rename cannot put a folder over one
                // that is not empty. The original tree is then back for the next number of
                // threads.
                fs::remove_all(top);
                fs::rename(root / "moved", top);
            }
        }
    }
}

} // namespace
