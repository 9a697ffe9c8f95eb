#include "main_program/engine/Tscnfile.h"

#include "platform/files/DirReader.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/MountTable.h"
#include "platform/files/Paths.h"
#include "platform/files/UserFormat.h"
#include "platform/files/Wildcard.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dustrel {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr CivilDate CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Local calendar day of a moment, as days since 1970-01-01.
bool LocalDay(std::time_t t, std::int64_t& day)
{
    std::tm parts {};
    if (!localtime_r(&t, &parts))
        return false;
    day = DaysFromCivil(parts.tm_year + 1900LL, static_cast<unsigned>(parts.tm_mon + 1),
                        static_cast<unsigned>(parts.tm_mday));
    return true;
}

// Far enough for any time stamp a file system keeps; beyond it a bound is
// open-ended instead of a date mktime would have to reach.
constexpr std::int64_t kFarDays = 3'650'000;

// The first second of a local calendar day. A daylight-saving change at
// midnight can skip the midnight itself; then the day begins at the first
// second whose local date is that day.
std::int64_t StartOfLocalDay(std::int64_t day, std::int64_t today)
{
    if (day < today - kFarDays)
        return INT64_MIN;
    if (day > today + kFarDays)
        return INT64_MAX;
    const CivilDate date = CivilFromDays(day);
    std::tm parts {};
    parts.tm_year = static_cast<int>(date.year - 1900);
    parts.tm_mon = static_cast<int>(date.month - 1);
    parts.tm_mday = static_cast<int>(date.day);
    parts.tm_isdst = -1;
    std::time_t start = std::mktime(&parts);
    std::int64_t got = 0;
    // Land inside the day (minutes suffice: no zone changes at finer steps),
    // then walk back to its first second. Each loop is bounded by a few
    // hours of steps, so a zone that skips whole days cannot hang it.
    for (int i = 0; i < 48 * 60 && LocalDay(start, got) && got < day; ++i)
        start += 60;
    for (int i = 0; i < 48 * 60 && LocalDay(start - 60, got) && got >= day; ++i)
        start -= 60;
    for (int i = 0; i < 60 && LocalDay(start - 1, got) && got >= day; ++i)
        start -= 1;
    return start;
}

} // namespace

std::int64_t FileAgeInDays(std::time_t mtime, std::time_t now)
{
    std::int64_t fileDay = 0;
    std::int64_t today = 0;
    if (!LocalDay(mtime, fileDay) || !LocalDay(now, today))
        return 0;
    // The difference from "today 23:59:59" truncated toward zero: a day in
    // the future counts one less than the plain difference.
    return fileDay <= today ? today - fileDay : today - fileDay + 1;
}

LastWriteRange::LastWriteRange(TFileCompType comp, std::int32_t days, std::time_t now)
{
    std::int64_t today = 0;
    if (!LocalDay(now, today))
        today = now / 86400;
    todayStart_ = StartOfLocalDay(today, today);
    tomorrowStart_ = StartOfLocalDay(today + 1, today);
    if (comp == TFileCompType::fctNone)
        return;

    // The age is monotone in the file's day; "age >= a" holds exactly for
    // days up to LastDayAged(a), so every comparison is a range of days and
    // hence a range of last-write times.
    const auto lastDayAged = [today](std::int64_t a) { return a >= 1 ? today - a : today + 1 - a; };
    // Last-write times of days up to d: before the start of day d + 1.
    const auto beyondDay = [today](std::int64_t d) { return StartOfLocalDay(d + 1, today); };
    const std::int64_t n = days;
    const std::int64_t agedN = beyondDay(lastDayAged(n));         // age >= n below this
    const std::int64_t agedAbove = beyondDay(lastDayAged(n + 1)); // age > n below this
    switch (comp) {
    case TFileCompType::fctNone: break;
    case TFileCompType::fctEqual: lowest_ = agedAbove; beyond_ = agedN; break;
    case TFileCompType::fctGreaterThan: beyond_ = agedAbove; break;
    case TFileCompType::fctGreaterThanOrEqual: beyond_ = agedN; break;
    case TFileCompType::fctLessThan: lowest_ = agedN; break;
    case TFileCompType::fctLessThanOrEqual: lowest_ = agedAbove; break;
    }
}

