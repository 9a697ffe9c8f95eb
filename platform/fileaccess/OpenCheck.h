#pragma once
// Whether a found file may be written and removed, checked by opening it for
// reading and writing as another program would, before it is offered for
// deletion. Only files that a deletion can really remove pass.

#include "platform/fileaccess/FileReach.h"
#include "platform/fileaccess/LockTable.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace platform {

enum class OpenCheckFailure {
    None,
    Gone,           // no such file (any more)
    NotRegularFile, // a link, folder, device, FIFO or socket: never opened
    ReadOnly,       // the permission bits deny the user writing (root too), or immutable
    Locked,         // a running program's file, or another process holds an advisory lock
    FolderDenied,   // the user may not write and search the file's folder
    StickyFolder,   // sticky folder, and the user owns neither it nor the file
    Other,
};

struct OpenCheckResult {
    OpenCheckFailure failure = OpenCheckFailure::Other;
    int error = 0; // errno of the system call that failed, where one did
    // Of the opened file, from one fstat.
    FileIdentity identity;
    std::int64_t size = 0;
    std::int64_t lastWriteSeconds = 0; // since the epoch
    std::int32_t lastWriteNanoseconds = 0;

    bool Passed() const { return failure == OpenCheckFailure::None; }

    // A check that passed, with the file's facts from its statx.
    static OpenCheckResult Passed(const struct statx& sx);
    // A check that ended with `failure`, of the call that gave `error`.
    static OpenCheckResult Failed(OpenCheckFailure failure, int error = 0)
    {
        OpenCheckResult result;
        result.failure = failure;
        result.error = error;
        return result;
    }
};

// Opens the file (raw bytes path) for reading and writing without following
// a link, without blocking and without taking any lock, examines it and
// closes it again. With a baseLength (FileReach), the folders below the
// path's first baseLength bytes are reached without following a link.
OpenCheckResult CheckFileOpen(const std::string& path, std::uint32_t baseLength = 0);

// Whether this process's /proc shows every holder in its lock table (it is
// of the first pid namespace); ReadLockSnapshot gives nothing where not.
bool LockTableMayBeTrusted();

// The holders the lock table shows, sorted.
using LockSnapshot = std::vector<LockedFile>;

// The lock table read and parsed; nothing where it cannot be read, parsed
// or trusted (a /proc of another pid namespace). Reading waits for the
// kernel's lock bookkeeping (see FileOpenChecker). With leased, the files
// under a lease or delegation are set there.
std::optional<LockSnapshot> ReadLockSnapshot(const std::string& lockTable, LockSnapshot* leased = nullptr);

// The regular files that processes other than this one hold open, as their
// descriptors under proc (proc/PID/fd) show them, sorted. A process whose
// descriptors cannot be read (another user's, to anyone but root, or one
// that has ended meanwhile) is passed over, so the user's own processes
// are always covered. Nothing where proc itself cannot be read.
std::optional<LockSnapshot> ReadOpenFiles(const std::string& proc);

// The same check as CheckFileOpen, for the many files of one examination:
// what every file of a folder shares (the folder's permissions, its sticky
// bit and owner, a descriptor of its parent for opening the files relative
// to it) is worked out once per folder.
//
// For a large examination the locks of other processes come from one
// snapshot of the lock table taken when the checker is made, instead of
// three system calls per file. A lock taken after that is missed, as a lock
// taken just after any check would be. Reading the table waits for the
// kernel's lock bookkeeping (an RCU grace period, 5 to 30 ms when measured)
// and stalls every lock operation of the system meanwhile, so a small
// examination probes each file instead. Where the snapshot cannot be
// trusted (the table cannot be read or parsed; a file system whose locks
// the table may not show, or names other than stat does; a /proc of another
// pid namespace, which hides some holders) files are probed too.
//
// Where the snapshot covers the file, the file is mostly not opened at all:
// one statx of its name answers as the open would. The permission bits
// decide where nothing else can (the user owns the file, whose owner bits
// are what any ACL gives its owner too, or the user may override them,
// as root may in the first user namespace), the immutable and append-only
// attributes stand for the open's EPERM, the folder's writability (asked
// once a folder) for a read-only mount, and a file that is a mount point of
// its own is opened. A file with an execute bit is opened, since only the
// open tells a running program (ETXTBSY), and so is a file under a lease
// (EWOULDBLOCK), which the snapshot shows. What a security module would
// refuse at the open is not asked; the deletion still meets it.
//
// The paths are meant to be those a walk found as regular files, so the
// checker opens them without looking first (a look costs as much as a third
// of the check): the open follows no link and never blocks, and what the
// opened entry turns out to be, if it is no regular file, fails. A special
// file put in place of a found file since the walk may thus be opened;
// CheckFileOpen never opens one.
class FileOpenChecker {
public:
    // From how many files to check on the snapshot pays: the table's wait
    // costs about as much as probing this many files.
    static constexpr std::size_t kSnapshotFrom = 4000;

