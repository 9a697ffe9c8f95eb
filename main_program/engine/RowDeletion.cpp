#include "main_program/engine/RowDeletion.h"

#include "main_program/engine/FileDeletion.h"
#include "platform/files/UserFormat.h"
#include "platform/wording/UserText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <sched.h>

namespace dustrel {

namespace {

// How often a long pass shows how far it is, and how many files go between
// two looks at the clock.
constexpr std::chrono::milliseconds kProgressEvery{250};
constexpr std::size_t kFilesPerClockLook = 32;

} // namespace

std::string DeletingText(std::size_t done, std::size_t total)
{
    const std::string& separator = platform::CurrentUserFormat().groupSeparator;
    return platform::UserText("dustrel::RowDeletion", QT_TRANSLATE_NOOP("dustrel::RowDeletion", "Deleting %1 of %2..."),
                              {platform::FormatGrouped(static_cast<std::int64_t>(done), separator),
                               platform::FormatGrouped(static_cast<std::int64_t>(total), separator)});
}

namespace {

using Clock = std::chrono::steady_clock;

// Deleted rows wait here, at their positions as the pass began, until the
// next batch leaves the list; the selection is in list order, so every row
// of an earlier batch came before the rows still to come.
class RemovedRows {
public:
    explicit RemovedRows(FoundFileRows& list) : list_(list) {}

    // Where a row of the pass's start stands now.
    std::size_t Now(std::size_t original) const { return original - removed_; }
    void Add(std::size_t original) { batch_.push_back(original); }

    void Flush()
    {
        if (batch_.empty())
            return;
        for (std::size_t& row : batch_)
            row -= removed_;
        list_.RemoveRows(batch_);
        removed_ += batch_.size();
        batch_.clear();
    }

private:
    FoundFileRows& list_;
    std::vector<std::size_t> batch_;
    std::size_t removed_ = 0;
};

std::size_t DeleteOneByOne(FoundFileRows& list, const std::vector<std::size_t>& selected, bool useRecycleBin,
                           LastDeletionWriter* record)
{
    FileDeleter deleter(useRecycleBin);
    RemovedRows gone(list);
    std::size_t failed = 0;
    Clock::time_point shown = Clock::now();
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const std::size_t original = selected[i];
        const std::size_t row = gone.Now(original);
        if (deleter.Delete(list.RowPath(row), list.RowReach(row), record)) {
            gone.Add(original);
        } else {
            list.RowNotDeleted(row, errno);
            ++failed;
        }
        if ((i + 1) % kFilesPerClockLook == 0 && Clock::now() - shown >= kProgressEvery) {
            gone.Flush();
            list.ShowDeletionProgress(i + 1, selected.size());
            shown = Clock::now();
        }
    }
    gone.Flush();
    return failed;
}

// Deleting for good is mostly the file system's work on each folder, and
// folders can be worked on side by side: one deleter a processor, up to
// this many.
constexpr unsigned kMostDeleters = 8;
// Fewer files than this are not worth a thread.
constexpr std::size_t kFilesForThreads = 64;
// The rows read are handed to the deleters in large parts, so that each can
// take its files folder by folder (a list sorted by name takes turns
// between folders, and a file system deletes far faster in one folder at a
// time); a slow list still hands them over this often.
constexpr std::size_t kFilesPerHandOver = 4096;
constexpr std::chrono::milliseconds kHandOverEvery{20};
// Rows read ahead of the deleters at most: what waits holds a copy of its
// path.
constexpr std::size_t kMostAhead = 128 * 1024;

unsigned DeletersFor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int processors = 0;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        processors = CPU_COUNT(&allowed);
    if (processors <= 0)
        processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min<unsigned>(static_cast<unsigned>(processors), kMostDeleters);
}

