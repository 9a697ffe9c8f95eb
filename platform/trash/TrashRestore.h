#pragma once
// Putting a file back from the freedesktop.org trash to where it was
// deleted from, as a file manager's "Restore" does: the entry files/NAME
// goes back to the path its info/NAME.trashinfo names, and the info file
// goes. The way to that place is opened folder by folder from "/" without
// following a link (platform::FolderReach, as the deletion does), so a link
// put into the path since the deletion leads nowhere; a file already at the place is never replaced; nothing is ever
// copied between file systems.

#include "platform/fileaccess/FileReach.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a percent-encoded Path= value; nothing for a bad escape.
std::optional<std::string> PercentDecodePath(std::string_view encoded);

// The Path= value of an info file's text (its [Trash Info] group), decoded;
// nothing when it has none or it cannot be decoded.
std::optional<std::string> TrashInfoPath(std::string_view text);

struct RestoreResult {
    bool restored = false;
    // errno of what stopped it: ENOENT the entry or its info file is gone
    // from the trash, or the folder it goes back to is; EEXIST something
    // stands at the place; ENOTDIR a link (or a file) stands where a folder
    // on the way was; ESTALE the info file
    // names another file than the one expected; ENXIO the entry under NAME
    // is another than the one that went in (the identity given); EINVAL
    // the info file is unreadable as one; otherwise that of the failed
    // system call.
    int error = 0;
    // Whether the entry is still in the trash with its info file, as it
    // was found (a later try may then succeed).
    bool inTrash = false;
};

// Restores the entry NAME of the trash folder `trashFolder` (holding
// files/ and info/). `expected` is the path the file was deleted from as
// the caller knew it: the info file must name that same place. With a
// known `identity`, only that entry goes back: another one found under NAME
// (a file put there since, a link) stays in the trash.
RestoreResult RestoreFromTrash(const std::string& trashFolder, const std::string& name, const std::string& expected,
                               FileIdentity identity = {});

// The same for the many files of one undo: a trash folder's files/ and
// info/, and the way to the last folder (platform::FolderReach, as the
// deletion reaches folders), stay open from one file to the next.
class TrashRestorer {
public:
    TrashRestorer() = default;
    ~TrashRestorer();
    TrashRestorer(const TrashRestorer&) = delete;
    TrashRestorer& operator=(const TrashRestorer&) = delete;

    RestoreResult Restore(const std::string& trashFolder, const std::string& name, const std::string& expected,
                          FileIdentity identity = {});

private:
    void Close();

    std::string trashFolder_;
    int files_ = -1;
    int info_ = -1;
    FolderReach folders_;
};

} // namespace platform
