#pragma once
// The file scanner: walks a folder, and optionally its subfolders, and
// collects the paths of the regular files that match one file-name pattern,
// the attribute kinds, and optional size, age and content criteria.
//
// It runs on the caller's thread and lets the user interface in through the
// pump at each point where it yields, so that a stop command (StopScan) can
// reach it. Without a pump and a label, the folders below the start may be
// read by a few threads beside it (WalkThreads), whose findings it takes in
// its own walk's order. Symbolic links are never followed below the starting folder,
// special files are never opened, and only regular files are collected
// (and, when asked, links that lead nowhere).

#include "main_program/engine/FileCompType.h"
#include "main_program/engine/KeptPlaces.h"
#include "main_program/engine/UiHooks.h"
#include "platform/fileaccess/FileReach.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dustrel {

enum class TFileAttr : std::uint8_t { ftReadOnly, ftHidden, ftSystem, ftVolumeID, ftArchive, ftNormal };

// A set of TFileAttr.
class TFileType {
public:
    constexpr TFileType() = default;
    constexpr TFileType(std::initializer_list<TFileAttr> attrs)
    {
        for (TFileAttr attr : attrs)
            Include(attr);
    }
    constexpr bool Contains(TFileAttr attr) const { return (bits_ & Bit(attr)) != 0; }
    constexpr TFileType& Include(TFileAttr attr)
    {
        bits_ = static_cast<std::uint8_t>(bits_ | Bit(attr));
        return *this;
    }
    constexpr TFileType& Exclude(TFileAttr attr)
    {
        bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(attr));
        return *this;
    }
    friend constexpr bool operator==(TFileType, TFileType) = default;

private:
    static constexpr std::uint8_t Bit(TFileAttr attr)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(attr));
    }
    std::uint8_t bits_ = 0;
};

enum class ContentTestResult { Found, NotFound, Error };

// The age criterion as a range of last-write times. A file's age is the
// number of calendar days of local time from the day it was last written to
// today: 0 for today, 1 for yesterday; a file dated in the future gets 0 for
// tomorrow, -1 for the day after, and so on. Counting days rather than
// 24-hour spans keeps a daylight-saving change from shifting any age.
// Worked out once for a day, so a file costs two compares; Covers() tells
// whether a moment still lies in that day.
class LastWriteRange {
public:
    LastWriteRange() = default; // fctNone: every file passes
    LastWriteRange(TFileCompType comp, std::int32_t days, std::time_t now);

    bool Passes(std::int64_t mtime) const { return mtime >= lowest_ && mtime < beyond_; }
    bool Covers(std::time_t now) const { return now >= todayStart_ && now < tomorrowStart_; }

private:
    std::int64_t lowest_ = INT64_MIN;
    std::int64_t beyond_ = INT64_MAX;
    std::int64_t todayStart_ = INT64_MIN;
    std::int64_t tomorrowStart_ = INT64_MAX;
};

// Calendar days of local time from mtime's day to now's day, by the rule of
// LastWriteRange (future days count one less).
std::int64_t FileAgeInDays(std::time_t mtime, std::time_t now);

class TFileScan {
public:
    TFileScan();
    TFileScan(const TFileScan&) = delete;
    TFileScan& operator=(const TFileScan&) = delete;

    // Properties; each takes effect at the next scan.
    TFileType FileType{TFileAttr::ftNormal};
    bool IncSubDir = true;
    std::string Directory = "/";
    bool SearchAllDrives = false;
    std::string FileSpecs = "*.*";
    // Name patterns separated by ";" (NameExceptions.h): a file whose name
    // matches one is not collected, a subfolder whose name matches one is
    // not entered. The start folder itself is always walked. Empty: none.
    std::string ExceptSpecs;
    std::string SearchString;
    bool CaseSense = false;
    std::int64_t FileSize = 0; // bytes; 64-bit, so that no size is cut before comparing
    TFileCompType FileSizeComp = TFileCompType::fctNone;
    std::int32_t FileAge = 0;
    TFileCompType FileAgeComp = TFileCompType::fctNone;
    // The moment ages are counted to, for a rehearsal of a later day; none:
    // the clock's time, read anew at each folder.
    std::optional<std::time_t> AgeMoment;
    // Shows the entry under examination; none by default (there is no
    // owning form to take a label from).
    InfoLabel* CurrInfoLabel = nullptr;
    bool ShowSize = false;
    bool ShowDate = false;
    bool ShowAttr = false;
    bool AppendItems = false;
    // Whether a symbolic link whose name matches and whose target does not
    // exist (platform::LinkLeadsNowhere) is collected too, judged by the
    // criteria on the link's own size and time; a content test finds
    // nothing in one. A link is never followed, whatever this says.
    bool TakeBrokenLinks = false;
    // How many threads read the folders of a walk with subfolders: 0, one
    // per processor the process may run on, up to 8; 1, this thread alone.
    // The lines and their order are those of one thread either way. A scan
    // with a content test, a label or a pump walks on this thread alone,
    // since their code could change the tree while threads read ahead.
    unsigned WalkThreads = 0;
    // Files no walk lists and folders no walk enters (KeptPlaces.h); none
    // by default.
    std::shared_ptr<const std::vector<KeptPlace>> Kept;

    // Setting it to true runs one complete scan before returning; false
    // does nothing. It always reads false.
    void SetStartScan(bool value)
    {
        if (value)
            Scan();
    }
    bool StartScan() const { return false; }

    // The collected lines, in the order of collection: raw paths (bytes as
    // the file system gave them), with the optional columns when asked for,
    // or error lines of the content test.
    std::vector<std::string> FileList;
    // The start folder of the last scan of one folder (device and inode),
    // as the walk opened it; unknown when it could not be opened or the
    // scan was of all drives. The deletion acts only below that folder.
    platform::FileIdentity LocationIdentity;
    // The stop request: set it from the user interface while a scan runs
    // (from within the pump); the scan ends at its next check.
    bool StopScan = false;

    // The message-loop hook the windows supply; it is called at each point
    // where the scanner yields, and throttles itself.
    ThrottledPump Pump;

    // Where set, the walk hands its lines on as it goes: TakeLines is
    // called, between two files, whenever FileList holds TakeLinesAt lines
    // or more, and may take them out of FileList. The walk's threads then
    // read ahead only so far, so that a walk of any size holds about so
    // many lines at a time. The lines and their order are the same.
    std::function<void()> TakeLines;
    std::size_t TakeLinesAt = 0;

    // The scan that SetStartScan(true) runs.
    void Scan();
    // The walk of folder (and, with IncSubDir, its subfolders), adding to
    // FileList. Hidden folders (names that begin with ".") are never
    // entered, nor is a subfolder on which another file system or a bind
    // mount is mounted: the walk stays on the mount of folder.
    void ScanFolder(std::string_view folder);
    // ScanFolder for the root of every mounted local file system, each
    // staying on its own file system.
    void ScanAllDrives();

    // Whether the file at path holds SearchString (by CaseSense).
    ContentTestResult FileContainsText(const std::string& path);

private:
    class Walker;
    class ParallelWalk;
    friend class Walker;
    friend class ParallelWalk;
    void Walk(std::string_view folder, bool stayOnMount);

    // The kept places as the walk under way meets them; null without any.
    const KeptWalk* keptWalk_ = nullptr;
    void OfferLines();
};

} // namespace dustrel
