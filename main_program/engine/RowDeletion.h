#pragma once
// The pass over the selected rows of the results list: each selected row's
// file is deleted, and the rows whose files are gone leave the list.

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
    // Removes the row; the rows after it move up by one.
    virtual void RemoveRow(std::size_t row) = 0;

protected:
    virtual ~FoundFileRows() = default;
};

// DeleteSelectedRows: every row selected when the pass begins is treated
// once, in list order: its file is deleted (DeleteFoundFile), into the trash
// when useRecycleBin, and on success the row is removed. A row whose file was
// not deleted stays, still selected. Asks nothing, shows nothing. Returns the
// number of rows whose file could not be deleted.
std::size_t DeleteSelectedRows(FoundFileRows& list, bool useRecycleBin);

} // namespace dustrel
