// Links that lead nowhere, judged as find -xtype l judges them, and the
// link itself checked, removed and trashed, never what it points to.

#include "platform/fileaccess/BrokenLink.h"
#include "platform/fileaccess/FileReach.h"
#include "platform/trash/Trash.h"
#include "platform/trash/TrashRestore.h"

#include "tests/support/Files.h"
#include "tests/support/LinkTree.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrashTools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every entry directly below root whose name the kind of test wants, with
// LinkLeadsNowhere's answer.
std::set<std::string> LinksLeadingNowhere(const fs::path& root)
{
    std::set<std::string> found;
    for (const fs::path& folder : {root, root / "sub", root / "folder"}) {
        const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << folder;
        for (const auto& entry : fs::directory_iterator(folder))
            if (platform::LinkLeadsNowhere(fd, entry.path().filename().c_str()))
                found.insert(entry.path().string());
        close(fd);
    }
    return found;
}

TEST(LinkLeadsNowhere, AsFindXtypeSaysWithALoopCountingAsBroken)
{
    testsupport::TempDir tree;
    testsupport::LinkKinds(tree.Path());
    const testsupport::FoundLinks find = testsupport::FindBrokenLinks(tree.Path(), "*");
    // The judge saw the kinds the tree holds.
    EXPECT_TRUE(find.broken.count((tree.Path() / "gone.tmp").string()));
    EXPECT_TRUE(find.broken.count((tree.Path() / "notdir.tmp").string()));
    EXPECT_TRUE(find.loops.count((tree.Path() / "self.tmp").string()));
    EXPECT_TRUE(find.loops.count((tree.Path() / "loopa.tmp").string()));
    EXPECT_FALSE(find.broken.count((tree.Path() / "tofile.tmp").string()));
    EXPECT_EQ(LinksLeadingNowhere(tree.Path()), find.Both());
}

TEST(LinkLeadsNowhere, RegularFilesFoldersAndMissingEntriesAreNot)
{
    testsupport::TempDir tree;
    testsupport::LinkKinds(tree.Path());
    const int fd = open(tree.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const char* name : {"real.tmp", "folder", "not-there", "tofile.tmp", "tofolder.tmp", "toroot.tmp"})
        EXPECT_FALSE(platform::LinkLeadsNowhere(fd, name)) << name;
    close(fd);
}

// A target the user may not reach (a folder on its way without search
// rights) is not known to be missing: find reports the link and lists it
// not, and neither is it broken here. Asked as an ordinary user; root asks
// as nobody in a child process.
TEST(LinkLeadsNowhere, ATargetBehindAFolderTheUserMayNotSearchIsNotBroken)
{
    testsupport::TempDir tree;
    const fs::path root = tree.Path();
    chmod(root.c_str(), 0755);
    testsupport::WriteFile(root / "locked" / "there", "x");
    fs::create_symlink("locked/there", root / "behind.tmp");
    fs::create_symlink("locked/missing", root / "behindmissing.tmp");
    fs::create_symlink("missing", root / "gone.tmp");
    chmod((root / "locked").c_str(), 0);

    const bool root_user = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    std::vector<std::string> asUser;
    if (root_user)
        asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    const testsupport::FoundLinks find = testsupport::FindBrokenLinks(root, "*.tmp", asUser);
    EXPECT_EQ(find.Both(), std::set<std::string>{(root / "gone.tmp").string()});

    // Opened before the user changes: the way to the tree need not be
    // open to that user.
    const int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root_user && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0
                          || setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(10);
        struct stat st {};
        if (fstatat(fd, "behind.tmp", &st, 0) == 0 || errno != EACCES)
            _exit(12); // the case is not the one meant
        int code = 0;
        if (platform::LinkLeadsNowhere(fd, "behind.tmp"))
            code |= 1;
        if (platform::LinkLeadsNowhere(fd, "behindmissing.tmp"))
            code |= 2;
        if (!platform::LinkLeadsNowhere(fd, "gone.tmp"))
            code |= 4;
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// In a shared folder with the sticky bit (as /tmp) a user may remove only
// links of their own: another user's broken link is not offered. Asked as
// nobody in a child process where the test runs as root.
TEST(BrokenLinkChecker, InAStickyFolderOnlyTheUsersOwnLinksPass)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user: run as root";
    testsupport::TempDir tree;
    const fs::path root = tree.Path();
    chmod(root.c_str(), 01777);
    fs::create_symlink("missing", root / "roots.tmp");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0
            || setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(10);
        if (access(root.c_str(), W_OK | X_OK) != 0)
            _exit(77); // the way to the temporary folder is closed to that user
        if (symlink("missing", (root / "own.tmp").c_str()) != 0)
            _exit(11);
        platform::BrokenLinkChecker checker;
        const auto base = static_cast<std::uint32_t>(root.string().size() + 1);
        int code = 0;
        if (checker.Check((root / "roots.tmp").string(), base).failure != platform::OpenCheckFailure::StickyFolder)
            code |= 1;
        if (!checker.Check((root / "own.tmp").string(), base).Passed())
            code |= 2;
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "the temporary folder cannot be reached as another user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

class LinkDeletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(home_.Root() / "tree");
        root_ = fs::canonical(home_.Root() / "tree");
        testsupport::WriteFile(root_ / "elsewhere" / "kept.txt", "kept");
        fs::create_symlink(root_ / "elsewhere" / "gone.txt", root_ / "a.tmp");
        link_ = root_ / "a.tmp";
        SetLinkTime(link_, 1000000000);
    }

    static void SetLinkTime(const fs::path& path, time_t when)
    {
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    platform::FileIdentity LinkIdentity() const
    {
        struct statx sx {};
        EXPECT_EQ(platform::StatxIdentity(AT_FDCWD, link_.c_str(), AT_SYMLINK_NOFOLLOW, sx), 0);
        return platform::IdentityOf(sx);
    }

    platform::FileReach Reach() const
    {
        return platform::FileReach{LinkIdentity(), static_cast<std::uint32_t>(root_.string().size() + 1), {}, true};
    }

    std::set<fs::path> TargetSide() const { return testsupport::TreeOf(root_ / "elsewhere"); }

    testsupport::TestHome home_;
    fs::path root_;
    fs::path link_;
};

