#include "main_program/engine/LastDeletion.h"

#include "platform/files/FileTools.h"
#include "platform/files/StaleTemporaries.h"
#include "platform/trash/Trash.h"
#include "platform/trash/TrashRestore.h"
#include "platform/wording/UserText.h"
#include "platform/xdg/XdgPaths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dustrel {

namespace {

constexpr std::string_view kHeaderOne = "[Dustrel Last Deletion 1]\n";
constexpr std::string_view kHeader = "[Dustrel Last Deletion 2]\n";
constexpr std::string_view kGeneration = "generation ";
constexpr std::string_view kTemporaryPrefix = "last-deletion.tmp-";
// Far above any real record (10,000 files take about 3 MB), far below what
// would strain the memory.
constexpr std::size_t kMaxRecordSize = 256 * 1024 * 1024;
// Lines made durable together: a crash of the machine loses at most the
// files of one batch from the record; a killed process loses none. A batch
// is some lines and a moment: a sync costs about what 60 moves do.
constexpr std::size_t kLinesPerSync = 64;
constexpr std::size_t kMostLinesPerSync = 1024;
constexpr std::chrono::milliseconds kSyncEvery{50};
// Bytes of the lock file: the record's own lock, held for each change, and
// the passes' lock, shared by running passes and held alone by an undo.
constexpr off_t kRecordByte = 0;
constexpr off_t kPassByte = 1;

std::string RecordFolder()
{
    return platform::StateHome() + "/dustrel";
}

bool ReadWhole(const std::string& path, std::string& text, int& error)
{
    const platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        error = errno;
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || text.size() + static_cast<std::size_t>(std::max<ssize_t>(n, 0)) > kMaxRecordSize) {
            error = n < 0 ? errno : EFBIG;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return ok;
}

// The name must be a single path component: a slash or ".." would point outside the trash folder's
// files/ and info/.
bool ValidName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::optional<std::string> Field(std::string_view encoded)
{
    std::optional<std::string> decoded = platform::PercentDecodePath(encoded);
    // A decoded zero byte would end the path early in any C call, which would then act on another
    // path than the one checked.
    if (decoded && decoded->find('\0') != std::string::npos)
        return std::nullopt;
    return decoded;
}

std::vector<std::string_view> Fields(std::string_view row)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t blank = row.find(' ', at);
        fields.push_back(row.substr(at, blank == std::string_view::npos ? blank : blank - at));
        if (blank == std::string_view::npos)
            return fields;
        at = blank + 1;
    }
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, int base = 10)
{
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0' && base == 10))
        return false;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return status == std::errc() && end == text.data() + text.size();
}

std::string Number(std::uint64_t value)
{
    return std::to_string(value);
}

std::string FileLine(const TrashedFile& file)
{
    std::string line = platform::PercentEncodePath(file.trashFolder);
    for (const std::string& field :
         {platform::PercentEncodePath(file.name), platform::PercentEncodePath(file.original),
          Number(file.identity.device), Number(file.identity.inode), std::to_string(file.identity.birth),
          Number(file.info.inode), std::to_string(file.info.birth)}) {
        line += ' ';
        line += field;
    }
    line += '\n';
    return line;
}

// A line that takes back the file line of the same entry before it: the
// entry did not go in after all.
std::string WithdrawLine(const TrashedFile& file)
{
    std::string line = "- ";
    line += platform::PercentEncodePath(file.trashFolder);
    line += ' ';
    line += platform::PercentEncodePath(file.name);
    line += ' ';
    line += Number(file.identity.device);
    line += ' ';
    line += Number(file.identity.inode);
    line += '\n';
    return line;
}

TrashedFile FileOf(const platform::TrashedEntry& entry)
{
    TrashedFile file{std::string(entry.trashFolder), std::string(entry.name), std::string(entry.original),
                     entry.identity, entry.info};
    // The info file lies in the trash's info/, on the entry's device.
    file.info.device = entry.info.Known() ? entry.identity.device : 0;
    return file;
}

bool ValidPaths(const std::optional<std::string>& folder, const std::optional<std::string>& name,
                const std::optional<std::string>& original)
{
    return folder && name && original && folder->starts_with('/') && ValidName(*name) && original->starts_with('/')
           && ValidName(original->substr(original->find_last_of('/') + 1));
}

