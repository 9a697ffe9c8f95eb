#include "main_program/engine/Tscnfile.h"

#include "main_program/engine/ContentTest.h"
#include "main_program/engine/NameExceptions.h"
#include "main_program/engine/ScanLine.h"

#include "platform/fileaccess/BrokenLink.h"
#include "platform/files/DirReader.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/MountTable.h"
#include "platform/files/Paths.h"
#include "platform/files/UserFormat.h"
#include "platform/files/Wildcard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// How a walk keeps its place (TFileScan::Walker, one per start folder):
//
//   stack_   one Frame per folder from the start folder [0] down to the
//            folder being read or whose subfolders are due (back()):
//              fd         its descriptor; -1 after it lay more than
//                         kOpenFolders levels above back(), until it is
//                         reopened (the start folder's never closes)
//              dev, ino   its identity, taken when fd was closed early, so
//                         that reopening it by name finds this folder or none
//              pathLen    the length of its text in path_, closing "/" included
//              namesBegin, nextName, namesEnd
//                         its subfolders in names_: [namesBegin, namesEnd)
//                         as listed, [nextName, namesEnd) still to walk
//   path_    the text of back(): "/start/a/b/". Each frame's text is the
//            first pathLen bytes of it, so a folder's text is never copied;
//            a file's line is path_ up to back().pathLen plus its name.
//   names_   the pending subfolder names of every frame, NUL-separated, one
//            block per frame in stack order: a child's block follows its
//            parent's, and popping a frame cuts names_ back to namesBegin.
//   scratch_ the name being reopened on the way down in EnsureOpen.
//   reader_  one getdents64 buffer for the whole walk, attached to the
//            folder being read and released after it.
//   block_   the content test's read buffer, made once for the whole walk.
//   age_     the age criterion's bounds for today, worked out again only
//            when the day changes during a walk.
//
// A folder is read in one pass: its matching files are examined as they are
// listed, its subfolders only noted; then the subfolders are walked in the
// order listed, depth first. Closed frames are reopened from the nearest open
// ancestor, name by name, when their next subfolder is due.

namespace dustrel {

namespace {

// Whether openat2 is there to open a folder without crossing a mount.
std::atomic<bool> openWithoutCrossing{true};

} // namespace

// One walk. Iterative, with an explicit stack of folders, so that the depth
// of a tree costs neither C++ stack nor, beyond kOpenFolders levels, file
// descriptors: deeper folders are reopened from the nearest open ancestor
// when their next subfolder is due.
class TFileScan::Walker {
public:
    // With record, the walk runs on a thread of its own: the lines of the
    // files that pass go into record (there is no content test, label or
    // pump then: those are the caller's), and it ends when stop is set.
    Walker(TFileScan& scan, bool stayOnMount, std::vector<std::string>* record = nullptr,
           const std::atomic<bool>* stop = nullptr)
        : scan_(scan),
          record_(record),
          stop_(stop),
          pattern_(scan.FileSpecs),
          except_(scan.ExceptSpecs),
          takeHidden_(scan.FileType.Contains(TFileAttr::ftHidden)),
          needStat_(scan.FileSizeComp != TFileCompType::fctNone || scan.FileAgeComp != TFileCompType::fctNone
                    || scan.ShowSize || scan.ShowDate || scan.ShowAttr),
          stayOnMount_(stayOnMount),
          kept_(scan.keptWalk_)
    {
        if (scan.ShowAttr)
            user_ = platform::UserIdentity::Current();
    }

    ~Walker()
    {
        for (const Frame& frame : stack_)
            if (frame.fd >= 0)
                close(frame.fd);
    }

    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    void Run(std::string_view folder)
    {
        const int fd = OpenStart(folder);
        if (fd >= 0)
            WalkFrom(fd, std::string(path_));
    }