TEST_F(LinkDeletion, TheCheckGivesTheLinksOwnIdentitySizeAndTime)
{
    platform::BrokenLinkChecker checker;
    const auto base = static_cast<std::uint32_t>(root_.string().size() + 1);
    const platform::OpenCheckResult result = checker.Check(link_.string(), base);
    ASSERT_TRUE(result.Passed()) << static_cast<int>(result.failure);
    EXPECT_EQ(result.identity, LinkIdentity());
    EXPECT_EQ(result.size, static_cast<std::int64_t>((root_ / "elsewhere" / "gone.txt").string().size()));
    EXPECT_EQ(result.lastWriteSeconds, 1000000000);

    // A link whose target exists, a regular file, and a link reached
    // through a link to its folder are no broken links found below the start.
    testsupport::WriteFile(root_ / "elsewhere" / "gone.txt", "back");
    EXPECT_EQ(checker.Check(link_.string(), base).failure, platform::OpenCheckFailure::NotRegularFile);
    EXPECT_EQ(checker.Check((root_ / "elsewhere" / "kept.txt").string(), base).failure,
              platform::OpenCheckFailure::NotRegularFile);
    fs::remove(root_ / "elsewhere" / "gone.txt");
    fs::create_directory_symlink(root_, root_ / "via");
    EXPECT_FALSE(checker.Check((root_ / "via" / "a.tmp").string(), base).Passed());
}

TEST_F(LinkDeletion, ForGoodRemovesTheLinkAloneWhileItIsThatLink)
{
    const platform::FileReach reach = Reach();
    const std::set<fs::path> before = TargetSide();
    const int folder = open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    platform::SameFileRemover remover;
    // The file check refuses a link, the link check a regular file.
    EXPECT_EQ(platform::CheckSameFile(folder, "a.tmp", reach.identity), ELOOP);
    EXPECT_EQ(platform::CheckSameFile(folder, "a.tmp", reach.identity, true), 0);
    testsupport::WriteFile(root_ / "plain.tmp", "x");
    EXPECT_EQ(platform::CheckSameFile(folder, "plain.tmp", reach.identity, true), EINVAL);

    // Another link put in its place since is not the one found (made while
    // the first still exists, so it cannot have its inode).
    fs::create_symlink(root_ / "elsewhere" / "gone.txt", root_ / "new.tmp");
    fs::rename(root_ / "new.tmp", link_);
    EXPECT_EQ(remover.Remove(folder, "a.tmp", reach.identity, true), ESTALE);
    EXPECT_TRUE(fs::is_symlink(link_));

    EXPECT_EQ(remover.Remove(folder, "a.tmp", Reach().identity, true), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link_)));
    EXPECT_EQ(TargetSide(), before);
    EXPECT_EQ(testsupport::ReadFile(root_ / "elsewhere" / "kept.txt"), "kept");
    close(folder);
}

// The trash keeps the link as a link, trash-list sees it, and both our
// restore and trash-restore bring it back as that link.
TEST_F(LinkDeletion, IntoTheTrashAsALinkAndBackAsOne)
{
    const std::set<fs::path> before = TargetSide();
    const std::string target = fs::read_symlink(link_).string();
    {
        platform::TrashSession session;
        // Without the link flag a link in a found file's place is refused.
        platform::FileReach asFile = Reach();
        asFile.link = false;
        EXPECT_EQ(session.MoveFoundFile(link_.string(), asFile).error, ELOOP);
        const platform::FileIdentity identity = Reach().identity;
        const platform::TrashResult trashed = session.MoveFoundFile(link_.string(), Reach());
        ASSERT_TRUE(trashed.trashed) << trashed.error;
        const fs::path inTrash = fs::path(trashed.trashFolder) / "files" / trashed.name;
        EXPECT_TRUE(fs::is_symlink(inTrash));
        EXPECT_EQ(fs::read_symlink(inTrash).string(), target);
        EXPECT_FALSE(fs::exists(fs::symlink_status(link_)));
        EXPECT_EQ(TargetSide(), before);
        EXPECT_TRUE(trashtools::TrashListShows(link_.string())) << trashtools::RunTool({"trash-list"}).out;

        const platform::RestoreResult restored =
            platform::RestoreFromTrash(trashed.trashFolder, trashed.name, link_.string(), identity);
        ASSERT_TRUE(restored.restored) << restored.error;
        EXPECT_TRUE(fs::is_symlink(link_));
        EXPECT_EQ(fs::read_symlink(link_).string(), target);
        EXPECT_EQ(LinkIdentity(), identity);
    }
    // Once more, put back by trash-restore.
    platform::TrashSession session;
    ASSERT_TRUE(session.MoveFoundFile(link_.string(), Reach()).trashed);
    ASSERT_TRUE(trashtools::RestoreWithTool(link_.string())) << trashtools::RunTool({"trash-list"}).out;
    EXPECT_TRUE(fs::is_symlink(link_));
    EXPECT_EQ(fs::read_symlink(link_).string(), target);
    EXPECT_EQ(TargetSide(), before);
    EXPECT_TRUE(trashtools::TrashListPaths().empty()) << trashtools::RunTool({"trash-list"}).out;
}

} // namespace
