/*
 * Moves real files to the trash and checks the outcome three ways: by the returned result, by the
 * files and info folders on disk, and by what an independent trash tool lists and restores. The
 * fixture gives each test a home and a file tree of its own, so the home trash starts out unused.
 * Later tests turn to the trash at the top of another volume, where they need a second file
 * system, root or a private mount namespace, and skip themselves when the system does not offer
 * it. Tests that touch places outside the test home note beforehand what was there and compare or
 * clean up accordingly.
 */
#include "platform/trash/Trash.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrashTools.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/MountTable.h"

#include <cstdio>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteBytes;

// Uses lstat, so a link whose target is gone still counts as existing. Any failure of lstat reads
// as missing.
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// What trash-cli shows for a path: each byte that is not part of valid
// UTF-8 becomes U+FFFD (it decodes with replacement).
std::string AsShown(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length of the sequence. Zero marks a byte that cannot start one,
        // such as a continuation byte (0x80 to 0xBF) or 0xFF.
        std::size_t length = b < 0x80                   ? 1
                             : (b >= 0xC2 && b <= 0xDF) ? 2
                             : (b >= 0xE0 && b <= 0xEF) ? 3
                             : (b >= 0xF0 && b <= 0xF4) ? 4
                                                        : 0;
        // The length is checked against the end first, so the loop below never reads past the
        // string. A lone 0xC3 as last byte asks for two bytes and fails here.
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (valid) {
            out.append(bytes, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Only the one bad byte is skipped, and the next is judged afresh: "bad\xff\xfe.tmp"
            // becomes "bad", two U+FFFD and ".tmp".
            ++i;
        }
    }
    return out;
}

// The Path= value decoded by Python's URL decoder, byte for byte.
std::string DecodedByPython(const std::string& infoFile)
{
    // The file is read and the result written as bytes, so no text decoding can change a name that
    // is not UTF-8. Only the newline is stripped, which keeps blanks at the end of a path.
    return trashtools::RunTool(
               {"python3", "-c",
                "import sys, urllib.parse\n"
                "for line in open(sys.argv[1], 'rb'):\n"
                "    if line.startswith(b'Path='):\n"
                "        sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(line[5:].rstrip(b'\\n')))\n",
                infoFile})
        .out;
}

// "[Trash Info]", an encoded Path= and DeletionDate=YYYY-MM-DDThh:mm:ss.
bool WellFormedInfo(const std::string& info)
{
    const std::vector<std::string> lines = trashtools::Lines(info);
    // The count is tested first, since the other conditions index the lines. The last one wants
    // the final line ended by a newline too.
    if (lines.size() != 3 || lines[0] != "[Trash Info]" || !lines[1].starts_with("Path=")
        || !lines[2].starts_with("DeletionDate=") || info.back() != '\n')
        return false;
    // Starts after the five characters of "Path=". Any byte outside this set should have been
    // percent-encoded; whether two hex digits follow a percent sign is not checked here.
    for (char c : lines[1].substr(5))
        if (!std::isalnum(static_cast<unsigned char>(c))
            && std::string_view("%/._~-").find(c) == std::string_view::npos)
            return false;
    // "DeletionDate=" is 13 characters long.
    const std::string date = lines[2].substr(13);
    // Each d stands for a digit and every other character for itself. Only the form is checked, so
    // a month of 99 would pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd";
    // Equal lengths make it valid to index both strings with one counter below.
    if (date.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(date[i])) : date[i] != shape[i])
            return false;
    return true;
}

// Base of the home trash tests. Files to be trashed live under tree_, next to the home inside the
// same temporary root, and HomeTrash() is where they are expected to arrive.
class TrashTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Resolved first, so that the paths compared as text later on contain no symbolic link
        // above the tree.
        tree_ = fs::canonical(home_.Root()).string() + "/tree";
        fs::create_directories(tree_ + "/a folder");
    }
    std::string HomeTrash() const { return home_.DataHome().string() + "/Trash"; }
    std::size_t InfoFiles() const
    {
        // With an error code, a missing info folder yields the end iterator instead of an
        // exception. A trash that was never made therefore counts as zero entries.
        std::error_code ec;
        std::size_t n = 0;
        for (auto it = fs::directory_iterator(HomeTrash() + "/info", ec); it != fs::directory_iterator(); ++it)
            ++n;
        return n;
    }

    testsupport::TestHome home_;
    std::string tree_;
};

