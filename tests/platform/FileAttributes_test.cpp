/*
 * Creates files with known owners, modes, names, flags and links and checks what
 * ReadFileAttributes reports about them. Read-only follows from the permission bits of the user's
 * class or from the immutable flag, and hidden from a leading dot in the name. A link is described
 * itself, whatever it points to. Tests that need root, a capability or support from the file
 * system skip themselves when the call that sets them up fails.
 */
#include "platform/files/FileAttributes.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;

// Stands for a foreign user and a foreign group alike. It must differ from the ids the test runs
// under, or the "not ours" cases would examine the wrong class.
constexpr uid_t kOther = 65534;

struct BitsCase {
    const char* what;
    // False hands the file to the foreign user, so that the group or other bits decide.
    bool ownedByUs;
    // Matters for the verdict only when the file is not owned by us, since the owner's class comes
    // first.
    bool ourGroup;
    mode_t mode;
    bool readOnly;
};

class ReadOnlyBitsTest : public testing::TestWithParam<BitsCase> {};

// The bits decide, for root too: the write bit of the class the user falls
// in (owner, else group, else other), and only that one.
TEST_P(ReadOnlyBitsTest, JudgesByTheBitsOfTheUsersClass)
{
    const BitsCase& c = GetParam();
    testsupport::TestHome home;
    const fs::path file = home.Root() / "f";
    testsupport::MakeFile(file, 1);
    const platform::UserIdentity user = platform::UserIdentity::Current();
    // Cases with our own user and group skip the change of owner, so they run without root too.
    if (!c.ownedByUs || !c.ourGroup) {
        if (lchown(file.c_str(), c.ownedByUs ? user.uid : kOther, c.ourGroup ? user.gid : kOther) != 0)
            GTEST_SKIP() << "cannot give a file away without root";
    }
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    platform::FileAttributes attrs;
    // Must succeed even for mode 0000, as reading a file's attributes needs no permission on the
    // file itself.
    ASSERT_TRUE(platform::ReadFileAttributes(file.string(), attrs));
    EXPECT_EQ(attrs.readOnly, c.readOnly);
    EXPECT_TRUE(attrs.regular);
    EXPECT_FALSE(attrs.directory);
}

// The modes set the deciding class against the others. In 0466 the owner may not write although
// group and others may, so the file is read-only for its owner. In 0646 our group's digit is 4,
// without the write bit, and the write bits on both sides of it do not count.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyBitsTest,
                         testing::Values(BitsCase{"owner rw", true, true, 0644, false},
                                         BitsCase{"owner r", true, true, 0444, true},
                                         BitsCase{"owner r, others w", true, true, 0466, true},
                                         BitsCase{"nothing at all", true, true, 0000, true},
                                         BitsCase{"group w only, ours", false, true, 0460, false},
                                         BitsCase{"group w missing, ours", false, true, 0646, true},
                                         BitsCase{"other w only", false, false, 0442, false},
                                         BitsCase{"owner w, not ours", false, false, 0644, true}),
                         [](const testing::TestParamInfo<BitsCase>& test) {
                             std::string name = test.param.what;
                             // Test names may hold letters, digits and underscores, so "owner r,
                             // others w" becomes "owner_r__others_w".
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(FileAttributes, HiddenMeansALeadingDot)
{
    testsupport::TestHome home;
    for (const char* name : {".hidden", ".h.tmp", "visible", "a.b"}) {
        testsupport::MakeFile(home.Root() / name);
        platform::FileAttributes attrs;
        ASSERT_TRUE(platform::ReadFileAttributes((home.Root() / name).string(), attrs));
        EXPECT_EQ(attrs.hidden, name[0] == '.') << name;
    }
    fs::create_directory(home.Root() / ".folder");
    platform::FileAttributes attrs;
    // The trailing slash is deliberate: the name to judge is ".folder", not the empty text after
    // the slash.
    ASSERT_TRUE(platform::ReadFileAttributes((home.Root() / ".folder/").string(), attrs));
    EXPECT_TRUE(attrs.hidden);
    EXPECT_TRUE(attrs.directory);
}

TEST(FileAttributes, AnImmutableFileIsReadOnly)
{
    testsupport::TestHome home;
    const fs::path file = home.Root() / "fixed";
    testsupport::MakeFile(file, 1);
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // Not every file system supports these flags; reading them first tells that apart from a
    // missing privilege, and also yields the value to restore.
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        close(fd);
        GTEST_SKIP() << "the file system keeps no flags";
    }
    // Adds the flag to those already set, because the call replaces the whole set.
    const int withImmutable = flags | FS_IMMUTABLE_FL;
    if (ioctl(fd, FS_IOC_SETFLAGS, &withImmutable) != 0) {
        close(fd);
        GTEST_SKIP() << "setting the immutable flag needs CAP_LINUX_IMMUTABLE";
    }
    platform::FileAttributes attrs;
    // Results are collected first and asserted after the flag is restored. A failing ASSERT
    // returns at once and would leave behind a file that cannot be deleted.
    const bool read = platform::ReadFileAttributes(file.string(), attrs);
    const bool immutable = platform::IsImmutable(AT_FDCWD, file.c_str());
    ioctl(fd, FS_IOC_SETFLAGS, &flags); // so that the folder can go again
    close(fd);
    ASSERT_TRUE(read);
    EXPECT_TRUE(immutable);
    EXPECT_TRUE(attrs.readOnly); // although the bits allow writing
}

TEST(FileAttributes, ALinkIsJudgedItselfNotByItsTarget)
{
    testsupport::TestHome home;
    testsupport::trees::Links(home.Root() / "l");
    // Makes the target read-only, so that following the link would give a different answer from
    // judging the link itself.
    fs::permissions(home.Root() / "l/real.tmp", fs::perms::owner_read);
    platform::FileAttributes attrs;
    ASSERT_TRUE(platform::ReadFileAttributes((home.Root() / "l/tofile.tmp").string(), attrs));
    EXPECT_TRUE(attrs.symlink);
    EXPECT_FALSE(attrs.regular);
    EXPECT_FALSE(attrs.readOnly);
    // A link without a target still has attributes of its own; only a name that does not exist at
    // all is a failure.
    ASSERT_TRUE(platform::ReadFileAttributes((home.Root() / "l/dangling.tmp").string(), attrs));
    EXPECT_TRUE(attrs.symlink);
    EXPECT_FALSE(platform::ReadFileAttributes((home.Root() / "l/none").string(), attrs));
}

} // namespace
