/*
 * Carries out the deletion of one listed file, either through a trash session or by an unlink
 * relative to an opened folder, and reports failure through errno. The free functions build a
 * deleter for a single call and end in the same Delete.
 */
#include "main_program/engine/FileDeletion.h"

#include "platform/trash/Trash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dustrel {

FileDeleter::FileDeleter(bool useRecycleBin, unsigned shares) : useRecycleBin_(useRecycleBin), folders_(true, shares)
{
}

FileDeleter::~FileDeleter() = default;

bool FileDeleter::Delete(const std::string& path, const platform::FileReach& reach, LastDeletionWriter* record)
{
    if (!reach.identity.Known()) {
        // Cleared so that an earlier call's error is not taken for this row's reason.
        errno = 0;
        return false;
    }
    if (useRecycleBin_) {
        if (!trash_)
            trash_ = std::make_unique<platform::TrashSession>();
        // Set anew for each file: the session outlives the call, while the record may differ or be
        // null next time.
        trash_->SetJournal(record);
        const platform::TrashResult result = trash_->MoveFoundFile(path, reach);
        if (!result.trashed)
            errno = result.error;
        return result.trashed;
    }
    std::string_view name;
    const int folder = folders_.OpenFolderOf(path, reach.baseLength, name, reach.location);
    if (folder < 0)
        return false;
    if (name.empty()) {
        errno = EISDIR;
        return false;
    }
    // The name is the path's tail, so it ends where the path's text does.
    if (const int failed = remover_.Remove(folder, name.data(), reach.identity, reach.link); failed != 0) {
        errno = failed;
        return false;
    }
    return true;
}

bool DeleteFoundFile(const std::string& path, const platform::FileReach& reach, bool useRecycleBin)
{
    FileDeleter deleter(useRecycleBin);
    return deleter.Delete(path, reach);
}

bool DeleteFoundFile(const std::string& path, bool useRecycleBin)
{
    // lstat looks at the name itself, so a symbolic link fails the regular-file test instead of
    // being followed.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return DeleteFoundFile(path, platform::FileReach{platform::IdentityOf(st), 0}, useRecycleBin);
}

} // namespace dustrel
