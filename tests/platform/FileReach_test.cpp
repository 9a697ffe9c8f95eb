// Removing a found file only while it is that file, on real folders.

#include "platform/fileaccess/FileReach.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;

// What stands at the found file's name when it is removed.
enum class AtName { TheFile, Nothing, AnotherFile, Link, Folder };

// `error` is what Remove is expected to return: 0 once the file is gone, otherwise the errno value
// that tells why the entry was left alone.
struct RemoveCase {
    const char* what;
    AtName atName;
    int error;
};

class SameFileRemoverTest : public testing::TestWithParam<RemoveCase> {
protected:
    testsupport::TestHome home_;
};

// The order matters: the identity is taken while the file stands there, then the name is given to
// something else, and only then is Remove called with the old identity. Taken after the switch,
// the identity would fit whatever stands there, and the cases could not tell the found file from
// its successor.
TEST_P(SameFileRemoverTest, RemovesOnlyTheFileAndLeavesAnythingElseUnderItsName)
{
    const RemoveCase& c = GetParam();
    const fs::path dir = home_.Home() / "found";
    testsupport::WriteFile(dir / "a.tmp", "found");
    testsupport::WriteFile(dir / "beside", "beside");
    struct statx sx {};
    // Without AT_SYMLINK_NOFOLLOW a link at the name would give the identity of the file it leads
    // to.
    ASSERT_EQ(platform::StatxIdentity(AT_FDCWD, (dir / "a.tmp").c_str(), AT_SYMLINK_NOFOLLOW, sx), 0);
    const platform::FileIdentity found = platform::IdentityOf(sx);
    switch (c.atName) {
    case AtName::TheFile: break;
    case AtName::Nothing: fs::remove(dir / "a.tmp"); break;
    case AtName::AnotherFile:
        // Saved over it, as an editor saves.
        testsupport::WriteFile(dir / "a.new", "another");
        // Both files exist until the rename, so they are sure to have different inodes. Removing
        // the old file first could let the new one take over its inode number, and the case would
        // no longer be certain to show a different file.
        fs::rename(dir / "a.new", dir / "a.tmp");
        break;
    case AtName::Link:
        fs::remove(dir / "a.tmp");
        // The link leads to a real file in the same folder. A removal that followed it would harm
        // "beside", which the checks at the end would show by its name or its text.
        fs::create_symlink("beside", dir / "a.tmp");
        break;
    case AtName::Folder:
        fs::remove(dir / "a.tmp");
        fs::create_directory(dir / "a.tmp");
        break;
    }

    // O_PATH gives a descriptor that only marks the place of the folder. That is enough for calls
    // that take a name relative to a descriptor.
    const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    platform::SameFileRemover remover;
    EXPECT_EQ(remover.Remove(folder, "a.tmp", found), c.error);
    close(folder);

    // No entry is left under a name of the remover's own.
    const bool stays = c.atName != AtName::TheFile && c.atName != AtName::Nothing;
    // The whole folder is listed, not just "a.tmp" looked up, so a leftover under an unexpected
    // name shows as one entry too many.
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    const std::set<std::string> expected =
        stays ? std::set<std::string>{"a.tmp", "beside"} : std::set<std::string>{"beside"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(testsupport::ReadFile(dir / "beside"), "beside");
    if (c.atName == AtName::AnotherFile) {
        // The name alone would not tell the two files apart. The text shows that the later file is
        // the one that stayed, and that it is whole.
        EXPECT_EQ(testsupport::ReadFile(dir / "a.tmp"), "another");
    }
    if (c.atName == AtName::Link) {
        EXPECT_TRUE(fs::is_symlink(dir / "a.tmp"));
    }
    if (c.atName == AtName::Folder) {
        // symlink_status looks at the entry itself, so a link to a folder would not pass for the
        // folder.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "a.tmp")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFileRemoverTest,
                         testing::Values(RemoveCase{"TheFile", AtName::TheFile, 0},
                                         RemoveCase{"Nothing", AtName::Nothing, ENOENT},
                                         RemoveCase{"AnotherFile", AtName::AnotherFile, ESTALE},
                                         RemoveCase{"Link", AtName::Link, ELOOP},
                                         RemoveCase{"Folder", AtName::Folder, EISDIR}),
                         [](const auto& test) { return std::string(test.param.what); });

// Many files in a row each get a name of their own, and none is left.
TEST(SameFileRemover, ManyFilesLeaveAnEmptyFolder)
{
    testsupport::TestHome home;
    const fs::path dir = home.Home() / "many";
    constexpr int kFiles = 1200; // more than one block of random bytes
    // The identity at index i belongs to "i.tmp", and the removal loop counts on that order. All
    // files are made before the first is removed, so they have 1200 different inodes at once.
    std::vector<platform::FileIdentity> identities;
    for (int i = 0; i < kFiles; ++i) {
        const fs::path path = dir / (std::to_string(i) + ".tmp");
        testsupport::WriteFile(path, "x");
        // Here the identity comes from a plain lstat, in the cases above from statx. Remove has to
        // recognize the file by either.
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        identities.push_back(platform::IdentityOf(st));
    }
    const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // One remover serves all the calls, so whatever it holds from one removal to the next is put
    // to use.
    platform::SameFileRemover remover;
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(remover.Remove(folder, (std::to_string(i) + ".tmp").c_str(), identities[i]), 0) << i;
    close(folder);
    EXPECT_TRUE(fs::is_empty(dir));
}

// ---- Reaching a folder below the start ----

// What the folder `below` reads as, from the start `base`, with the
// folders kept for a pass and without: the folder itself, or the reason.
struct ReachCase {
    const char* what;
    const char* below;
    int error; // 0: reached
};

class FolderReachTest : public testing::TestWithParam<std::tuple<ReachCase, bool>> {
protected:
    // Builds the real folders a/b/c below the start and b/c below "elsewhere". Because the second
    // mirrors the first, "up/b/c" and "a/mid/c" would lead to existing folders if their links were
    // followed. ENOTDIR in those cases therefore comes from the link and not from something
    // missing.
    void SetUp() override
    {
        // The canonical path holds no links, so a link above the test's home cannot be the cause
        // of a refusal.
        base_ = fs::canonical(home_.Home()) / "start";
        fs::create_directories(base_ / "a/b/c");
        fs::create_directories(home_.Home() / "elsewhere/b/c");
        // Links at each depth, to folders outside and inside the start.
        fs::create_directory_symlink(home_.Home() / "elsewhere", base_ / "up");
        fs::create_directory_symlink(home_.Home() / "elsewhere/b", base_ / "a/mid");
        // This link stays inside the start and is refused all the same: where a link leads makes
        // no difference.
        fs::create_directory_symlink(base_ / "a/b/c", base_ / "a/b/last");
        testsupport::WriteFile(base_ / "a/file", "x");
    }
    fs::path base_;
    testsupport::TestHome home_;
};

TEST_P(FolderReachTest, ReachesOnlyRealFoldersBelowTheStart)
{
    const auto& [reach, keep] = GetParam();
    // With `keep` set, the object may go on from folders held by the call before. Without it, the
    // same results have to come out.
    platform::FolderReach folders(keep);
    // Another folder first, so what was held before plays its part.
    ASSERT_GE(folders.Open(base_.string(), "a/b"), 0);
    // Cleared so that the value compared below comes from the second Open and not from an earlier
    // call.
    errno = 0;
    const int fd = folders.Open(base_.string(), reach.below);
    if (reach.error != 0) {
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, reach.error);
        return;
    }
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // Device and inode together identify a folder, however its path was spelled. The plain stat
    // used for comparison would follow links, but the cases that are expected to succeed have
    // none. For "Start" the path just ends in a separator and still names the start.
    struct stat reached {};
    struct stat expected {};
    ASSERT_EQ(fstat(fd, &reached), 0);
    ASSERT_EQ(stat((base_.string() + "/" + reach.below).c_str(), &expected), 0);
    EXPECT_EQ(reached.st_ino, expected.st_ino);
    EXPECT_EQ(reached.st_dev, expected.st_dev);
}

// Combine pairs each of the 11 cases with false and true, which makes 22 tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderReachTest,
    testing::Combine(testing::Values(ReachCase{"Deep", "a/b/c", 0}, ReachCase{"Start", "", 0},
                                     ReachCase{"DoubledSeparators", "a//b/c", 0},
                                     ReachCase{"LeadingSeparator", "/a/b", 0},
                                     ReachCase{"LinkFirst", "up/b/c", ENOTDIR},
                                     ReachCase{"LinkBetween", "a/mid/c", ENOTDIR},
                                     ReachCase{"LinkLast", "a/b/last", ENOTDIR},
                                     ReachCase{"Missing", "a/none/c", ENOENT},
                                     ReachCase{"FileOnTheWay", "a/file/c", ENOTDIR},
                                     ReachCase{"Up", "a/../a", EINVAL}, ReachCase{"Dot", "a/./b", EINVAL}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<ReachCase, bool>>& param) {
        // Test names within a suite must be unique, so the second parameter adds a suffix:
        // "DeepSingle" and "DeepKept".
        return std::string(std::get<0>(param.param).what) + (std::get<1>(param.param) ? "Kept" : "Single");
    });

// Folders deeper than one call can name are reached name by name, and the
// pass goes on in one call for the next.
TEST(FolderReach, FolderDeeperThanPathMaxAndThenAShallowOne)
{
    testsupport::TestHome home;
    const fs::path base = fs::canonical(home.Home());
    // A single name of 200 bytes is within the usual limit of 255. 24 of them with 23 separators
    // come to 4823 bytes, more than the 4096 of PATH_MAX on Linux.
    const std::string part(200, 'd');
    std::string below = "near";
    ASSERT_EQ(mkdir((base / "near").c_str(), 0700), 0);
    // The chain is made step by step from descriptors, because a call given the whole path would
    // fail with ENAMETOOLONG.
    int at = open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    std::string deep;
    for (int i = 0; i < 24; ++i) {
        ASSERT_EQ(mkdirat(at, part.c_str(), 0700), 0);
        const int next = openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // The parent can be closed once the child is open, so the walk holds only one descriptor
        // after each step. It is closed before the assertion, which may leave the test.
        close(at);
        ASSERT_GE(next, 0);
        at = next;
        deep += (deep.empty() ? "" : "/") + part;
    }
    struct stat expected {};
    // Read from the descriptor still held, as the full path is too long for stat.
    ASSERT_EQ(fstat(at, &expected), 0);
    close(at);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    for (const bool keep : {false, true}) {
        platform::FolderReach folders(keep);
        const int fd = folders.Open(base.string(), deep);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        struct stat reached {};
        ASSERT_EQ(fstat(fd, &reached), 0);
        EXPECT_EQ(reached.st_ino, expected.st_ino);
        // Asked of the same object right after the deep folder. The path counts from the base
        // again, so nothing left over from the long walk may shift the result.
        const int nearFd = folders.Open(base.string(), below);
        ASSERT_GE(nearFd, 0);
        ASSERT_EQ(fstat(nearFd, &reached), 0);
        struct stat nearStat {};
        ASSERT_EQ(stat((base / below).c_str(), &nearStat), 0);
        EXPECT_EQ(reached.st_ino, nearStat.st_ino);
    }
}

} // namespace
