#pragma once
// The open check of one examination's found files, on a few threads beside
// the one that takes the results. The results and their order are those a
// single FileOpenChecker would give: each file is checked once, by a
// checker of the thread that reaches it first, and a large examination
// looks its files' locks up in one snapshot of the lock table, read on a
// thread of its own while the files are being opened. A file that another
// process holds open is in use as a locked one is: the processes' open
// files are read once for the examination, on a thread of their own too.

#include "platform/fileaccess/OpenCheck.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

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
    // The open files of other processes: wanted, read (under mutex_), and
    // known to the taker, who then reads them without the lock.
    bool openFilesWanted_ = false;
    bool openFilesRead_ = false;
    bool openFilesKnown_ = false;
    std::string processes_;
    std::optional<LockSnapshot> openFiles_;
    // Which run each slot holds the results of (plus one; 0: none yet).
    std::array<std::size_t, kAhead> slotRun_{};
    std::vector<Checked> results_; // kAhead slots of kRunLength
    std::vector<std::thread> threads_;
};

} // namespace platform