class TrashNameTest : public TrashTest, public testing::WithParamInterface<const char*> {};

TEST_P(TrashNameTest, ListedAndRestoredByTrashCli)
{
    const std::string path = tree_ + "/a folder/" + GetParam();
    WriteBytes(path, "content");

    const platform::TrashResult result = platform::MoveToTrash(path);
    // Stops here on failure, because the checks below build their paths from the result's name.
    ASSERT_TRUE(result.trashed) << "errno " << result.error;
    EXPECT_EQ(result.trashFolder, HomeTrash());
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(ReadFile(HomeTrash() + "/files/" + result.name), "content");

    const std::string info = ReadFile(HomeTrash() + "/info/" + result.name + ".trashinfo");
    EXPECT_TRUE(WellFormedInfo(info)) << info;

    // Listing comes before restoring, and after the restore the entry must be gone from the list:
    // this shows that the tool found this very entry through its info file.
    EXPECT_TRUE(trashtools::TrashListShows(path));
    ASSERT_TRUE(trashtools::RestoreWithTool(path));
    EXPECT_EQ(ReadFile(path), "content");
    EXPECT_FALSE(trashtools::TrashListShows(path));
}

// "100% done %41%2F.tmp" already looks encoded: if its percent signs were not encoded in turn, a
// reader would decode it to "100% done A/.tmp". The literal with the umlauts is split because the
// d and e after \xb6 would otherwise be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(Names, TrashNameTest,
                         testing::Values("plain.tmp", "with  blanks .tmp", "100% done %41%2F.tmp",
                                         "sharp#question?amp&plus+semi;colon=.tmp", "quotes'\"back\\slash.tmp",
                                         "\xc3\xbcnic\xc3\xb6"
                                         "de \xe2\x82\xac.tmp",
                                         ".hidden", "no-extension"));

TEST_F(TrashTest, NamesThatAreNoUtf8KeepTheirBytes)
{
    // Three ways to be invalid: bytes that never occur in UTF-8, a sequence cut off at the end,
    // and a continuation byte with nothing before it. Each name is also the file's content, which
    // ties the trashed file to its name.
    for (const std::string name : {"bad\xff\xfe.tmp", "cut\xc3", "\x80lead"}) {
        const std::string path = tree_ + "/a folder/" + name;
        WriteBytes(path, name);
        const platform::TrashResult result = platform::MoveToTrash(path);
        ASSERT_TRUE(result.trashed) << "errno " << result.error;
        EXPECT_EQ(ReadFile(HomeTrash() + "/files/" + result.name), name);
        EXPECT_EQ(DecodedByPython(HomeTrash() + "/info/" + result.name + ".trashinfo"), path);
        // trash-cli decodes with replacement, so it can list such an entry
        // but not restore it to its own name; the bytes above are what a
        // restorer that keeps bytes gets.
        EXPECT_TRUE(trashtools::TrashListShows(AsShown(path))) << AsShown(path);
    }
}

TEST_F(TrashTest, SameNameTwiceGetsTwoEntries)
{
    fs::create_directories(tree_ + "/other");
    const std::string first = tree_ + "/a folder/dup.tmp";
    const std::string second = tree_ + "/other/dup.tmp";
    WriteBytes(first, "one");
    WriteBytes(second, "two");
    const platform::TrashResult r1 = platform::MoveToTrash(first);
    const platform::TrashResult r2 = platform::MoveToTrash(second);
    ASSERT_TRUE(r1.trashed && r2.trashed);
    // Both files are called dup.tmp, so the second needs another name inside the trash although
    // their original folders differ.
    EXPECT_NE(r1.name, r2.name);

    // The same path once more, after it was made again.
    WriteBytes(first, "three");
    const platform::TrashResult r3 = platform::MoveToTrash(first);
    ASSERT_TRUE(r3.trashed);
    EXPECT_NE(r3.name, r1.name);
    EXPECT_NE(r3.name, r2.name);
    EXPECT_EQ(InfoFiles(), 3u);

    // Only one entry has this original path, so its content is certain.
    ASSERT_TRUE(trashtools::RestoreWithTool(second));
    EXPECT_EQ(ReadFile(second), "two");
    ASSERT_TRUE(trashtools::RestoreWithTool(first));
    // Two entries now share this original path, and which of them the tool restores is left open.
    EXPECT_TRUE(ReadFile(first) == "one" || ReadFile(first) == "three");
}

