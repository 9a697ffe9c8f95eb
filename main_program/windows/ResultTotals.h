#pragma once
// The result list's totals in the status bar's third panel: how many files
// the list holds and their size, or, while rows are selected, how many of
// them are selected and their size; after a deletion or a restore, what it
// did. The totals are kept as rows come and go, and the panel is written
// once the batch that changed them is done (at the next pass of the message
// loop), never once per row.

#include "main_program/engine/SweepSession.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace platform {
class ItemListView;
}

namespace dustrel {

class StatusPanels;

// "740 kB", "3.4 MB": units of 1000 (kB, MB, GB, ...), one decimal below a
// hundred units, with the locale's decimal point; below 1000 bytes "1 byte",
// "999 bytes".
QString FormatDataSize(std::int64_t bytes);
// "1,234 files, 3.4 MB"
QString ListTotalsText(FileTotal all);
// "12 selected, 740 kB"
QString SelectionTotalsText(FileTotal selected);
// The reason a file could not be deleted, in a few words: the system's own
// text (of an errno value), but for the codes that stand for our own
// checks, whose system texts would mislead.
QString FailureReason(int error);
// The same in English whatever the user's language, for what programs read.
QString EnglishFailureReason(int error);
// "12 files (740 kB)", "1 file (3 bytes)"
QString FilesAndSizeText(FileTotal files);
// "Moved 12 files (740 kB) to the trash" or "Deleted 12 files (740 kB)",
// with "; 2 could not be deleted" when some failed and "; it cannot be
// undone from Dustrel" when the record could not be written, each with its
// reason in brackets; a reason both share is said once, at the end.
QString DeletionSummaryText(const DeletionSummary& summary);
// "Restoring 12 files..." while Undo Delete works.
QString RestoringText(std::size_t files);
// "Restored 12 files", with "; 2 could not be restored" when some failed.
QString RestoreSummaryText(std::size_t restored, std::size_t failed);
// The unattended sweep's second line: "12 files, 740 kB, will be moved to
// the trash." or "... will be deleted for good."; "No files were found."
QString ConfirmDetailText(FileTotal files, bool intoTrash);

// Keeps the totals of one result list and writes them to one panel.
class ResultTotals : public QObject {
    Q_OBJECT
public:
    ResultTotals(platform::ItemListView& list, StatusPanels& panels, int panel);

    FileTotal All() const { return all_; }
    // Summed afresh: a selection changes in ways no count could follow.
    FileTotal Selected() const;

    // Writes the panel now: the selection's totals when rows are selected,
    // else the list's; nothing before the first sweep has filled the list.
    void Show();
    // What a deletion pass deleted: `before` is the selection the pass
    // started from; its rows that failed are still selected.
    FileTotal DeletedSince(FileTotal before) const { return before - Selected(); }
    // Shows what a deletion pass did, in place of the totals until the
    // list or its selection changes again.
    void ShowDeletion(const DeletionSummary& summary);
    // Any other text in the panel until the next change.
    void ShowText(const QString& text);

private:
    void Schedule();
    void AddRows(int first, int last, int sign);
    void Recount();

    platform::ItemListView& list_;
    StatusPanels& panels_;
    int panel_;
    FileTotal all_;
    bool filled_ = false;
    bool scheduled_ = false;
};

} // namespace dustrel