    // The start folder opened (its text in path_), and its mount noted;
    // -1 where it cannot be.
    int OpenStart(std::string_view folder)
    {
        path_ = platform::IncludeTrailingSeparator(folder);
        platform::DirReader opener;
        if (!opener.Open(path_.c_str()))
            return -1;
        const int fd = opener.Release();
        struct stat rootStat {};
        if (fstat(fd, &rootStat) == 0)
            scan_.LocationIdentity = platform::IdentityOf(rootStat);
        if (kept_ && kept_->KeepsStart(fd)) {
            close(fd);
            return -1;
        }
        bool rootIsMountRoot = false;
        if (stayOnMount_ && !MountOf(fd, rootMount_, rootIsMountRoot)) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // Where a walk on another thread examines its files into, job by job.
    void Record(std::vector<std::string>* record) { record_ = record; }

    std::uint64_t StartMount() const { return rootMount_; }
    void SetStartMount(std::uint64_t mount) { rootMount_ = mount; }

    // Whether the folder open at fd, a subfolder of the start folder, is
    // one the walk enters (on the start folder's mount).
    bool Enters(int fd) const
    {
        std::uint64_t mount = 0;
        bool mountRoot = false;
        return !stayOnMount_ || (MountOf(fd, mount, mountRoot) && mount == rootMount_ && !mountRoot);
    }

    // The subfolder name of the folder open at parentFd opened as the walk
    // enters a folder: never through a link, and, staying on the mount,
    // not where another mount is on it. -1 where it is not entered.
    int OpenSubfolder(int parentFd, const char* name)
    {
        if (stayOnMount_ && openWithoutCrossing.load(std::memory_order_relaxed)) {
            // One call asks the mount question too: the kernel refuses
            // (EXDEV) to step onto another mount, bind mounts included.
            open_how how{};
            how.flags = O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
            how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
            const long fd = syscall(SYS_openat2, parentFd, name, &how, sizeof how);
            if (fd >= 0)
                return static_cast<int>(fd);
            if (errno == EXDEV || errno == ENOENT)
                return -1;
            if (errno == ENOSYS)
                openWithoutCrossing.store(false, std::memory_order_relaxed);
            // Anything else (a sandbox's EPERM, a link) the plain open tells.
        }
        const int fd = platform::DirReader::OpenFolderAt(parentFd, name);
        if (fd >= 0 && !Enters(fd)) {
            close(fd);
            return -1;
        }
        return fd;
    }


    // Reads the one folder open at fd (folder: its text, closing separator
    // included) and gives the names of its subfolders to enter, in order;
    // the descriptor stays open.
    void ReadOne(int fd, const std::string& folder, std::vector<std::string>& subfolders)
    {
        path_ = folder;
        Frame frame;
        frame.fd = fd;
        frame.pathLen = path_.size();
        stack_.push_back(frame);
        ReadFolder(stack_.back());
        const Frame& read = stack_.back();
        for (std::size_t at = read.namesBegin; at < read.namesEnd;) {
            const std::size_t length = std::strlen(names_.c_str() + at);
            subfolders.emplace_back(names_, at, length);
            at += length + 1;
        }
        names_.resize(read.namesBegin);
        stack_.pop_back();
    }

    // The walk of the folder open at fd (whose text is folder) and below;
    // closes fd.
    void WalkFrom(int fd, const std::string& folder)
    {
        path_ = folder;
        Frame root;
        root.fd = fd;
        root.pathLen = path_.size();
        stack_.push_back(root);
        ReadFolder(stack_.back());

        while (!stack_.empty() && !Stopped()) {
            Frame& top = stack_.back();
            if (top.nextName >= top.namesEnd) {
                if (top.fd >= 0)
                    close(top.fd);
                names_.resize(top.namesBegin);
                stack_.pop_back();
                continue;
            }
            const std::size_t nameAt = top.nextName;
            const std::size_t nameLen = std::strlen(names_.c_str() + nameAt);
            top.nextName = nameAt + nameLen + 1;
            const int parentFd = EnsureOpen(stack_.size() - 1);
            if (parentFd < 0) {
                top.nextName = top.namesEnd; // out of reach now; its other subfolders too
                continue;
            }
            const int childFd = OpenSubfolder(parentFd, names_.c_str() + nameAt);
            if (childFd < 0)
                continue;
            path_.resize(top.pathLen);
            path_.append(names_, nameAt, nameLen);
            path_ += platform::kPathSeparator;
            Frame child;
            child.fd = childFd;
            child.pathLen = path_.size();
            stack_.push_back(child);
            LimitOpenFolders();
            ReadFolder(stack_.back());
        }
        // A stopped walk leaves the walker ready for another.
        for (const Frame& frame : stack_)
            if (frame.fd >= 0)
                close(frame.fd);
        stack_.clear();
        names_.clear();
    }

private:
    struct Frame {
        int fd = -1;
        std::size_t pathLen = 0;    // folder text, closing separator included
        std::size_t namesBegin = 0; // its subfolders' names in names_
        std::size_t namesEnd = 0;
        std::size_t nextName = 0;
        dev_t dev = 0; // identity, recorded when the descriptor is closed early
        ino_t ino = 0;
    };

    static constexpr std::size_t kOpenFolders = 32;

    // The mount a folder belongs to, and whether it is the root of one. The
    // mount id tells a bind mount from the file system it shows (both have
    // one device number); where the kernel gives no mount id, the device
    // and the mount-root mark stand in, the mark catching a bind mount of
    // the same device.
    static bool MountOf(int fd, std::uint64_t& mount, bool& mountRoot)
    {
        struct statx stx {};
        if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &stx) != 0)
            return false;
        mount = (stx.stx_mask & STATX_MNT_ID) ? stx.stx_mnt_id
                                              : (std::uint64_t{stx.stx_dev_major} << 32 | stx.stx_dev_minor);
        mountRoot = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0
                    && (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        return true;
    }

