/*
 * Exercises the check whether a file can be opened for writing, through a single call, a checker
 * for many files and a run that spreads the files over worker threads. A fixture gives the tests a
 * fresh folder, and parameterised suites put the same entries and locks through each form of the
 * check. Helpers fork child processes that hold locks or open files, or that run the check as
 * another user, and report back over pipes or by exit status. Other tests feed lock table text to
 * the parser, or compare answers, files opened and tables read between the forms.
 */
#include "platform/fileaccess/OpenCheck.h"
#include "platform/fileaccess/OpenCheckRun.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using platform::OpenCheckFailure;

// An unprivileged user for checks that only bite without root.
constexpr uid_t kOtherUser = 4242;

using testsupport::WriteBytes;

// The fixture's home_ is built with the object and tree_ is filled in SetUp, so a test body may
// use tree_ but a parameter list, built before any test runs, may not; that is why entries are
// made by functions taking the folder.
class OpenCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The path is resolved once here, so no link is left in it. RunningProgramsFileIsLocked
        // relies on that when it compares a path below tree_ with the target of /proc/PID/exe,
        // which the kernel gives resolved.
        tree_ = fs::canonical(home_.Root()).string() + "/tree";
        fs::create_directories(tree_);
    }
    testsupport::TestHome home_;
    std::string tree_;
};