// The rows' files deleted for good by a few threads, each taking whole
// folders, while this thread reads the rows and reports: every row is read
// once, in list order, as the one-by-one pass reads it, and its outcome is
// told in list order too, so the list, its failures and the progress come
// out as that pass gives them. The files of one folder, and every row of
// one file (a file listed twice, or another name of it), go to one
// deleter; the rows of one folder keep their list order.
class DeletionCrew {
public:
    // Throws std::system_error when no thread can be had.
    explicit DeletionCrew(std::size_t files, unsigned deleters)
        : outcomes_(new std::atomic<int>[files]),
          crew_(deleters)
    {
        for (std::size_t i = 0; i < files; ++i)
            outcomes_[i].store(kPending, std::memory_order_relaxed);
        try {
            for (Deleter& deleter : crew_)
                deleter.thread = std::thread([this, &deleter, deleters] { Work(deleter, deleters); });
        } catch (...) {
            End();
            throw;
        }
    }
    ~DeletionCrew() { End(); }
    DeletionCrew(const DeletionCrew&) = delete;
    DeletionCrew& operator=(const DeletionCrew&) = delete;

    static constexpr int kPending = -2;
    static constexpr int kDeleted = -1;

    void Add(std::size_t index, std::string path, platform::FileReach reach)
    {
        const std::size_t slash = path.rfind('/');
        const std::size_t folder = slash == std::string::npos ? 0 : slash;
        const unsigned to = DeleterOf(std::string_view(path).substr(0, folder), reach.identity);
        std::vector<Job>& held = crew_[to].held;
        held.push_back({index, folder, std::move(path), reach});
        if (held.size() >= kFilesPerHandOver)
            HandOver(crew_[to]);
    }

    // What is held goes to the deleters once in a while, so that rows read
    // slowly are not kept waiting.
    void HandOverNowAndThen()
    {
        if (Clock::now() - handedOver_ < kHandOverEvery)
            return;
        for (Deleter& deleter : crew_)
            HandOver(deleter);
        handedOver_ = Clock::now();
    }

    // With `read` rows read, waits (everything held handed over) while too
    // many of them wait for their deleters, or until `until`.
    void KeepUp(std::size_t read, Clock::time_point until)
    {
        if (read - done_.load(std::memory_order_acquire) <= kMostAhead)
            return;
        for (Deleter& deleter : crew_)
            HandOver(deleter);
        handedOver_ = Clock::now();
        std::unique_lock lock(doneMutex_);
        waiting_ = true;
        doneCv_.wait_until(lock, until,
                           [&] { return read - done_.load(std::memory_order_acquire) <= kMostAhead / 2; });
        waiting_ = false;
    }

    // kPending, kDeleted, or the errno the file failed with.
    int Outcome(std::size_t index) const { return outcomes_[index].load(std::memory_order_acquire); }

    // Waits until the outcome of `index` is known, or `until`.
    void WaitFor(std::size_t index, Clock::time_point until)
    {
        std::unique_lock lock(doneMutex_);
        waiting_ = true;
        doneCv_.wait_until(lock, until, [&] { return Outcome(index) != kPending; });
        waiting_ = false;
    }

    // No more rows: the deleters finish what they were given and end.
    void Close()
    {
        for (Deleter& deleter : crew_) {
            HandOver(deleter);
            {
                const std::lock_guard lock(deleter.mutex);
                deleter.closed = true;
            }
            deleter.cv.notify_one();
        }
    }

private:
    struct Job {
        std::size_t index;
        std::size_t folder; // where the folder's text ends in the path
        std::string path;
        platform::FileReach reach;

        std::string_view Folder() const { return std::string_view(path).substr(0, folder); }
    };
    struct Deleter {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable cv;
        std::vector<Job> given; // under mutex
        bool closed = false;    // under mutex
        std::vector<Job> held;  // the reading thread's, not yet given
    };
    struct IdentityHash {
        std::size_t operator()(const platform::FileIdentity& id) const
        {
            return std::hash<std::uint64_t>()(id.inode * 31 + id.device);
        }
    };
    struct SameIdentity {
        bool operator()(const platform::FileIdentity& a, const platform::FileIdentity& b) const
        {
            return a.device == b.device && a.inode == b.inode;
        }
    };

    unsigned DeleterOf(std::string_view folder, const platform::FileIdentity& identity)
    {
        const auto [at, added] = byFile_.try_emplace(
            identity, static_cast<unsigned>(std::hash<std::string_view>()(folder) % crew_.size()));
        return at->second;
    }

