#pragma once
// The record of the last deletion into the trash, so that Undo Delete can
// put its files back, after an unattended sweep and after a restart too.
//
// The record lives in $XDG_STATE_HOME/dustrel/last-deletion (by default
// ~/.local/state/dustrel/): for each file the trash folder it went into,
// its NAME there (files/NAME, info/NAME.trashinfo) and the path it was
// deleted from, percent-encoded as a trash info file's Path= is, one file a
// line under a header line. It is replaced as a whole through a temporary
// file and a rename, so a reader sees the old record or the new one, never
// a mix.

#include <cstddef>
#include <string>
#include <vector>

namespace dustrel {

struct TrashedFile {
    std::string trashFolder; // the trash's top folder, holding files/ and info/
    std::string name;        // NAME in it
    std::string original;    // the path the file was deleted from

    friend bool operator==(const TrashedFile&, const TrashedFile&) = default;
};

// $XDG_STATE_HOME/dustrel/last-deletion
std::string LastDeletionRecordPath();

struct LastDeletion {
    enum class State {
        None,    // no record: nothing to undo
        Read,    // files holds the record
        Damaged, // the record cannot be read or is not one; error says why
    };
    State state = State::None;
    std::vector<TrashedFile> files;
    std::string error;
};

LastDeletion ReadLastDeletion();

// Replaces the record; an empty list removes it. False when it could not
// be written (the old record is then left as it was).
bool WriteLastDeletion(const std::vector<TrashedFile>& files);
bool ClearLastDeletion();

// Moves a damaged record aside (last-deletion.damaged), so that it is
// reported once and never read again; nothing in the trash is touched.
bool SetAsideLastDeletion();

// What putting the files of a record back did.
struct UndoOutcome {
    std::size_t restored = 0;
    std::size_t failed = 0;
    // The files that failed but are still in the trash as they were (their
    // place was taken, a link stood on the way): a later undo may succeed.
    std::vector<TrashedFile> stillInTrash;
};

// Puts each file back from the trash (platform::RestoreFromTrash), in the
// record's order; never over a file at the place, never through a link.
UndoOutcome RestoreTrashedFiles(const std::vector<TrashedFile>& files);

// The record's text and its reading, apart from the file.
std::string LastDeletionText(const std::vector<TrashedFile>& files);
// False, with the reason in `error`, for a text that is no whole record.
bool ParseLastDeletion(const std::string& text, std::vector<TrashedFile>& files, std::string& error);

} // namespace dustrel
