// What "--list --null" prints over a few named trees, held byte for byte in
// tests/data/list: any change in what a sweep lists, or how, shows as a diff
// there (DUSTREL_STORE_LISTS=1 stores an intended change). The tree's own
// folder is written as "@TREE@", and the records are in byte order, as the
// walk's order is the file system's.

#include "tests/support/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";
const fs::path kStored = fs::path(DUSTREL_TEST_DATA) / "list";
constexpr std::string_view kMarker = "@TREE@";

// The fixed zone goes with kNoon, which is noon in UTC; another zone could move a file's time to a
// different day.
const testsupport::RunOptions kNoDisplay{.environment = {"TZ=UTC0", "LC_ALL=C.UTF-8"},
                                         .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

// 2026-12-01 12:00 UTC, and days before it.
constexpr std::time_t kNoon = 1796126400;
// UTC has no daylight saving, so every day counted back from kNoon has this length and lands on
// noon again.
constexpr std::time_t kDay = 86400;

struct TreeFile {
    std::string path; // below the tree
    std::size_t size;
    int daysOld;
};

// One rule in the text form the settings store. Criteria that are not used are blanks, not empty
// strings.
struct Rule {
    std::string location; // below the tree; "@TREE@" stands for it
    std::string spec, age, size, sub;
};

// The name serves both as the stored file's name and as the test's name, so it must be unique and
// made of letters, digits and underscores, as GoogleTest requires.
struct StoredCase {
    std::string name; // tests/data/list/<name>.out
    std::vector<TreeFile> files;
    std::vector<std::string> links; // "name>target"
    std::vector<Rule> rules;
};

using testsupport::HiveValue;

// Used in both directions: marker to real path for the settings, real path to marker for the
// output. The text searched for must not be empty, or the loop would not end.
std::string Replaced(std::string text, const std::string& what, std::string_view with)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// Each record keeps its closing NUL, so "b\0a\0" becomes "a\0b\0" and the stored file has the same
// format as the program's output.
std::string SortedRecords(const std::string& output)
{
    std::vector<std::string> records;
    std::size_t from = 0;
    for (std::size_t at; (at = output.find('\0', from)) != std::string::npos; from = at + 1)
        records.push_back(output.substr(from, at - from + 1));
    // When the output ends with a NUL this adds an empty string, which sorts first and contributes
    // nothing to the joined text.
    records.push_back(output.substr(from)); // an unended last record stays visible
    // std::string compares chars as unsigned bytes, so names with bytes such as 0xff sort after
    // ASCII ones whatever the locale.
    std::sort(records.begin(), records.end());
    std::string joined;
    for (const std::string& record : records)
        joined += record;
    return joined;
}

class ListStored : public ::testing::TestWithParam<StoredCase> {};

// Builds the case's tree, writes its rules as settings, runs the program and compares the
// normalised output with the stored file. Files come before links, because a link's folder has to
// exist already.
TEST_P(ListStored, MatchesTheStoredList)
{
    const StoredCase& c = GetParam();
    testsupport::TestHome home;
    const fs::path tree = home.Root() / "tree";
    fs::create_directories(tree);
    for (const TreeFile& file : c.files) {
        testsupport::WriteFile(tree / file.path, std::string(file.size, 'x'));
        // The time is set after writing, since writing would renew it. 30 days old, for example,
        // means noon on 2026-11-01.
        const std::time_t when = kNoon - file.daysOld * kDay;
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (tree / file.path).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file.path;
    }
    for (const std::string& link : c.links) {
        // The text splits at the first '>'. A relative target counts from the link's own folder,
        // so "real/to-outside>../outside" leads to outside in the tree.
        const std::size_t at = link.find('>');
        ASSERT_EQ(symlink(link.substr(at + 1).c_str(), (tree / link.substr(0, at)).c_str()), 0) << link;
        // A link that leads nowhere is listed, with its own time.
        const timespec times[2] = {{kNoon - kDay, 0}, {kNoon - kDay, 0}};
        // Without AT_SYMLINK_NOFOLLOW this would change the time of the file or folder linked to,
        // and would fail for the link that leads nowhere.
        ASSERT_EQ(utimensat(AT_FDCWD, (tree / link.substr(0, at)).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << link;
    }
    std::string hive = "Windows Registry Editor Version 5.00\n\n";
    hive += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
    hive += HiveValue("Count", std::to_string(c.rules.size()));
    for (std::size_t i = 0; i < c.rules.size(); ++i) {
        // The stored values are numbered from 1, so rules[0] becomes Path1, Spec1 and so on, up to
        // the number given in Count.
        const std::string n = std::to_string(i + 1);
        const Rule& rule = c.rules[i];
        hive += HiveValue("Path" + n, Replaced(rule.location, std::string(kMarker), tree.string()))
                + HiveValue("Spec" + n, rule.spec) + HiveValue("Age" + n, rule.age) + HiveValue("Size" + n, rule.size)
                + HiveValue("Sub" + n, rule.sub);
    }
    testsupport::WriteFile(home.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg", hive);

    // The date is the day of kNoon, from which the files' times count back, so their ages do not
    // depend on the day the test is run.
    const testsupport::ProgramRun list =
        testsupport::RunProgram({kProgram, "--list", "--null", "--at", "2026-12-01"}, {}, kNoDisplay);
    // This stops the test before the storing step, so a failed run cannot overwrite a stored list.
    ASSERT_EQ(list.status, 0) << list.output;
    // The path is replaced before sorting, so the order rests only on text that is the same in
    // every run.
    const std::string shown = SortedRecords(Replaced(list.output, tree.string(), kMarker));
    const fs::path stored = kStored / (c.name + ".out");
    // An intended change of the list is stored by running once with this set.
    if (std::getenv("DUSTREL_STORE_LISTS"))
        testsupport::WriteFile(stored, shown);
    // In a storing run this reads back what was just written, so the change shows in the data
    // file's diff and not as a failure.
    EXPECT_EQ(shown, testsupport::ReadFile(stored)) << "differs from " << stored;
}

// After adding a case or changing a tree or rule here, the matching .out file has to be stored
// anew. In "criteria", exact.log lies exactly on the 30-day and 1,000-byte limits, while the other
// files are clearly to one side of them.
const std::vector<StoredCase> kCases = {
    {"basic",
     {{"a.tmp", 3, 1},
      {"b.TMP", 10, 40},
      {"keep.txt", 5, 1},
      {"sub/c.tmp", 1200, 2},
      {"sub/deeper/d.tmp", 0, 400},
      {"sub/deeper/e.bak", 7, 3},
      {"other/f.bak", 2048, 10}},
     {},
     {{"@TREE@/", "*.tmp", "  ", "  ", "Yes"}, {"@TREE@/other/", "*.bak", "  ", "  ", " "}}},
    {"criteria",
     {{"old.log", 100, 60},
      {"new.log", 100, 1},
      {"big.log", 5000, 60},
      {"exact.log", 1000, 30},
      {"sub/old.log", 100, 90}},
     {},
     {{"@TREE@/", "*.log", "> 30 Days", "< 2 KBytes", "Yes"},
      {"@TREE@/", "exact.log", "= 30 Days", "= 1,000 Bytes", " "}}},
    {"links",
     {{"real/x.tmp", 4, 1}, {"real/inner/y.tmp", 6, 1}, {"outside/z.tmp", 8, 1}},
     {"real/to-outside>../outside", "real/file-link.tmp>inner/y.tmp", "real/dangling.tmp>nowhere"},
     {{"@TREE@/real/", "*.tmp", "  ", "  ", "Yes"}}},
    {"names",
     {{"sp ace.tmp", 1, 1},
      {"tab\tname.tmp", 2, 1},
      {"\xff\xfe.tmp", 3, 1},
      {"\xc3\xa9t\xc3\xa9.TmP", 4, 1},
      {".hidden.tmp", 5, 1},
      {"dir.tmp/inside.tmp", 6, 1}},
     {},
     {{"@TREE@/", "*.tmp", "  ", "  ", "Yes"}}},
};

// The case name ends the test name, so one tree can be run alone as
// Trees/ListStored.MatchesTheStoredList/links.
INSTANTIATE_TEST_SUITE_P(Trees, ListStored, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StoredCase>& param) { return param.param.name; });

} // namespace
