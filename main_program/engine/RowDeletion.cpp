#include "main_program/engine/RowDeletion.h"

#include "main_program/engine/FileDeletion.h"

namespace dustrel {

std::size_t DeleteSelectedRows(FoundFileRows& list, bool useRecycleBin)
{
    const std::vector<std::size_t> selected = list.SelectedRows();
    std::size_t removed = 0;
    std::size_t failed = 0;
    for (const std::size_t original : selected) {
        // Each removal moves the later rows up by one.
        const std::size_t row = original - removed;
        if (DeleteFoundFile(list.RowPath(row), useRecycleBin)) {
            list.RemoveRow(row);
            ++removed;
        } else {
            ++failed;
        }
    }
    return failed;
}

} // namespace dustrel
