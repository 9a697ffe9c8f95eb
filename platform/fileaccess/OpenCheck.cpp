#include "platform/fileaccess/OpenCheck.h"

#include "platform/files/FileTools.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

OpenCheckResult OpenCheckResult::Passed(const struct statx& sx)
{
    OpenCheckResult result;
    result.failure = OpenCheckFailure::None;
    result.identity = IdentityOf(sx);
    result.size = static_cast<std::int64_t>(sx.stx_size);
    result.lastWriteSeconds = static_cast<std::int64_t>(sx.stx_mtime.tv_sec);
    result.lastWriteNanoseconds = static_cast<std::int32_t>(sx.stx_mtime.tv_nsec);
    return result;
}

namespace {

// How a failed lookup of the file or its folder reads.
OpenCheckResult LookupFailed(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return OpenCheckResult::Failed(OpenCheckFailure::Gone, error);
    return OpenCheckResult::Failed(error == EACCES ? OpenCheckFailure::FolderDenied : OpenCheckFailure::Other, error);
}

// How a failed open of the file reads.
OpenCheckResult OpenFailed(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return OpenCheckResult::Failed(OpenCheckFailure::Gone, error);
    // A link, a folder, a socket, a device without its driver.
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENODEV: return OpenCheckResult::Failed(OpenCheckFailure::NotRegularFile, error);
    // EPERM: immutable or append-only; EROFS: a read-only mount.
    case EACCES:
    case EPERM:
    case EROFS: return OpenCheckResult::Failed(OpenCheckFailure::ReadOnly, error);
    // ETXTBSY: a running program; EWOULDBLOCK: another process's lease.
    case ETXTBSY:
    case EWOULDBLOCK: return OpenCheckResult::Failed(OpenCheckFailure::Locked, error);
    default: return OpenCheckResult::Failed(OpenCheckFailure::Other, error);
    }
}

// The write bit of the class the user falls in, as the kernel picks it for
// an ordinary user; root is judged the same way, since a read-only file is
// meant to be left alone by everyone.
bool BitsAllowWriting(const struct stat& st, uid_t user, gid_t group, const std::vector<gid_t>& groups)
{
    if (st.st_uid == user)
        return (st.st_mode & S_IWUSR) != 0;
    if (st.st_gid == group || std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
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

// Whether this process may read and write any file whatever its mode and
// ACL say: CAP_DAC_OVERRIDE in effect, in the first user namespace, where
// every owner is mapped (elsewhere a file of an unmapped owner would be
// refused).
bool OverridesFileModes()
{
    constexpr ino_t kInitialUserNamespace = 0xEFFFFFFDu;
    struct stat ns {};
    if (::stat("/proc/self/ns/user", &ns) != 0 || ns.st_ino != kInitialUserNamespace)
        return false;
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective & CAP_TO_MASK(CAP_DAC_OVERRIDE)) != 0;
}

// ---- The lock table ----

LockedFile LockedFileOf(dev_t device, std::uint64_t inode)
{
    return {major(device), minor(device), inode};
}

LockedFile LockedFileOf(const struct stat& st)
{
    return LockedFileOf(st.st_dev, static_cast<std::uint64_t>(st.st_ino));
}

bool ReadWhole(const std::string& path, std::string& text)
{
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid())
        return false;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The table shows POSIX locks and flocks only of the processes in the pid
// namespace of its /proc; outside the first namespace some may be missing.
bool InInitialPidNamespace()
{
    constexpr ino_t kInitialPidNamespace = 0xEFFFFFFCu;
    struct stat st {};
    return ::stat("/proc/self/ns/pid", &st) == 0 && st.st_ino == kInitialPidNamespace;
}

// File systems whose locks all live in this kernel's table, under the
// device and inode numbers that stat gives. Not network or FUSE file
// systems (the locks of other machines or a daemon are not in it), nor
// btrfs, whose stat device is the subvolume's and not the table's.
bool TableCoversFileSystem(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC: return true;
    default: return false;
    }
}

} // namespace