bool ParseVersionOne(const std::string& text, std::vector<TrashedFile>& files, std::string& error)
{
    std::size_t at = kHeaderOne.size();
    int line = 1;
    while (at < text.size()) {
        ++line;
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            error = platform::UserText("dustrel::LastDeletion",
                                       QT_TRANSLATE_NOOP("dustrel::LastDeletion", "line %1 is cut off"),
                                       {std::to_string(line)});
            return false;
        }
        const std::string_view row(text.data() + at, end - at);
        at = end + 1;
        const std::vector<std::string_view> fields = Fields(row);
        std::optional<std::string> folder;
        std::optional<std::string> name;
        std::optional<std::string> original;
        if (fields.size() == 3) {
            folder = Field(fields[0]);
            name = Field(fields[1]);
            original = Field(fields[2]);
        }
        if (!ValidPaths(folder, name, original)) {
            error = platform::UserText("dustrel::LastDeletion",
                                       QT_TRANSLATE_NOOP("dustrel::LastDeletion", "line %1 names no trashed file"),
                                       {std::to_string(line)});
            return false;
        }
        files.push_back({std::move(*folder), std::move(*name), std::move(*original)});
    }
    if (files.empty()) {
        error =
            platform::UserText("dustrel::LastDeletion", QT_TRANSLATE_NOOP("dustrel::LastDeletion", "it names no file"));
        return false;
    }
    return true;
}

bool ParseVersionTwo(const std::string& text, std::vector<TrashedFile>& files, std::uint64_t* generation,
                     std::string& error)
{
    std::size_t at = kHeader.size();
    const std::size_t generationEnd = text.find('\n', at);
    std::uint64_t value = 0;
    if (generationEnd == std::string::npos || !text.substr(at).starts_with(kGeneration)
        || !ParseNumber(std::string_view(text).substr(at + kGeneration.size(), generationEnd - at - kGeneration.size()),
                        value, 16)) {
        error = platform::UserText("dustrel::LastDeletion",
                                   QT_TRANSLATE_NOOP("dustrel::LastDeletion", "line 2 is not the record's generation"));
        return false;
    }
    if (generation)
        *generation = value;
    at = generationEnd + 1;
    int line = 2;
    while (at < text.size()) {
        ++line;
        const std::size_t end = text.find('\n', at);
        // Written before its file moved, and cut off: that file never moved.
        if (end == std::string::npos)
            break;
        const std::string_view row(text.data() + at, end - at);
        at = end + 1;
        const std::vector<std::string_view> fields = Fields(row);
        // Made only when it is said: a record may hold many lines.
        const auto bad = [line] {
            return platform::UserText("dustrel::LastDeletion",
                                      QT_TRANSLATE_NOOP("dustrel::LastDeletion", "line %1 names no trashed file"),
                                      {std::to_string(line)});
        };
        if (fields.size() == 5 && fields[0] == "-") {
            const std::optional<std::string> folder = Field(fields[1]);
            const std::optional<std::string> name = Field(fields[2]);
            platform::FileIdentity identity;
            if (!folder || !name || !ParseNumber(fields[3], identity.device)
                || !ParseNumber(fields[4], identity.inode)) {
                error = bad();
                return false;
            }
            for (auto it = files.rbegin(); it != files.rend(); ++it) {
                if (it->trashFolder == *folder && it->name == *name && it->identity.device == identity.device
                    && it->identity.inode == identity.inode) {
                    files.erase(std::next(it).base());
                    break;
                }
            }
            continue;
        }
        if (fields.size() != 8) {
            error = bad();
            return false;
        }
        std::optional<std::string> folder = Field(fields[0]);
        std::optional<std::string> name = Field(fields[1]);
        std::optional<std::string> original = Field(fields[2]);
        TrashedFile file;
        if (!ValidPaths(folder, name, original) || !ParseNumber(fields[3], file.identity.device)
            || !ParseNumber(fields[4], file.identity.inode) || !ParseNumber(fields[5], file.identity.birth)
            || !ParseNumber(fields[6], file.info.inode) || !ParseNumber(fields[7], file.info.birth)) {
            error = bad();
            return false;
        }
        file.trashFolder = std::move(*folder);
        file.name = std::move(*name);
        file.original = std::move(*original);
        if (file.info.inode != 0)
            file.info.device = file.identity.device;
        files.push_back(std::move(file));
    }
    return true;
}

