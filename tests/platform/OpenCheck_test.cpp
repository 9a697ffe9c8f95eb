#include "platform/fileaccess/OpenCheck.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::OpenCheckFailure;

// An unprivileged user for checks that only bite without root.
constexpr uid_t kOtherUser = 4242;

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

class OpenCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree_ = fs::canonical(home_.Root()).string() + "/tree";
        fs::create_directories(tree_);
    }
    testsupport::TestHome home_;
    std::string tree_;
};

TEST_F(OpenCheckTest, WritableFileGivesSizeAndTimeFromTheOpenedFile)
{
    const std::string path = tree_ + "/plain.tmp";
    WriteFile(path, std::string(1234, 'x'));
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    ASSERT_TRUE(result.Passed()) << static_cast<int>(result.failure) << " errno " << result.error;
    EXPECT_EQ(result.size, 1234);
    EXPECT_EQ(result.lastWriteSeconds, 1700000000);
    EXPECT_EQ(result.lastWriteNanoseconds, 123456789);
}

TEST_F(OpenCheckTest, SizeBeyond32BitsIsKept)
{
    const std::string path = tree_ + "/sparse.tmp";
    WriteFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), 5'000'000'000LL), 0);
    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    ASSERT_TRUE(result.Passed());
    EXPECT_EQ(result.size, 5'000'000'000LL);
}

TEST_F(OpenCheckTest, NameThatIsNoUtf8)
{
    const std::string path = tree_ + "/bad\xff\xfe.tmp";
    WriteFile(path, "abc");
    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    EXPECT_TRUE(result.Passed());
    EXPECT_EQ(result.size, 3);
}

// Each kind of entry that must fail, with the reason. Modes are judged by
// the bits, so the read-only rows hold for root as well.
struct EntryCase {
    const char* what;
    std::function<std::string(const std::string& tree)> make;
    OpenCheckFailure failure;
};

class OpenCheckEntryTest : public OpenCheckTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(OpenCheckEntryTest, Fails)
{
    const std::string path = GetParam().make(tree_);
    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    EXPECT_EQ(result.failure, GetParam().failure) << GetParam().what << " errno " << result.error;
}

INSTANTIATE_TEST_SUITE_P(Entries, OpenCheckEntryTest, testing::Values(
    EntryCase{"gone", [](const std::string& t) { return t + "/never-was.tmp"; }, OpenCheckFailure::Gone},
    EntryCase{"below a file",
              [](const std::string& t) { WriteFile(t + "/file", "x"); return t + "/file/x.tmp"; },
              OpenCheckFailure::Gone},
    EntryCase{"read-only for the owner",
              [](const std::string& t) {
                  WriteFile(t + "/ro.tmp", "x");
                  chmod((t + "/ro.tmp").c_str(), 0444);
                  return t + "/ro.tmp";
              },
              OpenCheckFailure::ReadOnly},
    EntryCase{"writable only by others than the owner",
              [](const std::string& t) {
                  WriteFile(t + "/odd.tmp", "x");
                  chmod((t + "/odd.tmp").c_str(), 0466);
                  return t + "/odd.tmp";
              },
              OpenCheckFailure::ReadOnly},
    EntryCase{"symbolic link to a writable file",
              [](const std::string& t) {
                  WriteFile(t + "/target.tmp", "x");
                  fs::create_symlink(t + "/target.tmp", t + "/link.tmp");
                  return t + "/link.tmp";
              },
              OpenCheckFailure::NotRegularFile},
    EntryCase{"dangling link",
              [](const std::string& t) {
                  fs::create_symlink(t + "/nowhere", t + "/dangling.tmp");
                  return t + "/dangling.tmp";
              },
              OpenCheckFailure::NotRegularFile},
    EntryCase{"FIFO, which must not block",
              [](const std::string& t) {
                  mkfifo((t + "/fifo.tmp").c_str(), 0666);
                  return t + "/fifo.tmp";
              },
              OpenCheckFailure::NotRegularFile},
    EntryCase{"folder",
              [](const std::string& t) {
                  fs::create_directory(t + "/folder.tmp");
                  return t + "/folder.tmp";
              },
              OpenCheckFailure::NotRegularFile},
    EntryCase{"device", [](const std::string&) { return std::string("/dev/null"); },
              OpenCheckFailure::NotRegularFile}));

