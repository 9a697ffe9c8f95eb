#pragma once
// Deleting one found file, into the trash or for good.

#include "main_program/engine/LastDeletion.h"
#include "platform/fileaccess/FileReach.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class TrashSession;
}

namespace dustrel {

// Deletes the found files of one pass, one at a time, each exactly the file
// that was listed: its folder reached below the rule's location without
// following a link, and the file acted on only while it is still the
// regular file of the row's identity (platform::FileReach), below a rule's
// location that is still the folder the sweep walked. For good, the check
// and the unlink are one act (platform::SameFileRemover). The folders
// reached, and the trash's folders, stay open from one file to the next. Shows nothing: an unattended sweep must never stop on a message,
// and the caller leaves a failed file's row in place.
class FileDeleter {
public:
    // `shares`: how many deleters work side by side, sharing the
    // descriptors a pass may keep open.
    explicit FileDeleter(bool useRecycleBin, unsigned shares = 1);
    ~FileDeleter();
    FileDeleter(const FileDeleter&) = delete;
    FileDeleter& operator=(const FileDeleter&) = delete;

    // True exactly when the file is gone from its folder as asked; when not,
    // errno says why (0 when no reason is known). A row without an identity
    // is never deleted. Where a file goes in the trash is written to
    // `record`, when given, for Undo Delete, before it moves.
    bool Delete(const std::string& path, const platform::FileReach& reach, LastDeletionWriter* record = nullptr);

private:
    bool useRecycleBin_;
    platform::FolderReach folders_;
    platform::SameFileRemover remover_;
    std::unique_ptr<platform::TrashSession> trash_;
};

// One file, as a pass of its own.
bool DeleteFoundFile(const std::string& path, const platform::FileReach& reach, bool useRecycleBin);

// The regular file the path names now (its folder reached as the path
// says), into the trash when useRecycleBin, else for good.
bool DeleteFoundFile(const std::string& path, bool useRecycleBin);

} // namespace dustrel