    std::string_view FolderText() const { return std::string_view(path_.data(), stack_.back().pathLen); }

    bool Stopped() const { return stop_ ? stop_->load(std::memory_order_relaxed) : scan_.StopScan; }
    // The user interface is let in only on its own thread.
    void Yield()
    {
        if (!stop_)
            scan_.Pump.Yield();
    }

    // Closes the descriptor of the folder kOpenFolders levels up (the start
    // folder stays open: every reopening begins there at the latest).
    void LimitOpenFolders()
    {
        if (stack_.size() <= kOpenFolders + 1)
            return;
        Frame& far = stack_[stack_.size() - 1 - kOpenFolders];
        if (far.fd < 0)
            return;
        struct stat st {};
        if (fstat(far.fd, &st) == 0) {
            far.dev = st.st_dev;
            far.ino = st.st_ino;
        }
        close(far.fd);
        far.fd = -1;
    }

    // The descriptor of stack_[index], reopened name by name (never through
    // a link) from the nearest open ancestor when it was closed. The folders
    // passed on the way stay open while they are within kOpenFolders of
    // index, so walking back up reopens only every kOpenFolders levels.
    int EnsureOpen(std::size_t index)
    {
        if (stack_[index].fd >= 0)
            return stack_[index].fd;
        std::size_t open = index;
        while (stack_[open].fd < 0)
            --open;
        for (std::size_t k = open + 1; k <= index; ++k) {
            const std::size_t nameBegin = stack_[k - 1].pathLen;
            scratch_.assign(path_, nameBegin, stack_[k].pathLen - 1 - nameBegin);
            const int fd = platform::DirReader::OpenFolderAt(stack_[k - 1].fd, scratch_.c_str());
            struct stat st {};
            if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_dev != stack_[k].dev || st.st_ino != stack_[k].ino)) {
                close(fd); // renamed or replaced since: not the folder we were in
                return -1;
            }
            if (fd < 0)
                return -1;
            stack_[k].fd = fd;
            if (k - 1 > open && k - 1 + kOpenFolders < index) {
                close(stack_[k - 1].fd);
                stack_[k - 1].fd = -1;
            }
        }
        return stack_[index].fd;
    }

    // Whether a file (or a link) of this name is the rule's: not hidden
    // unless asked, matching the pattern, no exception, not kept.
    bool TakesName(const KeptWalk::Names* keptHere, int folderFd, std::string_view name) const
    {
        return (takeHidden_ || !platform::IsHiddenName(name)) && pattern_.Matches(name) && !except_.Matches(name)
               && !(keptHere && KeptWalk::KeepsFile(*keptHere, folderFd, name));
    }

    // The files of one folder, in the order the file system lists them;
    // its subfolders are noted for later, in the same order.
    void ReadFolder(Frame& frame)
    {
        if (scan_.FileAgeComp != TFileCompType::fctNone) {
            const std::time_t now = scan_.AgeMoment ? *scan_.AgeMoment : std::time(nullptr);
            if (!ageReady_ || !age_.Covers(now)) {
                age_ = LastWriteRange(scan_.FileAgeComp, scan_.FileAge, now);
                ageReady_ = true;
            }
        }
        frame.namesBegin = frame.nextName = names_.size();
        // One look a folder: only where kept places lie is a name looked up.
        const KeptWalk::Names* keptHere = kept_ ? kept_->In(FolderText()) : nullptr;
        reader_.Attach(frame.fd);
        platform::DirEntry entry;
        while (!Stopped() && reader_.Next(entry)) {
            switch (entry.type) {
            case platform::EntryType::Directory:
                // Only the hidden folders stay out ("." and ".." among them):
                // a dot elsewhere in a name is ordinary here (conf.d,
                // python3.11), not the mark of a file that it was on Windows.
                if (scan_.IncSubDir && !platform::IsHiddenName(entry.name) && !except_.Matches(entry.name)
                    && !(keptHere && KeptWalk::KeepsFolder(*keptHere, frame.fd, entry.name))) {
                    names_ += entry.name;
                    names_ += '\0';
                }
                break;
            case platform::EntryType::Regular:
                if (TakesName(keptHere, frame.fd, entry.name)) {
                    if (record_)
                        RecordFile(frame.fd, entry.name);
                    else
                        ExamineFile(frame.fd, entry.name);
                    continue;
                }
                break;
            case platform::EntryType::Symlink:
                // The link's own name counts, never its target's.
                if (scan_.TakeBrokenLinks && TakesName(keptHere, frame.fd, entry.name)) {
                    if (record_)
                        RecordLink(frame.fd, entry.name);
                    else
                        ExamineLink(frame.fd, entry.name);
                    continue;
                }
                break;
            default: break;
            }
            // Passed over without a turn of its own: still let the user
            // interface in now and then in a folder of nothing but such.
            Yield();
        }
        frame.fd = reader_.Release();
        frame.namesEnd = names_.size();
        if (scan_.IncSubDir && !Stopped())
            Yield();
    }

    // ExamineFile on a thread of its own, without the content test.
    void RecordFile(int dirfd, std::string_view name)
    {
        bool matching = true;
        struct stat st {};
        if (needStat_)
            matching = platform::StatAt(dirfd, name.data(), st) && S_ISREG(st.st_mode);
        if (matching && scan_.FileSizeComp != TFileCompType::fctNone)
            matching = Passes(scan_.FileSizeComp, st.st_size, scan_.FileSize);
        if (matching && scan_.FileAgeComp != TFileCompType::fctNone)
            matching = age_.Passes(st.st_mtim.tv_sec);
        if (matching)
            record_->push_back(MakeLine(dirfd, name, st));
    }

    // Whether the link passes: it leads nowhere, and its own size and time
    // (into st) meet the criteria. Neither the link nor its target is
    // opened; a link holds no text for a content test to find.
    bool LinkPasses(int dirfd, std::string_view name, struct stat& st)
    {
        if (!scan_.SearchString.empty() || !platform::StatAt(dirfd, name.data(), st) || !S_ISLNK(st.st_mode))
            return false;
        if (scan_.FileSizeComp != TFileCompType::fctNone && !Passes(scan_.FileSizeComp, st.st_size, scan_.FileSize))
            return false;
        if (scan_.FileAgeComp != TFileCompType::fctNone && !age_.Passes(st.st_mtim.tv_sec))
            return false;
        return platform::LinkLeadsNowhere(dirfd, name.data());
    }

    void RecordLink(int dirfd, std::string_view name)
    {
        struct stat st {};
        if (LinkPasses(dirfd, name, st))
            record_->push_back(MakeLine(dirfd, name, st));
    }

    void ExamineLink(int dirfd, std::string_view name)
    {
        ThrottledPump& pump = scan_.Pump;
        pump.Yield();
        if (scan_.CurrInfoLabel)
            scan_.CurrInfoLabel->ShowEntry(FolderText(), name);
        pump.Yield();
        struct stat st {};
        if (LinkPasses(dirfd, name, st))
            AddLine(dirfd, name, st);
        pump.Yield();
    }

    void ExamineFile(int dirfd, std::string_view name)
    {
        ThrottledPump& pump = scan_.Pump;
        pump.Yield();
        if (scan_.CurrInfoLabel)
            scan_.CurrInfoLabel->ShowEntry(FolderText(), name);
        pump.Yield();
        bool matching = true;
        struct stat st {};
        if (needStat_)
            matching = platform::StatAt(dirfd, name.data(), st) && S_ISREG(st.st_mode);
        if (matching && scan_.FileSizeComp != TFileCompType::fctNone)
            matching = Passes(scan_.FileSizeComp, st.st_size, scan_.FileSize);
        if (matching) {
            pump.Yield();
            if (scan_.FileAgeComp != TFileCompType::fctNone)
                matching = age_.Passes(st.st_mtim.tv_sec);
        }
        if (matching) {
            pump.Yield();
            if (!scan_.SearchString.empty()) {
                switch (ContentTest(dirfd, name.data(), scan_.SearchString, scan_.CaseSense, pump, block_)) {
                case ContentTestResult::Found: break;
                case ContentTestResult::NotFound: matching = false; break;
                case ContentTestResult::Error:
                    matching = false;
                    scan_.FileList.push_back(std::string("*** Error Scanning: ").append(FolderText()).append(name));
                    break;
                }
            }
        }
        if (matching) {
            pump.Yield();
            AddLine(dirfd, name, st);
        }
        pump.Yield();
    }

    void AddLine(int dirfd, std::string_view name, const struct stat& st)
    {
        scan_.FileList.push_back(MakeLine(dirfd, name, st));
        scan_.OfferLines();
    }

    std::string MakeLine(int dirfd, std::string_view name, const struct stat& st)
    {
        const std::string_view folder = FolderText();
        std::string line;
        line.reserve(folder.size() + name.size() + (needStat_ ? 48 : 0));
        line.append(folder).append(name);
        if (scan_.ShowSize)
            AppendSizeColumn(line, st.st_size);
        if (scan_.ShowDate)
            AppendDateTimeColumns(line, st.st_mtim.tv_sec);
        if (scan_.ShowAttr) {
            const platform::FileAttributes attrs = platform::AttributesOf(dirfd, name.data(), name, st, user_);
            AppendAttributeColumn(line, attrs.readOnly, attrs.hidden);
        }
        return line;
    }

    TFileScan& scan_;
    std::vector<std::string>* record_;
    const std::atomic<bool>* stop_;
    platform::WildcardPattern pattern_;
    NameExceptions except_;
    bool takeHidden_;
    bool needStat_;
    bool stayOnMount_;
    const KeptWalk* kept_;
    std::uint64_t rootMount_ = 0;
    platform::UserIdentity user_;
    LastWriteRange age_;
    bool ageReady_ = false;
    platform::DirReader reader_;
    std::string path_;  // the current folder text, then scratch beyond it
    std::string names_; // pending subfolder names of every folder on the stack, NUL-separated
    std::string scratch_;
    std::vector<Frame> stack_;
    std::unique_ptr<unsigned char[]> block_; // of the content test, kept for the whole walk
};

