#include "platform/trash/Trash.h"

#include "platform/xdg/XdgPaths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // For a file just written: close reports a failed write-back too.
    int Close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_ = -1;
};

// Texts built by appending: gcc 12 warns falsely (-Wrestrict) on chains of +.
std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts)
        out += part;
    return out;
}

struct TrashFolders {
    std::string path;
    Fd files;
    Fd info;
    dev_t device = 0;
};

// A folder below `parent`, created with mode 0700 when missing. In a
// volume trash nothing may be a link: another user could have planted one
// in a world-writable top directory to lead our files elsewhere.
Fd OpenOrMakeFolder(int parent, const char* name, bool noLinks)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noLinks ? O_NOFOLLOW : 0);
    int fd = ::openat(parent, name, flags);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
            return Fd();
        fd = ::openat(parent, name, flags);
    }
    return Fd(fd);
}

bool OwnedByUs(const Fd& folder)
{
    struct stat st {};
    if (::fstat(folder.Get(), &st) != 0)
        return false;
    if (st.st_uid != ::geteuid()) {
        errno = EPERM;
        return false;
    }
    return true;
}

bool OpenFilesAndInfo(TrashFolders& folders, const Fd& trash, bool noLinks)
{
    folders.files = OpenOrMakeFolder(trash.Get(), "files", noLinks);
    if (!folders.files.Valid())
        return false;
    folders.info = OpenOrMakeFolder(trash.Get(), "info", noLinks);
    if (!folders.info.Valid())
        return false;
    if (noLinks && (!OwnedByUs(folders.files) || !OwnedByUs(folders.info)))
        return false;
    struct stat st {};
    if (::fstat(folders.files.Get(), &st) != 0)
        return false;
    folders.device = st.st_dev;
    return true;
}

