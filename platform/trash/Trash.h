#pragma once
// Deleting into the freedesktop.org trash (the Trash 1.0 layout of desktops),
// so that file managers, gio and trash-restore can give the file back.
//
// A file on the file system of $XDG_DATA_HOME goes into the home trash
// $XDG_DATA_HOME/Trash; a file elsewhere into the trash at the top of its
// own volume. A file is never copied between file systems: where its own
// file system has no usable trash, the deletion fails and the file stays.
// An info file is written whole before it takes its name (an unnamed file
// linked in where the file system has them), so no reader ever finds one
// half written, and it goes only once its file has left the trash.
// Paths are raw bytes; they need not be valid UTF-8.

#include "platform/fileaccess/FileReach.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct TrashResult {
    bool trashed = false;
    // errno of the step that failed: ENOENT the file is gone, EISDIR it is a
    // folder (only files are trashed here), ESTALE or ELOOP another file or
    // a link stands where the found file was, EXDEV no trash can be had on
    // its file system, otherwise that of the failed system call.
    int error = 0;
    // Where it went: the trash folder, and NAME of files/NAME and
    // info/NAME.trashinfo in it.
    std::string trashFolder;
    std::string name;
};

// One move into the trash as the record of the last deletion keeps it.
struct TrashedEntry {
    std::string_view trashFolder; // holding files/ and info/
    std::string_view name;        // NAME there
    std::string_view original;    // the path it was deleted from, as Path= names it
    FileIdentity identity;        // the entry that moves
    FileIdentity info;            // its info file, where known
};

// Told of each move of a TrashSession ahead of it, so that a process killed
// at any moment leaves a record of every entry it moved. For each attempt
// at a NAME: Moving, once the info file is written whole and before it
// takes its name; NotMoved after it when the entry did not go in (the name
// was taken, the move failed, or another entry had taken its place and was
// put back).
class TrashJournal {
public:
    virtual void Moving(const TrashedEntry& entry) = 0;
    virtual void NotMoved(const TrashedEntry& entry) = 0;

protected:
    ~TrashJournal() = default;
};

// Moves one file (or symbolic link, or other non-folder entry) into the
// trash, as the path names it now. Shows nothing; the result says what
// happened.
TrashResult MoveToTrash(const std::string& path);

// One pass of deletions into the trash: each trash used (the home trash,
// the trash of each other mount) is found and opened once, by descriptor,
// and kept for the pass, as is the way to the last file's folder. A trash
// that cannot be had is not asked for again in the same pass.
//
// The trash of a file is chosen by the mount it lies on: the home trash
// for files on the mount of the folder that holds it ($XDG_DATA_HOME), else
// the trash at the top of the file's own mount (its mount point, never a
// folder above it: a bind mount is a mount of its own, which a rename
// cannot leave). When the home trash cannot be used (it cannot be made,
// is no folder, or links to another mount), files of its mount fail; they
// never go to another volume's trash.
class TrashSession {
public:
    TrashSession();
    ~TrashSession();
    TrashSession(const TrashSession&) = delete;
    TrashSession& operator=(const TrashSession&) = delete;

    // The found file `path`, reached as `reach` says (every folder below
    // the start opened without following a link), while it is still the
    // regular file of reach.identity (or, with reach.link, that link).
    TrashResult MoveFoundFile(const std::string& path, const FileReach& reach);

    // The entry `name` of the folder `folderFd` whose path from "/" is
    // `folderPath` (for the info file's Path=). With a known identity the
    // entry must still be that regular file (with link, that symbolic link,
    // which goes in as a link); without, any entry but a folder goes.
    TrashResult MoveEntry(int folderFd, std::string_view name, const std::string& folderPath, FileIdentity identity,
                          bool link = false);

    // Where the moves are told, from the next one on; none by default.
    void SetJournal(TrashJournal* journal) { journal_ = journal; }

    struct Trash;

private:
    Trash* HomeTrash();
    Trash* VolumeTrash(std::uint64_t mountId, dev_t device, const std::string& folderPath);
    Trash* TrashFor(std::uint64_t mountId, dev_t device, const std::string& folderPath, int& error);
    const std::string& DeletionDateNow();
    const std::string* RealBase(std::string_view base);

    std::unique_ptr<Trash> home_;
    bool homeProbed_ = false;
    std::uint64_t homeMount_ = 0;
    dev_t homeDevice_ = 0;
    // By mount id (or, where the kernel gives none, by device).
    std::map<std::uint64_t, std::unique_ptr<Trash>> volumes_;
    FolderReach folders_{true};
    std::string base_;
    bool baseKnown_ = false;
    std::string realBase_;
    int realBaseError_ = 0;
    std::int64_t dateSecond_ = -1;
    std::string date_;
    TrashJournal* journal_ = nullptr;
};

// The trash folder of a volume whose top directory is `topdir`:
// $topdir/.Trash/$UID when $topdir/.Trash is a sticky folder and no link,
// else $topdir/.Trash-$UID; each created (mode 0700) when missing, with its
// files/ and info/ folders. A trash folder that is a link, or is owned by
// someone else, is not used. Empty when none can be had (errno set).
std::string VolumeTrashFolder(const std::string& topdir);

// The Path= value of a trash info file: every byte but ASCII letters,
// digits, "-._~" and "/" as %XX.
std::string PercentEncodePath(std::string_view path);

} // namespace platform
