/*
 * Tries out descriptor ownership, complete writes, the making of folders and the replacement of
 * files on real pipes, devices and temporary folders. The replacement tests follow one path: a
 * temporary file is created, filled through its descriptor and renamed over the target, and a
 * failure is told by the step reached and by errno. The small helpers look at the results from
 * outside, by asking the system about descriptors, modes and folder entries. Since errno is shared
 * by all calls in a thread, it has to be read right after the call that is being checked.
 */
#include "platform/files/FileTools.h"
#include "tests/support/Files.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// F_GETFD fails on a closed number. The answer only holds until the next open, which may be given
// the same number again.
bool IsOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// lstat gives the mode of the entry itself, not of a link's target. A path that cannot be examined
// gives 0, so a test that only looks for excess bits must also show that the path exists.
mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The entries of a folder, to show that no temporary file is left behind.
std::size_t EntriesIn(const fs::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

TEST(UniqueFdTest, ClosesAtScopeExitAndOnReset)
{
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        platform::UniqueFd owner(fd);
        EXPECT_TRUE(owner.Valid());
        EXPECT_EQ(owner.Get(), fd);
    }
    // Checked before anything else is opened, since the next open takes the lowest free number and
    // could make this one look open again.
    EXPECT_FALSE(IsOpen(fd));

    platform::UniqueFd owner(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    fd = owner.Get();
    // Opened while the first descriptor is still held, so the two numbers differ and the check
    // after Reset can tell which one was closed.
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    owner.Reset(other);
    EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(owner.Get(), other);

    // Moved: the new owner closes it, the old one holds nothing.
    platform::UniqueFd moved(std::move(owner));
    EXPECT_FALSE(owner.Valid());
    EXPECT_EQ(moved.Get(), other);
    // Close hands back the result of closing, which a destructor could not report, and leaves the
    // owner empty so that the number is not closed twice.
    EXPECT_EQ(moved.Close(), 0);
    EXPECT_FALSE(moved.Valid());
    EXPECT_FALSE(IsOpen(other));
}

TEST(UniqueFdTest, ReleaseGivesTheDescriptorUp)
{
    int fd = -1;
    {
        platform::UniqueFd owner(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        // After Release the caller has to close the descriptor. The end of the scope must leave it
        // open, which is checked below.
        fd = owner.Release();
        EXPECT_FALSE(owner.Valid());
    }
    EXPECT_TRUE(IsOpen(fd));
    ::close(fd);
}

TEST(WriteAllTest, PutsEveryByteThroughShortWrites)
{
    // A pipe takes 64 KiB at a time: the rest goes in short writes as the
    // reader drains it.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    platform::UniqueFd reader(ends[0]);
    platform::UniqueFd writer(ends[1]);
    // 1 MiB is 16 times what the pipe holds, so the writer cannot finish without the reader.
    std::string bytes(1 << 20, '\0');
    // The pattern repeats after 251 bytes, which divides neither the 4096 of the reader's buffer
    // nor 64 KiB. A block lost, doubled or swapped therefore shifts the values and shows in the
    // comparison. Zero bytes occur too, so text that ends at a NUL would not do.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    std::string got;
    // The reader has to run beside the writer. In a single thread WriteAll would wait forever on
    // the full pipe.
    std::thread drain([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(reader.Get(), buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<std::size_t>(n));
    });
    EXPECT_TRUE(platform::WriteAll(writer.Get(), bytes));
    // The reader's loop ends when read returns 0, which happens only after the write end is
    // closed. Joining before this would never return. `got` belongs to the thread until the join.
    writer.Reset();
    drain.join();
    EXPECT_EQ(got, bytes);
}

TEST(WriteAllTest, NamesTheFailure)
{
    // The descriptor is open for reading only, so any real write fails with EBADF. That also makes
    // it fit to show that an empty text causes no failing write.
    platform::UniqueFd readOnly(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    errno = 0;
    EXPECT_FALSE(platform::WriteAll(readOnly.Get(), "text"));
    EXPECT_EQ(errno, EBADF);
    // Nothing to write is no write at all.
    EXPECT_TRUE(platform::WriteAll(readOnly.Get(), ""));

    // Each write to /dev/full fails with ENOSPC. Where the device cannot be opened, this part is
    // left out.
    platform::UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (full.Valid()) {
        EXPECT_FALSE(platform::WriteAll(full.Get(), "text"));
        EXPECT_EQ(errno, ENOSPC);
    }
}

// `error` only counts where `made` is false, because errno is not compared after a success.
struct FoldersCase {
    const char* name;
    const char* existing; // made before, as a folder ("" none)
    const char* file;     // a file in the way ("" none)
    const char* path;     // below the test folder
    bool made;
    int error;
};

class MakeFoldersTest : public testing::TestWithParam<FoldersCase> {};

TEST_P(MakeFoldersTest, MakesWhatIsMissing)
{
    const FoldersCase& c = GetParam();
    TempDir dir;
    if (*c.existing)
        fs::create_directories(dir.Path() / c.existing);
    if (*c.file)
        WriteFile(dir.Path() / c.file, "in the way");
    const std::string path = dir.Str() + "/" + c.path;
    errno = 0;
    EXPECT_EQ(platform::MakeFolders(path), c.made);
    if (c.made) {
        EXPECT_TRUE(fs::is_directory(path));
        const fs::path folder = fs::path(path).lexically_normal();
        // A path with a closing separator has an empty last name: for "a/b/" the deepest folder is
        // the parent path, "a/b".
        const fs::path deepest = folder.filename().empty() ? folder.parent_path() : folder;
        // Left out where the test made folders itself, since those have the mode of
        // create_directories. The check is for bits beyond 0700, as the umask may take some away:
        // 0755 would leave 055 and fail.
        if (!*c.existing) {
            EXPECT_EQ(ModeOf(deepest) & ~0700u, 0u) << "made for the owner alone";
        }
    } else {
        EXPECT_EQ(errno, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeFoldersTest,
                         testing::Values(FoldersCase{"Nested", "", "", "a/b/c", true, 0},
                                         FoldersCase{"ClosingSeparator", "", "", "a/b/", true, 0},
                                         FoldersCase{"AllThere", "a/b", "", "a/b", true, 0},
                                         FoldersCase{"PartThere", "a", "", "a/b/c", true, 0},
                                         FoldersCase{"FileOnTheWay", "", "a", "a/b", false, ENOTDIR}),
                         [](const testing::TestParamInfo<FoldersCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(MakeFoldersPathTest, EmptyPathNamesNoFolder)
{
    errno = 0;
    EXPECT_FALSE(platform::MakeFolders(""));
    EXPECT_EQ(errno, ENOENT);
}

TEST(ReplaceFileTest, ReplacesWholeAndLeavesNoTemporary)
{
    TempDir dir;
    const fs::path target = dir.Path() / "file.txt";
    WriteFile(target, "old text");
    ::chmod(target.c_str(), 0600);
    // The old file has 0600 and the options ask for 0644, so the result shows that the mode comes
    // from the options and not from the file replaced.
    platform::ReplaceOptions options;
    options.mode = 0644;
    EXPECT_TRUE(platform::ReplaceFileWith(target.string(), "new text", options));
    EXPECT_EQ(ReadFile(target), "new text");
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // Into a folder that has no such file yet, as made (0600).
    const fs::path fresh = dir.Path() / "fresh";
    EXPECT_TRUE(platform::ReplaceFileWith(fresh.string(), "first"));
    EXPECT_EQ(ReadFile(fresh), "first");
    EXPECT_EQ(ModeOf(fresh) & ~0600u, 0u);
}

TEST(ReplaceFileTest, NamedTemporaryKeptOpenForAppending)
{
    TempDir dir;
    const fs::path target = dir.Path() / "record";
    WriteFile(target, "earlier");
    platform::ReplaceOptions options;
    // The temporary is in the target's folder because rename works only within one file system.
    options.temporary = (dir.Path() / ("record.tmp-" + std::to_string(::getpid()))).string();
    options.openFlags = O_APPEND;
    options.keepOpen = true;
    platform::UniqueFd kept;
    // The descriptor handed out belongs to the file and not to its name. After the rename it still
    // leads to the same file, now called "record", so the line written next lands behind the head.
    ASSERT_TRUE(platform::ReplaceFileWith(target.string(), "head\n", options, nullptr, &kept));
    ASSERT_TRUE(kept.Valid());
    ASSERT_TRUE(platform::WriteAll(kept.Get(), "line\n"));
    EXPECT_EQ(ReadFile(target), "head\nline\n");
    EXPECT_FALSE(fs::exists(options.temporary));
}

struct FailureCase {
    const char* name;
    platform::ReplaceStep step;
    int error;
};

class ReplaceFailureTest : public testing::TestWithParam<FailureCase> {};

// Whatever step fails, the target is as it was, nothing is left beside it,
// and errno and the step name the failure.
TEST_P(ReplaceFailureTest, LeavesTheTargetAsItWas)
{
    const FailureCase& c = GetParam();
    TempDir dir;
    fs::path target = dir.Path() / "file";
    WriteFile(target, "old");
    platform::ReplaceOptions options;
    // The filler gets the temporary's descriptor and reports failure by returning false with errno
    // set. That value has to outlast the clean-up after it.
    std::function<bool(int)> fill = [](int fd) { return platform::WriteAll(fd, "new"); };
    switch (c.step) {
    case platform::ReplaceStep::Create:
        // A link planted under the temporary's name is never followed.
        options.temporary = (dir.Path() / "file.tmp").string();
        // "elsewhere" does not exist. A create that followed the link would make it, which the
        // last check of this test would show.
        fs::create_symlink(dir.Path() / "elsewhere", options.temporary);
        break;
    case platform::ReplaceStep::Write:
        fill = [](int) {
            errno = ENOSPC;
            return false;
        };
        break;
    case platform::ReplaceStep::Rename:
        // A file cannot be renamed over a folder, so this fails only after the temporary has been
        // created and filled. The temporary then has to be taken away again.
        target = dir.Path() / "folder";
        fs::create_directory(target);
        break;
    case platform::ReplaceStep::None: break;
    }
    // Counted after the case is set up, so the planted entries belong to it: 2 for Create (file
    // and link), 1 for Write, 2 for Rename (file and folder).
    const std::size_t before = EntriesIn(dir.Path());
    platform::ReplaceStep failed = platform::ReplaceStep::None;
    errno = 0;
    EXPECT_FALSE(platform::ReplaceFile(target.string(), fill, options, &failed));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(failed, c.step);
    EXPECT_EQ(EntriesIn(dir.Path()), before);
    EXPECT_EQ(ReadFile(dir.Path() / "file"), "old");
    EXPECT_FALSE(fs::exists(dir.Path() / "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(Steps, ReplaceFailureTest,
                         testing::Values(FailureCase{"Create", platform::ReplaceStep::Create, ELOOP},
                                         FailureCase{"Write", platform::ReplaceStep::Write, ENOSPC},
                                         FailureCase{"Rename", platform::ReplaceStep::Rename, EISDIR}),
                         [](const testing::TestParamInfo<FailureCase>& param) {
                             return std::string(param.param.name);
                         });

// Replacing does not make missing folders. The failure comes before anything is written, so the
// step is Create.
TEST(ReplaceFileTest, MissingFolderFailsAtCreate)
{
    TempDir dir;
    platform::ReplaceStep failed = platform::ReplaceStep::None;
    EXPECT_FALSE(platform::ReplaceFileWith(dir.Str() + "/missing/file", "text", {}, &failed));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(failed, platform::ReplaceStep::Create);
}

} // namespace
