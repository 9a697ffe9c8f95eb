/*
 * Checks how mount table text is parsed and which local file system roots are picked from it. Two
 * tests share one fixed text: the first looks at the parsed entries, the second passes those
 * entries on and compares the whole list of roots, order included. The last test runs on the live
 * system, where no answer is known beforehand, so it checks properties of the roots and sets them
 * against the output of findmnt.
 */
#include "platform/files/MountTable.h"

#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace {

// A mountinfo text as a system with a few of everything shows it.
constexpr const char* kMountInfo = "22 28 0:21 / /proc rw,relatime shared:12 - proc proc rw\n"
                                   "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
                                   "24 28 0:6 / /dev rw - devtmpfs udev rw,size=1k\n"
                                   "26 24 0:24 / /dev/shm rw - tmpfs tmpfs rw\n"
                                   "28 1 254:0 / / rw,relatime shared:1 master:2 - ext4 /dev/vda rw\n"
                                   "32 23 0:29 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
                                   "33 32 0:30 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                                   "42 32 0:39 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"
                                   "50 28 0:40 / /run rw,nosuid - tmpfs tmpfs rw\n"
                                   "51 28 0:41 / /home rw - btrfs /dev/vdb rw,subvol=/home\n"
                                   "52 28 0:41 /srv /srv rw - btrfs /dev/vdb rw,subvol=/srv\n"
                                   "53 28 254:0 / /mnt/again rw - ext4 /dev/vda rw\n"
                                   "54 28 254:0 /data /mnt/data rw - ext4 /dev/vda rw\n"
                                   "55 28 0:50 / /mnt/nas rw - nfs4 nas:/export rw\n"
                                   "56 28 0:51 / /mnt/remote rw - fuse.sshfs host:/ rw\n"
                                   "57 28 8:17 / /media/USB\\040Stick rw - vfat /dev/sdb1 rw\n"
                                   "58 28 8:18 / /media/odd\\011tab\\134slash rw - ext4 /dev/sdb2 rw\n"
                                   "59 28 8:19 / /media/USB\\040Stick rw - ext4 /dev/sdb3 rw\n"
                                   "garbage line\n"
                                   "60 28 8:20 / /mnt/no-separator rw ext4 /dev/sdb4 rw\n"
                                   "\n";

TEST(MountTable, ParsesEachWellFormedLine)
{
    // The free text, the line without a lone "-" and the empty line at the end give no entry and
    // do not stop the parse, which leaves 18. Indices count from 0 in text order, so 4 is the line
    // with mount id 28.
    const std::vector<platform::MountEntry> mounts = platform::ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 18u);
    EXPECT_EQ(mounts[0].mountPoint, "/proc");
    EXPECT_EQ(mounts[0].fsType, "proc");
    EXPECT_EQ(mounts[4].mountPoint, "/");
    EXPECT_EQ(mounts[4].fsType, "ext4"); // after optional fields of any number
    EXPECT_EQ(mounts[4].device, "254:0");
    EXPECT_EQ(mounts[10].root, "/srv");
    // Odd bytes are written as a backslash and three octal digits: \040 is a space, \011 a tab,
    // \134 the backslash.
    EXPECT_EQ(mounts[15].mountPoint, "/media/USB Stick");
    EXPECT_EQ(mounts[16].mountPoint, "/media/odd\ttab\\slash");
}

TEST(MountTable, RootsAreTheLocalFileSystemsOnceEachInOrder)
{
    // /mnt/again is left out because root / of device 254:0 is already there as "/", while
    // /mnt/data shows another folder of that device and stays. The second mount on /media/USB
    // Stick adds nothing. A tmpfs counts at /run but not below /dev or /sys.
    const std::vector<std::string> expected = {
        "/", "/run", "/home", "/srv", "/mnt/data", "/media/USB Stick", "/media/odd\ttab\\slash"};
    EXPECT_EQ(platform::LocalFileSystemRoots(platform::ParseMountInfo(kMountInfo)), expected);
}

TEST(MountTable, TheRunningSystemsRootsAreFoldersThatFindmntKnows)
{
    std::set<std::string> targets;
    const testsupport::ProgramRun findmnt = testsupport::RunProgram({"findmnt", "-l", "-n", "-o", "TARGET"});
    std::istringstream lines(findmnt.output);
    for (std::string target; std::getline(lines, target);)
        targets.insert(target);
    const int status = findmnt.status;
    const std::vector<std::string> roots = platform::LocalFileSystemRoots();
    ASSERT_FALSE(roots.empty());
    for (const std::string& root : roots) {
        struct stat st {};
        EXPECT_EQ(stat(root.c_str(), &st), 0) << root;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << root;
        EXPECT_NE(root, "/proc");
        EXPECT_NE(root, "/sys");
        // A search from the back that starts at 0 can match only at the front, so this bars paths
        // below /sys but not one such as /system.
        EXPECT_NE(root.rfind("/sys/", 0), 0u) << root;
        // findmnt escapes odd bytes its own way; compare the plain ones.
        if (status == 0 && root.find_first_of(" \t\n\\") == std::string::npos) {
            EXPECT_TRUE(targets.count(root)) << root;
        }
    }
}

} // namespace
