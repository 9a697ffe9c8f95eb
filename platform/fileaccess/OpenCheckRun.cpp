/*
 * Checks a list of paths on several threads and hands the results out in the order of the list.
 * The paths are cut into runs, which the workers and the calling thread claim in rising order
 * through next_ under mutex_, check unlocked and store in a ring of slots. Next() takes the
 * results out one by one and settles what a check left open: a lock against the lock table's
 * snapshot, and a passed file against the other processes' open files.
 */
#include "platform/fileaccess/OpenCheckRun.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <utility>

#include <sched.h>
#include <sys/sysmacros.h>

namespace platform {

// With runs of 64 the bound is 256 files: 255 get no worker, 256 get three on four allowed
// processors and seven on sixteen.
unsigned OpenCheckRun::WorkersFor(std::size_t files)
{
    // Below a few runs the threads' start costs more than they save.
    if (files < 4 * kRunLength)
        return 0;
    // The processors this process may run on, not all the machine has.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const unsigned processors = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                                    ? static_cast<unsigned>(CPU_COUNT(&allowed))
                                    : std::thread::hardware_concurrency();
    return processors <= 1 ? 0 : std::min(7u, processors - 1);
}

namespace {

std::atomic<std::size_t> passesRead{0};

} // namespace

const std::optional<LockSnapshot>& OpenFilesPass::Files()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // reading_ is never cleared, so only the first caller reads; the read goes on unlocked, and
    // whoever comes later waits below for done_.
    if (!reading_) {
        reading_ = true;
        lock.unlock();
        std::optional<LockSnapshot> files;
        if (!processes_.empty()) {
            files = ReadOpenFiles(processes_);
            passesRead.fetch_add(1, std::memory_order_relaxed);
        }
        lock.lock();
        files_ = std::move(files);
        done_ = true;
        read_.notify_all();
    }
    read_.wait(lock, [this] { return done_; });
    // files_ is not written again once done_ is set, so the reference can be used without the
    // mutex for as long as the pass lives.
    return files_;
}

std::size_t OpenFilesPass::PassesRead()
{
    return passesRead.load(std::memory_order_relaxed);
}

namespace {

std::atomic<std::size_t> snapshotsRead{0};

} // namespace

std::shared_ptr<const LockTablePass::Snapshot> LockTablePass::Get()
{
    std::unique_lock<std::mutex> lock(mutex_);
    read_.wait(lock, [this] { return !reading_; });
    if (last_ && std::chrono::steady_clock::now() - lastAt_ <= keep_)
        return last_;
    reading_ = true;
    // Taken before the read because the table may change while it runs: with a keep of 100 ms and
    // a read of 20 ms, the snapshot serves for 80 ms after it arrives.
    const auto startedAt = std::chrono::steady_clock::now();
    lock.unlock();
    std::shared_ptr<Snapshot> snapshot;
    try {
        snapshot = std::make_shared<Snapshot>();
        snapshot->locks = ReadLockSnapshot(lockTable_, &snapshot->leases);
        snapshotsRead.fetch_add(1, std::memory_order_relaxed);
    } catch (...) {
        // reading_ is cleared on failure too, or the waiting callers would never get on; one of
        // them then tries the read itself.
        lock.lock();
        reading_ = false;
        read_.notify_all();
        throw;
    }
    lock.lock();
    last_ = std::move(snapshot);
    lastAt_ = startedAt;
    reading_ = false;
    read_.notify_all();
    return last_;
}

std::size_t LockTablePass::SnapshotsRead()
{
    return snapshotsRead.load(std::memory_order_relaxed);
}

OpenCheckRun::OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength,
                           const std::string& lockTable, const std::string& processes)
    : OpenCheckRun(paths, baseLength, WorkersFor(paths.size()), lockTable, processes)
{
}

OpenCheckRun::OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, OpenFilesPass& openFiles,
                           LockTablePass& lockTable)
    : OpenCheckRun(paths, baseLength, WorkersFor(paths.size()), lockTable.LockTable(), &openFiles, nullptr, &lockTable)
{
}

OpenCheckRun::OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, unsigned workers,
                           const std::string& lockTable, const std::string& processes)
    : OpenCheckRun(paths, baseLength, workers, lockTable, nullptr, std::make_unique<OpenFilesPass>(processes))
{
}

