#include "platform/fileaccess/FileReach.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// Past this depth only the deepest folder keeps its descriptor: a tree of
// one-letter folders 5,000 bytes deep would otherwise hold 2,500 of them.
constexpr std::size_t kKeepOpen = 64;

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The next name of `below` from `at` on; empty names (doubled "/") are
// passed over. `at` moves past it.
std::string_view NextName(std::string_view below, std::size_t& at)
{
    while (at < below.size() && below[at] == '/')
        ++at;
    const std::size_t start = at;
    while (at < below.size() && below[at] != '/')
        ++at;
    return below.substr(start, at - start);
}

// Whether the kernel has openat2 (Linux 5.6), asked once.
std::atomic<int> g_openat2{1};

// The folder `below` under `fd` in one call, no link followed anywhere on
// the way; -2 when openat2 cannot say (no such call, a path too long for
// one call), so the names are taken one at a time instead.
int OpenBeneath(int fd, std::string_view below)
{
    if (g_openat2.load(std::memory_order_relaxed) == 0 || below.size() >= PATH_MAX)
        return -2;
    for (std::size_t at = 0;;) {
        const std::string_view name = NextName(below, at);
        if (name.empty())
            break;
        if (name == "." || name == "..") {
            errno = EINVAL;
            return -1;
        }
    }
    // Relative to the start however the names were joined to it.
    while (!below.empty() && below.front() == '/')
        below.remove_prefix(1);
    if (below.empty())
        return -2;
    const std::string text(below);
    struct open_how how {};
    how.flags = static_cast<std::uint64_t>(kFolderFlags | O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long opened = ::syscall(SYS_openat2, fd, text.c_str(), &how, sizeof how);
    if (opened >= 0)
        return static_cast<int>(opened);
    switch (errno) {
    case ENOSYS:
    case E2BIG:
    case EPERM: // a seccomp filter that does not know the call
        g_openat2.store(0, std::memory_order_relaxed);
        return -2;
    case EINVAL:
    case ENAMETOOLONG: return -2;
    // A link on the way reads as the names taken one at a time read it: no
    // folder there.
    case ELOOP: errno = ENOTDIR; return -1;
    default: return -1;
    }
}

} // namespace

FileIdentity IdentityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

FileIdentity IdentityOf(const struct statx& sx)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor));
    identity.inode = sx.stx_ino;
    if ((sx.stx_mask & STATX_BTIME) != 0)
        identity.birth = static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode && (a.birth == 0 || b.birth == 0 || a.birth == b.birth);
}

int StatxIdentity(int folderFd, const char* name, int flags, struct statx& sx)
{
    return ::statx(folderFd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID, &sx);
}

ReachParts SplitReach(std::string_view path, std::size_t baseLength)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {".", {}, path};
    const std::string_view name = path.substr(slash + 1);
    if (baseLength == 0 || baseLength > slash + 1)
        return {path.substr(0, slash + 1), {}, name};
    return {path.substr(0, baseLength), path.substr(baseLength, slash - std::min(slash, baseLength)), name};
}

FolderReach::FolderReach(bool keepFolders, unsigned shares)
{
    if (!keepFolders)
        return;
    // A quarter of what the process may still open, leaving room for the
    // rest of the program; never more than a thousand.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        limit.rlim_cur = 1024;
    constexpr rlim_t kReserved = 256;
    const std::size_t share = std::max(1u, shares);
    keepAtMost_ = limit.rlim_cur > kReserved ? std::min<std::size_t>((limit.rlim_cur - kReserved) / 4 / share, 1024) : 0;
}

FolderReach::~FolderReach()
{
    Close();
}

void FolderReach::Close()
{
    for (const auto& [below, fd] : kept_)
        ::close(fd);
    kept_.clear();
    if (single_ >= 0)
        ::close(single_);
    single_ = -1;
    for (Level& level : levels_)
        if (level.fd >= 0)
            ::close(level.fd);
    levels_.clear();
    if (baseFd_ >= 0)
        ::close(baseFd_);
    baseFd_ = -1;
    baseKnown_ = false;
}