    // files: how many files are to be checked; lockTable: where the
    // kernel's lock table is read (empty: never).
    explicit FileOpenChecker(std::size_t files, const std::string& lockTable = "/proc/locks");
    // One of several checkers that examine the files of one examination
    // side by side. probes: held around each probe, since a probe's flock
    // try on one of two paths of the same file would otherwise fail the
    // other's. With lockFromSnapshot, the lock question of a file on a
    // file system the table covers is left to the caller, who looks up
    // LockLeftOpen() in a snapshot read meanwhile: Locked then replaces
    // the outcome, since it is asked before any question after it.
    FileOpenChecker(std::mutex& probes, bool lockFromSnapshot);
    ~FileOpenChecker();
    FileOpenChecker(const FileOpenChecker&) = delete;
    FileOpenChecker& operator=(const FileOpenChecker&) = delete;

    // baseLength: as in FileReach, where the start folder's text ends in
    // the path; below it no link is followed (0: the path's own folder).
    OpenCheckResult Check(const std::string& path, std::uint32_t baseLength = 0);

    // Of the last Check: the file whose lock was left to the caller.
    const std::optional<LockedFile>& LockLeftOpen() const { return lockLeftOpen_; }
    // Of the last Check: the file was answered for without an open, so a
    // lease on it (in the snapshot read meanwhile) is for the open to find:
    // the caller checks it again with a checker that opens.
    bool OpenSkipped() const { return openSkipped_; }

private:
    friend OpenCheckResult CheckFileOpen(const std::string& path, std::uint32_t baseLength);

    bool EnterFolder(const std::string& path, std::uint32_t baseLength, std::string_view& name);
    const struct stat* FolderStat();
    bool SnapshotCovers(const struct stat& st, int fd);
    bool LockedInSnapshot(const struct stat& st) const;
    bool Probe(int fd);
    bool AnswerWithoutOpening(const char* name, OpenCheckResult& result);
    OpenCheckResult OpenAndConclude(const char* name);
    OpenCheckResult Conclude(const struct statx& sx, int fd);
    bool LockedElsewhere(const struct stat& st, int fd);
    bool FolderRefuses(const struct stat& st, OpenCheckResult& result);
    bool MayOverrideModes();

    // Who asks; the same for every file.
    uid_t user_;
    gid_t group_;
    std::vector<gid_t> groups_;
    std::optional<LockSnapshot> locks_;
    LockSnapshot leases_; // of the snapshot in locks_
    bool openSkipped_ = false;
    // Whether the user's writes and reads ignore the permission bits, once
    // known.
    bool overrideKnown_ = false;
    bool overridesModes_ = false;
    bool lockFromSnapshot_ = false; // without the snapshot at hand: see the constructor
    std::optional<LockedFile> lockLeftOpen_;
    std::mutex* probes_ = nullptr;
    bool lookBeforeOpening_ = false;
    // The way to the last file's folder, kept open as descriptors, so that
    // neither the folder nor a file costs a walk of the whole path.
    FolderReach reach_;
    int folderFd_ = -1;
    // What every file of the last file's folder shares.
    std::string folderPath_;
    std::uint32_t folderBase_ = 0;
    bool folderKnown_ = false;
    int folderError_ = 0; // of looking the folder up
    int searchError_ = 0; // the user may not search it
    int writeError_ = 0;  // the user may not write and search it
    bool folderStatKnown_ = false;
    int folderStatError_ = 0;
    struct stat folderStat_ {};
    // Whether the table covers a file system, for the last one asked about.
    bool coverageKnown_ = false;
    dev_t coverageDevice_ = 0;
    bool coverage_ = false;
};

} // namespace platform
