#pragma once
// The record of the last deletion into the trash, so that Undo Delete can
// put its files back, after an unattended sweep and after a restart too.
//
// The record lives in $XDG_STATE_HOME/dustrel/last-deletion (by default
// ~/.local/state/dustrel/): for each file the trash folder it went into,
// its NAME there (files/NAME, info/NAME.trashinfo), the path it was deleted
// from (percent-encoded as a trash info file's Path= is), and which entry
// and which info file went in (device, inode, birth), one file a line under
// a header line and a generation line.
//
// A pass writes the record as it goes: each file's line is written before
// the file moves, and the lines are made durable in batches, so a pass
// killed at any moment leaves a record of every file it moved. Passes that
// run at the same time share one record. Every change of the record is
// made under its lock (last-deletion.lock); a new record replaces the old
// one through a temporary file and a rename. The last run to end whole
// stamps the record clean (last-deletion.clean), so the next need not read
// it for the leftovers of a run that was cut short.

#include "platform/fileaccess/FileReach.h"
#include "platform/trash/Trash.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dustrel {

struct TrashedFile {
    std::string trashFolder; // the trash's top folder, holding files/ and info/
    std::string name;        // NAME in it
    std::string original;    // the path the file was deleted from
    // Which entry went in, and its info file: unknown in a record of an
    // older build, whose entries are put back as they are found.
    platform::FileIdentity identity{};
    platform::FileIdentity info{};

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
    std::string text; // the record as read
};

LastDeletion ReadLastDeletion();

// Replaces the record; an empty list removes it. False when it could not
// be written (the old record is then left as it was).
bool WriteLastDeletion(const std::vector<TrashedFile>& files);
bool ClearLastDeletion();

// Moves a damaged record aside (last-deletion.damaged), so that it is
// reported once and never read again; nothing in the trash is touched.
bool SetAsideLastDeletion();

// The record of one deletion pass into the trash, written as the pass goes
// (given to FileDeleter, which tells its TrashSession). Made at the start
// of the pass: the leftovers of a pass that was killed are cleared away
// then (info files of its own whose file never went in, temporary files).
// The first file of the pass starts a new record, or joins the record of a
// pass that is still running.
class LastDeletionWriter final : public platform::TrashJournal {
public:
    LastDeletionWriter();
    ~LastDeletionWriter();
    LastDeletionWriter(const LastDeletionWriter&) = delete;
    LastDeletionWriter& operator=(const LastDeletionWriter&) = delete;

    void Moving(const platform::TrashedEntry& entry) override;
    void NotMoved(const platform::TrashedEntry& entry) override;

    // Files recorded as moved so far.
    std::size_t Moved() const { return moved_; }
    // Ends the pass's part: the record made durable. True when every file
    // moved is in it.
    bool Finish();
    // Why the record could not be written whole (an errno), 0 when it was.
    int Error() const { return failed_ ? error_ : 0; }

private:
    void Fail();
    bool Start();
    bool Append(const std::string& line);

    int lock_ = -1;
    int record_ = -1;
    bool started_ = false;
    // The record this pass replaced, put back if none of its files went in.
    bool created_ = false;
    bool hadRecord_ = false;
    std::string replaced_;
    bool failed_ = false;
    int error_ = 0;
    bool finished_ = false;
    std::size_t moved_ = 0;
    std::size_t unsynced_ = 0;
    std::chrono::steady_clock::time_point synced_{};
};

// What putting the files of a record back did.
struct UndoOutcome {
    std::size_t restored = 0;
    std::size_t failed = 0;
    // The files that failed but are still in the trash as they were (their
    // place was taken, a link stood on the way, another entry took their
    // name in the trash): a later undo may succeed.
    std::vector<TrashedFile> stillInTrash;
};

// Puts each file back from the trash (platform::RestoreFromTrash), in the
// record's order; never over a file at the place, never through a link,
// and, where the record knows it, only the entry that went in. A file
// already at its place (a pass or an undo ended before the record heard of
// it) counts as neither.
UndoOutcome RestoreTrashedFiles(const std::vector<TrashedFile>& files);

// One Undo Delete: holds deletion passes off while it runs (they wait),
// clears away a killed run's leftovers, puts the files back and keeps in
// the record what failed but may succeed later; the record is rewritten
// only while it is still the one that was read.
class LastDeletionUndo {
public:
    LastDeletionUndo();
    ~LastDeletionUndo();
    LastDeletionUndo(const LastDeletionUndo&) = delete;
    LastDeletionUndo& operator=(const LastDeletionUndo&) = delete;

    const LastDeletion& Record() const { return record_; }
    UndoOutcome Restore();

private:
    int lock_ = -1;
    LastDeletion record_;
};

// The record's text and its reading, apart from the file.
std::string LastDeletionText(const std::vector<TrashedFile>& files, std::uint64_t generation);
// False, with the reason in `error`, for a text that is no whole record.
// Reads the records of older builds too.
bool ParseLastDeletion(const std::string& text, std::vector<TrashedFile>& files, std::string& error);

} // namespace dustrel