int FolderReach::Open(std::string_view base, std::string_view below, FileIdentity location)
{
    if (!baseKnown_ || base != base_) {
        Close();
        base_.assign(base);
        baseKnown_ = true;
        // The start is the user's own choice, a link included.
        baseFd_ = ::open(base_.empty() ? "." : base_.c_str(), kFolderFlags);
        baseError_ = baseFd_ < 0 ? errno : 0;
        struct stat st {};
        if (baseFd_ >= 0 && ::fstat(baseFd_, &st) != 0) {
            baseError_ = errno;
            ::close(baseFd_);
            baseFd_ = -1;
        }
        baseIdentity_ = baseFd_ >= 0 ? IdentityOf(st) : FileIdentity{};
    }
    if (baseFd_ < 0) {
        errno = baseError_;
        return -1;
    }
    // The descriptor held is the folder the pass first found under the
    // start's name; a folder moved away during the pass is still acted in
    // where it went, one put in its place never.
    if (location.Known() && !SameFile(baseIdentity_, location)) {
        errno = ESTALE;
        return -1;
    }
    if (!below.empty() && keepAtMost_ > 0) {
        const auto kept = kept_.find(below);
        if (kept != kept_.end())
            return kept->second;
    }
    if (!below.empty()) {
        const int fd = OpenBeneath(baseFd_, below);
        if (fd != -2) {
            if (fd < 0)
                return -1;
            Hold(below, fd);
            return fd;
        }
    }
    // How many of the held folders the new one shares.
    std::size_t at = 0;
    std::size_t same = 0;
    for (;;) {
        std::size_t next = at;
        const std::string_view name = NextName(below, next);
        if (name.empty() || same >= levels_.size() || levels_[same].name != name)
            break;
        at = next;
        ++same;
    }
    for (std::size_t k = same; k < levels_.size(); ++k)
        if (levels_[k].fd >= 0)
            ::close(levels_[k].fd);
    levels_.resize(same);
    const int fd = Descend(same, below, at);
    if (fd < 0 || keepAtMost_ == 0 || levels_.empty() || levels_.back().fd != fd)
        return fd;
    // The folder's descriptor passes to the kept ones; the chain reopens it
    // should a deeper folder be wanted below it.
    if (kept_.size() >= keepAtMost_) {
        for (const auto& [name, keptFd] : kept_)
            ::close(keptFd);
        kept_.clear();
    }
    kept_.emplace(std::string(below), fd);
    levels_.back().fd = -1;
    return fd;
}

void FolderReach::Hold(std::string_view below, int fd)
{
    if (keepAtMost_ == 0) {
        if (single_ >= 0)
            ::close(single_);
        single_ = fd;
        // The way to the last folder taken name by name is not needed now.
        for (Level& level : levels_)
            if (level.fd >= 0)
                ::close(level.fd);
        levels_.clear();
        return;
    }
    if (kept_.size() >= keepAtMost_) {
        for (const auto& [name, keptFd] : kept_)
            ::close(keptFd);
        kept_.clear();
    }
    kept_.emplace(std::string(below), fd);
}

int FolderReach::Descend(std::size_t depth, std::string_view below, std::size_t at)
{
    // The deepest shared folder may have lost its descriptor; reopen the
    // way down to it from the nearest one that kept its own.
    std::size_t open = depth;
    while (open > 0 && levels_[open - 1].fd < 0)
        --open;
    int fd = open == 0 ? baseFd_ : levels_[open - 1].fd;
    for (std::size_t k = open; k < depth; ++k) {
        const int child = ::openat(fd, levels_[k].name.c_str(), kFolderFlags | O_NOFOLLOW);
        if (child < 0) {
            const int error = errno;
            levels_.resize(k);
            errno = error;
            return -1;
        }
        if (k > open && k - 1 >= kKeepOpen) {
            ::close(fd);
            levels_[k - 1].fd = -1;
        }
        levels_[k].fd = child;
        fd = child;
    }
    for (;;) {
        const std::string_view name = NextName(below, at);
        if (name.empty())
            break;
        if (name == "." || name == "..") {
            errno = EINVAL;
            return -1;
        }
        // O_NOFOLLOW with O_PATH | O_DIRECTORY: a link fails with ENOTDIR.
        const std::string text(name);
        const int child = ::openat(fd, text.c_str(), kFolderFlags | O_NOFOLLOW);
        if (child < 0)
            return -1;
        if (!levels_.empty() && levels_.size() > kKeepOpen && levels_.back().fd >= 0) {
            ::close(levels_.back().fd);
            levels_.back().fd = -1;
        }
        levels_.push_back({text, child});
        fd = child;
    }
    return fd;
}