bool ParseRecord(const std::string& text, std::vector<TrashedFile>& files, std::uint64_t* generation,
                 std::string& error)
{
    files.clear();
    bool read = false;
    if (text.starts_with(kHeaderOne))
        read = ParseVersionOne(text, files, error);
    else if (text.starts_with(kHeader))
        read = ParseVersionTwo(text, files, generation, error);
    else
        error = platform::UserText("dustrel::LastDeletion",
                                   QT_TRANSLATE_NOOP("dustrel::LastDeletion", "line 1 is not the record's header"));
    if (!read)
        files.clear();
    return read;
}

std::uint64_t NewGeneration()
{
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value)
        value = static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(::time(nullptr));
    return value;
}

// The lock is an open file description's own (OFD locks): a thread, a
// second open in the same process and a killed process all behave alike.
bool LockByte(int fd, off_t byte, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

void UnlockByte(int fd, off_t byte)
{
    LockByte(fd, byte, F_UNLCK, false);
}

// Whether another open of the lock holds the byte.
bool HeldByOthers(int fd, off_t byte)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

int OpenLock()
{
    const std::string folder = RecordFolder();
    if (!platform::MakeFolders(folder))
        return -1;
    return ::open((folder + "/last-deletion.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The record's own lock for one change; nothing where no lock can be had
// (the change is then made as it would be without one).
class RecordLock {
public:
    explicit RecordLock(int fd) : fd_(fd)
    {
        if (fd_ >= 0 && !LockByte(fd_, kRecordByte, F_WRLCK, true))
            fd_ = -1;
    }
    ~RecordLock()
    {
        if (fd_ >= 0)
            UnlockByte(fd_, kRecordByte);
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

private:
    int fd_;
};

// A record of its own with `files`, in place of the one there: written to
// a temporary file of this process and renamed over it. The descriptor of
// the new record (for appending), or -1.
int ReplaceRecordText(const std::string& text, bool keepOpen)
{
    const std::string folder = RecordFolder();
    if (!platform::MakeFolders(folder))
        return -1;
    // Unique to the process: two programs saving at once never share one.
    platform::ReplaceOptions options;
    options.temporary = folder + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid());
    options.openFlags = O_APPEND;
    options.keepOpen = true;
    platform::UniqueFd record;
    if (!platform::ReplaceFileWith(LastDeletionRecordPath(), text, options, nullptr, &record))
        return -1;
    if (keepOpen)
        return record.Release();
    return record.Close() == 0 ? 0 : -1;
}

int ReplaceRecord(const std::vector<TrashedFile>& files, std::uint64_t generation, bool keepOpen)
{
    return ReplaceRecordText(LastDeletionText(files, generation), keepOpen);
}

// What a killed pass or undo left behind that no one else will clear: the
// temporary files of dead writers, and info files of the record whose
// file is not in the trash (the process ended between writing one and the
// move, or between an undo's move and the info file's removal). An info
// file is known for the record's own by its device, inode and birth;
// another program's info file for the same name is never touched. Only
// called while no pass runs.
void ClearLeftovers(const std::vector<TrashedFile>& files)
{
    platform::RemoveStaleTemporaries(RecordFolder(), kTemporaryPrefix, "");
    struct Folders {
        int files = -1;
        int info = -1;
    };
    std::map<std::string, Folders> trashes;
    for (const TrashedFile& file : files) {
        if (!file.info.Known())
            continue;
        auto [it, added] = trashes.try_emplace(file.trashFolder);
        Folders& folders = it->second;
        if (added) {
            const int trash = ::open(file.trashFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (trash >= 0) {
                folders.files = ::openat(trash, "files", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                folders.info = ::openat(trash, "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                ::close(trash);
            }
        }
        if (folders.files < 0 || folders.info < 0)
            continue;
        struct stat entry {};
        if (::fstatat(folders.files, file.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            continue;
        const std::string infoName = file.name + ".trashinfo";
        struct statx info {};
        if (platform::StatxIdentity(folders.info, infoName.c_str(), AT_SYMLINK_NOFOLLOW, info) != 0
            || !S_ISREG(info.stx_mode))
            continue;
        const platform::FileIdentity found = platform::IdentityOf(info);
        // Without a birth time to tell, an inode number used again is
        // told by nothing: such an info file stays.
        if (found.device == file.info.device && found.inode == file.info.inode && found.birth != 0
            && found.birth == file.info.birth)
            ::unlinkat(folders.info, infoName.c_str(), 0);
    }
    for (auto& [folder, fds] : trashes) {
        if (fds.files >= 0)
            ::close(fds.files);
        if (fds.info >= 0)
            ::close(fds.info);
    }
}

// Which record every run that changed it ended cleanly on: written by the
// last run to end (no other running) under the record's lock, naming the
// record as it then stood. While the record is still that one, no run was
// killed since, so no leftovers of its files can be there and the record
// need not be read for them. Any other record, or none, or an unreadable
// stamp: the record is read for them, as always.
constexpr std::string_view kCleanStamp = "last-deletion.clean";

std::string CleanStampPath()
{
    return RecordFolder() + "/" + std::string(kCleanStamp);
}

std::string StampOf(const struct stat& st)
{
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " "
           + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "\n";
}

// Called under the record's lock with no run going on.
void StampClean()
{
    struct stat st {};
    if (::lstat(LastDeletionRecordPath().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        ::unlink(CleanStampPath().c_str());
        return;
    }
    const platform::UniqueFd stamp(
        ::open(CleanStampPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (stamp.Valid() && !platform::WriteAll(stamp.Get(), StampOf(st)))
        ::unlink(CleanStampPath().c_str());
}

bool RecordStampedClean()
{
    struct stat st {};
    if (::lstat(LastDeletionRecordPath().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const platform::UniqueFd stamp(::open(CleanStampPath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!stamp.Valid())
        return false;
    char text[128];
    const ssize_t got = ::read(stamp.Get(), text, sizeof text);
    return got > 0 && std::string_view(text, static_cast<std::size_t>(got)) == StampOf(st);
}

void ClearLeftoversOfRecord()
{
    if (RecordStampedClean()) {
        platform::RemoveStaleTemporaries(RecordFolder(), kTemporaryPrefix, "");
        return;
    }
    std::string text;
    int error = 0;
    std::vector<TrashedFile> files;
    std::string reason;
    if (ReadWhole(LastDeletionRecordPath(), text, error))
        ParseRecord(text, files, nullptr, reason);
    ClearLeftovers(files);
    StampClean();
}

bool SameOpenFile(int fd, const std::string& path, struct stat* seen = nullptr)
{
    struct stat open {};
    struct stat named {};
    const bool same = ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
                      && open.st_ino == named.st_ino;
    if (same && seen)
        *seen = open;
    return same;
}

// The record as a pass that joins it may append to: one of this build's.
int OpenForJoining()
{
    const std::string path = LastDeletionRecordPath();
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char head[kHeader.size()];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)
        || std::string_view(head, sizeof head) != kHeader) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string LastDeletionRecordPath()
{
    return RecordFolder() + "/last-deletion";
}

std::string LastDeletionText(const std::vector<TrashedFile>& files, std::uint64_t generation)
{
    std::string text(kHeader);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(generation));
    text += kGeneration;
    text += hex;
    text += '\n';
    for (const TrashedFile& file : files)
        text += FileLine(file);
    return text;
}

bool ParseLastDeletion(const std::string& text, std::vector<TrashedFile>& files, std::string& error)
{
    return ParseRecord(text, files, nullptr, error);
}

LastDeletion ReadLastDeletion()
{
    LastDeletion record;
    const std::string path = LastDeletionRecordPath();
    std::string text;
    int error = 0;
    if (!ReadWhole(path, text, error)) {
        if (error == ENOENT)
            return record;
        record.state = LastDeletion::State::Damaged;
        record.error = path + ": " + std::strerror(error);
        return record;
    }
    std::string reason;
    if (!ParseLastDeletion(text, record.files, reason)) {
        record.state = LastDeletion::State::Damaged;
        record.error = path + ": " + reason;
        return record;
    }
    // A pass that ended before its first file moved leaves a record of none.
    record.state = record.files.empty() ? LastDeletion::State::None : LastDeletion::State::Read;
    record.text = std::move(text);
    return record;
}

bool WriteLastDeletion(const std::vector<TrashedFile>& files)
{
    if (files.empty())
        return ClearLastDeletion();
    const int lock = OpenLock();
    bool written = false;
    {
        const RecordLock locked(lock);
        platform::RemoveStaleTemporaries(RecordFolder(), kTemporaryPrefix, "");
        written = ReplaceRecord(files, NewGeneration(), false) == 0;
    }
    if (lock >= 0)
        ::close(lock);
    return written;
}

bool ClearLastDeletion()
{
    const int lock = OpenLock();
    bool cleared = false;
    {
        const RecordLock locked(lock);
        if (lock >= 0 && !HeldByOthers(lock, kPassByte))
            ClearLeftoversOfRecord();
        cleared = ::unlink(LastDeletionRecordPath().c_str()) == 0 || errno == ENOENT;
    }
    if (lock >= 0)
        ::close(lock);
    return cleared;
}

bool SetAsideLastDeletion()
{
    const int lock = OpenLock();
    bool setAside = false;
    {
        const RecordLock locked(lock);
        const std::string path = LastDeletionRecordPath();
        setAside = ::rename(path.c_str(), (path + ".damaged").c_str()) == 0 || errno == ENOENT;
    }
    if (lock >= 0)
        ::close(lock);
    return setAside;
}

LastDeletionWriter::LastDeletionWriter() : lock_(OpenLock())
{
    if (lock_ < 0)
        return;
    const RecordLock locked(lock_);
    // A pass still running may be between an info file and its move.
    if (!HeldByOthers(lock_, kPassByte))
        ClearLeftoversOfRecord();
}

LastDeletionWriter::~LastDeletionWriter()
{
    Finish();
    if (lock_ >= 0)
        ::close(lock_);
}

void LastDeletionWriter::Fail()
{
    // The first failure's reason is the one the summary names.
    if (error_ == 0)
        error_ = errno != 0 ? errno : EIO;
    failed_ = true;
}

bool LastDeletionWriter::Start()
{
    if (lock_ < 0)
        return false;
    for (;;) {
        {
            const RecordLock locked(lock_);
            // A pass holding the passes' lock has made or joined the record.
            const bool others = HeldByOthers(lock_, kPassByte);
            if (LockByte(lock_, kPassByte, F_RDLCK, false)) {
                // Cut short from here on, the pass may leave leftovers.
                ::unlink(CleanStampPath().c_str());
                if (others)
                    record_ = OpenForJoining();
                if (record_ < 0) {
                    // Kept until a file of the pass has gone in.
                    int error = 0;
                    replaced_.clear();
                    hadRecord_ = ReadWhole(LastDeletionRecordPath(), replaced_, error);
                    record_ = ReplaceRecord({}, NewGeneration(), true);
                    created_ = record_ >= 0;
                }
                return record_ >= 0;
            }
            if (errno != EAGAIN && errno != EACCES)
                return false;
        }
        // An undo runs: the pass waits for its end, without the record's
        // lock, which the undo needs to finish.
        if (!LockByte(lock_, kPassByte, F_RDLCK, true))
            return false;
        UnlockByte(lock_, kPassByte);
    }
}

bool LastDeletionWriter::Append(const std::string& line)
{
    if (record_ < 0 || failed_)
        return false;
    const RecordLock locked(lock_);
    // Taken away since (a deletion for good cleared it): the files from
    // now on make a new record. The look at the open record also gives its
    // size, to cut a line off that was not written whole.
    struct stat before {};
    if (!SameOpenFile(record_, LastDeletionRecordPath(), &before)) {
        ::close(record_);
        // Another running pass may have begun the new one already.
        record_ = OpenForJoining();
        if (record_ < 0)
            record_ = ReplaceRecord({}, NewGeneration(), true);
        if (record_ < 0) {
            Fail();
            return false;
        }
        if (::fstat(record_, &before) != 0) {
            Fail();
            return false;
        }
    }
    if (!platform::WriteAll(record_, line)) {
        // No line cut off stays before the next one.
        if (before.st_size > 0 && ::ftruncate(record_, before.st_size) != 0) {}
        Fail();
        return false;
    }
    ++unsynced_;
    const auto now = std::chrono::steady_clock::now();
    if (unsynced_ >= kMostLinesPerSync || (unsynced_ >= kLinesPerSync && now - synced_ >= kSyncEvery)) {
        unsynced_ = 0;
        synced_ = now;
        if (::fdatasync(record_) != 0) {
            Fail();
            return false;
        }
    }
    return true;
}

void LastDeletionWriter::Moving(const platform::TrashedEntry& entry)
{
    if (!started_) {
        started_ = true;
        if (!Start())
            Fail();
    }
    ++moved_;
    Append(FileLine(FileOf(entry)));
}

void LastDeletionWriter::NotMoved(const platform::TrashedEntry& entry)
{
    if (moved_ > 0)
        --moved_;
    Append(WithdrawLine(FileOf(entry)));
}

bool LastDeletionWriter::Finish()
{
    if (finished_)
        return started_ && !failed_;
    finished_ = true;
    if (record_ >= 0 && created_ && moved_ == 0) {
        // Nothing of the pass went in after all: a pass that deleted
        // nothing leaves the last deletion as it was, unless another pass
        // has joined the record meanwhile.
        const RecordLock locked(lock_);
        const std::string path = LastDeletionRecordPath();
        std::string now;
        int error = 0;
        std::vector<TrashedFile> files;
        std::string reason;
        if (SameOpenFile(record_, path) && ReadWhole(path, now, error) && ParseRecord(now, files, nullptr, reason)
            && files.empty()) {
            if (hadRecord_)
                ReplaceRecordText(replaced_, false);
            else
                ::unlink(path.c_str());
        }
    }
    if (record_ >= 0) {
        if (unsynced_ > 0 && ::fdatasync(record_) != 0)
            Fail();
        if (::close(record_) != 0)
            Fail();
        record_ = -1;
    }
    if (lock_ >= 0 && started_) {
        // The last pass to end says the record has no leftovers of a pass
        // cut short; with others still running it cannot know.
        const RecordLock locked(lock_);
        if (!HeldByOthers(lock_, kPassByte))
            StampClean();
    }
    if (lock_ >= 0)
        UnlockByte(lock_, kPassByte);
    return started_ && !failed_;
}

UndoOutcome RestoreTrashedFiles(const std::vector<TrashedFile>& files)
{
    UndoOutcome outcome;
    platform::TrashRestorer restorer;
    for (const TrashedFile& file : files) {
        const platform::RestoreResult result =
            restorer.Restore(file.trashFolder, file.name, file.original, file.identity);
        if (result.restored) {
            ++outcome.restored;
            continue;
        }
        if (result.error == ENOENT && file.identity.Known()) {
            // Never moved (the pass ended between its line and the move),
            // or put back by an undo that ended before the record heard.
            struct statx place {};
            if (platform::StatxIdentity(AT_FDCWD, file.original.c_str(), AT_SYMLINK_NOFOLLOW, place) == 0
                && platform::SameFile(platform::IdentityOf(place), file.identity))
                continue;
        }
        ++outcome.failed;
        // An entry whose info file names another place is no longer ours.
        if (result.inTrash && result.error != ESTALE && result.error != EINVAL)
            outcome.stillInTrash.push_back(file);
    }
    return outcome;
}

LastDeletionUndo::LastDeletionUndo() : lock_(OpenLock())
{
    // Alone among the passes: none is between its line and its move.
    if (lock_ >= 0 && !LockByte(lock_, kPassByte, F_WRLCK, true)) {
        ::close(lock_);
        lock_ = -1;
    }
    if (lock_ >= 0) {
        const RecordLock locked(lock_);
        ClearLeftoversOfRecord();
        // Cut short, the undo may leave leftovers.
        ::unlink(CleanStampPath().c_str());
    }
    record_ = ReadLastDeletion();
}

LastDeletionUndo::~LastDeletionUndo()
{
    if (lock_ >= 0)
        ::close(lock_);
}

UndoOutcome LastDeletionUndo::Restore()
{
    UndoOutcome outcome = RestoreTrashedFiles(record_.files);
    const RecordLock locked(lock_);
    // A record replaced or cleared meanwhile is another deletion's.
    std::string now;
    int error = 0;
    if (!ReadWhole(LastDeletionRecordPath(), now, error) || now != record_.text)
        return outcome;
    if (outcome.stillInTrash.empty())
        ::unlink(LastDeletionRecordPath().c_str());
    else
        ReplaceRecord(outcome.stillInTrash, NewGeneration(), false);
    // Alone among the runs, and ended whole.
    if (lock_ >= 0)
        StampClean();
    return outcome;
}

} // namespace dustrel
