#include "platform/trash/Trash.h"

#include "platform/files/FileTools.h"
#include "platform/files/MountTable.h"
#include "platform/xdg/XdgPaths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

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
    UniqueFd files;
    UniqueFd info;
    dev_t device = 0;
};

// A folder below `parent`, created with mode 0700 when missing. In a
// volume trash nothing may be a link: another user could have planted one
// in a world-writable top directory to lead our files elsewhere.
UniqueFd OpenOrMakeFolder(int parent, const char* name, bool noLinks)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noLinks ? O_NOFOLLOW : 0);
    int fd = ::openat(parent, name, flags);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
            return UniqueFd();
        fd = ::openat(parent, name, flags);
    }
    return UniqueFd(fd);
}

bool OwnedByUs(const UniqueFd& folder)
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

bool OpenFilesAndInfo(TrashFolders& folders, const UniqueFd& trash, bool noLinks)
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

bool OpenVolumeTrash(int top, const std::string& topdir, TrashFolders& folders)
{
    const std::string uid = std::to_string(::geteuid());

    // $topdir/.Trash/$UID, only below an administrator-made sticky .Trash.
    struct stat shared {};
    if (::fstatat(top, ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX) != 0) {
        UniqueFd sharedFd(::openat(top, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sharedFd.Valid()) {
            UniqueFd mine = OpenOrMakeFolder(sharedFd.Get(), uid.c_str(), true);
            if (mine.Valid() && OwnedByUs(mine) && OpenFilesAndInfo(folders, mine, true)) {
                folders.path = Join({topdir, topdir.ends_with('/') ? "" : "/", ".Trash/", uid});
                return true;
            }
        }
    }

    const std::string own = Join({".Trash-", uid});
    UniqueFd mine = OpenOrMakeFolder(top, own.c_str(), true);
    if (!mine.Valid() || !OwnedByUs(mine) || !OpenFilesAndInfo(folders, mine, true))
        return false;
    folders.path = Join({topdir, topdir.ends_with('/') ? "" : "/", own});
    return true;
}

bool OpenVolumeTrash(const std::string& topdir, TrashFolders& folders)
{
    UniqueFd top(::open(topdir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return top.Valid() && OpenVolumeTrash(top.Get(), topdir, folders);
}

// The mount and device of what the descriptor (with name, if any) names.
bool MountOf(int fd, const char* name, int flags, std::uint64_t& mount, dev_t& device)
{
    struct statx sx {};
    if (::statx(fd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_MNT_ID, &sx) != 0)
        return false;
    mount = (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : 0;
    device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    return true;
}

// The mount and device of the entry the path names, or of its nearest
// existing ancestor when it does not exist yet. The entry itself is looked
// at without following a link: the home trash belongs to the file system
// of the folder that holds it, whether it is a folder there or a link to
// one elsewhere (which then cannot take that file system's files).
bool MountOfNearest(std::string path, std::uint64_t& mount, dev_t& device)
{
    int flags = AT_SYMLINK_NOFOLLOW;
    while (!MountOf(AT_FDCWD, path.c_str(), std::exchange(flags, 0), mount, device)) {
        if (errno != ENOENT && errno != ENOTDIR)
            return false;
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return false;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return true;
}

// Where the kernel names no mount: the highest ancestor of the folder on
// the same device.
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

std::string DeletionDate(std::time_t now)
{
    std::tm local{};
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

// An info file written whole before it has a name: an unnamed file
// (O_TMPFILE) in info/, linked in under its name once the name is chosen.
// No reader ever sees it half written, and a process killed before the
// link leaves nothing behind.
struct InfoDraft {
    UniqueFd fd;
    FileIdentity identity;
};

void DraftInfo(const TrashFolders& folders, const std::string& infoText, InfoDraft& draft)
{
    draft.fd = UniqueFd(::openat(folders.info.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    struct statx sx {};
    if (!draft.fd.Valid() || !WriteAll(draft.fd.Get(), infoText)
        || StatxIdentity(draft.fd.Get(), "", AT_EMPTY_PATH, sx) != 0) {
        // A file system without unnamed files: the info file is made under
        // its name (O_EXCL) instead.
        draft.fd.Reset();
        return;
    }
    draft.identity = IdentityOf(sx);
}

// The draft under info/NAME: 0, EEXIST when the name is taken, or another
// errno when the draft cannot be linked at all (no /proc, or the draft was
// linked and unlinked once already).
int LinkDraft(const InfoDraft& draft, const TrashFolders& folders, const std::string& infoName)
{
    const std::string self = Join({"/proc/self/fd/", std::to_string(draft.fd.Get())});
    if (::linkat(AT_FDCWD, self.c_str(), folders.info.Get(), infoName.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

Placed PlaceInTrash(TrashFolders& folders, int parent, const std::string& name, const std::string& candidate,
                    const std::string& infoText, InfoDraft& draft, TrashJournal* journal, TrashedEntry entry,
                    int& error)
{
    const std::string infoName = Join({candidate, ".trashinfo"});
    entry.name = candidate;
    bool named = false;
    if (draft.fd.Valid()) {
        // Told before the info file has its name: killed after the link,
        // the record still knows the info file for its own.
        entry.info = draft.identity;
        if (journal)
            journal->Moving(entry);
        const int linked = LinkDraft(draft, folders, infoName);
        if (linked == 0) {
            named = true;
        } else {
            if (journal)
                journal->NotMoved(entry);
            if (linked == EEXIST)
                return Placed::Taken;
            draft.fd.Reset();
            entry.info = {};
        }
    }
    if (!named) {
        UniqueFd info(
            ::openat(folders.info.Get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!info.Valid()) {
            if (errno == EEXIST)
                return Placed::Taken;
            error = errno;
            return Placed::Failed;
        }
        const bool written = WriteAll(info.Get(), infoText);
        const int writeError = errno;
        struct statx sx {};
        if (written && StatxIdentity(info.Get(), "", AT_EMPTY_PATH, sx) == 0)
            entry.info = IdentityOf(sx);
        const int closed = info.Close();
        const int closeError = errno;
        if (!written || closed != 0) {
            error = !written ? writeError : closeError;
            ::unlinkat(folders.info.Get(), infoName.c_str(), 0);
            return Placed::Failed;
        }
        if (journal)
            journal->Moving(entry);
    }
    const int renamed = RenameNoReplace(parent, name.c_str(), folders.files.Get(), candidate.c_str());
    if (renamed == 0)
        return Placed::Done;
    // The entry never went in: its info file goes, then the record hears.
    ::unlinkat(folders.info.Get(), infoName.c_str(), 0);
    if (journal)
        journal->NotMoved(entry);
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
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~' || b == '/') {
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
    TrashSession session;
    return session.MoveFoundFile(path, FileReach{});
}

struct TrashSession::Trash {
    int error = 0; // why it cannot be used; 0 when it can
    TrashFolders folders;
    std::uint64_t mount = 0;
    // Path= is relative to this folder in a volume trash; empty: absolute.
    std::string top;
    // The attempt to start from for a name, so the thousandth file of one
    // name costs no thousand taken names first.
    std::unordered_map<std::string, int> nextAttempt;
};

TrashSession::TrashSession() = default;
TrashSession::~TrashSession() = default;

TrashSession::Trash* TrashSession::HomeTrash()
{
    if (home_)
        return home_.get();
    home_ = std::make_unique<Trash>();
    Trash& home = *home_;
    const std::string path = Join({DataHome(), "/Trash"});
    // The home trash may be a link the user made; it is the user's own folder.
    // What is missing is made 0700, as the base directory rules ask.
    if (!MakeFolders(path, 0700)) {
        home.error = errno;
        return &home;
    }
    UniqueFd trash(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    dev_t device = 0;
    if (!trash.Valid() || !OpenFilesAndInfo(home.folders, trash, false)
        || !MountOf(home.folders.files.Get(), "", AT_EMPTY_PATH, home.mount, device)) {
        home.error = errno != 0 ? errno : EIO;
        return &home;
    }
    home.folders.path = path;
    return &home;
}

TrashSession::Trash* TrashSession::VolumeTrash(std::uint64_t mountId, dev_t device, const std::string& folderPath)
{
    const std::uint64_t key = mountId != 0 ? mountId : (std::uint64_t{1} << 63) | device;
    std::unique_ptr<Trash>& slot = volumes_[key];
    if (slot)
        return slot.get();
    slot = std::make_unique<Trash>();
    Trash& volume = *slot;
    volume.mount = mountId;
    if (mountId != 0) {
        volume.top = MountPointOf(mountId);
        if (volume.top.empty()) {
            volume.error = EXDEV;
            return &volume;
        }
    } else {
        volume.top = TopDirectory(folderPath, device);
    }
    // The mount point must still be that mount: another one may be
    // mounted over it since.
    UniqueFd top(::open(volume.top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::uint64_t topMount = 0;
    dev_t topDevice = 0;
    if (!top.Valid() || !MountOf(top.Get(), "", AT_EMPTY_PATH, topMount, topDevice) || topMount != mountId
        || topDevice != device || !OpenVolumeTrash(top.Get(), volume.top, volume.folders)
        || volume.folders.device != device) {
        volume.error = EXDEV;
        return &volume;
    }
    std::uint64_t trashMount = 0;
    dev_t trashDevice = 0;
    if (!MountOf(volume.folders.files.Get(), "", AT_EMPTY_PATH, trashMount, trashDevice) || trashMount != mountId)
        volume.error = EXDEV;
    return &volume;
}

const std::string* TrashSession::RealBase(std::string_view base)
{
    if (!baseKnown_ || base != base_) {
        base_.assign(base);
        baseKnown_ = true;
        // Path= names the folder as the kernel resolves it, so the entry
        // restores to where the file really was.
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(base_.empty() ? "." : base_.c_str(), nullptr),
                                                         &std::free);
        realBaseError_ = real ? 0 : errno;
        realBase_ = real ? real.get() : "";
    }
    if (realBaseError_ != 0) {
        errno = realBaseError_;
        return nullptr;
    }
    return &realBase_;
}

TrashResult TrashSession::MoveFoundFile(const std::string& path, const FileReach& reach)
{
    TrashResult result;
    const ReachParts parts = SplitReach(path, reach.baseLength);
    if (parts.name.empty() || parts.name == "." || parts.name == "..") {
        result.error = path.empty() ? ENOENT : EINVAL;
        return result;
    }
    const int folder = folders_.Open(parts.base, parts.below, reach.location);
    const std::string* real = folder < 0 ? nullptr : RealBase(parts.base);
    if (!real) {
        result.error = errno;
        return result;
    }
    // Below the start every name is the folder's own, never a link, so
    // the resolved start and the names give the folder's real path.
    std::string folderPath = *real;
    for (std::size_t at = 0; at < parts.below.size();) {
        const std::size_t end = std::min(parts.below.find('/', at), parts.below.size());
        if (end > at) {
            if (folderPath != "/")
                folderPath += '/';
            folderPath.append(parts.below, at, end - at);
        }
        at = end + 1;
    }
    return MoveEntry(folder, parts.name, folderPath, reach.identity, reach.link);
}

namespace {

// One look at the entry, not following a link: what it is, which file, and
// on which mount. 0, or the errno that refuses the entry.
int LookAtEntry(int folderFd, const std::string& name, FileIdentity identity, bool link, struct statx& sx)
{
    if (StatxIdentity(folderFd, name.c_str(), AT_SYMLINK_NOFOLLOW, sx) != 0)
        return errno;
    if (S_ISDIR(sx.stx_mode))
        return EISDIR;
    if (identity.Known()) {
        if (S_ISLNK(sx.stx_mode) != link)
            return link ? EINVAL : ELOOP;
        if (!link && !S_ISREG(sx.stx_mode))
            return EINVAL;
        if (!SameFile(IdentityOf(sx), identity))
            return ESTALE;
    }
    return 0;
}

// The Path= of an entry: below the top of a volume trash, relative to it.
std::string_view PathInTrash(std::string_view absolute, const std::string& top)
{
    if (!top.empty()) {
        if (top == "/")
            absolute.remove_prefix(1);
        else if (absolute.size() > top.size() && absolute.starts_with(top) && absolute[top.size()] == '/')
            absolute.remove_prefix(top.size() + 1);
    }
    return absolute;
}

// The entry may have been swapped between the look and the rename: what
// went in as `candidate` is put back then, and the record hears it did not
// go. Whether it was.
bool PutBackIfSwapped(const TrashFolders& folders, const std::string& candidate, int folderFd, const std::string& name,
                      FileIdentity identity, bool link, const InfoDraft& draft, TrashJournal* journal,
                      const TrashedEntry& moving)
{
    struct stat st {};
    if (::fstatat(folders.files.Get(), candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
        || ((link ? S_ISLNK(st.st_mode) : S_ISREG(st.st_mode)) && SameFile(IdentityOf(st), identity)))
        return false;
    // Its info file goes only once the entry has left the trash.
    if (RenameNoReplace(folders.files.Get(), candidate.c_str(), folderFd, name.c_str()) == 0) {
        const std::string infoName = Join({candidate, ".trashinfo"});
        ::unlinkat(folders.info.Get(), infoName.c_str(), 0);
    }
    if (journal) {
        TrashedEntry moved = moving;
        moved.name = candidate;
        moved.info = draft.fd.Valid() ? draft.identity : FileIdentity{};
        journal->NotMoved(moved);
    }
    return true;
}

} // namespace

// The trash that takes an entry of this mount and device: the home trash
// for the home's file system, else the volume's own; none (error set) when
// the entry's file system has no usable trash.
TrashSession::Trash* TrashSession::TrashFor(std::uint64_t mountId, dev_t device, const std::string& folderPath,
                                            int& error)
{
    if (!homeProbed_) {
        homeProbed_ = true;
        if (!MountOfNearest(Join({DataHome(), "/Trash"}), homeMount_, homeDevice_)) {
            homeMount_ = 0;
            homeDevice_ = 0;
        }
    }
    const bool homeMount = mountId != 0 && homeMount_ != 0 ? mountId == homeMount_ : device == homeDevice_;
    Trash* trash = homeMount ? HomeTrash() : VolumeTrash(mountId, device, folderPath);
    if (homeMount && trash->error == 0 && trash->mount != 0 && mountId != 0 && trash->mount != mountId) {
        error = EXDEV; // the home trash is a link to another mount
        return nullptr;
    }
    if (trash->error != 0) {
        error = homeMount ? trash->error : EXDEV;
        return nullptr;
    }
    return trash;
}

// The DeletionDate= of a move now, made once a second.
const std::string& TrashSession::DeletionDateNow()
{
    const std::time_t now = std::time(nullptr);
    if (now != dateSecond_) {
        dateSecond_ = now;
        date_ = DeletionDate(now);
    }
    return date_;
}

TrashResult TrashSession::MoveEntry(int folderFd, std::string_view entry, const std::string& folderPath,
                                    FileIdentity identity, bool link)
{
    TrashResult result;
    auto fail = [&result](int error) {
        result.error = error;
        return result;
    };
    const std::string name(entry);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return fail(EINVAL);

    struct statx sx {};
    if (const int refused = LookAtEntry(folderFd, name, identity, link, sx); refused != 0)
        return fail(refused);
    const dev_t device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    const std::uint64_t mount = (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : 0;
    int error = 0;
    Trash* trash = TrashFor(mount, device, folderPath, error);
    if (!trash)
        return fail(error);

    const std::string absolute = Join({folderPath, folderPath == "/" ? "" : "/", name});
    const std::string infoText = Join({"[Trash Info]\nPath=", PercentEncodePath(PathInTrash(absolute, trash->top)),
                                       "\nDeletionDate=", DeletionDateNow(), "\n"});

    constexpr int kAttempts = 10000;
    int& next = trash->nextAttempt[name];
    InfoDraft draft;
    DraftInfo(trash->folders, infoText, draft);
    const TrashedEntry moving{trash->folders.path, {}, absolute, IdentityOf(sx), {}};
    for (int attempt = std::max(1, next); attempt <= kAttempts; ++attempt) {
        const std::string candidate = CandidateName(name, attempt);
        switch (PlaceInTrash(trash->folders, folderFd, name, candidate, infoText, draft, journal_, moving, error)) {
        case Placed::Done:
            next = attempt + 1;
            if (identity.Known()
                && PutBackIfSwapped(trash->folders, candidate, folderFd, name, identity, link, draft, journal_, moving))
                return fail(ESTALE);
            result.trashed = true;
            result.trashFolder = trash->folders.path;
            result.name = candidate;
            return result;
        case Placed::Taken: continue;
        case Placed::Failed: return fail(error);
        }
    }
    return fail(EEXIST);
}

} // namespace platform
