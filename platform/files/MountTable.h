#pragma once
// The mounted file systems, for a scan of "all drives": on Linux that is the
// root folder of every mounted local file system, each walked once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MountEntry {
    std::uint64_t mountId = 0; // the first field; statx(STATX_MNT_ID) gives the same
    std::string mountPoint;    // unescaped: raw bytes of the path
    std::string fsType;
    std::string device; // "major:minor"
    std::string root;   // the folder of the file system mounted there
};

// The lines of a mountinfo text (the format of /proc/self/mountinfo), in
// their order; malformed lines are left out.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The running system's mounts, from /proc/self/mountinfo; none when that
// cannot be read.
std::vector<MountEntry> ReadMountInfo();

// The mount point of the mount `mountId` in /proc/self/mountinfo; empty
// when no line has it.
std::string MountPointOf(std::uint64_t mountId);

// File systems that hold no files of the user's: kernel interfaces (proc,
// sysfs, devtmpfs, cgroup, ...) and network or remote ones, which are no
// local drives.
bool IsVirtualOrRemoteFileSystem(std::string_view fsType);

// Mount points to walk, in mountinfo order: virtual and remote file systems
// left out, and what is mounted below one of them, and each tree (device and root) and each mount point only
// the first time it appears, so no tree is walked twice.
std::vector<std::string> LocalFileSystemRoots(const std::vector<MountEntry>& mounts);

// The same for the running system, from /proc/self/mountinfo; "/" alone
// when that cannot be read.
std::vector<std::string> LocalFileSystemRoots();

} // namespace platform
