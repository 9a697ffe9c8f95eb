#pragma once
// Deleting into the freedesktop.org trash (the Trash 1.0 layout of desktops),
// so that file managers, gio and trash-restore can give the file back.
//
// A file on the file system of $XDG_DATA_HOME goes into the home trash
// $XDG_DATA_HOME/Trash; a file elsewhere into the trash at the top of its
// own volume. A file is never copied between file systems: where its own
// file system has no usable trash, the deletion fails and the file stays.
// Paths are raw bytes; they need not be valid UTF-8.

#include <string>
#include <string_view>

namespace platform {

struct TrashResult {
    bool trashed = false;
    // errno of the step that failed: ENOENT the file is gone, EISDIR it is a
    // folder (only files are trashed here), EXDEV no trash can be had on its
    // file system, otherwise that of the failed system call.
    int error = 0;
    // Where it went: the trash folder, and NAME of files/NAME and
    // info/NAME.trashinfo in it.
    std::string trashFolder;
    std::string name;
};

// Moves one file (or symbolic link, or other non-folder entry) into the
// trash. Shows nothing; the result says what happened.
TrashResult MoveToTrash(const std::string& path);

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
