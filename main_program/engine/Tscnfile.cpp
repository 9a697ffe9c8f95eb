#include "main_program/engine/Tscnfile.h"

#include "main_program/engine/ContentTest.h"
#include "main_program/engine/ScanLine.h"

#include "platform/files/DirReader.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/MountTable.h"
#include "platform/files/Paths.h"
#include "platform/files/UserFormat.h"
#include "platform/files/Wildcard.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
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

// One walk. Iterative, with an explicit stack of folders, so that the depth
// of a tree costs neither C++ stack nor, beyond kOpenFolders levels, file
// descriptors: deeper folders are reopened from the nearest open ancestor
// when their next subfolder is due.
class TFileScan::Walker {
public:
    Walker(TFileScan& scan, bool stayOnMount)
        : scan_(scan),
          pattern_(scan.FileSpecs),
          takeHidden_(scan.FileType.Contains(TFileAttr::ftHidden)),
          needStat_(scan.FileSizeComp != TFileCompType::fctNone || scan.FileAgeComp != TFileCompType::fctNone
                    || scan.ShowSize || scan.ShowDate || scan.ShowAttr),
          stayOnMount_(stayOnMount)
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
        path_ = platform::IncludeTrailingSeparator(folder);
        platform::DirReader opener;
        if (!opener.Open(path_.c_str()))
            return;
        Frame root;
        root.fd = opener.Release();
        root.pathLen = path_.size();
        struct stat rootStat {};
        if (fstat(root.fd, &rootStat) == 0)
            scan_.LocationIdentity = platform::IdentityOf(rootStat);
        bool rootIsMountRoot = false;
        if (stayOnMount_ && !MountOf(root.fd, rootMount_, rootIsMountRoot)) {
            close(root.fd);
            return;
        }
        stack_.push_back(root);
        ReadFolder(stack_.back());

        while (!stack_.empty() && !scan_.StopScan) {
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
            const int fd = platform::DirReader::OpenFolderAt(parentFd, names_.c_str() + nameAt);
            if (fd < 0)
                continue;
            std::uint64_t mount = 0;
            bool mountRoot = false;
            if (stayOnMount_ && (!MountOf(fd, mount, mountRoot) || mount != rootMount_ || mountRoot)) {
                close(fd);
                continue;
            }
            path_.resize(top.pathLen);
            path_.append(names_, nameAt, nameLen);
            path_ += platform::kPathSeparator;
            Frame child;
            child.fd = fd;
            child.pathLen = path_.size();
            stack_.push_back(child);
            LimitOpenFolders();
            ReadFolder(stack_.back());
        }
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
        reader_.Attach(frame.fd);
        platform::DirEntry entry;
        while (!scan_.StopScan && reader_.Next(entry)) {
            switch (entry.type) {
            case platform::EntryType::Directory:
                // Only the hidden folders stay out ("." and ".." among them):
                // a dot elsewhere in a name is ordinary here (conf.d,
                // python3.11), not the mark of a file that it was on Windows.
                if (scan_.IncSubDir && !platform::IsHiddenName(entry.name)) {
                    names_ += entry.name;
                    names_ += '\0';
                }
                break;
            case platform::EntryType::Regular:
                if ((takeHidden_ || !platform::IsHiddenName(entry.name)) && pattern_.Matches(entry.name)) {
                    ExamineFile(frame.fd, entry.name);
                    continue;
                }
                break;
            default: break;
            }
            // Passed over without a turn of its own: still let the user
            // interface in now and then in a folder of nothing but such.
            scan_.Pump.Yield();
        }
        frame.fd = reader_.Release();
        frame.namesEnd = names_.size();
        if (scan_.IncSubDir && !scan_.StopScan)
            scan_.Pump.Yield();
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
        scan_.FileList.push_back(std::move(line));
    }

    TFileScan& scan_;
    platform::WildcardPattern pattern_;
    bool takeHidden_;
    bool needStat_;
    bool stayOnMount_;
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

TFileScan::TFileScan() = default;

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
    Walker walker(*this, stayOnMount);
    walker.Run(folder);
}

ContentTestResult TFileScan::FileContainsText(const std::string& path)
{
    std::unique_ptr<unsigned char[]> block;
    return ContentTest(AT_FDCWD, path.c_str(), SearchString, CaseSense, Pump, block);
}

} // namespace dustrel