// A walk whose folders are read by a few threads beside the caller's, which
// takes what they found in the very order its own walk would have found it.
// It is for a scan with neither a label nor a pump: no code of the user
// interface runs meanwhile, which could move or remove a folder after the
// threads have read it but before the one-thread walk would have. The
// start folder is read by the
// caller; each of its subfolders is a job, the walk of that folder and all
// below it, done by whichever thread takes it up first. While few jobs are
// waiting, a job near the top reads only its own folder and leaves each of
// its subfolders as a job of its own, so that one large subfolder is shared
// out too. A job's subfolders are opened below the descriptor of its
// folder, which stays open until the last of them is, and its mount is
// asked as the walk asks it of every folder.
class TFileScan::ParallelWalk {
public:
    // Below this depth a job may be shared out; deeper ones are walked
    // whole, with the descriptors the walk limits itself to.
    static constexpr unsigned kShareDepth = 6;

    static unsigned ThreadsFor(unsigned asked)
    {
        if (asked != 0)
            return std::min(asked, 8u);
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const unsigned processors = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                                        ? static_cast<unsigned>(CPU_COUNT(&allowed))
                                        : std::thread::hardware_concurrency();
        return std::clamp(processors, 1u, 8u);
    }

    ParallelWalk(TFileScan& scan, bool stayOnMount, unsigned threads)
        : scan_(scan),
          stayOnMount_(stayOnMount),
          threads_(threads),
          taker_(scan, stayOnMount)
    {
    }