std::optional<LockSnapshot> ReadOpenFiles(const std::string& proc)
{
    const int procFd = ::open(proc.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return std::nullopt;
    DIR* const processes = ::fdopendir(procFd);
    if (!processes) {
        ::close(procFd);
        return std::nullopt;
    }
    const std::string self = std::to_string(::getpid());
    LockSnapshot files;
    while (const dirent* process = ::readdir(processes)) {
        const char* const pid = process->d_name;
        if (pid[0] < '1' || pid[0] > '9' || self == pid)
            continue;
        std::string fdFolder(pid);
        fdFolder += "/fd";
        const int fdsFd = ::openat(procFd, fdFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fdsFd < 0)
            continue;
        DIR* const fds = ::fdopendir(fdsFd);
        if (!fds) {
            ::close(fdsFd);
            continue;
        }
        while (const dirent* fd = ::readdir(fds)) {
            if (fd->d_name[0] < '0' || fd->d_name[0] > '9')
                continue;
            // Follows the descriptor's link to the open file itself; never
            // waits on a network file system for fresh figures.
            struct statx sx {};
            if (::statx(fdsFd, fd->d_name, AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &sx) != 0
                || !S_ISREG(sx.stx_mode))
                continue;
            files.push_back({sx.stx_dev_major, sx.stx_dev_minor, static_cast<std::uint64_t>(sx.stx_ino)});
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

bool LockTableMayBeTrusted()
{
    return InInitialPidNamespace();
}

std::optional<LockSnapshot> ReadLockSnapshot(const std::string& lockTable, LockSnapshot* leased)
{
    std::string text;
    if (lockTable.empty() || !InInitialPidNamespace() || !ReadWhole(lockTable, text))
        return std::nullopt;
    return ParseLockTable(text, leased);
}

FileOpenChecker::FileOpenChecker(std::size_t files, const std::string& lockTable)
    : user_(::geteuid()),
      group_(::getegid())
{
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        groups_.resize(static_cast<std::size_t>(count));
        groups_.resize(static_cast<std::size_t>(std::max(0, ::getgroups(count, groups_.data()))));
    }
    if (files >= kSnapshotFrom)
        locks_ = ReadLockSnapshot(lockTable, &leases_);
}

FileOpenChecker::FileOpenChecker(std::mutex& probes, bool lockFromSnapshot) : FileOpenChecker(0, std::string{})
{
    lockFromSnapshot_ = lockFromSnapshot;
    probes_ = &probes;
}

FileOpenChecker::~FileOpenChecker() = default;

bool FileOpenChecker::EnterFolder(const std::string& path, std::uint32_t baseLength, std::string_view& name)
{
    const ReachParts parts = SplitReach(path, baseLength);
    name = parts.name;
    const std::string_view folder(path.data(), path.size() - parts.name.size());
    if (folderKnown_ && folder == folderPath_ && baseLength == folderBase_)
        return folderError_ == 0;
    folderPath_.assign(folder);
    folderBase_ = baseLength;
    folderKnown_ = true;
    folderError_ = searchError_ = writeError_ = 0;
    folderStatKnown_ = false;
    folderFd_ = reach_.Open(parts.base, parts.below);
    if (folderFd_ < 0) {
        folderError_ = errno;
        return false;
    }
    // The one question every file needs answered; the rest only when it
    // fails, or (the folder's stat) when the sticky rule may bite. "." of
    // the folder's descriptor asks about the folder itself.
    if (::faccessat(folderFd_, ".", W_OK | X_OK, AT_EACCESS) == 0)
        return true;
    writeError_ = errno;
    if (writeError_ == ENOENT || writeError_ == ENOTDIR) {
        folderError_ = writeError_;
        return false;
    }
    const struct stat* dir = FolderStat();
    if (!dir) {
        folderError_ = folderStatError_;
        return false;
    }
    if (::faccessat(folderFd_, ".", X_OK, AT_EACCESS) != 0)
        searchError_ = errno;
    return true;
}

const struct stat* FileOpenChecker::FolderStat()
{
    if (!folderStatKnown_) {
        folderStatKnown_ = true;
        folderStatError_ = ::fstat(folderFd_, &folderStat_) == 0 ? 0 : errno;
    }
    return folderStatError_ == 0 ? &folderStat_ : nullptr;
}

bool FileOpenChecker::SnapshotCovers(const struct stat& st, int fd)
{
    if (!locks_ && !lockFromSnapshot_)
        return false;
    if (!coverageKnown_ || coverageDevice_ != st.st_dev) {
        coverage_ = TableCoversFileSystem(fd);
        coverageKnown_ = true;
        coverageDevice_ = st.st_dev;
    }
    return coverage_;
}

bool FileOpenChecker::Probe(int fd)
{
    if (!probes_)
        return LockedByAnother(fd);
    const std::lock_guard<std::mutex> alone(*probes_);
    return LockedByAnother(fd);
}

bool FileOpenChecker::LockedInSnapshot(const struct stat& st) const
{
    return std::binary_search(locks_->begin(), locks_->end(), LockedFileOf(st));
}

bool FileOpenChecker::MayOverrideModes()
{
    if (!overrideKnown_) {
        overrideKnown_ = true;
        overridesModes_ = OverridesFileModes();
    }
    return overridesModes_;
}

bool FileOpenChecker::AnswerWithoutOpening(const char* name, OpenCheckResult& result)
{
    // With the locks at hand from the snapshot, and a folder the user may
    // write, most files are answered for without being opened.
    if ((!locks_ && !lockFromSnapshot_) || writeError_ != 0)
        return false;
    struct statx sx {};
    if (StatxIdentity(folderFd_, name, AT_SYMLINK_NOFOLLOW, sx) != 0)
        return false; // the open tells how it fails
    constexpr unsigned kNeeded = STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_INO;
    constexpr std::uint64_t kAttributes = STATX_ATTR_MOUNT_ROOT | STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if ((sx.stx_mask & kNeeded) != kNeeded || (sx.stx_attributes_mask & kAttributes) != kAttributes)
        return false;
    // Whatever else the open alone can tell: a special file (opened today
    // as it ever was), a file mounted on its own, a running program.
    if (!S_ISREG(sx.stx_mode) || (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0
        || (sx.stx_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
        return false;
    // Reading and writing, as the kernel grants them at the open: to the
    // owner by the owner bits, which an ACL cannot change; to others only
    // as the ACL, unseen here, says.
    constexpr mode_t kReadWrite = S_IRUSR | S_IWUSR;
    if (!(sx.stx_uid == user_ && (sx.stx_mode & kReadWrite) == kReadWrite) && !MayOverrideModes())
        return false;
    struct stat st {};
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    // Not a mount root, so on the folder's file system.
    if (!SnapshotCovers(st, folderFd_))
        return false;
    if (locks_ && std::binary_search(leases_.begin(), leases_.end(), LockedFileOf(st.st_dev, sx.stx_ino)))
        return false;
    if ((sx.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0) {
        result = OpenCheckResult::Failed(OpenCheckFailure::ReadOnly, EPERM);
        return true;
    }
    result = Conclude(sx, -1);
    openSkipped_ = lockLeftOpen_.has_value();
    return true;
}

// Whether another process holds the file locked: asked of the file itself
// where the snapshot does not cover it, else read from the snapshot (or left
// for the caller to look up in one taken later).
bool FileOpenChecker::LockedElsewhere(const struct stat& st, int fd)
{
    // Without a descriptor the snapshot is known to cover the file.
    if (fd >= 0 && !SnapshotCovers(st, fd))
        return Probe(fd);
    if (lockFromSnapshot_) {
        lockLeftOpen_ = LockedFileOf(st);
        return false;
    }
    return LockedInSnapshot(st);
}

// Removing a file needs its folder, not the file.
bool FileOpenChecker::FolderRefuses(const struct stat& st, OpenCheckResult& result)
{
    if (writeError_ != 0) {
        result = OpenCheckResult::Failed(OpenCheckFailure::FolderDenied, writeError_);
        return true;
    }
    if (user_ != 0 && user_ != st.st_uid) {
        const struct stat* dir = FolderStat();
        if (!dir) {
            result = OpenCheckResult::Failed(OpenCheckFailure::FolderDenied, folderStatError_);
            return true;
        }
        if ((dir->st_mode & S_ISVTX) != 0 && user_ != dir->st_uid) {
            result = OpenCheckResult::Failed(OpenCheckFailure::StickyFolder);
            return true;
        }
    }
    return false;
}

OpenCheckResult FileOpenChecker::Conclude(const struct statx& sx, int fd)
{
    struct stat st {};
    st.st_mode = sx.stx_mode;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    if (!S_ISREG(st.st_mode))
        return OpenCheckResult::Failed(OpenCheckFailure::NotRegularFile);
    if (!BitsAllowWriting(st, user_, group_, groups_))
        return OpenCheckResult::Failed(OpenCheckFailure::ReadOnly);
    if (LockedElsewhere(st, fd))
        return OpenCheckResult::Failed(OpenCheckFailure::Locked);
    OpenCheckResult result;
    if (FolderRefuses(st, result))
        return result;
    return OpenCheckResult::Passed(sx);
}

OpenCheckResult FileOpenChecker::OpenAndConclude(const char* name)
{
    if (lookBeforeOpening_) {
        // Opening a device can have effects.
        struct stat before {};
        if (::fstatat(folderFd_, name, &before, AT_SYMLINK_NOFOLLOW) != 0)
            return LookupFailed(errno);
        if (!S_ISREG(before.st_mode))
            return OpenCheckResult::Failed(OpenCheckFailure::NotRegularFile);
    }

    const UniqueFd file(::openat(folderFd_, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid())
        return OpenFailed(errno);
    // fstat, and the birth time that tells the file from one made anew
    // under its inode number.
    struct statx sx {};
    if (StatxIdentity(file.Get(), "", AT_EMPTY_PATH, sx) != 0)
        return OpenCheckResult::Failed(OpenCheckFailure::Other, errno);
    return Conclude(sx, file.Get());
}

OpenCheckResult FileOpenChecker::Check(const std::string& path, std::uint32_t baseLength)
{
    lockLeftOpen_.reset();
    openSkipped_ = false;
    if (path.empty())
        return OpenCheckResult::Failed(OpenCheckFailure::Gone, ENOENT);
    std::string_view fileName;
    if (!EnterFolder(path, baseLength, fileName))
        return LookupFailed(folderError_);
    if (searchError_ != 0)
        return OpenCheckResult::Failed(OpenCheckFailure::FolderDenied, searchError_);
    if (fileName.empty())
        return OpenCheckResult::Failed(OpenCheckFailure::NotRegularFile); // the path names the folder itself
    // The name is the path's tail, so it ends where the path's text does.
    const char* const name = fileName.data();

    OpenCheckResult answered;
    if (AnswerWithoutOpening(name, answered))
        return answered;
    return OpenAndConclude(name);
}

OpenCheckResult CheckFileOpen(const std::string& path, std::uint32_t baseLength)
{
    FileOpenChecker checker(1, std::string{});
    checker.lookBeforeOpening_ = true;
    return checker.Check(path, baseLength);
}

} // namespace platform