OpenCheckRun::OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, unsigned workers,
                           const std::string& lockTable, OpenFilesPass& openFiles)
    : OpenCheckRun(paths, baseLength, workers, lockTable, &openFiles, nullptr)
{
}

// Members are initialised in the order of their declaration, on which this list relies: runs_
// comes before results_, snapshot_ before taker_, ownPass_ before pass_. The run count is rounded
// up: 130 paths give (130 + 63) / 64 = 3 runs, the last of two paths.
OpenCheckRun::OpenCheckRun(const std::vector<std::string>& paths, std::uint32_t baseLength, unsigned workers,
                           const std::string& lockTable, OpenFilesPass* shared, std::unique_ptr<OpenFilesPass> own,
                           LockTablePass* tablePass)
    : paths_(paths),
      baseLength_(baseLength),
      runs_((paths.size() + kRunLength - 1) / kRunLength),
      // Where the table cannot be trusted anyway, the workers probe at once
      // rather than answer without the open and leave every file to be
      // checked again.
      snapshot_(paths.size() >= FileOpenChecker::kSnapshotFrom && !lockTable.empty() && LockTableMayBeTrusted()),
      taker_(probes_, snapshot_),
      tablePass_(tablePass),
      ownPass_(std::move(own)),
      pass_(shared ? *shared : *ownPass_),
      results_(std::min(runs_, kAhead) * kRunLength)
{
    // Threads that cannot be had leave their share to the taker; a reader
    // of the table that cannot be had leaves the snapshot unread, so that
    // the locks are probed.
    const auto start = [this](auto&& job) {
        try {
            threads_.emplace_back(std::forward<decltype(job)>(job));
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    };
    threads_.reserve(workers + 2);
    // The pass is read (or waited for, where another examination of the
    // sweep is reading it) beside the checks; read once, it is at hand.
    openFilesWanted_ = !paths.empty() && pass_.Wanted();
    if (openFilesWanted_) {
        const bool reading = start([this] {
            const std::optional<LockSnapshot>& open = pass_.Files();
            const std::lock_guard<std::mutex> lock(mutex_);
            openFiles_ = &open;
            openFilesRead_ = true;
            checked_.notify_all();
        });
        if (!reading) {
            openFiles_ = &pass_.Files();
            openFilesRead_ = true;
        }
    }
    if (snapshot_) {
        // lockTable is captured by copy, since the caller's string may be gone before the thread
        // reads it. The mutex is taken only after the slow read.
        const bool reading = start([this, lockTable] {
            LockSnapshot leases;
            std::optional<LockSnapshot> locks;
            if (tablePass_) {
                const std::shared_ptr<const LockTablePass::Snapshot> snapshot = tablePass_->Get();
                locks = snapshot->locks;
                leases = snapshot->leases;
            } else {
                locks = ReadLockSnapshot(lockTable, &leases);
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            locks_ = std::move(locks);
            leases_ = std::move(leases);
            snapshotRead_ = true;
            checked_.notify_all();
        });
        if (!reading)
            snapshotRead_ = true;
    }
    // The calling thread checks runs too, so one worker fewer than there are runs is enough: 4
    // runs and 7 workers asked for give 3. Zero runs are singled out because runs_ - 1 would wrap.
    workers = static_cast<unsigned>(std::min<std::size_t>(workers, runs_ > 0 ? runs_ - 1 : 0));
    for (unsigned i = 0; i < workers && start([this] { Work(); }); ++i) {}
}

OpenCheckRun::~OpenCheckRun()
{
    {
        // Set under the mutex, so that a worker between testing its condition and falling asleep
        // cannot miss it. A run already being checked is finished first.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    room_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

// Called without the mutex: the slot belongs to the thread that claimed the run until slotRun_
// names that run. Run 258 covers the paths from 16512 on and goes to slot 2, which starts at
// results_[128].
void OpenCheckRun::CheckRun(std::size_t run, FileOpenChecker& checker)
{
    const std::size_t first = run * kRunLength;
    const std::size_t end = std::min(first + kRunLength, paths_.size());
    Checked* const slot = &results_[(run % kAhead) * kRunLength];
    for (std::size_t i = first; i < end; ++i) {
        slot[i - first].result = checker.Check(paths_[i], baseLength_);
        slot[i - first].lockLeftOpen = checker.LockLeftOpen();
        slot[i - first].openSkipped = checker.OpenSkipped();
    }
}

void OpenCheckRun::Work()
{
    FileOpenChecker checker(probes_, snapshot_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Run taking_ + 256 shares the slot of run taking_, whose results are still being handed
        // out, so it may not be claimed before taking_ moves on.
        room_.wait(lock, [this] { return stop_ || next_ >= runs_ || next_ < taking_ + kAhead; });
        if (stop_ || next_ >= runs_)
            return;
        const std::size_t run = next_++;
        lock.unlock();
        CheckRun(run, checker);
        lock.lock();
        slotRun_[run % kAhead] = run + 1;
        checked_.notify_all();
    }
}

// One round of Work() for the calling thread, returning false instead of waiting when no run may
// be claimed. Nobody is notified, as only the calling thread waits on checked_.
bool OpenCheckRun::CheckOneAhead(std::unique_lock<std::mutex>& lock)
{
    if (next_ >= runs_ || next_ >= taking_ + kAhead)
        return false;
    const std::size_t run = next_++;
    lock.unlock();
    CheckRun(run, taker_);
    lock.lock();
    slotRun_[run % kAhead] = run + 1;
    return true;
}

// done is tested with the mutex held, again after each run checked and each wake-up, so spurious
// wake-ups do no harm. Without workers, this loop is what gets the runs checked.
template <typename Done>
void OpenCheckRun::WaitHelping(std::unique_lock<std::mutex>& lock, Done done)
{
    while (!done()) {
        if (!CheckOneAhead(lock))
            checked_.wait(lock);
    }
}

const OpenCheckResult& OpenCheckRun::Next()
{
    const std::size_t index = taken_++;
    const std::size_t run = index / kRunLength;
    // ready_ belongs to the calling thread alone, so this wait and its mutex are needed only for
    // the first path of a run.
    if (ready_ != run + 1) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (run != taking_) {
            taking_ = run; // the run before is done with: its slot may be checked anew
            room_.notify_all();
        }
        // The run's number is compared, since the slot may still name the run 256 earlier: slot 0
        // holds 1 for run 0 and 257 for run 256.
        WaitHelping(lock, [this, run] { return slotRun_[run % kAhead] == run + 1; });
        ready_ = run + 1;
    }
    Checked& checked = results_[(run % kAhead) * kRunLength + index % kRunLength];
    if (checked.lockLeftOpen) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            WaitHelping(lock, [this] { return snapshotRead_; });
        }
        // The snapshot is written once, so it is read here without the mutex; the binary searches
        // need it sorted. A leased file whose open was skipped is not failed here but checked
        // again.
        const bool leased = checked.openSkipped && locks_
                            && std::binary_search(leases_.begin(), leases_.end(), *checked.lockLeftOpen);
        if (locks_ && !leased) {
            if (std::binary_search(locks_->begin(), locks_->end(), *checked.lockLeftOpen)) {
                checked.result = OpenCheckResult{};
                checked.result.failure = OpenCheckFailure::Locked;
            }
        } else {
            // The file is checked again, asking its own locks (and, opened,
            // meeting its lease).
            if (!prober_)
                prober_ = std::make_unique<FileOpenChecker>(probes_, false);
            checked.result = prober_->Check(paths_[index], baseLength_);
        }
        checked.lockLeftOpen.reset();
        checked.openSkipped = false;
    }
    if (openFilesWanted_ && checked.result.Passed()) {
        if (!openFilesKnown_) {
            std::unique_lock<std::mutex> lock(mutex_);
            WaitHelping(lock, [this] { return openFilesRead_; });
            openFilesKnown_ = true;
        }
        const FileIdentity& identity = checked.result.identity;
        const LockedFile file{major(identity.device), minor(identity.device), identity.inode};
        if (*openFiles_ && std::binary_search((*openFiles_)->begin(), (*openFiles_)->end(), file)) {
            checked.result = OpenCheckResult{};
            checked.result.failure = OpenCheckFailure::Locked;
        }
    }
    return checked.result;
}

} // namespace platform