    ~ParallelWalk()
    {
        stopping_.store(true, std::memory_order_relaxed);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        work_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    ParallelWalk(const ParallelWalk&) = delete;
    ParallelWalk& operator=(const ParallelWalk&) = delete;

    void Run(std::string_view folder)
    {
        const int fd = taker_.OpenStart(folder);
        if (fd < 0)
            return;
        const auto start = std::make_shared<FolderFd>(fd);
        std::string text = platform::IncludeTrailingSeparator(folder);
        std::vector<std::string> subfolders;
        // The start folder's files as the one-thread walk examines them.
        taker_.ReadOne(fd, text, subfolders);
        if (scan_.StopScan || subfolders.empty())
            return;
        top_ = MakeJobs(start, text, 1, subfolders);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            Queue(top_);
        }
        for (unsigned i = 0; i < threads_; ++i) {
            try {
                workers_.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break; // the caller takes up what no thread does
            }
        }
        for (const std::unique_ptr<Job>& job : top_)
            if (!Take(*job))
                break;
    }

private:
    struct FolderFd {
        explicit FolderFd(int descriptor) : fd(descriptor) {}
        ~FolderFd() { close(fd); }
        FolderFd(const FolderFd&) = delete;
        FolderFd& operator=(const FolderFd&) = delete;
        const int fd;
    };

