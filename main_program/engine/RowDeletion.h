#pragma once
// The pass over the selected rows of the results list: each selected row's
// file is deleted, and the rows whose files are gone leave the list.

#include "main_program/engine/LastDeletion.h"
#include "platform/fileaccess/FileReach.h"

#include <cstddef>
#include <string>
#include <vector>

namespace dustrel {

// What the pass needs of the results list ListView. Positions count rows in
// the order the list shows them.
class FoundFileRows {
public:
    // The selected rows, ascending.
    virtual std::vector<std::size_t> SelectedRows() const = 0;
    // The raw path the row's file was found under (FoundFileRow::Path).
    virtual std::string RowPath(std::size_t row) const = 0;
    // Which file the row stands for and how to reach it (FoundFileRow::Reach).
    virtual platform::FileReach RowReach(std::size_t row) const = 0;
    // Removes the rows (ascending, as they stand now) in one go; the rows
    // after them move up.
    virtual void RemoveRows(const std::vector<std::size_t>& rows) = 0;
    // A long pass is at file `done` of `total`: shows it, painting only
    // (no input is handled during the pass). A few times a second at most.
    virtual void ShowDeletionProgress(std::size_t done, std::size_t total)
    {
        (void)done;
        (void)total;
    }
    // The row's file could not be deleted, for the reason `error` (an errno
    // value; 0 when none is known).
    virtual void RowNotDeleted(std::size_t row, int error)
    {
        (void)row;
        (void)error;
    }

protected:
    virtual ~FoundFileRows() = default;
};

// "Deleting n of m...", the numbers grouped in the user's format.
std::string DeletingText(std::size_t done, std::size_t total);

// DeleteSelectedRows: every row selected when the pass begins is treated
// once, in list order: its file is deleted (FileDeleter), into the trash
// when useRecycleBin, and on success the row is removed. A row whose file
// was not deleted stays, still selected. Rows are read, and failures told,
// in list order; a long pass for good deletes in a few threads, folder by
// folder, each file still exactly as one by one (the rows of one file in
// their order), so its outcome is that of the one-by-one pass. The deleted rows leave the list in
// a few batches, so the pass costs the same for each row however many there
// are. Asks nothing, shows nothing but its progress. Returns the number of
// rows whose file could not be deleted; where each file goes in the trash
// is written to `record`, when given.
std::size_t DeleteSelectedRows(FoundFileRows& list, bool useRecycleBin, LastDeletionWriter* record = nullptr);

} // namespace dustrel
