#include "platform/fileaccess/OpenCheck.h"

#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

OpenCheckResult Failed(OpenCheckFailure failure, int error = 0)
{
    OpenCheckResult result;
    result.failure = failure;
    result.error = error;
    return result;
}

bool InOurGroups(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    return false;
}

// The write bit of the class the user falls in, as the kernel picks it for
// an ordinary user; root is judged the same way, since a read-only file is
// meant to be left alone by everyone.
bool BitsAllowWriting(const struct stat& st)
{
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    if (InOurGroups(st.st_gid))
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

// Asks without taking anything: F_OFD_GETLK reports a conflicting lock of
// any other open file, and a non-blocking flock try that succeeds is undone
// at once (and would go with the descriptor in any case).
bool LockedByAnother(int fd)
{
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    int asked = ::fcntl(fd, F_OFD_GETLK, &query);
    if (asked != 0 && errno == EINVAL) {
        query = {};
        query.l_type = F_WRLCK;
        query.l_whence = SEEK_SET;
        asked = ::fcntl(fd, F_GETLK, &query);
    }
    if (asked == 0 && query.l_type != F_UNLCK)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

OpenCheckResult CheckFileOpen(const std::string& path)
{
    // Special files are never opened: opening a device can have effects.
    struct stat before {};
    if (::lstat(path.c_str(), &before) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Failed(OpenCheckFailure::Gone, error);
        return Failed(error == EACCES ? OpenCheckFailure::FolderDenied : OpenCheckFailure::Other, error);
    }
    if (!S_ISREG(before.st_mode))
        return Failed(OpenCheckFailure::NotRegularFile);

    Fd file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid()) {
        const int error = errno;
        switch (error) {
        case ENOENT:
        case ENOTDIR: return Failed(OpenCheckFailure::Gone, error);
        case ELOOP: return Failed(OpenCheckFailure::NotRegularFile, error);
        // EPERM: immutable or append-only; EROFS: a read-only mount.
        case EACCES:
        case EPERM:
        case EROFS: return Failed(OpenCheckFailure::ReadOnly, error);
        // ETXTBSY: a running program; EWOULDBLOCK: another process's lease.
        case ETXTBSY:
        case EWOULDBLOCK: return Failed(OpenCheckFailure::Locked, error);
        default: return Failed(OpenCheckFailure::Other, error);
        }
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        return Failed(OpenCheckFailure::Other, errno);
    if (!S_ISREG(st.st_mode))
        return Failed(OpenCheckFailure::NotRegularFile);
    if (!BitsAllowWriting(st))
        return Failed(OpenCheckFailure::ReadOnly);
    if (LockedByAnother(file.Get()))
        return Failed(OpenCheckFailure::Locked);

    // Removing a file needs its folder, not the file.
    const std::string folder = FolderOf(path);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return Failed(OpenCheckFailure::FolderDenied, errno);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        return Failed(OpenCheckFailure::FolderDenied, errno);
    const uid_t me = ::geteuid();
    if ((dir.st_mode & S_ISVTX) != 0 && me != 0 && me != dir.st_uid && me != st.st_uid)
        return Failed(OpenCheckFailure::StickyFolder);

    OpenCheckResult result;
    result.failure = OpenCheckFailure::None;
    result.size = static_cast<std::int64_t>(st.st_size);
    result.lastWriteSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    result.lastWriteNanoseconds = static_cast<std::int32_t>(st.st_mtim.tv_nsec);
    return result;
}

} // namespace platform