    enum class State { Waiting, Taken, Done };

    struct Job {
        std::shared_ptr<FolderFd> parent; // until this folder is open
        std::string name;
        std::string folder; // its text, closing separator included
        unsigned depth = 0;
        State state = State::Waiting;
        std::vector<std::string> files; // lines of the whole job, or of its folder alone
        std::vector<std::unique_ptr<Job>> subfolders; // where it was shared out
        std::exception_ptr failure;
    };

    std::vector<std::unique_ptr<Job>> MakeJobs(const std::shared_ptr<FolderFd>& parent, const std::string& folder,
                                               unsigned depth, const std::vector<std::string>& names)
    {
        std::vector<std::unique_ptr<Job>> jobs;
        jobs.reserve(names.size());
        for (const std::string& name : names) {
            auto job = std::make_unique<Job>();
            job->parent = parent;
            job->name = name;
            job->folder.reserve(folder.size() + name.size() + 1);
            job->folder.append(folder).append(name) += platform::kPathSeparator;
            job->depth = depth;
            jobs.push_back(std::move(job));
        }
        return jobs;
    }

    // Under mutex_. The first job ends up on top: the threads take up the
    // jobs near the caller's place first.
    void Queue(const std::vector<std::unique_ptr<Job>>& jobs)
    {
        for (auto job = jobs.rbegin(); job != jobs.rend(); ++job)
            waiting_.push_back(job->get());
        work_.notify_all();
    }

    // The folder of a job opened below its parent's and entered as the walk
    // enters a folder; -1 where it is not.
    static int OpenJob(Job& job, Walker& walker)
    {
        const int fd = walker.OpenSubfolder(job.parent->fd, job.name.c_str());
        job.parent.reset();
        return fd;
    }