    void HandOver(Deleter& deleter)
    {
        if (deleter.held.empty())
            return;
        bool wake = false;
        {
            const std::lock_guard lock(deleter.mutex);
            wake = deleter.given.empty();
            if (wake)
                deleter.given.swap(deleter.held);
            else
                deleter.given.insert(deleter.given.end(), std::make_move_iterator(deleter.held.begin()),
                                     std::make_move_iterator(deleter.held.end()));
        }
        deleter.held.clear();
        if (wake)
            deleter.cv.notify_one();
    }

    void Work(Deleter& self, unsigned deleters)
    {
        FileDeleter deleter(false, deleters);
        std::vector<Job> jobs;
        for (;;) {
            {
                std::unique_lock lock(self.mutex);
                self.cv.wait(lock, [&] { return !self.given.empty() || self.closed; });
                if (self.given.empty())
                    return;
                jobs.swap(self.given);
            }
            // Folder by folder; the rows of one file keep their order.
            std::stable_sort(jobs.begin(), jobs.end(),
                             [](const Job& a, const Job& b) { return a.Folder() < b.Folder(); });
            for (const Job& job : jobs) {
                const bool deleted = deleter.Delete(job.path, job.reach);
                outcomes_[job.index].store(deleted ? kDeleted : std::max(errno, 0), std::memory_order_release);
            }
            done_.fetch_add(jobs.size(), std::memory_order_release);
            jobs.clear();
            const std::lock_guard lock(doneMutex_);
            if (waiting_)
                doneCv_.notify_one();
        }
    }

    void End()
    {
        Close();
        for (Deleter& deleter : crew_)
            if (deleter.thread.joinable())
                deleter.thread.join();
    }

    std::unique_ptr<std::atomic<int>[]> outcomes_;
    std::vector<Deleter> crew_;
    std::unordered_map<platform::FileIdentity, unsigned, IdentityHash, SameIdentity> byFile_;
    std::mutex doneMutex_;
    std::condition_variable doneCv_;
    bool waiting_ = false; // under doneMutex_
    std::atomic<std::size_t> done_{0};
    Clock::time_point handedOver_ = Clock::now();
};

std::size_t DeleteSideBySide(FoundFileRows& list, const std::vector<std::size_t>& selected, unsigned deleters)
{
    std::optional<DeletionCrew> made;
    try {
        made.emplace(selected.size(), deleters);
    } catch (const std::system_error&) {
        // No thread to be had: the files go one by one, as they always may.
        return DeleteOneByOne(list, selected, false, nullptr);
    }
    DeletionCrew& crew = *made;
    RemovedRows gone(list);
    std::size_t failed = 0;
    std::size_t told = 0;
    // The outcomes known so far, in list order.
    const auto tell = [&] {
        for (; told < selected.size(); ++told) {
            const int outcome = crew.Outcome(told);
            if (outcome == DeletionCrew::kPending)
                break;
            if (outcome == DeletionCrew::kDeleted) {
                gone.Add(selected[told]);
            } else {
                list.RowNotDeleted(gone.Now(selected[told]), outcome);
                ++failed;
            }
        }
    };
    Clock::time_point shown = Clock::now();
    const auto showProgress = [&] {
        if (Clock::now() - shown < kProgressEvery)
            return;
        gone.Flush();
        list.ShowDeletionProgress(told, selected.size());
        shown = Clock::now();
    };
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const std::size_t row = gone.Now(selected[i]);
        crew.Add(i, list.RowPath(row), list.RowReach(row));
        if ((i + 1) % kFilesPerClockLook == 0) {
            crew.HandOverNowAndThen();
            crew.KeepUp(i + 1, shown + kProgressEvery);
            tell();
            showProgress();
        }
    }
    crew.Close();
    for (;;) {
        tell();
        if (told == selected.size())
            break;
        crew.WaitFor(told, shown + kProgressEvery);
        showProgress();
    }
    gone.Flush();
    return failed;
}

} // namespace

std::size_t DeleteSelectedRows(FoundFileRows& list, bool useRecycleBin, LastDeletionWriter* record)
{
    const std::vector<std::size_t> selected = list.SelectedRows();
    // Into the trash every move is told to the record in the pass's order.
    if (useRecycleBin || selected.size() < kFilesForThreads)
        return DeleteOneByOne(list, selected, useRecycleBin, record);
    return DeleteSideBySide(list, selected, DeletersFor());
}

} // namespace dustrel
