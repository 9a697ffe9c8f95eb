/*
 * Derives the attributes from an entry's lstat data, the user's identity and, where needed, the
 * immutable flag. ReadFileAttributes() gathers all of these for one path, while AttributesOf()
 * takes stat data and identity from the caller, so that a scan can use one UserIdentity for many
 * files.
 */
#include "platform/files/FileAttributes.h"

#include "platform/files/Paths.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

UserIdentity UserIdentity::Current()
{
    UserIdentity user;
    user.uid = geteuid();
    user.gid = getegid();
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        user.groups.resize(static_cast<std::size_t>(count));
        const int got = getgroups(count, user.groups.data());
        // The second call may fail or return fewer groups than were counted; the list is cut to
        // what was really filled in.
        user.groups.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    return user;
}

bool UserIdentity::InGroup(gid_t group) const
{
    return group == gid || std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Only the first matching class counts: with mode 0464 the owner is denied writing although the
// group may write.
bool PermissionBitsDenyWriting(const struct stat& st, const UserIdentity& user)
{
    if (st.st_uid == user.uid)
        return (st.st_mode & S_IWUSR) == 0;
    if (user.InGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

bool IsImmutable(int dirfd, const char* name)
{
    struct statx stx {};
    if (statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE, &stx) != 0)
        return false;
    // A clear attribute bit means "not immutable" only if the mask says that the file system
    // reports the flag.
    if (stx.stx_attributes_mask & STATX_ATTR_IMMUTABLE)
        return (stx.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
    // The file system does not report the flag through statx; ask it the
    // old way, but open nothing that is not a plain file or folder.
    if (!S_ISREG(stx.stx_mode) && !S_ISDIR(stx.stx_mode))
        return false;
    // The entry may have been replaced since statx: O_NOFOLLOW refuses a link, and O_NONBLOCK
    // keeps a pipe from blocking the open.
    const int fd = openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0;
    close(fd);
    return immutable;
}

FileAttributes AttributesOf(int dirfd, const char* name, std::string_view baseName, const struct stat& st,
                            const UserIdentity& user)
{
    // IsImmutable() comes last in the read-only test, so its system calls are made only for
    // entries that are no links and whose bits allow writing.
    FileAttributes out;
    out.hidden = IsHiddenName(baseName);
    out.directory = S_ISDIR(st.st_mode);
    out.regular = S_ISREG(st.st_mode);
    out.symlink = S_ISLNK(st.st_mode);
    // A link's own bits are always rwx and say nothing.
    out.readOnly = !out.symlink && (PermissionBitsDenyWriting(st, user) || IsImmutable(dirfd, name));
    return out;
}

bool ReadFileAttributes(const std::string& path, FileAttributes& out)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    // Without the trimming, "/a/.b/" would give an empty name and not count as hidden. The string
    // must outlive the view taken from it.
    const std::string trimmed = ExcludeTrailingSeparator(path);
    out = AttributesOf(AT_FDCWD, path.c_str(), ExtractFileName(trimmed), st, UserIdentity::Current());
    return true;
}

} // namespace platform