    void Work()
    {
        Walker walker(scan_, stayOnMount_, nullptr, &stopping_);
        walker.SetStartMount(taker_.StartMount());
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Lines handed on as the walk goes: no job is begun while the
            // lines done and not yet taken are many; the caller takes up
            // the jobs meanwhile.
            work_.wait(lock, [this] {
                return stop_ || (!waiting_.empty() && (!scan_.TakeLines || untaken_ < scan_.TakeLinesAt));
            });
            if (stop_)
                return;
            Job& job = *waiting_.back();
            waiting_.pop_back();
            if (job.state != State::Waiting)
                continue; // the caller took it up itself
            job.state = State::Taken;
            const bool share = job.depth < kShareDepth && waiting_.size() < 2 * threads_;
            lock.unlock();
            std::vector<std::unique_ptr<Job>> subfolders;
            try {
                DoJob(job, walker, share, subfolders);
            } catch (...) {
                job.failure = std::current_exception();
            }
            lock.lock();
            untaken_ += job.files.size();
            if (!subfolders.empty()) {
                job.subfolders = std::move(subfolders);
                Queue(job.subfolders);
            }
            job.state = State::Done;
            done_.notify_all();
        }
    }

    void DoJob(Job& job, Walker& walker, bool share, std::vector<std::unique_ptr<Job>>& subfolders)
    {
        const int fd = OpenJob(job, walker);
        if (fd < 0)
            return;
        walker.Record(&job.files);
        if (!share) {
            walker.WalkFrom(fd, job.folder);
            return;
        }
        std::vector<std::string> names;
        const auto folder = std::make_shared<FolderFd>(fd);
        walker.ReadOne(fd, job.folder, names);
        subfolders = MakeJobs(folder, job.folder, job.depth + 1, names);
    }

    // Hands the job's lines to the scan, then those of its subfolders; false
    // once the scan is stopped.
    bool Take(Job& job)
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (job.state == State::Waiting) {
                // No thread has got to it: the caller walks it itself.
                job.state = State::Taken;
                lock.unlock();
                const int fd = OpenJob(job, taker_);
                if (fd >= 0)
                    taker_.WalkFrom(fd, job.folder);
                return !Stopping();
            }
            done_.wait(lock, [&job] { return job.state == State::Done; });
        }
        if (job.failure)
            std::rethrow_exception(job.failure);
        for (std::string& line : job.files)
            scan_.FileList.push_back(std::move(line));
        if (scan_.TakeLines) {
            bool room = false;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                const bool full = untaken_ >= scan_.TakeLinesAt;
                untaken_ -= std::min(untaken_, job.files.size());
                room = full && untaken_ < scan_.TakeLinesAt;
            }
            // Only threads that stopped for room wait for it.
            if (room)
                work_.notify_all();
        }
        std::vector<std::string>().swap(job.files);
        scan_.OfferLines();
        for (const std::unique_ptr<Job>& subfolder : job.subfolders)
            if (!Take(*subfolder))
                return false;
        return true;
    }

    // The scan's stop request, passed on to the threads.
    bool Stopping()
    {
        if (scan_.StopScan)
            stopping_.store(true, std::memory_order_relaxed);
        return scan_.StopScan;
    }

    TFileScan& scan_;
    const bool stayOnMount_;
    const unsigned threads_;
    Walker taker_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::size_t untaken_ = 0;      // lines of jobs done, not yet taken
    std::condition_variable work_; // a job waits, or the walk ends
    std::condition_variable done_; // a job is done
    std::vector<Job*> waiting_;    // the next to take up on top
    bool stop_ = false;
    // Outlive the threads, who may hold any job until they end.
    std::vector<std::unique_ptr<Job>> top_;
    std::vector<std::thread> workers_;
};

TFileScan::TFileScan() = default;

void TFileScan::OfferLines()
{
    if (TakeLines && FileList.size() >= TakeLinesAt)
        TakeLines();
}

void TFileScan::Scan()
{
    StopScan = false;
    LocationIdentity = {};
    if (!AppendItems)
        FileList.clear();
    Pump.Restart();
    if (SearchAllDrives)
        ScanAllDrives();
    else
        ScanFolder(Directory);
}

void TFileScan::ScanFolder(std::string_view folder)
{
    // As find -xdev: a file system mounted below the location (a tmpfs, a
    // network or encrypted mount, a bind mount) is another place, which
    // nobody asked to sweep, and deleting there would make a trash on it.
    Walk(folder, true);
}

void TFileScan::ScanAllDrives()
{
    const bool append = AppendItems;
    AppendItems = true;
    for (const std::string& root : platform::LocalFileSystemRoots()) {
        if (StopScan)
            break;
        Walk(root, true);
    }
    AppendItems = append;
    LocationIdentity = {};
}

void TFileScan::Walk(std::string_view folder, bool stayOnMount)
{
    // Made for each start: the walk looks places up by its own spelling of
    // their paths.
    std::optional<KeptWalk> kept;
    if (Kept && !Kept->empty())
        kept.emplace(*Kept, folder);
    keptWalk_ = kept && !kept->Empty() ? &*kept : nullptr;
    struct Forget {
        const KeptWalk*& walk;
        ~Forget() { walk = nullptr; }
    } forget{keptWalk_};
    const unsigned threads = ParallelWalk::ThreadsFor(WalkThreads);
    if (threads > 1 && IncSubDir && SearchString.empty() && !CurrInfoLabel && !Pump) {
        ParallelWalk walk(*this, stayOnMount, threads);
        walk.Run(folder);
        return;
    }
    Walker walker(*this, stayOnMount);
    walker.Run(folder);
}

ContentTestResult TFileScan::FileContainsText(const std::string& path)
{
    std::unique_ptr<unsigned char[]> block;
    return ContentTest(AT_FDCWD, path.c_str(), SearchString, CaseSense, Pump, block);
}

} // namespace dustrel