bool OpenVolumeTrash(const std::string& topdir, TrashFolders& folders)
{
    Fd top(::open(topdir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top.Valid())
        return false;
    const std::string uid = std::to_string(::geteuid());

    // $topdir/.Trash/$UID, only below an administrator-made sticky .Trash.
    struct stat shared {};
    if (::fstatat(top.Get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX) != 0) {
        Fd sharedFd(::openat(top.Get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sharedFd.Valid()) {
            Fd mine = OpenOrMakeFolder(sharedFd.Get(), uid.c_str(), true);
            if (mine.Valid() && OwnedByUs(mine) && OpenFilesAndInfo(folders, mine, true)) {
                folders.path = Join({topdir, topdir.ends_with('/') ? "" : "/", ".Trash/", uid});
                return true;
            }
        }
    }

    const std::string own = Join({".Trash-", uid});
    Fd mine = OpenOrMakeFolder(top.Get(), own.c_str(), true);
    if (!mine.Valid() || !OwnedByUs(mine) || !OpenFilesAndInfo(folders, mine, true))
        return false;
    folders.path = Join({topdir, topdir.ends_with('/') ? "" : "/", own});
    return true;
}

// mkdir -p with mode 0700 for what it creates, as the base directory rules ask.
bool MakeFolders(const std::string& path)
{
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The device of the folder the path names, or of its nearest existing
// ancestor when it does not exist yet.
bool DeviceOfNearest(std::string path, dev_t& device)
{
    struct stat st {};
    while (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return false;
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return false;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    device = st.st_dev;
    return true;
}

bool OpenHomeTrash(dev_t fileDevice, TrashFolders& folders)
{
    const std::string path = Join({DataHome(), "/Trash"});
    dev_t device = 0;
    // A home trash on another file system is not created for nothing.
    if (!DeviceOfNearest(path, device) || device != fileDevice)
        return false;
    if (!MakeFolders(path))
        return false;
    // The home trash may be a link the user made; it is the user's own folder.
    Fd trash(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!trash.Valid() || !OpenFilesAndInfo(folders, trash, false))
        return false;
    folders.path = path;
    return folders.device == fileDevice;
}

// The mount point of the file system the folder is on: the highest
// ancestor on the same device.
std::string TopDirectory(const std::string& folder, dev_t device)
{
    std::string top = folder;
    while (top != "/") {
        const std::size_t slash = top.find_last_of('/');
        const std::string up = slash == 0 ? "/" : top.substr(0, slash);
        struct stat st {};
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = up;
    }
    return top;
}

std::string DeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

constexpr std::size_t kInfoSuffixLength = sizeof(".trashinfo") - 1;

// NAME for the attempt: the file's own name, then NAME.2, NAME.3, ...; cut
// so that NAME.trashinfo still fits a file name, at a UTF-8 boundary.
std::string CandidateName(const std::string& name, int attempt)
{
    const std::string suffix = attempt == 1 ? std::string() : Join({".", std::to_string(attempt)});
    const std::size_t room = NAME_MAX - kInfoSuffixLength - suffix.size();
    std::string base = name;
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    base += suffix;
    return base;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// rename without replacing: the O_EXCL of the info file reserves NAME, but
// files/NAME may still be held by an entry whose info file went missing.
int RenameNoReplace(int fromDir, const char* from, int toDir, const char* to)
{
    if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE: check, then rename.
    struct stat st {};
    if (::fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
}

enum class Placed { Done, Taken, Failed };

Placed PlaceInTrash(TrashFolders& folders, int parent, const std::string& name,
                    const std::string& candidate, const std::string& infoText, int& error)
{
    const std::string infoName = Join({candidate, ".trashinfo"});
    Fd info(::openat(folders.info.Get(), infoName.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!info.Valid()) {
        if (errno == EEXIST)
            return Placed::Taken;
        error = errno;
        return Placed::Failed;
    }
    const bool written = WriteAll(info.Get(), infoText);
    const int writeError = errno;
    const int closed = info.Close();
    const int closeError = errno;
    if (!written || closed != 0) {
        error = !written ? writeError : closeError;
        ::unlinkat(folders.info.Get(), infoName.c_str(), 0);
        return Placed::Failed;
    }
    const int renamed = RenameNoReplace(parent, name.c_str(), folders.files.Get(), candidate.c_str());
    if (renamed == 0)
        return Placed::Done;
    ::unlinkat(folders.info.Get(), infoName.c_str(), 0);
    if (renamed == EEXIST)
        return Placed::Taken;
    error = renamed;
    return Placed::Failed;
}

} // namespace

std::string PercentEncodePath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-'
            || b == '.' || b == '_' || b == '~' || b == '/') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string VolumeTrashFolder(const std::string& topdir)
{
    TrashFolders folders;
    if (!OpenVolumeTrash(topdir, folders))
        return {};
    return folders.path;
}

TrashResult MoveToTrash(const std::string& path)
{
    TrashResult result;
    auto fail = [&result](int error) {
        result.error = error;
        return result;
    };
    if (path.empty())
        return fail(ENOENT);

    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);

    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (name.empty() || name == "." || name == "..")
        return fail(EINVAL);

    // Path= names the folder as the kernel resolves it, so the entry
    // restores to where the file really was.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
    if (!real)
        return fail(errno);
    const std::string realFolder = real.get();
    // O_PATH: removing needs write and search rights on the folder, not read.
    Fd parent(::open(realFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.Valid())
        return fail(errno);
    const std::string absolute = Join({realFolder, realFolder == "/" ? "" : "/", name});

    const std::string date = DeletionDate();
    // Puts the file into one trash; false with the error when that fails.
    auto place = [&](TrashFolders& folders, const std::string& trashPath, int& error) {
        const std::string infoText = Join({"[Trash Info]\nPath=", PercentEncodePath(trashPath),
                                           "\nDeletionDate=", date, "\n"});
        constexpr int kAttempts = 10000;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            const std::string candidate = CandidateName(name, attempt);
            switch (PlaceInTrash(folders, parent.Get(), name, candidate, infoText, error)) {
            case Placed::Done:
                result.trashed = true;
                result.trashFolder = folders.path;
                result.name = candidate;
                return true;
            case Placed::Taken:
                continue;
            case Placed::Failed:
                return false;
            }
        }
        error = EEXIST;
        return false;
    };

    int error = 0;
    {
        TrashFolders home;
        // A bind mount shares the device number yet refuses the rename
        // (EXDEV); then the volume's own trash is the one to use.
        if (OpenHomeTrash(st.st_dev, home) && (place(home, absolute, error) || error != EXDEV))
            return result.trashed ? result : fail(error);
    }
    const std::string top = TopDirectory(realFolder, st.st_dev);
    TrashFolders volume;
    if (!OpenVolumeTrash(top, volume) || volume.device != st.st_dev)
        return fail(EXDEV);
    const std::string relative = top == "/" ? absolute.substr(1) : absolute.substr(top.size() + 1);
    if (!place(volume, relative, error))
        return fail(error);
    return result;
}

} // namespace platform
