// The real program's --list and --sweep on a tree with kept places stored
// in its settings: kept files are not listed and kept folders not entered,
// and a file put at a kept file's path is listed all the same.

#include "tests/support/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

namespace fs = std::filesystem;
using testsupport::HiveValue;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

// The display variables are removed so that a run behaves the same on a desktop as on a build
// machine, and the zone and locale are fixed for the same reason.
const testsupport::RunOptions kNoDisplay{.environment = {"TZ=UTC0", "LC_ALL=C.UTF-8"},
                                         .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

// The paths of the --list --null records.
std::set<std::string> ListedPaths(const std::string& output)
{
    std::set<std::string> paths;
    std::size_t from = 0;
    // Each record ends with a NUL byte, so a path holding a newline stays whole. Text after the
    // last NUL is not counted as a record.
    for (std::size_t at; (at = output.find('\0', from)) != std::string::npos; from = at + 1) {
        const std::string record = output.substr(from, at - from);
        // The path starts after the second tab, so "x\ty\t/t/a.tmp" gives "/t/a.tmp", and tabs
        // inside the path itself are kept. With fewer than two tabs the search ends in npos, and
        // npos + 1 wraps to 0, so the whole record lands in the set and the comparison fails
        // visibly.
        const std::size_t tab = record.find('\t', record.find('\t') + 1);
        paths.insert(record.substr(tab + 1));
    }
    return paths;
}

// Each test gets its own home and tree. It first describes the kept places with Place(), stores
// them with WriteSettings() and only then runs the program, which is a new process every time and
// so meets the tree as it is at that moment.
class KeptList : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(home_.Root() / "tree");
        // The folder must exist before canonical() is called, as it throws otherwise. Resolving
        // links here gives the rules, the kept places and the expected paths one common spelling.
        tree_ = fs::canonical(home_.Root() / "tree").string();
        for (const char* name : {"a.tmp", "b.tmp", "sub/c.tmp", "sub/deep/d.tmp"})
            testsupport::WriteFile(tree_ + "/" + name, name);
    }

    // The place's values as the program stores them, of what is there now.
    std::string Place(int n, const std::string& path, bool folder) const
    {
        struct statx sx {};
        // A symbolic link is described itself, not its target. The path must exist when this is
        // called, so places are taken before a test renames anything.
        EXPECT_EQ(statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx), 0);
        // Birth time in nanoseconds since the epoch: 2 s and 5 ns give 2000000005. It is 0 where
        // the file system does not report one, which stx_mask tells.
        const long long birth =
            (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec * 1000000000LL + sx.stx_btime.tv_nsec : 0;
        const std::string i = std::to_string(n);
        return HiveValue("Path" + i, path) + HiveValue("Folder" + i, folder ? "1" : "0")
               + HiveValue("Device" + i, std::to_string(makedev(sx.stx_dev_major, sx.stx_dev_minor)))
               + HiveValue("Inode" + i, std::to_string(sx.stx_ino)) + HiveValue("Birth" + i, std::to_string(birth));
    }

    // The count must equal the number of places in the kept text, which are numbered from 1;
    // nothing here checks that. The single rule covers *.tmp in the tree and its subfolders, so
    // all four files would be listed if nothing were kept.
    void WriteSettings(const std::string& kept, int count) const
    {
        std::string text = "Windows Registry Editor Version 5.00\n\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n" + HiveValue("Confirm", "0")
                + HiveValue("Recycle", "0") + "\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
        text += HiveValue("Count", "1") + HiveValue("Path1", tree_ + "/") + HiveValue("Spec1", "*.tmp")
                + HiveValue("Age1", " ") + HiveValue("Size1", " ") + HiveValue("Sub1", "Yes") + "\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Kept]\n" + HiveValue("Count", std::to_string(count))
                + kept + "\n";
        testsupport::WriteFile(home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg", text);
    }

    std::set<std::string> List() const
    {
        const testsupport::ProgramRun list = testsupport::RunProgram({kProgram, "--list", "--null"}, {}, kNoDisplay);
        EXPECT_EQ(list.status, 0);
        return ListedPaths(list.output);
    }

    testsupport::TestHome home_;
    std::string tree_;
};

TEST_F(KeptList, ListLeavesKeptPlacesOut)
{
    // Keeping sub also hides sub/c.tmp and sub/deep/d.tmp below it, which leaves b.tmp alone.
    WriteSettings(Place(1, tree_ + "/a.tmp", false) + Place(2, tree_ + "/sub", true), 2);
    EXPECT_EQ(List(), (std::set<std::string>{tree_ + "/b.tmp"}));

    // Another file at the kept file's path, the kept one renamed away: both
    // are listed; so is the kept folder under a new name.
    fs::rename(tree_ + "/a.tmp", tree_ + "/away.tmp");
    // The old file still exists as away.tmp, so its inode number cannot be reused for the new
    // a.tmp.
    testsupport::WriteFile(tree_ + "/a.tmp", "new");
    fs::rename(tree_ + "/sub", tree_ + "/moved");
    // The settings are not rewritten and still hold the old paths and inodes. The new a.tmp
    // matches by path only, away.tmp and moved by identity only, and neither is enough to be kept.
    EXPECT_EQ(List(), (std::set<std::string>{tree_ + "/a.tmp", tree_ + "/away.tmp", tree_ + "/b.tmp",
                                             tree_ + "/moved/c.tmp", tree_ + "/moved/deep/d.tmp"}));
}

TEST_F(KeptList, SweepDeletesNothingKept)
{
    // Only sub/deep is kept, not sub, so the sweep has to enter sub, delete c.tmp there and still
    // stay out of the folder below it.
    WriteSettings(Place(1, tree_ + "/a.tmp", false) + Place(2, tree_ + "/sub/deep", true), 2);
    const testsupport::ProgramRun sweep =
        testsupport::RunProgram({kProgram, "--sweep", "--for-good", "--yes"}, {}, kNoDisplay);
    EXPECT_EQ(sweep.status, 0) << sweep.output;
    EXPECT_TRUE(fs::exists(tree_ + "/a.tmp"));
    EXPECT_TRUE(fs::exists(tree_ + "/sub/deep/d.tmp"));
    // These two deletions show that the sweep really worked, so the kept files did not survive
    // merely because nothing was done.
    EXPECT_FALSE(fs::exists(tree_ + "/b.tmp"));
    EXPECT_FALSE(fs::exists(tree_ + "/sub/c.tmp"));
}

TEST_F(KeptList, HelpNamesKeptPlaces)
{
    const testsupport::ProgramRun help = testsupport::RunProgram({kProgram, "--help"}, {}, kNoDisplay);
    ASSERT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Never Sweep"), std::string::npos) << help.output;
}

} // namespace