namespace {

constexpr std::size_t kBlockSize = 30000;
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

constexpr unsigned char FoldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool RunHolds(const unsigned char* run, std::size_t size, std::string_view text, bool caseSense)
{
    if (text.size() > size)
        return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t last = size - text.size();
    if (caseSense)
        return std::search(run, run + size, t, t + text.size()) != run + size;
    const unsigned char first = FoldAscii(t[0]);
    for (std::size_t i = 0; i <= last; ++i) {
        if (FoldAscii(run[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < text.size() && FoldAscii(run[i + k]) == FoldAscii(t[k]))
            ++k;
        if (k == text.size())
            return true;
    }
    return false;
}

// The content test on the file dirfd/name; pump is given a turn per block,
// which a large file needs to keep the window alive.
ContentTestResult ContentTest(int dirfd, const char* name, std::string_view text, bool caseSense,
                              ThrottledPump& pump, std::unique_ptr<unsigned char[]>& block)
{
    const int fd = openat(dirfd, name, kFileFlags);
    if (fd < 0)
        return ContentTestResult::Error;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ContentTestResult::Error;
    }
    if (!block)
        block = std::make_unique<unsigned char[]>(kBlockSize);
    ContentTestResult result = ContentTestResult::NotFound;
    for (;;) {
        // A block is filled as far as the file goes, as one read of the
        // whole block size would: short reads must not move its boundaries.
        std::size_t filled = 0;
        bool failed = false;
        while (filled < kBlockSize) {
            const ssize_t got = read(fd, block.get() + filled, kBlockSize - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        if (failed) {
            result = ContentTestResult::Error;
            break;
        }
        bool found = false;
        std::size_t start = 0;
        while (start < filled && !found) {
            const void* zero = std::memchr(block.get() + start, 0, filled - start);
            const std::size_t end =
                zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - block.get())
                     : filled;
            if (end > start)
                found = RunHolds(block.get() + start, end - start, text, caseSense);
            start = end + 1;
        }
        if (found) {
            result = ContentTestResult::Found;
            break;
        }
        if (filled < kBlockSize)
            break;
        pump.Yield();
    }
    close(fd);
    return result;
}

// Pads to width characters on the left; UTF-8 continuation bytes take no
// room, so a multi-byte group separator lines up.
void AppendRightAligned(std::string& out, std::string_view text, std::size_t width)
{
    std::size_t chars = 0;
    for (const char c : text)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (chars < width)
        out.append(width - chars, ' ');
    out += text;
}

void AppendTwoDigits(char* out, int value)
{
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

} // namespace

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
          needStat_(scan.FileSizeComp != TFileCompType::fctNone
                    || scan.FileAgeComp != TFileCompType::fctNone || scan.ShowSize || scan.ShowDate
                    || scan.ShowAttr),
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
        if (stayOnMount_ && !MountOf(root.fd, rootMount_)) {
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
            if (stayOnMount_ && (!MountOf(fd, mount) || mount != rootMount_)) {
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

    static bool MountOf(int fd, std::uint64_t& mount)
    {
        struct statx stx {};
        if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &stx) != 0)
            return false;
        mount = (stx.stx_mask & STATX_MNT_ID) ? stx.stx_mnt_id
                                              : (std::uint64_t{stx.stx_dev_major} << 32 | stx.stx_dev_minor);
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
            const std::time_t now = std::time(nullptr);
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
        if (scan_.ShowSize) {
            line += "  ";
            AppendRightAligned(line, platform::FormatGrouped(st.st_size), 12);
        }
        if (scan_.ShowDate) {
            std::tm parts {};
            const std::time_t mtime = st.st_mtim.tv_sec;
            if (!localtime_r(&mtime, &parts))
                parts = std::tm{};
            std::array<char, 40> date {};
            std::snprintf(date.data(), date.size(), "%4.2d/%2.2d/%2.2d", parts.tm_year + 1900,
                          parts.tm_mon + 1, parts.tm_mday);
            line += "  ";
            AppendRightAligned(line, date.data(), 10);
            char time[8];
            AppendTwoDigits(time, parts.tm_hour);
            time[2] = ':';
            AppendTwoDigits(time + 3, parts.tm_min);
            time[5] = ':';
            AppendTwoDigits(time + 6, parts.tm_sec);
            line += "  ";
            line.append(time, sizeof time);
        }
        if (scan_.ShowAttr) {
            const platform::FileAttributes attrs = platform::AttributesOf(dirfd, name.data(), name, st, user_);
            line += "  ";
            line += attrs.readOnly ? 'R' : '-';
            line += attrs.hidden ? 'H' : '-';
            line += "---"; // no System, Volume-label or Directory on a collected file
            line += '-';   // nor an archive bit on Linux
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
    if (!AppendItems)
        FileList.clear();
    Pump.Restart();
    if (SearchAllDrives)
        ScanAllDrives();
    else
        ScanFolder(Directory);
}

void TFileScan::ScanFolder(std::string_view folder) { Walk(folder, false); }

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
