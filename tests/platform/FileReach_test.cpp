// Removing a found file only while it is that file, on real folders.

#include "platform/fileaccess/FileReach.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;

// What stands at the found file's name when it is removed.
enum class AtName { TheFile, Nothing, AnotherFile, Link, Folder };

struct RemoveCase {
    const char* what;
    AtName atName;
    int error;
};

class SameFileRemoverTest : public testing::TestWithParam<RemoveCase> {
protected:
    testsupport::TestHome home_;
};

TEST_P(SameFileRemoverTest, RemovesOnlyTheFileAndLeavesAnythingElseUnderItsName)
{
    const RemoveCase& c = GetParam();
    const fs::path dir = home_.Home() / "found";
    testsupport::WriteFile(dir / "a.tmp", "found");
    testsupport::WriteFile(dir / "beside", "beside");
    struct statx sx {};
    ASSERT_EQ(platform::StatxIdentity(AT_FDCWD, (dir / "a.tmp").c_str(), AT_SYMLINK_NOFOLLOW, sx), 0);
    const platform::FileIdentity found = platform::IdentityOf(sx);
    switch (c.atName) {
    case AtName::TheFile: break;
    case AtName::Nothing: fs::remove(dir / "a.tmp"); break;
    case AtName::AnotherFile:
        // Saved over it, as an editor saves.
        testsupport::WriteFile(dir / "a.new", "another");
        fs::rename(dir / "a.new", dir / "a.tmp");
        break;
    case AtName::Link:
        fs::remove(dir / "a.tmp");
        fs::create_symlink("beside", dir / "a.tmp");
        break;
    case AtName::Folder:
        fs::remove(dir / "a.tmp");
        fs::create_directory(dir / "a.tmp");
        break;
    }

    const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    platform::SameFileRemover remover;
    EXPECT_EQ(remover.Remove(folder, "a.tmp", found), c.error);
    close(folder);

    // No entry is left under a name of the remover's own.
    const bool stays = c.atName != AtName::TheFile && c.atName != AtName::Nothing;
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    const std::set<std::string> expected =
        stays ? std::set<std::string>{"a.tmp", "beside"} : std::set<std::string>{"beside"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(testsupport::ReadFile(dir / "beside"), "beside");
    if (c.atName == AtName::AnotherFile) {
        EXPECT_EQ(testsupport::ReadFile(dir / "a.tmp"), "another");
    }
    if (c.atName == AtName::Link) {
        EXPECT_TRUE(fs::is_symlink(dir / "a.tmp"));
    }
    if (c.atName == AtName::Folder) {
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
    std::vector<platform::FileIdentity> identities;
    for (int i = 0; i < kFiles; ++i) {
        const fs::path path = dir / (std::to_string(i) + ".tmp");
        testsupport::WriteFile(path, "x");
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        identities.push_back(platform::IdentityOf(st));
    }
    const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    platform::SameFileRemover remover;
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(remover.Remove(folder, (std::to_string(i) + ".tmp").c_str(), identities[i]), 0) << i;
    close(folder);
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
