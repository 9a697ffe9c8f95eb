#pragma once
// File attributes in the Windows sense, as Linux can answer them:
// - Hidden: the name begins with ".".
// - Read-only: the permission bits deny the current user writing, judged by
//   the bits even for root (the Windows attribute binds administrators too),
//   or the file is immutable.
// - Directory, and whether it is a regular file at all.
// Linux has no System, Volume-label or Archive attribute; they never show.

#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

constexpr bool IsHiddenName(std::string_view name)
{
    return !name.empty() && name[0] == '.';
}

// Whose rights the permission bits are read for. Taken once and reused, so
// that judging many files costs no system call per file.
struct UserIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // supplementary groups

    static UserIdentity Current();
    bool InGroup(gid_t group) const;
};

// Owner, group or other write bit, whichever class the user falls in (the
// first that applies, as the kernel decides; ACLs are not consulted).
bool PermissionBitsDenyWriting(const struct stat& st, const UserIdentity& user);

// The immutable flag of the entry name in folder dirfd (AT_FDCWD for a path).
// Links are not followed. False when the file system cannot tell.
bool IsImmutable(int dirfd, const char* name);

struct FileAttributes {
    bool readOnly = false;
    bool hidden = false;
    bool directory = false;
    bool regular = false;
    bool symlink = false;
};

// Attributes of an entry whose lstat the caller already has.
FileAttributes AttributesOf(int dirfd, const char* name, std::string_view baseName, const struct stat& st,
                            const UserIdentity& user);

// Attributes of path itself (a link is not followed). False, with errno set,
// when the entry cannot be examined.
bool ReadFileAttributes(const std::string& path, FileAttributes& out);

} // namespace platform
