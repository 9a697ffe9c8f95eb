/*
 * Turns the text of mountinfo into MountEntry records and picks from them the mount points worth
 * walking. ReadMountInfo() feeds the running system's table to ParseMountInfo();
 * LocalFileSystemRoots() then filters the entries in one pass, in which each decision depends on
 * the mounts listed before, so the order of the lines matters. Nothing is cached: each call of
 * MountPointOf() or of the LocalFileSystemRoots() without arguments reads the table again.
 */
#include "platform/files/MountTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace platform {

namespace {

// mountinfo escapes blank, tab, newline and backslash as \ooo.
std::string Unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [](char c) { return c >= '0' && c <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2])
            && octal(field[i + 3])) {
            // Three octal digits make one byte: \040 is 4 * 8 = 32, a blank, and \134 is 64 + 24 +
            // 4 = 92, the backslash. A backslash without three such digits after it is copied as
            // it stands.
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            // Together with the loop's own step this passes all four characters.
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// Several blanks in a row count as one, so no field is empty. The fields are views into line and
// last only as long as its text.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// The size must match the list: too small does not compile, too large adds empty names that an
// empty type would match. tmpfs is not listed, so one mounted at /tmp is walked, while one below
// /dev is dropped for its place.
constexpr std::array<std::string_view, 33> kVirtual = {"autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs",
                                                       "debugfs", "devpts", "devtmpfs", "efivarfs", "fusectl",
                                                       "hugetlbfs", "mqueue", "nsfs", "proc", "pstore", "rpc_pipefs",
                                                       "securityfs", "selinuxfs", "sysfs", "tracefs", "usbfs",
                                                       // remote
                                                       "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph",
                                                       "glusterfs", "9p", "davfs"};

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> out;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        // A last line without a newline is taken whole, as substr() cuts a length of npos to what
        // is left.
        const std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);

        // id parent major:minor root mount-point options [optional...] - type source super
        const std::vector<std::string_view> fields = SplitFields(line);
        // The number of optional fields varies, so the type can be found only from the dash. In
        // "36 25 8:2 / /home rw - ext4 /dev/sda2 rw" the dash is field 6, the earliest place
        // accepted, which also ensures that fields 0 to 4 exist.
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 6 || dash == fields.end() || std::distance(fields.begin(), dash) < 6
            || std::next(dash) == fields.end())
            continue;
        MountEntry entry;
        const std::string_view id = fields[0];
        std::from_chars(id.data(), id.data() + id.size(), entry.mountId);
        entry.device = std::string(fields[2]);
        // Unescaped only after the split, or a blank in a folder's name would break the line into
        // wrong fields.
        entry.root = Unescape(fields[3]);
        entry.mountPoint = Unescape(fields[4]);
        entry.fsType = std::string(*std::next(dash));
        out.push_back(std::move(entry));
    }
    return out;
}

// Names are compared whole, so other FUSE types, such as fuseblk, count as local.
bool IsVirtualOrRemoteFileSystem(std::string_view fsType)
{
    if (std::find(kVirtual.begin(), kVirtual.end(), fsType) != kVirtual.end())
        return true;
    // FUSE file systems that reach over a network.
    return fsType == "fuse.sshfs" || fsType == "fuse.rclone" || fsType == "fuse.s3fs" || fsType == "fuse.gvfsd-fuse"
           || fsType == "fuse.davfs2";
}

std::vector<std::string> LocalFileSystemRoots(const std::vector<MountEntry>& mounts)
{
    std::vector<std::string> roots;
    // A file system is one tree per root folder mounted: the same device and
    // root twice (a bind mount) is walked once, while btrfs subvolumes share
    // a device but differ in their root.
    std::vector<std::string> trees;
    // What is mounted inside a kernel interface belongs to it (the tmpfs
    // that holds the cgroup mounts below /sys, /dev/shm below /dev).
    std::vector<std::string> virtualPoints;
    // The separator after the folder's name has to match too: "/dev/shm" is below "/dev",
    // "/developer" is not. "/" needs its own case, as its separator is already its last character.
    const auto below = [](const std::string& path, const std::string& folder) {
        return folder == "/" || path == folder
               || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
                   && path[folder.size()] == '/');
    };
    for (const MountEntry& mount : mounts) {
        if (mount.mountPoint.empty() || mount.mountPoint[0] != '/')
            continue;
        if (IsVirtualOrRemoteFileSystem(mount.fsType)) {
            virtualPoints.push_back(mount.mountPoint);
            continue;
        }
        // Only virtual mounts already seen are compared, so a parent has to be listed before what
        // is mounted inside it.
        if (std::any_of(virtualPoints.begin(), virtualPoints.end(),
                        [&](const std::string& point) { return below(mount.mountPoint, point); }))
            continue;
        // The parser's device holds no blank, so the joined key is unambiguous: "0:30 /@" and
        // "0:30 /@home" are two trees.
        std::string tree = mount.device + ' ' + mount.root;
        if (std::find(trees.begin(), trees.end(), tree) != trees.end())
            continue;
        if (std::find(roots.begin(), roots.end(), mount.mountPoint) != roots.end())
            continue;
        // Recorded only after both tests, so a tree dropped because its mount point was taken can
        // still come in at another one.
        trees.push_back(std::move(tree));
        roots.push_back(mount.mountPoint);
    }
    return roots;
}

std::vector<MountEntry> ReadMountInfo()
{
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream text;
    // Read as a stream to its end, since files in /proc report a size of 0. If the open fails, the
    // text stays empty and parses to no entries.
    if (in)
        text << in.rdbuf();
    return ParseMountInfo(text.str());
}

std::vector<std::string> LocalFileSystemRoots()
{
    std::vector<std::string> roots = LocalFileSystemRoots(ReadMountInfo());
    // This also applies when the table was read but the filter left nothing.
    if (roots.empty())
        roots.emplace_back("/");
    return roots;
}

std::string MountPointOf(std::uint64_t mountId)
{
    for (MountEntry& entry : ReadMountInfo())
        if (entry.mountId == mountId)
            return std::move(entry.mountPoint);
    return {};
}

} // namespace platform