int FolderReach::OpenFolderOf(const std::string& path, std::uint32_t baseLength, std::string_view& name,
                              FileIdentity location)
{
    const ReachParts parts = SplitReach(path, baseLength);
    name = parts.name;
    return Open(parts.base, parts.below, location);
}

int CheckSameFile(int folderFd, const char* name, FileIdentity identity, bool link)
{
    // statx is fstatat(AT_SYMLINK_NOFOLLOW) with the birth time added.
    struct statx sx {};
    if (StatxIdentity(folderFd, name, AT_SYMLINK_NOFOLLOW, sx) != 0)
        return errno;
    if (link)
        return !S_ISLNK(sx.stx_mode) ? (S_ISDIR(sx.stx_mode) ? EISDIR : EINVAL)
               : SameFile(IdentityOf(sx), identity) ? 0
                                                    : ESTALE;
    if (S_ISLNK(sx.stx_mode))
        return ELOOP;
    if (S_ISDIR(sx.stx_mode))
        return EISDIR;
    if (!S_ISREG(sx.stx_mode))
        return EINVAL;
    return SameFile(IdentityOf(sx), identity) ? 0 : ESTALE;
}

namespace {

// renameat2 without replacing; where the file system cannot refuse to
// replace, a look first (the names are fresh, so nothing is there).
int RenameInFolder(int folderFd, const char* from, const char* to)
{
    if (::renameat2(folderFd, from, folderFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    if (::fstatat(folderFd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(folderFd, from, folderFd, to) == 0 ? 0 : errno;
}

} // namespace

const char* SameFileRemover::NextAsideName()
{
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kBytes = 8;
    if (used_ + kBytes > sizeof random_) {
        std::size_t got = 0;
        while (got < sizeof random_) {
            const ssize_t n = ::getrandom(random_ + got, sizeof random_ - got, 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return nullptr;
            }
            got += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }
    constexpr char kPrefix[] = ".dustrel-";
    std::memcpy(aside_, kPrefix, sizeof kPrefix - 1);
    char* out = aside_ + sizeof kPrefix - 1;
    for (std::size_t k = 0; k < kBytes; ++k) {
        const unsigned char b = random_[used_ + k];
        *out++ = kHex[b >> 4];
        *out++ = kHex[b & 0x0F];
    }
    *out = '\0';
    used_ += kBytes;
    return aside_;
}

int SameFileRemover::Remove(int folderFd, const char* name, FileIdentity identity, bool link)
{
    // A fresh name that is taken was made by someone else (64 random bits
    // do not repeat); a few new ones, then the file fails.
    constexpr int kTries = 4;
    const char* aside = nullptr;
    int renamed = EEXIST;
    for (int attempt = 0; attempt < kTries && renamed == EEXIST; ++attempt) {
        aside = NextAsideName();
        if (!aside)
            return errno != 0 ? errno : EIO;
        renamed = RenameInFolder(folderFd, name, aside);
    }
    if (renamed != 0)
        return renamed;
    // Under the fresh name nobody else can reach the entry blindly: what is
    // checked here is what the unlink removes.
    int error = CheckSameFile(folderFd, aside, identity, link);
    if (error == 0) {
        if (::unlinkat(folderFd, aside, 0) == 0)
            return 0;
        error = errno;
    }
    RenameInFolder(folderFd, aside, name);
    return error;
}

} // namespace platform
