#pragma once
// The open check of one examination's found files, on a few threads beside
// the one that takes the results. The results and their order are those a
// single FileOpenChecker would give: each file is checked once, by a
// checker of the thread that reaches it first, and a large examination
// looks its files' locks up in one snapshot of the lock table, read on a
// thread of its own while the files are being opened. A file that another
// process holds open is in use as a locked one is: the processes' open
// files are read on a thread of their own too, once for the examination or,
// given an OpenFilesPass, once for all the examinations that share it.

#include "platform/fileaccess/OpenCheck.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// The other processes' open files (ReadOpenFiles), read once for the many
// examinations of one sweep: by the first that needs them, when it needs
// them, and shared by every examination after it. A pass over /proc costs
// a system call per open descriptor of the system, which a sweep of many
// rules would otherwise pay once per rule that found files.
class OpenFilesPass {
public:
    // processes: where the processes' open files are read (empty: never).
    explicit OpenFilesPass(std::string processes = "/proc") : processes_(std::move(processes)) {}
    OpenFilesPass(const OpenFilesPass&) = delete;
    OpenFilesPass& operator=(const OpenFilesPass&) = delete;

    bool Wanted() const { return !processes_.empty(); }
    // The files, read by the first caller, which the others wait for;
    // nothing where the processes could not be read. Safe from any thread.
    const std::optional<LockSnapshot>& Files();

    // How many passes have been read in this process, for tests.
    static std::size_t PassesRead();

private:
    const std::string processes_;
    std::mutex mutex_;
    std::condition_variable read_;
    bool reading_ = false;
    bool done_ = false;
    std::optional<LockSnapshot> files_;
};

// The lock table's snapshot for examinations that follow each other
// closely (the parts of one listing, examined as the walk finds them): one
// read no longer ago than `keep` serves the next examination too, since the
// read waits some 20 ms for the kernel.
class LockTablePass {
public:
    struct Snapshot {
        std::optional<LockSnapshot> locks;
        LockSnapshot leases;
    };

    // keep 0: every examination reads the table anew.
    explicit LockTablePass(std::string lockTable = "/proc/locks",
                           std::chrono::steady_clock::duration keep = std::chrono::steady_clock::duration::zero())
        : lockTable_(std::move(lockTable)),
          keep_(keep)
    {
    }
    LockTablePass(const LockTablePass&) = delete;
    LockTablePass& operator=(const LockTablePass&) = delete;

    const std::string& LockTable() const { return lockTable_; }
    // The snapshot read last, or one read now where that is older than
    // keep (counted from the start of its read). Safe from any thread.
    std::shared_ptr<const Snapshot> Get();

    // How many snapshots such passes have read in this process, for tests.
    static std::size_t SnapshotsRead();

private:
    const std::string lockTable_;
    const std::chrono::steady_clock::duration keep_;
    std::mutex mutex_;
    std::condition_variable read_;
    bool reading_ = false;
    std::shared_ptr<const Snapshot> last_;
    std::chrono::steady_clock::time_point lastAt_{};
};

class OpenCheckRun {
public:
    // Files are checked in runs of this many consecutive paths (mostly of
    // one folder), and at most kAhead runs are checked ahead of the one
    // being taken: the results in flight stay a megabyte or two however
    // many files there are, yet the workers go on while the taker waits
    // for the lock table (its read waits some 20 ms for the kernel).
    static constexpr std::size_t kRunLength = 64;
    static constexpr std::size_t kAhead = 256;

    // The worker threads for so many files: none for a few runs' worth,
    // otherwise up to seven, one processor being the taker's.
    static unsigned WorkersFor(std::size_t files);

    // paths: the files to check, as in FileOpenChecker::Check; the vector
    // must stay as it is until the run ends, except that a path may be
    // changed (moved away) once its result has been taken. lockTable: as
    // for FileOpenChecker. processes: where the processes' open files are
    // read (ReadOpenFiles; empty: never).
    OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength,
                 const std::string& lockTable = "/proc/locks", const std::string& processes = "/proc");
    OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, unsigned workers,
                 const std::string& lockTable, const std::string& processes = "/proc");
    // With the open files of a pass that several examinations share, and
    // the lock table's snapshot of a LockTablePass; both must outlive the
    // run.
    OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, OpenFilesPass& openFiles,
                 LockTablePass& lockTable);
    OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, unsigned workers,
                 const std::string& lockTable, OpenFilesPass& openFiles);
    // Stops the workers where they are and waits for them.
    ~OpenCheckRun();
    OpenCheckRun(const OpenCheckRun&) = delete;
    OpenCheckRun& operator=(const OpenCheckRun&) = delete;

    // The result of the next path, from paths[0] on, each path once; valid
    // until the next call. Where no worker has reached a file yet, the
    // calling thread checks it itself.
    const OpenCheckResult& Next();

private:
    struct Checked {
        OpenCheckResult result;
        std::optional<LockedFile> lockLeftOpen; // to be looked up in the snapshot
        bool openSkipped = false;               // a lease on it is for an open to find
    };

    OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, unsigned workers,
                 const std::string& lockTable, OpenFilesPass* shared, std::unique_ptr<OpenFilesPass> own,
                 LockTablePass* tablePass = nullptr);
    void Work();
    void CheckRun(std::size_t run, FileOpenChecker& checker);
    bool CheckOneAhead(std::unique_lock<std::mutex>& lock);
    template <typename Done>
    void WaitHelping(std::unique_lock<std::mutex>& lock, Done done);

    const std::vector<std::string>& paths_;
    const std::uint32_t baseLength_;
    const std::size_t runs_;
    const bool snapshot_; // the locks come from a snapshot of the table
    std::mutex probes_;
    FileOpenChecker taker_;                   // the calling thread's own
    std::unique_ptr<FileOpenChecker> prober_; // where the snapshot could not be read
    std::size_t taken_ = 0;                   // results taken so far
    std::size_t ready_ = 0;                   // the run known checked to the taker (plus one)

    std::mutex mutex_;
    std::condition_variable checked_; // a run's results or the snapshot are in
    std::condition_variable room_;    // a run may be checked ahead
    std::size_t next_ = 0;            // the first run no thread has taken up
    std::size_t taking_ = 0;          // the run whose results are being taken
    bool stop_ = false;
    bool snapshotRead_ = false;
    std::optional<LockSnapshot> locks_;
    LockSnapshot leases_;
    LockTablePass* tablePass_; // where the snapshot comes from; none: read here
    // The open files of other processes: wanted, read (under mutex_), and
    // known to the taker, who then reads them without the lock.
    bool openFilesWanted_ = false;
    bool openFilesRead_ = false;
    bool openFilesKnown_ = false;
    // The run's own pass, where it was given none.
    std::unique_ptr<OpenFilesPass> ownPass_;
    OpenFilesPass& pass_;
    const std::optional<LockSnapshot>* openFiles_ = nullptr;
    // Which run each slot holds the results of (plus one; 0: none yet).
    std::array<std::size_t, kAhead> slotRun_{};
    std::vector<Checked> results_; // kAhead slots of kRunLength
    std::vector<std::thread> threads_;
};

} // namespace platform
