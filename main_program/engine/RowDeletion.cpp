#include "main_program/engine/RowDeletion.h"

#include "main_program/engine/FileDeletion.h"
#include "platform/files/UserFormat.h"
#include "platform/wording/UserText.h"

#include <cerrno>
#include <chrono>

namespace dustrel {

namespace {

// How often a long pass shows how far it is, and how many files go between
// two looks at the clock.
constexpr std::chrono::milliseconds kProgressEvery{250};
constexpr std::size_t kFilesPerClockLook = 32;

} // namespace

std::string DeletingText(std::size_t done, std::size_t total)
{
    const std::string& separator = platform::CurrentUserFormat().groupSeparator;
    return platform::UserText("dustrel::RowDeletion", QT_TRANSLATE_NOOP("dustrel::RowDeletion", "Deleting %1 of %2..."),
                              {platform::FormatGrouped(static_cast<std::int64_t>(done), separator),
                               platform::FormatGrouped(static_cast<std::int64_t>(total), separator)});
}

std::size_t DeleteSelectedRows(FoundFileRows& list, bool useRecycleBin, LastDeletionWriter* record)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<std::size_t> selected = list.SelectedRows();
    FileDeleter deleter(useRecycleBin);
    // Deleted rows wait here, at their positions as the pass began, until
    // the next batch leaves the list.
    std::vector<std::size_t> batch;
    std::size_t removed = 0;
    std::size_t failed = 0;
    const auto flush = [&] {
        if (batch.empty())
            return;
        // The rows of earlier batches are gone, and all of them came before.
        for (std::size_t& row : batch)
            row -= removed;
        list.RemoveRows(batch);
        removed += batch.size();
        batch.clear();
    };
    Clock::time_point shown = Clock::now();
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const std::size_t original = selected[i];
        const std::size_t row = original - removed;
        if (deleter.Delete(list.RowPath(row), list.RowReach(row), record)) {
            batch.push_back(original);
        } else {
            list.RowNotDeleted(row, errno);
            ++failed;
        }
        if ((i + 1) % kFilesPerClockLook == 0 && Clock::now() - shown >= kProgressEvery) {
            flush();
            list.ShowDeletionProgress(i + 1, selected.size());
            shown = Clock::now();
        }
    }
    flush();
    return failed;
}

} // namespace dustrel