TEST_F(TrashTest, LeftoverFileWithoutInfoIsNotOverwritten)
{
    fs::create_directories(HomeTrash() + "/files");
    fs::create_directories(HomeTrash() + "/info");
    WriteBytes(HomeTrash() + "/files/x.tmp", "orphan");
    const std::string path = tree_ + "/a folder/x.tmp";
    WriteBytes(path, "new");
    const platform::TrashResult result = platform::MoveToTrash(path);
    ASSERT_TRUE(result.trashed);
    // The info name x.tmp.trashinfo is free, but the name is still taken in the files folder. A
    // free info name alone must not be enough to use it, or the rename would replace the orphan.
    EXPECT_NE(result.name, "x.tmp");
    EXPECT_EQ(ReadFile(HomeTrash() + "/files/x.tmp"), "orphan");
    // The attempt at the taken name must not leave an info file behind, as that would attach the
    // new path to the orphan.
    EXPECT_FALSE(Exists(HomeTrash() + "/info/x.tmp.trashinfo"));
    EXPECT_TRUE(trashtools::RestoreWithTool(path));
    EXPECT_EQ(ReadFile(path), "new");
}

TEST_F(TrashTest, MissingDataHomeIsCreated)
{
    fs::remove_all(home_.DataHome());
    const std::string path = tree_ + "/a folder/f.tmp";
    WriteBytes(path, "x");
    const platform::TrashResult result = platform::MoveToTrash(path);
    ASSERT_TRUE(result.trashed) << "errno " << result.error;
    EXPECT_EQ(result.trashFolder, HomeTrash());
    EXPECT_TRUE(Exists(HomeTrash() + "/files/" + result.name));
    // The mask keeps the nine permission bits, so this asks for 0700: nobody but the owner may
    // look into the trash.
    EXPECT_EQ(fs::status(HomeTrash()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(trashtools::TrashListShows(path));
    // Nothing was put into the working folder.
    EXPECT_FALSE(Exists("files/f.tmp"));
}

TEST_F(TrashTest, LongestNameStillFitsWithItsInfoFile)
{
    // 251 + 4 makes 255 bytes, the usual limit for one name on Linux. ".trashinfo" adds 10 more,
    // so the name inside the trash may have at most 245 bytes, while Path= must still carry the
    // full one.
    const std::string name = std::string(251, 'n') + ".tmp";
    const std::string path = tree_ + "/a folder/" + name;
    // The second round finds the first entry still in the trash, so the shortened name has to be
    // made unique and yet stay within the limit.
    for (int round = 0; round < 2; ++round) {
        WriteBytes(path, "long");
        const platform::TrashResult result = platform::MoveToTrash(path);
        ASSERT_TRUE(result.trashed) << "errno " << result.error;
        EXPECT_TRUE(Exists(HomeTrash() + "/info/" + result.name + ".trashinfo"));
    }
    EXPECT_TRUE(trashtools::TrashListShows(path));
    EXPECT_TRUE(trashtools::RestoreWithTool(path));
    EXPECT_EQ(ReadFile(path), "long");
}

TEST_F(TrashTest, VanishedFileFailsWithoutTrace)
{
    const platform::TrashResult result = platform::MoveToTrash(tree_ + "/a folder/never-was.tmp");
    EXPECT_FALSE(result.trashed);
    EXPECT_EQ(result.error, ENOENT);
    // Also holds if no trash folder was made at all; what matters is that no info file is left
    // without its file.
    EXPECT_EQ(InfoFiles(), 0u);
}

TEST_F(TrashTest, FolderIsNotTrashed)
{
    const platform::TrashResult result = platform::MoveToTrash(tree_ + "/a folder");
    EXPECT_FALSE(result.trashed);
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_TRUE(fs::is_directory(tree_ + "/a folder"));
}

TEST_F(TrashTest, FolderWithoutReadPermissionIsEnough)
{
    const std::string folder = tree_ + "/write only";
    fs::create_directory(folder);
    const std::string path = folder + "/f.tmp";
    WriteBytes(path, "x");
    // 0300 is write and search without read. A rename needs no more than that, so opening the
    // folder for reading would fail where the move itself can succeed.
    chmod(folder.c_str(), 0300);
    const platform::TrashResult result = platform::MoveToTrash(path);
    // Given back before the checks, so that the folder can be read and cleaned up whatever the
    // outcome.
    chmod(folder.c_str(), 0700);
    EXPECT_TRUE(result.trashed) << "errno " << result.error;
    EXPECT_FALSE(Exists(path));
}

TEST_F(TrashTest, LinkIsTrashedNotItsTarget)
{
    const std::string target = tree_ + "/target.tmp";
    const std::string link = tree_ + "/a folder/link.tmp";
    WriteBytes(target, "target");
    fs::create_symlink(target, link);
    const platform::TrashResult result = platform::MoveToTrash(link);
    ASSERT_TRUE(result.trashed);
    EXPECT_FALSE(Exists(link));
    EXPECT_EQ(ReadFile(target), "target");
    // The entry must still be a link; a file with the target's content here would mean that the
    // link was followed.
    EXPECT_TRUE(fs::is_symlink(HomeTrash() + "/files/" + result.name));
}

TEST_F(TrashTest, FolderWithoutWritePermissionFails)
{
    const std::string folder = tree_ + "/a folder";
    const std::string path = folder + "/locked.tmp";
    WriteBytes(path, "x");
    int error = 0;
    if (geteuid() != 0) {
        // Without write permission on the folder no name can be taken out of it, even though the
        // file belongs to the user.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        error = platform::MoveToTrash(path).error;
        // Restored at once, since the checks below and the cleanup need the folder.
        fs::permissions(folder, fs::perms::owner_all);
    } else {
        // Root may write any folder: an ordinary user in a child process
        // tries it instead, with a home of its own and the folder root's.
        constexpr uid_t kOtherUser = 4242;
        ASSERT_TRUE(testsupport::OpenTreeTo(tree_)) << "the test tree cannot be opened to another user";
        // lchown changes a link itself rather than what it points to. The iterator does not yield
        // the starting folder, which is why the home gets its own chown afterwards.
        for (const auto& entry : fs::recursive_directory_iterator(home_.Home()))
            ASSERT_EQ(lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(chown(home_.Home().c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
        // The folder stays with root and others may only read and enter it. As the home and the
        // file now belong to the other user, this is the one thing that can stop the move.
        chmod(folder.c_str(), 0755);
        // A child process is needed because a full setuid cannot be undone, and the rest of the
        // run must stay root.
        const pid_t pid = fork();
        if (pid == 0) {
            // Groups go first and the user last: after setuid the process would no longer be
            // allowed to change its groups.
            if (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)
                _exit(255);
            const platform::TrashResult result = platform::MoveToTrash(path);
            // The errno travels as the exit status, which holds values up to 255; EACCES fits.
            // _exit is used so that the child does not run the test program's exit handlers or the
            // fixture's cleanup.
            _exit(result.trashed ? 0 : result.error);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // 255 means that the child could not change its user, so its status says nothing about the
        // move.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255);
        error = WEXITSTATUS(status);
    }
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(ReadFile(path), "x");
    EXPECT_EQ(InfoFiles(), 0u) << "the info file made first is taken back";
}

// ---- The trash at the top of another volume ----

bool OnDevice(const std::string& path, dev_t& device)
{
    // Follows links, unlike Exists(): what counts is the file system a path leads to. On failure
    // the device is left as it was.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    device = st.st_dev;
    return true;
}

TEST_F(TrashTest, FileOnAnotherFileSystemUsesThatVolumesTrash)
{
    // /dev/shm is a tmpfs of its own on most systems: a second file system
    // that needs no privileges.
    const std::string top = "/dev/shm";
    dev_t shm = 0;
    dev_t data = 0;
    if (!OnDevice(top, shm) || !OnDevice(home_.DataHome().string(), data) || shm == data
        || access(top.c_str(), W_OK | X_OK) != 0)
        GTEST_SKIP() << "no writable second file system at " << top;
    // The mount point itself must be the top directory.
    dev_t above = 0;
    // If /dev has the same device as /dev/shm, the latter is a plain folder and the volume's top
    // lies further up, where this test does not look.
    if (!OnDevice("/dev", above) || above == shm)
        GTEST_SKIP() << top << " is no mount point";

    const std::string trash = top + "/.Trash-" + std::to_string(geteuid());
    // This folder is outside the test home and may hold the user's own trash, so it may be removed
    // at the end only if the test caused it to be made.
    const bool trashExisted = Exists(trash);
    const std::string folder = top + "/" + fs::path(home_.Root()).filename().string() + " tree";
    fs::create_directories(folder);
    const std::string path = folder + "/on volume %.tmp";
    WriteBytes(path, "volume");

    const platform::TrashResult result = platform::MoveToTrash(path);
    ASSERT_TRUE(result.trashed) << "errno " << result.error;
    EXPECT_EQ(result.trashFolder, trash);
    EXPECT_EQ(InfoFiles(), 0u) << "nothing may go into the home trash";
    const std::string info = ReadFile(trash + "/info/" + result.name + ".trashinfo");
    // On a volume the path is recorded relative to its top: from "/dev/shm/x tree/f" the first 9
    // characters go, leaving "x tree/f" to be encoded. The newlines on both sides make the match
    // cover the whole line.
    EXPECT_NE(info.find("\nPath=" + platform::PercentEncodePath(path.substr(top.size() + 1)) + "\n"), std::string::npos)
        << info;
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);

    EXPECT_TRUE(trashtools::TrashListShows(path));
    EXPECT_TRUE(trashtools::RestoreWithTool(path));
    EXPECT_EQ(ReadFile(path), "volume");

    std::error_code ec;
    // After a successful restore these are already gone. The error code keeps a missing file from
    // ending the cleanup early.
    fs::remove(trash + "/files/" + result.name, ec);
    fs::remove(trash + "/info/" + result.name + ".trashinfo", ec);
    fs::remove_all(folder, ec);
    if (!trashExisted) {
        // Only when empty: rmdir refuses otherwise.
        rmdir((trash + "/files").c_str());
        rmdir((trash + "/info").c_str());
        rmdir(trash.c_str());
    }
}

// VolumeTrashFolder on a folder standing in for a volume's top directory.
enum class Shared { None, Sticky, NotSticky, StickyLink };
struct VolumeCase {
    const char* what;
    Shared shared;
    bool ownTrashIsLink;
    bool useShared; // else .Trash-$UID; empty when neither may be used
    // When set, an empty result is expected and useShared is not looked at.
    bool none;
};

class VolumeTrashTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeTrashTest, ChoosesTheRightFolder)
{
    const VolumeCase& c = GetParam();
    testsupport::TestHome home;
    const std::string top = fs::canonical(home.Root()).string() + "/volume";
    // Target of the links made below. It has to stay empty, which shows that no trash was created
    // through them.
    const std::string elsewhere = fs::canonical(home.Root()).string() + "/elsewhere";
    fs::create_directories(top);
    fs::create_directories(elsewhere);
    const std::string uid = std::to_string(geteuid());
    switch (c.shared) {
    case Shared::None: break;
    case Shared::Sticky:
    case Shared::NotSticky:
        fs::create_directory(top + "/.Trash");
        // Set by chmod, because the mode of a newly made folder is cut by the umask. The two modes
        // differ in the sticky bit alone.
        chmod((top + "/.Trash").c_str(), c.shared == Shared::Sticky ? 01777 : 0777);
        break;
    case Shared::StickyLink:
        // The target has the right mode, so being a link is the only reason left to refuse it.
        chmod(elsewhere.c_str(), 01777);
        fs::create_directory_symlink(elsewhere, top + "/.Trash");
        break;
    }
    if (c.ownTrashIsLink)
        fs::create_directory_symlink(elsewhere, top + "/.Trash-" + uid);

    const std::string got = platform::VolumeTrashFolder(top);
    if (c.none) {
        EXPECT_EQ(got, "");
    } else {
        // For user 1000 this is top/.Trash/1000 in the shared folder and top/.Trash-1000
        // otherwise.
        const std::string expected = top + (c.useShared ? "/.Trash/" + uid : "/.Trash-" + uid);
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(fs::is_directory(expected + "/files"));
        EXPECT_TRUE(fs::is_directory(expected + "/info"));
        EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    // Nothing is ever made through a link.
    EXPECT_TRUE(fs::is_empty(elsewhere)) << c.what;
}

// An unusable shared .Trash leads to the user's own .Trash-$UID, but when that one is a link
// nothing is left and the result is empty. The last row has the same link, yet it does no harm,
// since the sticky .Trash is taken first.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeTrashTest,
    testing::Values(VolumeCase{"no .Trash", Shared::None, false, false, false},
                    VolumeCase{"sticky .Trash", Shared::Sticky, false, true, false},
                    VolumeCase{".Trash without sticky bit", Shared::NotSticky, false, false, false},
                    VolumeCase{".Trash a link to a sticky folder", Shared::StickyLink, false, false, false},
                    VolumeCase{".Trash-$UID a link", Shared::None, true, false, true},
                    VolumeCase{"sticky .Trash wins over a .Trash-$UID link", Shared::Sticky, true, true, false}));

TEST(VolumeTrash, TrashOwnedBySomeoneElseIsNotUsed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    testsupport::TestHome home;
    const std::string top = fs::canonical(home.Root()).string() + "/volume";
    const std::string own = top + "/.Trash-0";
    // Complete with both subfolders, so that the owner is the only thing wrong with it. The name
    // ends in 0 because the test runs as root.
    fs::create_directories(own + "/files");
    fs::create_directories(own + "/info");
    ASSERT_EQ(chown(own.c_str(), 4242, 4242), 0);
    EXPECT_EQ(platform::VolumeTrashFolder(top), "");
}

// ---- Which trash: by the file's own mount ----

// The mount point of the mount the path lies on.
std::string MountPointOfPath(const std::string& path)
{
    struct statx sx {};
    // The mask is looked at as well, because a kernel that does not know the mount id can succeed
    // without filling it in. The empty result makes the callers skip.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &sx) != 0 || (sx.stx_mask & STATX_MNT_ID) == 0)
        return {};
    return platform::MountPointOf(sx.stx_mnt_id);
}

std::string OwnVolumeTrash(const std::string& top)
{
    // The root already ends in a slash: "/" gives "/.Trash-0", while "/mnt" gives "/mnt/.Trash-0".
    return top + (top == "/" ? "" : "/") + ".Trash-" + std::to_string(geteuid());
}

// A home trash that cannot be used fails the files of its own file system;
// they never go to the trash at the top of that file system instead.
TEST_F(TrashTest, UnusableHomeTrashFailsWithoutAVolumeTrash)
{
    const std::string top = MountPointOfPath(tree_);
    if (top.empty())
        GTEST_SKIP() << "the kernel names no mount of " << tree_;
    // The machine may have such a trash already, so the test compares before and after instead of
    // demanding that there is none.
    const bool volumeTrashExisted = Exists(OwnVolumeTrash(top));
    // A plain file holds the name, so no trash folder can be made or opened there. This works for
    // root too, whom permission bits would not stop.
    WriteBytes(HomeTrash(), "a plain file where the trash should be");
    const std::string path = tree_ + "/a folder/stays.tmp";
    WriteBytes(path, "stays");
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);

    // Kept for a second try further down, so that a failure repeated within one session is covered
    // as well as a single call.
    platform::TrashSession session;
    const platform::TrashResult result = session.MoveFoundFile(path, {platform::IdentityOf(st), 0});
    EXPECT_FALSE(result.trashed);
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(ReadFile(path), "stays");
    EXPECT_EQ(ReadFile(HomeTrash()), "a plain file where the trash should be");
    EXPECT_EQ(Exists(OwnVolumeTrash(top)), volumeTrashExisted) << OwnVolumeTrash(top);
    // The same once more, in the same pass and alone.
    EXPECT_FALSE(session.MoveFoundFile(path, {platform::IdentityOf(st), 0}).trashed);
    EXPECT_FALSE(platform::MoveToTrash(path).trashed);
    EXPECT_EQ(ReadFile(path), "stays");
}

// The home trash a link to a folder on another file system: the files of
// the data home's own file system cannot be renamed into it, and they fail
// as with any unusable home trash, rather than going to a trash made at the
// top of their disk.
TEST_F(TrashTest, HomeTrashLinkedToAnotherFileSystemFailsWithoutAVolumeTrash)
{
    // Named after the test home's folder to keep it apart from other things in /dev/shm.
    const std::string elsewhere = "/dev/shm/" + fs::path(home_.Root()).filename().string() + "-trash";
    dev_t shm = 0;
    dev_t data = 0;
    if (!OnDevice("/dev/shm", shm) || !OnDevice(home_.DataHome().string(), data) || shm == data
        || access("/dev/shm", W_OK | X_OK) != 0)
        GTEST_SKIP() << "no writable second file system at /dev/shm";
    const std::string top = MountPointOfPath(tree_);
    if (top.empty())
        GTEST_SKIP() << "the kernel names no mount of " << tree_;
    const bool volumeTrashExisted = Exists(OwnVolumeTrash(top));
    fs::create_directories(elsewhere);
    // The link itself lies on the data home's file system and leads to the other one, so the trash
    // looks local by its path but a rename into it crosses devices.
    fs::create_directory_symlink(elsewhere, HomeTrash());
    const std::string path = tree_ + "/a folder/stays.tmp";
    WriteBytes(path, "stays");
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);

    platform::TrashSession session;
    const platform::TrashResult result = session.MoveFoundFile(path, {platform::IdentityOf(st), 0});
    // The checks from here on do not end the test when they fail, so the cleanup at the bottom is
    // still reached.
    EXPECT_FALSE(result.trashed) << "trashed into " << result.trashFolder;
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(ReadFile(path), "stays");
    EXPECT_EQ(Exists(OwnVolumeTrash(top)), volumeTrashExisted) << OwnVolumeTrash(top);
    EXPECT_FALSE(platform::MoveToTrash(path).trashed);
    EXPECT_EQ(ReadFile(path), "stays");

    std::error_code ec;
    // Runs only when the move wrongly succeeded: the entry may then lie in a trash outside the
    // test home.
    if (result.trashed) {
        fs::remove(result.trashFolder + "/files/" + result.name, ec);
        fs::remove(result.trashFolder + "/info/" + result.name + ".trashinfo", ec);
    }
    fs::remove_all(elsewhere, ec);
}

// A bind mount shares its device with the folder it shows, but a rename
// cannot leave it: its files go to the trash at its own mount point, never
// to one at the top of the device. Run in a private mount namespace.
TEST_F(TrashTest, BindMountedFolderUsesTheTrashAtItsMountPoint)
{
    const std::string shown = tree_ + "/shown";
    const std::string bound = tree_ + "/bound";
    fs::create_directories(shown);
    fs::create_directories(bound);
    // The mount that holds the tree, found before the fork. A trash appearing at its top would
    // mean that the place was chosen by device and not by mount.
    const std::string deviceTop = MountPointOfPath(tree_);
    if (deviceTop.empty())
        GTEST_SKIP() << "the kernel names no mount of " << tree_;
    const bool deviceTrashExisted = Exists(OwnVolumeTrash(deviceTop));

    // The child takes on the new mount namespace, so the test process keeps its own. Its exit
    // status carries the verdict: 77 for no mount possible, 10 for a failed lstat, and 1 to 4 for
    // the check that failed.
    const pid_t pid = fork();
    if (pid == 0) {
        // The mounts are made private before the bind mount is added, or it could spread back to
        // the namespace the child came from. The bind mount goes away with the namespace when the
        // child ends.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount(shown.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0)
            _exit(77);
        const std::string path = bound + "/in bind %.tmp";
        WriteBytes(path, "bound");
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0)
            _exit(10);
        platform::TrashSession session;
        const platform::TrashResult result = session.MoveFoundFile(path, {platform::IdentityOf(st), 0});
        if (!result.trashed) {
            std::fprintf(stderr, "not trashed: errno %d\n", result.error);
            _exit(1);
        }
        if (result.trashFolder != OwnVolumeTrash(bound)) {
            std::fprintf(stderr, "trashed into %s\n", result.trashFolder.c_str());
            _exit(2);
        }
        if (Exists(path))
            _exit(3);
        const std::string info = ReadFile(result.trashFolder + "/info/" + result.name + ".trashinfo");
        // Relative to the mount point, so only the file name remains: each blank becomes %20 and
        // the percent sign %25.
        if (info.find("\nPath=in%20bind%20%25.tmp\n") == std::string::npos) {
            std::fprintf(stderr, "%s", info.c_str());
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace with a bind mount may be made here (unshare -m)";
    // Back in the parent, "bound" is an ordinary empty folder again. What the child wrote through
    // the mount is found under "shown", the folder it displayed.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The trash went with the bound folder's own files.
    EXPECT_EQ(ReadFile(OwnVolumeTrash(shown) + "/files/in bind %.tmp"), "bound");
    EXPECT_EQ(Exists(OwnVolumeTrash(deviceTop)), deviceTrashExisted) << "a stray trash at the device's top";
    EXPECT_EQ(InfoFiles(), 0u) << "nothing may go into the home trash";
}

} // namespace