TEST_F(OpenCheckTest, WritableFileGivesSizeAndTimeFromTheOpenedFile)
{
    const std::string path = tree_ + "/plain.tmp";
    WriteBytes(path, std::string(1234, 'x'));
    // UTIME_OMIT leaves the access time alone, so only the modification time is set. The fraction
    // is not zero, so a result kept in whole seconds would be caught.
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
    WriteBytes(path, "");
    // Truncating upwards makes a file with a hole, so no five gigabytes are written. The size lies
    // above 2^32 = 4294967296; cut to 32 bits it would come out as 705032704.
    ASSERT_EQ(truncate(path.c_str(), 5'000'000'000LL), 0);
    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    ASSERT_TRUE(result.Passed());
    EXPECT_EQ(result.size, 5'000'000'000LL);
}

TEST_F(OpenCheckTest, NameThatIsNoUtf8)
{
    // The bytes ff and fe occur nowhere in valid UTF-8, so a check that converts the name to text
    // on its way would fail or look for another file. The dot ends the second escape, as it is no
    // hex digit.
    const std::string path = tree_ + "/bad\xff\xfe.tmp";
    WriteBytes(path, "abc");
    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    EXPECT_TRUE(result.Passed());
    EXPECT_EQ(result.size, 3);
}

// The check comes in two forms: CheckFileOpen for one path, and a checker
// for the many files of one examination, which finds locks either in a
// snapshot of the lock table or by probing each file; the examination runs
// such checkers on several threads. Every behaviour holds for each of them.
enum class Form { Single, Snapshot, Probes, ThreadsSnapshot, ThreadsProbes };

// The path many times over, checked on threads: every copy must come out as
// the one checker's result, whichever thread reached it (a probe of one
// copy must not fail another's, a lock must be found in the snapshot read
// beside the checks).
platform::OpenCheckResult CheckOnThreads(const std::string& path, bool snapshot)
{
    // The parentheses choose the constructor that repeats one path a number of times. With the
    // snapshot the count is the one from which a checker takes it; otherwise it is sixteen times
    // kRunLength, which gives three workers enough to share.
    const std::vector<std::string> paths(snapshot ? platform::FileOpenChecker::kSnapshotFrom
                                                  : 16 * platform::OpenCheckRun::kRunLength,
                                         path);
    platform::OpenCheckRun run(paths, 0, 3, snapshot ? "/proc/locks" : "");
    // This is an object of its own, not a reference, so the comparisons below and the return do
    // not depend on what later calls of Next do with their result.
    const platform::OpenCheckResult first = run.Next();
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const platform::OpenCheckResult& result = run.Next();
        // Only the failure and the errno are compared here. ThreadsGiveWhatOneCheckerGives
        // compares the identity, size and time as well.
        if (result.failure != first.failure || result.error != first.error) {
            // One differing copy is enough: the loop stops there, so that a general fault gives
            // one message and not one for each remaining copy.
            ADD_FAILURE() << "copy " << i << " gave " << static_cast<int>(result.failure) << ", the first "
                          << static_cast<int>(first.failure);
            break;
        }
    }
    return first;
}

// Sends one path through the form asked for. Form::Single leaves the switch and meets the return
// at the end, so every path through the function returns a result, and the compiler can still warn
// when an enumerator has no case.
platform::OpenCheckResult CheckIn(Form form, const std::string& path)
{
    switch (form) {
    case Form::Single: break;
    // The number passed is how many files the checker is to expect, not how many it gets.
    // Announcing kSnapshotFrom files makes it work with a snapshot although a single path follows;
    // announcing 1 below makes it probe.
    case Form::Snapshot: return platform::FileOpenChecker(platform::FileOpenChecker::kSnapshotFrom).Check(path);
    case Form::Probes: return platform::FileOpenChecker(1).Check(path);
    case Form::ThreadsSnapshot: return CheckOnThreads(path, true);
    case Form::ThreadsProbes: return CheckOnThreads(path, false);
    }
    return platform::CheckFileOpen(path);
}

// Gives the form a readable name for failure messages, where the enumerator would otherwise show
// as a number. It has the same shape as CheckIn, with Single at the end.
const char* FormName(Form form)
{
    switch (form) {
    case Form::Single: break;
    case Form::Snapshot: return "Snapshot";
    case Form::Probes: return "Probes";
    case Form::ThreadsSnapshot: return "ThreadsSnapshot";
    case Form::ThreadsProbes: return "ThreadsProbes";
    }
    return "Single";
}

// Both parameterised suites combine their rows with these five forms, so the ten kinds of entry
// make fifty tests and the six kinds of lock make thirty.
const auto kForms =
    testing::Values(Form::Single, Form::Snapshot, Form::Probes, Form::ThreadsSnapshot, Form::ThreadsProbes);

// Each kind of entry that must fail, with the reason. Modes are judged by
// the bits, so the read-only rows hold for root as well.
struct EntryCase {
    const char* what;
    // Creates the entry below the folder given and returns the path to check, which need not be
    // the only thing it created. It runs inside the test body, once the fixture has made the
    // folder.
    std::function<std::string(const std::string& tree)> make;
    OpenCheckFailure failure;
};

// testing::Combine hands out tuples, so the parameter is a pair of row and form, which the test
// takes apart with a structured binding.
class OpenCheckEntryTest : public OpenCheckTest, public testing::WithParamInterface<std::tuple<EntryCase, Form>> {};

TEST_P(OpenCheckEntryTest, Fails)
{
    const auto& [entry, form] = GetParam();
    // Each test has its own tree, so a row may use fixed names such as ro.tmp without meeting what
    // another row or form left.
    const std::string path = entry.make(tree_);
    const platform::OpenCheckResult result = CheckIn(form, path);
    EXPECT_EQ(result.failure, entry.failure) << entry.what << " (" << FormName(form) << ") errno " << result.error;
}

// The rows build their entry anew for each form. Several differ from a passing file in a single
// respect, so that the failure can come from that respect alone.
INSTANTIATE_TEST_SUITE_P(
    Entries, OpenCheckEntryTest,
    testing::Combine(testing::Values(EntryCase{"gone", [](const std::string& dir) { return dir + "/never-was.tmp"; },
                                               OpenCheckFailure::Gone},
                                     EntryCase{"below a file",
                                               [](const std::string& dir) {
                                                   // A lookup that goes through a regular file ends
                                                   // with ENOTDIR, where a missing name gives ENOENT.
                                                   // Both count as Gone.
                                                   WriteBytes(dir + "/file", "x");
                                                   return dir + "/file/x.tmp";
                                               },
                                               OpenCheckFailure::Gone},
                                     EntryCase{"read-only for the owner",
                                               [](const std::string& dir) {
                                                   WriteBytes(dir + "/ro.tmp", "x");
                                                   chmod((dir + "/ro.tmp").c_str(), 0444);
                                                   return dir + "/ro.tmp";
                                               },
                                               OpenCheckFailure::ReadOnly},
                                     EntryCase{"writable only by others than the owner",
                                               [](const std::string& dir) {
                                                   WriteBytes(dir + "/odd.tmp", "x");
                                                   // With 0466 the owner has 4, reading only, while the
                                                   // group and the others have 6. The owner's digit
                                                   // decides for the owner, so a check that accepts any
                                                   // write bit would wrongly pass this file.
                                                   chmod((dir + "/odd.tmp").c_str(), 0466);
                                                   return dir + "/odd.tmp";
                                               },
                                               OpenCheckFailure::ReadOnly},
                                     EntryCase{"symbolic link to a writable file",
                                               [](const std::string& dir) {
                                                   WriteBytes(dir + "/target.tmp", "x");
                                                   // The target could be written, so a check that
                                                   // followed the link would pass. The failure shows
                                                   // that the link itself is judged.
                                                   fs::create_symlink(dir + "/target.tmp", dir + "/link.tmp");
                                                   return dir + "/link.tmp";
                                               },
                                               OpenCheckFailure::NotRegularFile},
                                     EntryCase{"dangling link",
                                               [](const std::string& dir) {
                                                   // Following this link would end in ENOENT and so in
                                                   // Gone. NotRegularFile is expected because the name
                                                   // itself does exist.
                                                   fs::create_symlink(dir + "/nowhere", dir + "/dangling.tmp");
                                                   return dir + "/dangling.tmp";
                                               },
                                               OpenCheckFailure::NotRegularFile},
                                     EntryCase{"FIFO, which must not block",
                                               [](const std::string& dir) {
                                                   // Nothing has the other end of this FIFO open. An
                                                   // open for writing alone would wait for a reader
                                                   // unless O_NONBLOCK is given, and the test would
                                                   // then hang instead of failing.
                                                   mkfifo((dir + "/fifo.tmp").c_str(), 0666);
                                                   return dir + "/fifo.tmp";
                                               },
                                               OpenCheckFailure::NotRegularFile},
                                     EntryCase{"folder",
                                               [](const std::string& dir) {
                                                   fs::create_directory(dir + "/folder.tmp");
                                                   return dir + "/folder.tmp";
                                               },
                                               OpenCheckFailure::NotRegularFile},
                                     EntryCase{"device", [](const std::string&) { return std::string("/dev/null"); },
                                               OpenCheckFailure::NotRegularFile},
                                     EntryCase{"path that ends with a separator",
                                               [](const std::string& dir) {
                                                   // The folder exists, so the path resolves in spite
                                                   // of its trailing separator; the last component is
                                                   // empty, and the answer has to come from what the
                                                   // path names.
                                                   fs::create_directory(dir + "/folder");
                                                   return dir + "/folder/";
                                               },
                                               OpenCheckFailure::NotRegularFile}),
                     kForms));

TEST_F(OpenCheckTest, LinkTargetIsLeftAsItWas)
{
    const std::string target = tree_ + "/target.tmp";
    WriteBytes(target, "x");
    // The target is writable, so nothing but the link stands in the way of the check, and a check
    // that went through it could leave a trace in the file's time.
    chmod(target.c_str(), 0644);
    fs::create_symlink(target, tree_ + "/link.tmp");
    const auto before = fs::last_write_time(target);
    EXPECT_FALSE(platform::CheckFileOpen(tree_ + "/link.tmp").Passed());
    EXPECT_EQ(fs::last_write_time(target), before);
}

TEST_F(OpenCheckTest, ImmutableFileIsReadOnly)
{
    const std::string path = tree_ + "/immutable.tmp";
    WriteBytes(path, "x");
    // The descriptor is opened before the flag is set and kept until it is cleared again. Reading
    // suffices for the flag ioctls, and an immutable file could not be opened for writing.
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = 0;
    // The present flags are read first and written back with one more, so the others stay. The
    // comma expression lets that change sit between the two ioctls, and the second runs only if
    // the first succeeded.
    const bool set =
        ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!set) {
        close(fd);
        GTEST_SKIP()
            << "the immutable flag cannot be set here (needs CAP_LINUX_IMMUTABLE and a file system that has it)";
    }
    const platform::OpenCheckResult result = platform::CheckFileOpen(path);
    // The flag goes before anything is asserted. While it is set, not even root can unlink the
    // file, and the test's folder could not be cleared away.
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_EQ(result.failure, OpenCheckFailure::ReadOnly);
}

// ---- Another program holding the file ----

// A child process that holds a lock on the file until told to end.
class LockHolder {
public:
    // Forks a child that opens the file, tries the lock and answers with one byte on the ready
    // pipe; it then waits on the quit pipe. A separate process is needed because fcntl record
    // locks belong to a process and never conflict with its own. The constructor returns only
    // after the answer, so Locked() is settled by then.
    LockHolder(const std::string& path, std::function<bool(int fd)> lock)
    {
        int ready[2];
        int quit[2];
        // Without the pipes no child is started: pid_ and quit_ stay -1 and Locked() stays false,
        // which the tests look at before they rely on the lock.
        if (pipe(ready) != 0 || pipe(quit) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // The child must drop its own copy of the writing end. As long as it held one, its
            // read from quit would never see the end of the pipe, and End() would wait forever.
            close(quit[1]);
            // The file is opened in the child and not inherited, so an flock or an open file
            // description lock belongs to a description that the parent does not share.
            const int fd = open(path.c_str(), O_RDWR);
            const char ok = fd >= 0 && lock(fd) ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            // Nothing is ever written to this pipe. The read returns when the parent closes its
            // end, and so also if the test process dies.
            char c;
            (void)!read(quit[0], &c, 1);
            // _exit passes over the exit handlers and the stdio buffers copied by fork, so nothing
            // of the test program is run or printed twice. As the process ends, the kernel drops
            // its locks.
            _exit(0);
        }
        // With the parent's writing end closed, a child that dies before it answers ends the read
        // below with 0 instead of leaving it waiting; locked_ is then false.
        close(ready[1]);
        close(quit[0]);
        quit_ = quit[1];
        char ok = 'n';
        locked_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    ~LockHolder() { End(); }
    // A copy would close the same descriptor and wait for the same child a second time.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Locked() const { return locked_; }
    // Ends the child and returns once it is gone, so the lock is free when the caller goes on.
    // Closing must come before waiting, since the close is what wakes the child. Both members
    // become -1, so the destructor's call after an explicit End() does nothing.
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

// Tries a lock on the whole file, also beyond its present end, which is what a length of 0 means.
// F_SETLK takes it for the process and F_OFD_SETLK for the open file description; both fail at
// once when the lock is taken, so the result is false and not a wait.
bool FcntlLock(int fd, short type, int command)
{
    // The word struct is needed because flock is also the name of a function. The empty braces
    // zero the remaining fields, among them l_pid, which F_OFD_SETLK requires to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return fcntl(fd, command, &lock) == 0;
}

struct LockCase {
    const char* what;
    // Runs in the child on its own descriptor and returns whether the lock was obtained.
    std::function<bool(int fd)> lock;
};

class OpenCheckLockTest : public OpenCheckTest, public testing::WithParamInterface<std::tuple<LockCase, Form>> {};

// The same file is checked twice, held and then released, so the lock is the one thing that
// changed between the two answers.
TEST_P(OpenCheckLockTest, LockedWhileHeldFreeAfterwards)
{
    const auto& [lock, form] = GetParam();
    const std::string path = tree_ + "/held.tmp";
    WriteBytes(path, "held");
    LockHolder holder(path, lock.lock);
    // Without this a lock that was never taken would show up below as a wrong answer of the check.
    ASSERT_TRUE(holder.Locked()) << lock.what;
    EXPECT_EQ(CheckIn(form, path).failure, OpenCheckFailure::Locked) << lock.what << " (" << FormName(form) << ")";
    holder.End();
    EXPECT_TRUE(CheckIn(form, path).Passed()) << lock.what << " (" << FormName(form) << ")";
}

// Shared locks and read locks are in the list as well: they would let other readers in but must
// still count as Locked, since the check is about writing.
INSTANTIATE_TEST_SUITE_P(
    Locks, OpenCheckLockTest,
    testing::Combine(
        testing::Values(LockCase{"fcntl write lock", [](int fd) { return FcntlLock(fd, F_WRLCK, F_SETLK); }},
                        LockCase{"fcntl read lock", [](int fd) { return FcntlLock(fd, F_RDLCK, F_SETLK); }},
                        LockCase{"fcntl lock on one byte far in",
                                 [](int fd) {
                                     struct flock lock {};
                                     lock.l_type = F_WRLCK;
                                     lock.l_whence = SEEK_SET;
                                     // The file holds 4 bytes, 0 to 3, and the lock covers byte
                                     // 1000000 alone, which the system allows beyond the end. A
                                     // probe of just the file's present length would not meet it.
                                     lock.l_start = 1'000'000;
                                     lock.l_len = 1;
                                     return fcntl(fd, F_SETLK, &lock) == 0;
                                 }},
                        LockCase{"open file description lock",
                                 [](int fd) { return FcntlLock(fd, F_WRLCK, F_OFD_SETLK); }},
                        LockCase{"exclusive flock", [](int fd) { return flock(fd, LOCK_EX) == 0; }},
                        LockCase{"shared flock", [](int fd) { return flock(fd, LOCK_SH) == 0; }}),
        kForms));

// A shell that holds a file of folder open for appending, as
// `exec 3>>held_open.log` leaves it, until it is ended.
class HeldOpen {
public:
    // Starts a shell that opens the file as descriptor 3 and says so on its standard output, which
    // is the pipe. The constructor returns after that word has come, so the file is open by the
    // time Held() is true.
    HeldOpen(const std::string& folder, const std::string& name)
    {
        int ready[2];
        // Both ends are closed in the child by the exec. The copy that dup2 makes as descriptor 1
        // does not carry the flag, so the shell still has its output.
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(ready[1], 1);
            if (chdir(folder.c_str()) != 0)
                _exit(127);
            // The order in the script matters: if the file cannot be opened, the shell ends before
            // the echo. The last exec puts sleep in the shell's place with descriptor 3 still
            // open, so pid_ keeps naming the process that holds the file. The name stands in
            // single quotes and so may not contain one.
            const std::string script = "exec 3>>'" + name + "'; echo ready; exec sleep 100";
            execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        char buffer[8] = {};
        // Any byte means the echo was reached. A child that ended early gives 0, as the parent has
        // closed its own writing end above.
        held_ = pid_ > 0 && read(ready[0], buffer, sizeof buffer) > 0;
        close(ready[0]);
    }
    ~HeldOpen() { End(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool Held() const { return held_; }
    void End()
    {
        if (pid_ > 0) {
            // The sleep would otherwise go on for up to 100 seconds. The waitpid that follows
            // makes sure the process has closed the file before the caller checks again.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Another process holds the file open: in use, as a locked file, in the
// examination of many files and of few. This process's own descriptors
// (the test holds one too) do not count.
TEST_F(OpenCheckTest, FileHeldOpenByAnotherProcessIsInUse)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 600; ++i) {
        paths.push_back(tree_ + "/" + std::to_string(i) + ".tmp");
        WriteBytes(paths.back(), "x");
    }
    const std::string held = tree_ + "/held_open.log";
    WriteBytes(held, "log");
    const std::string ownHeld = tree_ + "/own.log";
    WriteBytes(ownHeld, "own");
    // O_CLOEXEC matters here: the shell started next would otherwise inherit this descriptor
    // through its exec and be another process that holds own.log open, and the file would no
    // longer pass.
    const int own = open(ownHeld.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    HeldOpen holder(tree_, "held_open.log");
    ASSERT_TRUE(holder.Held());

    // With a count of 1 the list is the held file, 0.tmp and own.log; with 600 the held file
    // stands at index 300 among 602 paths. The small and the large examination must give the same
    // answers.
    for (const std::size_t count : {std::size_t{1}, paths.size()}) {
        std::vector<std::string> list(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(count));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(count / 2), held);
        list.push_back(ownHeld);
        // Zero workers and three must agree on the held file and on those around it.
        for (const unsigned workers : {0u, 3u}) {
            platform::OpenCheckRun run(list, 0, workers, "/proc/locks");
            for (const std::string& path : list) {
                const platform::OpenCheckResult& got = run.Next();
                if (path == held)
                    EXPECT_EQ(got.failure, OpenCheckFailure::Locked) << count << " files, " << workers << " workers";
                else
                    EXPECT_TRUE(got.Passed()) << path;
            }
        }
    }
    close(own);

    // Not without the processes' table, and not once the holder is gone.
    {
        const std::vector<std::string> list{held};
        platform::OpenCheckRun unread(list, 0, 0, "/proc/locks", "");
        EXPECT_TRUE(unread.Next().Passed());
        // The holder still runs at this point, so the file passes only because no processes can be
        // listed below a folder that does not exist. Such a folder costs the finding and does not
        // make the check fail.
        platform::OpenCheckRun elsewhere(list, 0, 0, "/proc/locks", tree_ + "/no-proc");
        EXPECT_TRUE(elsewhere.Next().Passed());
    }
    holder.End();
    const std::vector<std::string> list{held};
    // A new run is needed to see the change, and the holder has been waited for, so its descriptor
    // is certainly closed.
    platform::OpenCheckRun after(list, 0, 0, "/proc/locks");
    EXPECT_TRUE(after.Next().Passed());
}

// Examinations that share one pass read the processes' open files once,
// at the first that checks a file, and each finds the file held open; an
// examination of no files reads nothing.
TEST_F(OpenCheckTest, ExaminationsSharingAPassReadTheOpenFilesOnce)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i) {
        paths.push_back(tree_ + "/" + std::to_string(i) + ".tmp");
        WriteBytes(paths.back(), "x");
    }
    const std::string held = tree_ + "/held_open.log";
    WriteBytes(held, "log");
    HeldOpen holder(tree_, "held_open.log");
    ASSERT_TRUE(holder.Held());

    platform::OpenFilesPass pass;
    // The counter is a static one for the whole process, so the tests look at the difference from
    // here and not at its value.
    const std::size_t before = platform::OpenFilesPass::PassesRead();
    {
        const std::vector<std::string> none;
        // The inner block ends the run before the counter is read, so a read made as late as its
        // destructor would be noticed too.
        platform::OpenCheckRun empty(none, 0, 0, "/proc/locks", pass);
    }
    EXPECT_EQ(platform::OpenFilesPass::PassesRead(), before);
    // The three runs share one pass, with and without workers, so what the first one read has to
    // serve the others in either mode.
    for (const unsigned workers : {0u, 3u, 0u}) {
        std::vector<std::string> list = paths;
        // Index 100 puts the held file well inside the list, with plain files on both sides that
        // must still pass.
        list.insert(list.begin() + 100, held);
        platform::OpenCheckRun run(list, 0, workers, "/proc/locks", pass);
        for (const std::string& path : list) {
            const platform::OpenCheckResult& got = run.Next();
            if (path == held)
                EXPECT_EQ(got.failure, OpenCheckFailure::Locked) << workers << " workers";
            else
                EXPECT_TRUE(got.Passed()) << path;
        }
    }
    // Three runs over 301 files each have added a single read. One read per run would give 3 here.
    EXPECT_EQ(platform::OpenFilesPass::PassesRead() - before, 1u);
    // A pass of no processes' table reads nothing and finds nothing held.
    platform::OpenFilesPass unread("");
    const std::vector<std::string> list{held};
    platform::OpenCheckRun run(list, 0, 0, "/proc/locks", unread);
    // The holder has not been ended yet, so a read of the processes' files would have found this
    // one and given Locked.
    EXPECT_TRUE(run.Next().Passed());
    EXPECT_EQ(platform::OpenFilesPass::PassesRead() - before, 1u);
}

// Examinations that share a lock table pass take one snapshot while it is
// young enough, and read the table anew otherwise; either way the files
// are checked as by an examination of their own.
TEST_F(OpenCheckTest, ExaminationsSharingALockTablePassReadItWhileYoungEnough)
{
    if (!platform::LockTableMayBeTrusted())
        GTEST_SKIP() << "the lock table is not read in another pid namespace";
    std::vector<std::string> paths;
    // The list is just long enough for a snapshot; with fewer files the runs might probe and leave
    // the counter alone.
    for (std::size_t i = 0; i < platform::FileOpenChecker::kSnapshotFrom; ++i) {
        paths.push_back(tree_ + "/" + std::to_string(i) + ".tmp");
        WriteBytes(paths.back(), "x");
    }
    for (const bool young : {true, false}) {
        platform::OpenFilesPass openFiles;
        // The second argument is the age up to which a snapshot may be used again. One hour
        // outlasts the test, so the second examination takes over the first one's snapshot; zero
        // makes each read its own, which is why 1 and 2 are expected below.
        platform::LockTablePass table("/proc/locks", young ? std::chrono::steady_clock::duration(std::chrono::hours(1))
                                                           : std::chrono::steady_clock::duration::zero());
        const std::size_t before = platform::LockTablePass::SnapshotsRead();
        for (int examination = 0; examination < 2; ++examination) {
            // Each examination is a run of its own that is ended before the next begins; only the
            // two passes live on between them.
            platform::OpenCheckRun run(paths, 0, openFiles, table);
            for (const std::string& path : paths)
                EXPECT_TRUE(run.Next().Passed()) << path;
        }
        EXPECT_EQ(platform::LockTablePass::SnapshotsRead() - before, young ? 1u : 2u);
    }
}

TEST_F(OpenCheckTest, OpenFilesNameTheFileAsStatDoes)
{
    const std::string held = tree_ + "/held_open.log";
    WriteBytes(held, "log");
    HeldOpen holder(tree_, "held_open.log");
    ASSERT_TRUE(holder.Held());
    const std::optional<platform::LockSnapshot> open = platform::ReadOpenFiles("/proc");
    ASSERT_TRUE(open.has_value());
    struct stat st {};
    ASSERT_EQ(stat(held.c_str(), &st), 0);
    // The device number of stat is split into major and minor, because the tables keep the two
    // apart and an entry is found by comparing all three numbers.
    const platform::LockedFile file{major(st.st_dev), minor(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    EXPECT_TRUE(std::binary_search(open->begin(), open->end(), file));
    // The binary search above, like any lookup in such a snapshot, gives a right answer only on a
    // sorted list, so the order is checked for itself.
    EXPECT_TRUE(std::is_sorted(open->begin(), open->end()));
    // A missing folder gives no value at all, which a caller can tell apart from a list that was
    // read and is empty.
    EXPECT_FALSE(platform::ReadOpenFiles(tree_ + "/no-proc").has_value());
}

// After a check that passed, another process gets every lock at once.
TEST_F(OpenCheckTest, ProbeLeavesNoLockBehind)
{
    const std::string path = tree_ + "/probed.tmp";
    WriteBytes(path, "x");
    for (const Form form : {Form::Single, Form::Snapshot, Form::Probes, Form::ThreadsSnapshot, Form::ThreadsProbes}) {
        ASSERT_TRUE(CheckIn(form, path).Passed()) << FormName(form);
        // The child asks for an exclusive lock, which even a leftover read lock of this process
        // would refuse.
        LockHolder fcntlHolder(path, [](int fd) { return FcntlLock(fd, F_WRLCK, F_SETLK); });
        EXPECT_TRUE(fcntlHolder.Locked()) << FormName(form);
        fcntlHolder.End();
        // LOCK_NB makes a leftover lock show as a refusal; a waiting flock would hang the test.
        // This holder is ended by its destructor at the end of the turn, so the next form finds
        // the file free.
        LockHolder flockHolder(path, [](int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; });
        EXPECT_TRUE(flockHolder.Locked()) << FormName(form);
    }
}

TEST_F(OpenCheckTest, RunningProgramsFileIsLocked)
{
    const std::string program = tree_ + "/sleeper";
    // A copy is run so that its file lies in the test's own folder, where the user running the
    // tests may write it.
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
    // Up to 500 turns of 10 milliseconds give the child about five seconds. The form of
    // read_symlink with an error code is used because the link may be unreadable while the child
    // is changing over.
    for (int i = 0; i < 500 && !running; ++i) {
        std::error_code ec;
        running = fs::read_symlink(exe, ec) == program;
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asks the kernel directly whether a running program's file can be opened for writing. Where
    // it refuses, with ETXTBSY, the check has to report Locked; where it agrees, there is nothing
    // to test.
    const int writable = open(program.c_str(), O_WRONLY);
    const platform::OpenCheckResult result = platform::CheckFileOpen(program);
    // The child is ended before any assertion can leave the function, so no sleeper stays behind.
    // The check above had to come first, while the program was still running.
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
    // The child changes its user for good, and the test process keeps its own. The answer comes
    // back as the exit status, with 100 kept for a change of user that failed.
    const pid_t pid = fork();
    if (pid == 0) {
        // The groups go first and the user last: after setuid the process no longer has the right
        // to change its groups. Dropping the extra groups keeps root's memberships from granting
        // access.
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(100);
        _exit(static_cast<int>(platform::CheckFileOpen(path).failure));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal or one that could not change its user gives Other, which none of
    // the callers expects, so such a case fails the test instead of passing for an answer.
    return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? static_cast<OpenCheckFailure>(WEXITSTATUS(status))
                                                           : OpenCheckFailure::Other;
}

TEST_F(OpenCheckTest, FolderWithoutWritePermission)
{
    const std::string folder = tree_ + "/closed";
    fs::create_directory(folder);
    const std::string path = folder + "/f.tmp";
    WriteBytes(path, "x");
    // The file itself may be written by everyone, so a refusal can come only from the folder,
    // whose 0555 lets names be looked up but not added or removed.
    chmod(path.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    if (geteuid() != 0) {
        EXPECT_EQ(platform::CheckFileOpen(path).failure, OpenCheckFailure::FolderDenied);
        return;
    }
    // Root may write any folder; an ordinary user may not.
    EXPECT_TRUE(platform::CheckFileOpen(path).Passed());
    ASSERT_TRUE(testsupport::OpenTreeTo(tree_)) << "the test tree cannot be opened to another user";
    chown(path.c_str(), kOtherUser, kOtherUser);
    EXPECT_EQ(CheckAs(kOtherUser, path), OpenCheckFailure::FolderDenied);
    // The same file passes as soon as its folder may be written, which shows that the folder alone
    // was the reason before.
    chmod(folder.c_str(), 0777);
    EXPECT_EQ(CheckAs(kOtherUser, path), OpenCheckFailure::None);
}

TEST_F(OpenCheckTest, StickyFolderNeedsOwnerOfFolderOrFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs files of two users, which only root can make";
    ASSERT_TRUE(testsupport::OpenTreeTo(tree_)) << "the test tree cannot be opened to another user";
    const std::string folder = tree_ + "/sticky";
    fs::create_directory(folder);
    // The sticky bit on a folder open to all means that an entry may be removed or renamed only by
    // its owner, the folder's owner or a privileged process. Both files are writable by everyone,
    // so that rule alone separates them.
    chmod(folder.c_str(), 01777);
    const std::string theirs = folder + "/theirs.tmp";
    const std::string mine = folder + "/mine.tmp";
    WriteBytes(theirs, "x");
    WriteBytes(mine, "x");
    chmod(theirs.c_str(), 0666);
    chmod(mine.c_str(), 0666);
    chown(mine.c_str(), kOtherUser, kOtherUser);

    EXPECT_EQ(CheckAs(kOtherUser, theirs), OpenCheckFailure::StickyFolder);
    EXPECT_EQ(CheckAs(kOtherUser, mine), OpenCheckFailure::None);
    EXPECT_TRUE(platform::CheckFileOpen(theirs).Passed()) << "root may";
    // Only the folder changes hands here. The other user still does not own theirs.tmp, yet may
    // now remove it as owner of the folder.
    chown(folder.c_str(), kOtherUser, kOtherUser);
    EXPECT_EQ(CheckAs(kOtherUser, theirs), OpenCheckFailure::None) << "the folder's owner may";
}

// ---- The checker for many files ----

// The checker in a child process as an ordinary user, over several paths.
std::vector<OpenCheckFailure> CheckAllAs(uid_t user, const std::vector<std::string>& paths)
{
    // One byte for each path comes back over the pipe, in the order of the paths, since an exit
    // status could carry a single result only.
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        if (user != geteuid() && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(100);
        // One checker serves all the paths, so anything it remembers from one folder is still
        // there when it comes to the next.
        platform::FileOpenChecker checker(paths.size());
        for (const std::string& path : paths) {
            const char failure = static_cast<char>(checker.Check(path).failure);
            (void)!write(out[1], &failure, 1);
        }
        _exit(0);
    }
    // The loop below ends at the end of the pipe, which comes only when no writing end is left
    // open, the parent's included. A child that left with 100 has written nothing, and the caller
    // gets an empty list.
    close(out[1]);
    std::vector<OpenCheckFailure> failures;
    char failure = 0;
    while (read(out[0], &failure, 1) == 1)
        failures.push_back(static_cast<OpenCheckFailure>(failure));
    close(out[0]);
    // The waiting comes after the reading, so a child with more to write than the pipe holds
    // cannot be stuck while the parent waits for it.
    waitpid(pid, nullptr, 0);
    return failures;
}

// What one folder gave is never carried to the next, nor back.
TEST_F(OpenCheckTest, CheckerTellsFoldersApart)
{
    // Run by root, the check is made as another user, because root passes over the folder rules;
    // otherwise the user running the tests already obeys them.
    const uid_t user = geteuid() == 0 ? kOtherUser : geteuid();
    if (user != geteuid()) {
        ASSERT_TRUE(testsupport::OpenTreeTo(tree_)) << "the test tree cannot be opened to another user";
    }
    for (const char* folder : {"open", "open/sub", "closed", "sticky"})
        fs::create_directories(tree_ + "/" + folder);
    const std::vector<std::string> files = {"open/a.tmp", "open/sub/b.tmp", "closed/c.tmp", "sticky/d.tmp",
                                            "open/e.tmp"};
    for (const std::string& file : files) {
        WriteBytes(tree_ + "/" + file, "x");
        chown((tree_ + "/" + file).c_str(), user, user);
    }
    chown((tree_ + "/open").c_str(), user, user);
    chown((tree_ + "/open/sub").c_str(), user, user);
    // This folder is not handed to the user in the loop above. Run by root it stays root's, and
    // 0555 denies the others; run by an ordinary user it is the user's own, and 0555 denies the
    // owner too.
    chmod((tree_ + "/closed").c_str(), 0555);
    chmod((tree_ + "/sticky").c_str(), 01777);
    // Without root this chown fails and the file stays the user's, and so does the folder, so the
    // sticky rule allows it. That is why the expected list asks canChown.
    chown((tree_ + "/sticky/d.tmp").c_str(), 0, 0); // not the user's, where that can be made
    chmod((tree_ + "/sticky/d.tmp").c_str(), 0666);
    const bool canChown = geteuid() == 0;

    std::vector<std::string> paths;
    for (const std::string& file : files)
        paths.push_back(tree_ + "/" + file);
    // The insertion gives the order open/a, open/sub/b, closed/c, gone/f, sticky/d, open/e. With
    // closed/c once more at the end, both a permitting and a refusing folder are met again after
    // others.
    paths.insert(paths.begin() + 3, tree_ + "/gone/f.tmp");
    paths.push_back(tree_ + "/closed/c.tmp");
    const std::vector<OpenCheckFailure> got = CheckAllAs(user, paths);
    const std::vector<OpenCheckFailure> expected = {OpenCheckFailure::None,
                                                    OpenCheckFailure::None,
                                                    OpenCheckFailure::FolderDenied,
                                                    OpenCheckFailure::Gone,
                                                    canChown ? OpenCheckFailure::StickyFolder : OpenCheckFailure::None,
                                                    OpenCheckFailure::None,
                                                    OpenCheckFailure::FolderDenied};
    EXPECT_EQ(got, expected);
}

struct TableCase {
    const char* what;
    const char* text;
    // No value means that the text is not accepted as a lock table; an empty list means that it is
    // one in which nobody holds a lock. The checker treats the two differently, as it falls back
    // to probing only without a value.
    std::optional<std::vector<platform::LockedFile>> holders;
};

// GoogleTest finds this overload when it prints a parameter, and shows the row's name instead of
// the raw bytes of the structure.
void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.what;
}

class LockTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(LockTableTest, Parse)
{
    EXPECT_EQ(platform::ParseLockTable(GetParam().text), GetParam().holders) << GetParam().what;
}

using Holders = std::vector<platform::LockedFile>;

// The holders come out sorted and without repeats, whatever the order of the lines: device 00:2d
// stands second in the text and first in the result. Devices are hexadecimal and inodes decimal,
// up to 18446744073709551615, the largest 64-bit value. One malformed line makes the whole text
// unusable, and so does a last line without its newline, since a table cut short might hide a
// holder.
INSTANTIATE_TEST_SUITE_P(
    Lines, LockTableTest,
    testing::Values(TableCase{"empty table", "", Holders{}},
                    TableCase{"each kind that holds",
                              "1: POSIX  ADVISORY  WRITE 1234 08:01:123456 0 EOF\n"
                              "2: FLOCK  ADVISORY  READ 99 00:2d:7 0 EOF\n"
                              "3: OFDLCK ADVISORY  WRITE -1 fd:0a:18446744073709551615 100 199\n",
                              Holders{{0x00, 0x2d, 7}, {0x08, 0x01, 123456}, {0xfd, 0x0a, 18446744073709551615ull}}},
                    TableCase{"a waiter holds nothing, its holder does",
                              "1: POSIX  ADVISORY  WRITE 10 08:01:5 0 EOF\n"
                              "1: -> POSIX  ADVISORY  WRITE 11 08:01:6 0 EOF\n",
                              Holders{{8, 1, 5}}},
                    TableCase{"leases and delegations are left to the open",
                              "4: LEASE  ACTIVE    READ 12 08:01:9 0 EOF\n"
                              "5: DELEG  BREAKING  UNLCK 13 08:01:10 0 EOF\n",
                              Holders{}},
                    TableCase{"a lock without an inode names nothing", "6: POSIX  *NOINODE* WRITE 14 <none>:0 0 EOF\n",
                              Holders{}},
                    TableCase{"the same file twice",
                              "1: FLOCK  ADVISORY  WRITE 1 08:01:5 0 EOF\n2: POSIX  ADVISORY  READ 2 08:01:5 0 EOF\n",
                              Holders{{8, 1, 5}}},
                    TableCase{"last line cut short", "1: FLOCK  ADVISORY  WRITE 1 08:01:5 0 EOF", std::nullopt},
                    TableCase{"unknown kind", "1: UNKNOWN UNKNOWN  WRITE 1 08:01:5 0 EOF\n", std::nullopt},
                    TableCase{"missing field", "1: POSIX  ADVISORY  WRITE 08:01:5 0 EOF\n", std::nullopt},
                    TableCase{"device not in hex", "1: POSIX  ADVISORY  WRITE 1 0g:01:5 0 EOF\n", std::nullopt},
                    TableCase{"inode not a number", "1: POSIX  ADVISORY  WRITE 1 08:01:5x 0 EOF\n", std::nullopt},
                    TableCase{"no line number", "POSIX  ADVISORY  WRITE 1 08:01:5 0 EOF\n", std::nullopt},
                    TableCase{"free text", "locks are held\n", std::nullopt}));

// The kernel names a locked file by the device and inode that stat gives,
// on the test tree's file system.
TEST_F(OpenCheckTest, KernelTableNamesTheFileAsStatDoes)
{
    const std::string path = tree_ + "/held.tmp";
    WriteBytes(path, "held");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    const platform::LockedFile file{major(st.st_dev), minor(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    // Both families of locks are tried in turn. The holder belongs to one turn, so its lock is
    // gone before the next kind is taken, and an entry found is due to the kind being tried.
    for (const LockCase& lock : {LockCase{"fcntl", [](int fd) { return FcntlLock(fd, F_WRLCK, F_SETLK); }},
                                 LockCase{"flock", [](int fd) { return flock(fd, LOCK_EX) == 0; }}}) {
        LockHolder holder(path, lock.lock);
        ASSERT_TRUE(holder.Locked());
        std::ifstream in("/proc/locks");
        if (!in)
            GTEST_SKIP() << "/proc/locks cannot be read here";
        // The extra parentheses around the first iterator keep the line from being read as the
        // declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto holders = platform::ParseLockTable(text);
        ASSERT_TRUE(holders.has_value()) << text;
        EXPECT_TRUE(std::binary_search(holders->begin(), holders->end(), file)) << lock.what << "\n" << text;
    }
}

// A table that cannot be read, or is not of the table's form, leaves the
// checker to probe each file.
TEST_F(OpenCheckTest, CheckerWithoutAUsableTableProbes)
{
    const std::string path = tree_ + "/held.tmp";
    WriteBytes(path, "held");
    const std::string damaged = tree_ + "/locks";
    // The text breaks off after the device numbers, before the inode and the newline, so it has
    // the look of a table but cannot be parsed.
    WriteBytes(damaged, "1: POSIX  ADVISORY  WRITE 1 08:01:");
    for (const bool flockKind : {false, true}) {
        // The two lambdas have different types, and the conditional needs a common one; wrapping
        // the first in std::function gives the second something to convert to.
        LockHolder holder(
            path, flockKind ? std::function<bool(int)>([](int fd) { return flock(fd, LOCK_EX) == 0; })
                            : [](int fd) { return FcntlLock(fd, F_WRLCK, F_SETLK); });
        ASSERT_TRUE(holder.Locked());
        // The last of the three is a folder: it exists and can be opened for reading, but a read
        // from it fails. Together they cover a table that is missing, malformed or unreadable.
        for (const std::string& table : {tree_ + "/no-such-table", damaged, tree_}) {
            platform::FileOpenChecker checker(platform::FileOpenChecker::kSnapshotFrom, table);
            EXPECT_EQ(checker.Check(path).failure, OpenCheckFailure::Locked) << table;
        }
    }
}

// ---- The check on threads ----

// A tree of every kind of outcome, folder after folder as a walk lists it,
// with more files than the snapshot needs: the threads give exactly what one
// checker gives, file by file, with the snapshot, with probes, and where the
// table turns out unusable only once the files are open.
TEST_F(OpenCheckTest, ThreadsGiveWhatOneCheckerGives)
{
    std::vector<std::string> paths;
    const std::string shared = tree_ + "/shared.tmp";
    WriteBytes(shared, "shared");
    // 70 folders of 60 names make 4200 paths, and the seven folders whose number ends in 0 add one
    // path each below a missing folder, so 4207 in all.
    for (int folder = 0; folder < 70; ++folder) {
        const std::string dir = tree_ + "/f" + std::to_string(folder);
        fs::create_directory(dir);
        for (int file = 0; file < 60; ++file) {
            const std::string path = dir + "/" + std::to_string(file) + ".tmp";
            // The running number modulo 9 spreads the kinds over the folders. As 60 is no multiple
            // of 9, each folder begins at another kind than the one before it.
            switch ((folder * 60 + file) % 9) {
            case 0: WriteBytes(path, std::string(static_cast<std::size_t>(file), 'x')); break;
            case 1:
                WriteBytes(path, "ro");
                chmod(path.c_str(), 0444);
                break;
            case 2: break; // gone
            case 3: fs::create_symlink(shared, path); break;
            // These names all lead to one inode, so the same file is checked many times over,
            // possibly by several threads at once.
            case 4: fs::create_hard_link(shared, path); break;
            case 5: fs::create_directory(path); break;
            default: WriteBytes(path, "x"); break;
            }
            paths.push_back(path);
        }
        if (folder % 10 == 0)
            paths.push_back(dir + "/gone/below.tmp");
    }
    // Both paths must be plain writable files, or something else than the lock would decide. 3 *
    // 60 + 0 = 180 leaves 0 by 9, an empty file, and 60 * 60 + 6 = 3606 leaves 6, the default
    // case.
    const std::string fcntlHeld = tree_ + "/f3/0.tmp";
    const std::string flockHeld = tree_ + "/f60/6.tmp";
    LockHolder fcntlHolder(fcntlHeld, [](int fd) { return FcntlLock(fd, F_WRLCK, F_SETLK); });
    // This child inherits the first holder's end of the quit pipe, so the first child sees the
    // pipe end only after this one has gone. Destruction in reverse order of declaration does just
    // that; ending fcntlHolder first would wait without end.
    LockHolder flockHolder(flockHeld, [](int fd) { return flock(fd, LOCK_EX) == 0; });
    ASSERT_TRUE(fcntlHolder.Locked() && flockHolder.Locked());
    ASSERT_GE(paths.size(), platform::FileOpenChecker::kSnapshotFrom);
    const std::string damaged = tree_ + "/locks";
    WriteBytes(damaged, "1: POSIX  ADVISORY  WRITE 1 08:01:");

    for (const std::string& table : {std::string("/proc/locks"), std::string(), damaged}) {
        // The results of a single checker, path by path, are the measure for all worker counts
        // with the same table.
        platform::FileOpenChecker one(paths.size(), table);
        std::vector<platform::OpenCheckResult> expected;
        for (const std::string& path : paths)
            expected.push_back(one.Check(path));
        for (const unsigned workers : {0u, 1u, 3u}) {
            platform::OpenCheckRun run(paths, 0, workers, table);
            for (std::size_t i = 0; i < paths.size(); ++i) {
                const platform::OpenCheckResult& got = run.Next();
                // Puts every compared field into a tuple, so that one assertion covers them all,
                // identity and time included.
                const auto facts = [](const platform::OpenCheckResult& r) {
                    return std::tuple(r.failure, r.error, r.identity.device, r.identity.inode, r.identity.birth, r.size,
                                      r.lastWriteSeconds, r.lastWriteNanoseconds);
                };
                ASSERT_EQ(facts(got), facts(expected[i]))
                    << paths[i] << " with " << workers << " workers, table \"" << table << "\"";
            }
        }
        // Looks up what the single checker said of a path, which must be in the list, since the
        // index found is used without a further test.
        const auto outcome = [&](const std::string& path) {
            return expected[static_cast<std::size_t>(std::find(paths.begin(), paths.end(), path) - paths.begin())]
                .failure;
        };
        // Agreement alone would also hold if both sides had missed the locks, so the two held
        // files are looked at by name.
        EXPECT_EQ(outcome(fcntlHeld), OpenCheckFailure::Locked) << table;
        EXPECT_EQ(outcome(flockHeld), OpenCheckFailure::Locked) << table;
    }
}

// A run whose taker stops early (a corrupt shortcut ends the examination)
// ends at once, with its workers anywhere in the list; and the paths taken
// may be moved away while the workers check those after them.
TEST_F(OpenCheckTest, RunLeftEarlyEndsAndTakenPathsMayMove)
{
    for (int i = 0; i < 40; ++i)
        WriteBytes(tree_ + "/" + std::to_string(i) + ".tmp", "x");
    std::vector<std::string> paths;
    // 150 rounds over 40 files give 6000 paths without 6000 files, enough for the workers to be
    // well ahead of a taker that stops at 700.
    for (int round = 0; round < 150; ++round)
        for (int i = 0; i < 40; ++i)
            paths.push_back(tree_ + "/" + std::to_string(i) + ".tmp");
    for (const std::size_t taken : {std::size_t{0}, std::size_t{1}, std::size_t{700}, paths.size()}) {
        std::vector<std::string> list = paths;
        // The run is declared after the list and so destroyed before it. When the taker stops
        // early, the list is still alive while the run brings its workers to an end.
        platform::OpenCheckRun run(list, 0, 3, "/proc/locks");
        for (std::size_t i = 0; i < taken; ++i) {
            ASSERT_TRUE(run.Next().Passed()) << list[i];
            // The string taken out is destroyed at the end of each turn, so its memory is really
            // gone while the workers go on with later entries. Only the entry just answered is
            // moved, never one still to come.
            const std::string moved = std::move(list[i]);
            EXPECT_EQ(moved, paths[i]);
        }
    }
}

// ---- A large examination without the open ----

// What the checker of a large examination (with the lock table) and one
// that opens every file make of a path, as text, for the user given
// (geteuid(): as the tests run; kWithoutCapabilities: root without the
// capabilities that pass over modes), in a child process.
constexpr uid_t kWithoutCapabilities = static_cast<uid_t>(-2);

// Puts a whole result on one line, with no line break in it, because FactsAs separates the results
// at line breaks. The nanoseconds are not padded, which does no harm, as the texts are only
// compared with each other.
std::string Facts(const platform::OpenCheckResult& r)
{
    return std::to_string(static_cast<int>(r.failure)) + " errno " + std::to_string(r.error) + " id "
           + std::to_string(r.identity.device) + ":" + std::to_string(r.identity.inode) + ":"
           + std::to_string(r.identity.birth) + " size " + std::to_string(r.size) + " time "
           + std::to_string(r.lastWriteSeconds) + "." + std::to_string(r.lastWriteNanoseconds);
}

// Three lines: the large checker's facts, the threads' (whose checkers
// leave the locks to the snapshot), the opening checker's.
std::vector<std::string> FactsAs(uid_t user, const std::string& path)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        // Made in the child alone, so the test process keeps its capabilities. It stands outside
        // the branch that fills it because the reduction has to last through all the checks below.
        std::optional<testsupport::WithoutFileCapabilities> reduced;
        if (user == kWithoutCapabilities) {
            reduced.emplace();
            if (!reduced->Active())
                _exit(100);
        } else if (user != geteuid() && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) {
            _exit(100);
        }
        std::string text = Facts(platform::FileOpenChecker(platform::FileOpenChecker::kSnapshotFrom).Check(path));
        {
            // The list is long enough for the large examination, though only the first result is
            // taken; the run is then left early, at the end of its block.
            const std::vector<std::string> paths(platform::FileOpenChecker::kSnapshotFrom, path);
            platform::OpenCheckRun run(paths, 0, 0, "/proc/locks", "");
            text += "\n" + Facts(run.Next());
        }
        text += "\n" + Facts(platform::FileOpenChecker(1).Check(path)) + "\n";
        (void)!write(out[1], text.data(), text.size());
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    // The text may arrive in several pieces, so reading goes on until the child has ended and the
    // pipe with it.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that could not become the user asked for leaves with 100, and the empty list then
    // fails the caller's test for three lines.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::vector<std::string> lines;
    // Every line ends in a line break, the last one too, so nothing is left over after the final
    // turn. For "a\nb\n" the pieces begin at 0 and 2, and the search from 4 finds nothing.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// Sets or clears one inode flag and keeps the others by reading them first. The file is opened for
// reading only, since an immutable file could not be opened for writing and its flag never be
// cleared again. False means that the file system or the user's rights do not allow it.
bool SetInodeFlag(const std::string& path, int flag, bool on)
{
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = 0;
    const bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                      && (flags = on ? flags | flag : flags & ~flag, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0)
        close(fd);
    return done;
}

// An access ACL that gives user (and the owner) reading and writing, as
// setfacl -m u:USER:rw writes it.
bool GiveUserAcl(const std::string& path, uid_t user)
{
    // The attribute is a 4-byte version followed by entries of 8 bytes, so five entries make 44
    // bytes with no padding between them.
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    // The entries stand in the order the kernel demands: owner, named user, group, mask, others. A
    // named user requires the mask, which also limits what that user gets, so it has to allow 6 as
    // well. From then on stat shows the mask in the place of the group bits: a file of mode 0600
    // appears as 0660.
    struct {
        std::uint32_t version = 2;
        Entry entries[5];
    } acl{2,
          {{0x01, 6, 0xFFFFFFFFu}, {0x02, 6, user}, {0x04, 0, 0xFFFFFFFFu}, {0x10, 6, 0xFFFFFFFFu},
           {0x20, 0, 0xFFFFFFFFu}}};
    return setxattr(path.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
}

struct WithoutOpenCase {
    const char* what;
    mode_t mode;
    bool ownedByChecker; // else by a third user (only root can make it so)
    int inodeFlag;       // FS_IMMUTABLE_FL or FS_APPEND_FL, or 0
    // Where the checker owns the file, the ACL names some other user, so that its mere presence is
    // tested and not a right it grants.
    bool aclForChecker;
};

class OpenCheckWithoutOpenTest : public OpenCheckTest, public testing::WithParamInterface<WithoutOpenCase> {};

// The checker that answers from a statx gives exactly what the open gives,
// failure, errno and facts, for each user it can be run as here.
TEST_P(OpenCheckWithoutOpenTest, SameAnswerAsTheOpen)
{
    const WithoutOpenCase& c = GetParam();
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_TRUE(testsupport::OpenTreeTo(tree_));
    }
    // Every user tried may write the folder, so the answer depends on the file alone.
    chmod(tree_.c_str(), 0777);
    // An ordinary user can be tested only as itself. Root is tried with its capabilities, without
    // them, and as an ordinary user.
    std::vector<uid_t> users{geteuid()};
    if (root)
        users.insert(users.end(), {kWithoutCapabilities, kOtherUser});
    for (const uid_t user : users) {
        // Root without capabilities is still user 0 and owns files as such; the constant only
        // marks the case and is no owner to give a file to.
        const uid_t checker = user == kWithoutCapabilities ? 0 : user;
        if (!c.ownedByChecker && !root)
            GTEST_SKIP() << "needs files of another user, which only root can make";
        // The user's number in the name gives each turn a file of its own, untouched by the owner,
        // mode or ACL of the turn before.
        const std::string path = tree_ + "/case" + std::to_string(user) + ".tmp";
        WriteBytes(path, "some bytes");
        const timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 5}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        const uid_t owner = c.ownedByChecker ? checker : 4343;
        if (root)
            chown(path.c_str(), owner, owner);
        // The order of the steps counts: a chmod after the ACL would change its mask, and once the
        // immutable flag is set, owner, mode and ACL can no longer be changed.
        chmod(path.c_str(), c.mode);
        if (c.aclForChecker && !GiveUserAcl(path, checker == owner ? 4344 : checker))
            GTEST_SKIP() << "no ACL can be set here";
        if (c.inodeFlag != 0 && !SetInodeFlag(path, c.inodeFlag, true))
            GTEST_SKIP() << "the inode flag cannot be set here";
        const std::vector<std::string> facts = FactsAs(user, path);
        // Cleared before the assertions, since one that fails leaves the test, and a file with
        // either flag cannot be unlinked when the folder is cleared away.
        if (c.inodeFlag != 0)
            SetInodeFlag(path, c.inodeFlag, false);
        ASSERT_EQ(facts.size(), 3u) << c.what << " as " << user;
        // The last line, from the checker that opens the file, is the measure. The rows state no
        // expected answer, so the test holds whatever the user or the kernel makes of a mode.
        EXPECT_EQ(facts[0], facts[2]) << c.what << " as " << user << ", the large checker";
        EXPECT_EQ(facts[1], facts[2]) << c.what << " as " << user << ", on threads";
    }
}

// The rows vary what can decide an open for writing: the owner's bits, those of the others, inode
// flags and ACLs. Two of them are mode 0600 of another owner, once plain and once with an ACL that
// lets the user in, so the owner and mode bits alone cannot answer for both.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenCheckWithoutOpenTest,
    testing::Values(WithoutOpenCase{"read and write for the owner", 0600, true, 0, false},
                    WithoutOpenCase{"for everyone", 0666, true, 0, false},
                    WithoutOpenCase{"read-only", 0444, true, 0, false},
                    WithoutOpenCase{"write-only", 0200, true, 0, false},
                    WithoutOpenCase{"no bits", 0000, true, 0, false},
                    WithoutOpenCase{"writable only by the others", 0466, true, 0, false},
                    WithoutOpenCase{"an execute bit", 0744, true, 0, false},
                    WithoutOpenCase{"immutable", 0644, true, FS_IMMUTABLE_FL, false},
                    WithoutOpenCase{"append-only", 0644, true, FS_APPEND_FL, false},
                    WithoutOpenCase{"append-only and read-only", 0444, true, FS_APPEND_FL, false},
                    WithoutOpenCase{"another owner's, for everyone", 0666, false, 0, false},
                    WithoutOpenCase{"another owner's, for the owner", 0600, false, 0, false},
                    WithoutOpenCase{"another owner's, with an ACL for the user", 0600, false, 0, true},
                    WithoutOpenCase{"the user's, with an ACL for someone else", 0600, true, 0, true}));

// A lease of another process on the file is met as the open meets it.
TEST_F(OpenCheckTest, LeasedFileIsLockedWithoutTheOpenToo)
{
    const std::string path = tree_ + "/leased.tmp";
    WriteBytes(path, "x");
    // A write lease is granted only while nobody else has the file open, so the child has to take
    // it before the first check.
    LockHolder holder(path, [](int fd) {
        // An open by another process makes the kernel send the holder SIGIO, whose default action
        // ends the process.
        signal(SIGIO, SIG_IGN); // the break of the lease is not to end the holder
        return fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    });
    if (!holder.Locked())
        GTEST_SKIP() << "no lease can be taken here";
    // One holder serves all three forms. It ignores the request to give up the lease, so the
    // second and third check still meet it.
    for (const Form form : {Form::Snapshot, Form::ThreadsSnapshot, Form::Probes}) {
        const platform::OpenCheckResult result = CheckIn(form, path);
        EXPECT_EQ(result.failure, OpenCheckFailure::Locked) << FormName(form);
        // This errno is what an open with O_NONBLOCK gives on a leased file. The form that opens
        // nothing at first has to report the same one, not a value of its own.
        EXPECT_EQ(result.error, EWOULDBLOCK) << FormName(form);
    }
}

// The names of the files of folder that were opened while check ran.
std::vector<std::string> OpenedDuring(const std::string& folder, const std::function<void()>& check)
{
    // Without IN_NONBLOCK the reading loop would wait for more events once the queue is empty,
    // instead of ending.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A watch on a folder reports opens of its entries by name. Where none can be set, the
    // pretended name matches no expected list, so the test fails and does not pass with nothing
    // seen.
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_OPEN) < 0)
        return {"(no inotify)"};
    check();
    std::vector<std::string> opened;
    // The bytes are read as inotify_event structures in place, which requires their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event about the watched folder itself carries no name, and a folder inside it is
            // marked IN_ISDIR; neither is a file that was opened.
            if (event->len > 0 && (event->mask & IN_ISDIR) == 0)
                opened.emplace_back(event->name);
            // Events differ in size: the name follows the fixed part, and len counts it with its
            // padding, so this step lands on the next event.
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    return opened;
}

// A large examination opens none of the user's plain files, only those the
// open alone can answer for; a small one opens each.
TEST_F(OpenCheckTest, LargeExaminationOpensOnlyWhatOnlyTheOpenTells)
{
    struct Made {
        const char* name;
        mode_t mode;
        // Tells whether the large examination is expected to open this file.
        bool opened;
    };
    // The read-only file depends on the user, since root's open is not stopped by the mode. The
    // program has execute bits, and whether such a file is running just now shows in no mode or
    // time, only in the refusal of an open.
    const Made made[] = {{"plain.tmp", 0644, false},
                         {"private.tmp", 0600, false},
                         {"read-only.tmp", 0444, geteuid() != 0},
                         {"program.tmp", 0755, true}};
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (const Made& m : made) {
        paths.push_back(tree_ + "/" + m.name);
        WriteBytes(paths.back(), "x");
        chmod(paths.back().c_str(), m.mode);
        if (m.opened)
            expected.emplace_back(m.name);
    }
    std::vector<std::string> all;
    // 4000 paths over 4 files make the examination large while the list of names stays short.
    for (int round = 0; round < 1000; ++round)
        all.insert(all.end(), paths.begin(), paths.end());
    // A file may be opened many times, so the names are compared as a set. The sorting must come
    // first, because std::unique removes only neighbours that are equal.
    const auto once = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(once(OpenedDuring(tree_,
                                [&] {
                                    platform::FileOpenChecker checker(all.size());
                                    for (const std::string& path : all)
                                        (void)checker.Check(path);
                                })),
              expected);
    EXPECT_EQ(once(OpenedDuring(tree_,
                                [&] {
                                    platform::OpenCheckRun run(all, 0, 3, "/proc/locks");
                                    // All results are taken, so the run is not left early with
                                    // files unchecked that would have been opened.
                                    for (std::size_t i = 0; i < all.size(); ++i)
                                        (void)run.Next();
                                })),
              expected);
    std::vector<std::string> everyName;
    for (const Made& m : made)
        everyName.emplace_back(m.name);
    std::sort(everyName.begin(), everyName.end());
    // Serves as the counter-test: a checker told of one file opens all four, which also proves
    // that the watch does see opens.
    EXPECT_EQ(once(OpenedDuring(tree_,
                                [&] {
                                    platform::FileOpenChecker checker(1);
                                    for (const std::string& path : paths)
                                        (void)checker.Check(path);
                                })),
              everyName);
}

} // namespace