TEST_F(OpenCheckTest, LinkTargetIsLeftAsItWas)
{
    const std::string target = tree_ + "/target.tmp";
    WriteFile(target, "x");
    chmod(target.c_str(), 0644);
    fs::create_symlink(target, tree_ + "/link.tmp");
    const auto before = fs::last_write_time(target);
    EXPECT_FALSE(platform::CheckFileOpen(tree_ + "/link.tmp").Passed());
    EXPECT_EQ(fs::last_write_time(target), before);
}

TEST_F(OpenCheckTest, ImmutableFileIsReadOnly)
{
    const std::string path = tree_ + "/immutable.tmp";
    WriteFile(path, "x");
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = 0;
    const bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!set) {
        close(fd);
        GTEST_SKIP() << "the immutable flag cannot be set here (needs CAP_LINUX_IMMUTABLE and a file system that has it)";
    }
    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_EQ(result.failure, OpenCheckFailure::ReadOnly);
}

// ---- Another program holding the file ----

// A child process that holds a lock on the file until told to end.
class LockHolder {
public:
    LockHolder(const std::string& path, std::function<bool(int fd)> lock)
    {
        int ready[2];
        int quit[2];
        if (pipe(ready) != 0 || pipe(quit) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(quit[1]);
            const int fd = open(path.c_str(), O_RDWR);
            const char ok = fd >= 0 && lock(fd) ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            char c;
            (void)!read(quit[0], &c, 1);
            _exit(0);
        }
        close(ready[1]);
        close(quit[0]);
        quit_ = quit[1];
        char ok = 'n';
        locked_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    ~LockHolder() { End(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Locked() const { return locked_; }
    void End()
    {
        if (quit_ >= 0)
            close(quit_);
        quit_ = -1;
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int quit_ = -1;
    bool locked_ = false;
};

bool FcntlLock(int fd, short type, int command)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return fcntl(fd, command, &lock) == 0;
}

struct LockCase {
    const char* what;
    std::function<bool(int fd)> lock;
};

class OpenCheckLockTest : public OpenCheckTest, public testing::WithParamInterface<LockCase> {};

TEST_P(OpenCheckLockTest, LockedWhileHeldFreeAfterwards)
{
    const std::string path = tree_ + "/held.tmp";
    WriteFile(path, "held");
    LockHolder holder(path, GetParam().lock);
    ASSERT_TRUE(holder.Locked()) << GetParam().what;
    EXPECT_EQ(platform::CheckFileOpen(path).failure, OpenCheckFailure::Locked) << GetParam().what;
    holder.End();
    EXPECT_TRUE(platform::CheckFileOpen(path).Passed()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Locks, OpenCheckLockTest, testing::Values(
    LockCase{"fcntl write lock", [](int fd) { return FcntlLock(fd, F_WRLCK, F_SETLK); }},
    LockCase{"fcntl read lock", [](int fd) { return FcntlLock(fd, F_RDLCK, F_SETLK); }},
    LockCase{"fcntl lock on one byte far in", [](int fd) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 1'000'000;
        lock.l_len = 1;
        return fcntl(fd, F_SETLK, &lock) == 0;
    }},
    LockCase{"open file description lock", [](int fd) { return FcntlLock(fd, F_WRLCK, F_OFD_SETLK); }},
    LockCase{"exclusive flock", [](int fd) { return flock(fd, LOCK_EX) == 0; }},
    LockCase{"shared flock", [](int fd) { return flock(fd, LOCK_SH) == 0; }}));

// After a check that passed, another process gets every lock at once.
TEST_F(OpenCheckTest, ProbeLeavesNoLockBehind)
{
    const std::string path = tree_ + "/probed.tmp";
    WriteFile(path, "x");
    ASSERT_TRUE(platform::CheckFileOpen(path).Passed());
    LockHolder fcntlHolder(path, [](int fd) { return FcntlLock(fd, F_WRLCK, F_SETLK); });
    EXPECT_TRUE(fcntlHolder.Locked());
    fcntlHolder.End();
    LockHolder flockHolder(path, [](int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; });
    EXPECT_TRUE(flockHolder.Locked());
}

TEST_F(OpenCheckTest, RunningProgramsFileIsLocked)
{
    const std::string program = tree_ + "/sleeper";
    fs::copy_file("/bin/sleep", program);
    chmod(program.c_str(), 0755);
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), "sleeper", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Wait until the child runs the copy, not our own program any more.
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    bool running = false;
    for (int i = 0; i < 500 && !running; ++i) {
        std::error_code ec;
        running = fs::read_symlink(exe, ec) == program;
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int writable = open(program.c_str(), O_WRONLY);
    const platform::OpenCheckResult result = platform::CheckFileOpen(program);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(running) << "the copy of sleep did not start";
    if (writable >= 0) {
        close(writable);
        GTEST_SKIP() << "this kernel lets a running program's file be opened for writing";
    }
    EXPECT_EQ(result.failure, OpenCheckFailure::Locked) << "errno " << result.error;
    EXPECT_TRUE(platform::CheckFileOpen(program).Passed()) << "once it has ended";
}

// ---- The folder ----

// Runs the check in a child process as an ordinary user, so the folder
// rules can be tried when the tests run as root.
OpenCheckFailure CheckAs(uid_t user, const std::string& path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(100);
        _exit(static_cast<int>(platform::CheckFileOpen(path).failure));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? static_cast<OpenCheckFailure>(WEXITSTATUS(status))
                                                           : OpenCheckFailure::Other;
}

// The tree readable for the other user all the way down from /.
bool OpenTreeTo(const std::string& tree)
{
    for (fs::path p = tree; p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (stat(p.c_str(), &st) != 0)
            return false;
        if ((st.st_mode & S_IXOTH) == 0 && chmod(p.c_str(), st.st_mode | S_IXOTH) != 0)
            return false;
    }
    return true;
}

TEST_F(OpenCheckTest, FolderWithoutWritePermission)
{
    const std::string folder = tree_ + "/closed";
    fs::create_directory(folder);
    const std::string path = folder + "/f.tmp";
    WriteFile(path, "x");
    chmod(path.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    if (geteuid() != 0) {
        EXPECT_EQ(platform::CheckFileOpen(path).failure, OpenCheckFailure::FolderDenied);
        return;
    }
    // Root may write any folder; an ordinary user may not.
    EXPECT_TRUE(platform::CheckFileOpen(path).Passed());
    ASSERT_TRUE(OpenTreeTo(tree_)) << "the test tree cannot be opened to another user";
    chown(path.c_str(), kOtherUser, kOtherUser);
    EXPECT_EQ(CheckAs(kOtherUser, path), OpenCheckFailure::FolderDenied);
    chmod(folder.c_str(), 0777);
    EXPECT_EQ(CheckAs(kOtherUser, path), OpenCheckFailure::None);
}

TEST_F(OpenCheckTest, StickyFolderNeedsOwnerOfFolderOrFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs files of two users, which only root can make";
    ASSERT_TRUE(OpenTreeTo(tree_)) << "the test tree cannot be opened to another user";
    const std::string folder = tree_ + "/sticky";
    fs::create_directory(folder);
    chmod(folder.c_str(), 01777);
    const std::string theirs = folder + "/theirs.tmp";
    const std::string mine = folder + "/mine.tmp";
    WriteFile(theirs, "x");
    WriteFile(mine, "x");
    chmod(theirs.c_str(), 0666);
    chmod(mine.c_str(), 0666);
    chown(mine.c_str(), kOtherUser, kOtherUser);

    EXPECT_EQ(CheckAs(kOtherUser, theirs), OpenCheckFailure::StickyFolder);
    EXPECT_EQ(CheckAs(kOtherUser, mine), OpenCheckFailure::None);
    EXPECT_TRUE(platform::CheckFileOpen(theirs).Passed()) << "root may";
    chown(folder.c_str(), kOtherUser, kOtherUser);
    EXPECT_EQ(CheckAs(kOtherUser, theirs), OpenCheckFailure::None) << "the folder's owner may";
}

} // namespace
