#include "platform/fileaccess/BrokenLink.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool LinkLeadsNowhere(int folderFd, const char* name)
{
    struct stat link {};
    if (::fstatat(folderFd, name, &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode))
        return false;
    // Followed as an open follows it; only the answer is wanted, so the
    // quickest question that the kernel resolves the whole way answers.
    struct stat target {};
    if (::fstatat(folderFd, name, &target, 0) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
}

BrokenLinkChecker::BrokenLinkChecker() : user_(::geteuid())
{
}

OpenCheckResult BrokenLinkChecker::Check(const std::string& path, std::uint32_t baseLength)
{
    const ReachParts parts = SplitReach(path, baseLength);
    if (parts.name.empty() || parts.name == "." || parts.name == "..")
        return OpenCheckResult::Failed(OpenCheckFailure::NotRegularFile);
    const int folder = reach_.Open(parts.base, parts.below);
    if (folder < 0) {
        const int error = errno;
        return OpenCheckResult::Failed(error == ENOENT || error == ENOTDIR ? OpenCheckFailure::Gone
                                       : error == EACCES                   ? OpenCheckFailure::FolderDenied
                                                                           : OpenCheckFailure::Other,
                                       error);
    }
    // The name is the path's tail, so it ends where the path's text does.
    const char* const name = parts.name.data();
    struct statx sx {};
    if (StatxIdentity(folder, name, AT_SYMLINK_NOFOLLOW, sx) != 0)
        return OpenCheckResult::Failed(errno == ENOENT ? OpenCheckFailure::Gone : OpenCheckFailure::Other, errno);
    if (!S_ISLNK(sx.stx_mode) || !LinkLeadsNowhere(folder, name))
        return OpenCheckResult::Failed(OpenCheckFailure::NotRegularFile);
    // Removing a link needs its folder, as removing a file does; the
    // link's own mode bits mean nothing.
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return OpenCheckResult::Failed(OpenCheckFailure::FolderDenied, errno);
    if (user_ != 0 && user_ != sx.stx_uid) {
        struct stat dir {};
        if (::fstat(folder, &dir) != 0)
            return OpenCheckResult::Failed(OpenCheckFailure::FolderDenied, errno);
        if ((dir.st_mode & S_ISVTX) != 0 && user_ != dir.st_uid)
            return OpenCheckResult::Failed(OpenCheckFailure::StickyFolder);
    }
    return OpenCheckResult::Passed(sx);
}

} // namespace platform
