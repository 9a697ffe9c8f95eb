#pragma once
// One sweep job from the rules to the undo: the session takes the rules,
// runs the sweep (SweepRun: the scanner, the open check, the shortcut
// test), holds the rows it found, deletes a selection of them into the
// trash or for good (by descriptor and identity, the undo record written as
// the pass goes), and undoes the last deletion into the trash. It alone
// decides when the undo record is written or cleared and when an undo is
// possible.
//
// The front ends (the main window, the log-in sweep, the terminal) show
// what it reports through SweepReport and pass the user's commands in:
//   - a window keeps the rows in the model its list shows (FoundRowStore),
//     so that what the user sorts and selects is what the session deletes;
//   - a front end without a list leaves the rows to the session, which then
//     counts every row as selected: Sweep() and then DeleteSelected() take
//     all that was found;
//   - a listing that prints the rows as they come (SweepReport::RowsFound)
//     keeps none (SetKeepRows(false)).

#include "main_program/engine/KeptPlaces.h"
#include "main_program/engine/LastDeletion.h"
#include "main_program/engine/SweepRun.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dustrel {

struct FileTotal {
    std::int64_t files = 0;
    std::int64_t bytes = 0;

    friend FileTotal operator-(FileTotal a, FileTotal b) { return {a.files - b.files, a.bytes - b.bytes}; }
    friend bool operator==(const FileTotal&, const FileTotal&) = default;
};

// What a deletion pass did.
struct DeletionSummary {
    FileTotal deleted;
    std::size_t failed = 0;
    bool intoTrash = true;
    // Undo Delete can put the files back.
    bool undoable = false;
    // errno of the first file that could not be deleted; 0 unknown.
    int failedError = 0;
    // Files went into the trash, but the record for Undo Delete could not
    // be written, for the reason recordError (0 unknown).
    bool recordFailed = false;
    int recordError = 0;
};

// Where the found rows are kept. Positions count rows as the store shows
// them.
class FoundRowStore {
public:
    virtual void ClearRows() = 0;
    // One call per rule's batch, in the order found.
    virtual void AppendRows(std::vector<FoundFileRow> rows) = 0;
    // A rule's batch in parts, as SweepWindow::AppendResultPart gives them;
    // by default each part is appended as it comes.
    virtual void AppendRowPart(std::vector<FoundFileRow> rows, bool last)
    {
        (void)last;
        if (!rows.empty())
            AppendRows(std::move(rows));
    }
    virtual std::size_t RowCount() const = 0;
    virtual FoundFileRow RowAt(std::size_t row) const = 0;
    // Ascending.
    virtual std::vector<std::size_t> SelectedRows() const = 0;
    virtual void SelectAll() = 0;
    // The files of the selected rows and their size.
    virtual FileTotal SelectedTotal() const;
    // Ascending, as they stand now, in one go; the rows after them move up.
    virtual void RemoveRows(const std::vector<std::size_t>& rows) = 0;

protected:
    virtual ~FoundRowStore() = default;
};

// What the session tells the front end that drives it. Every call has a
// quiet default, so a front end names only what it shows.
class SweepReport {
public:
    virtual ~SweepReport() = default;

    // The sweep's status texts: panel 0 (hints) and panel 1 (status). The
    // sweep reads panel 1 back at its end; by default the texts are only
    // kept for that.
    virtual std::string StatusPanelText(int panel) const;
    virtual void SetStatusPanelText(int panel, std::string_view text);
    // The start command may be given (true) or is under way (false).
    virtual void SetStartEnabled(bool enabled) { (void)enabled; }
    // Rows of the rule at position `rule` of the sweep's rules, as found,
    // before they are stored; a rule's rows may come in several calls.
    virtual void RowsFound(std::size_t rule, const std::vector<FoundFileRow>& rows)
    {
        (void)rule;
        (void)rows;
    }
    // The sweep has ended, whether it finished, stopped or failed.
    virtual void SweepEnded() {}
    // A deletion pass starts; it ends with DeletionEnded(), given what it
    // did, or nullptr when an error ended it (the error then goes on).
    virtual void DeletionStarting() {}
    virtual void DeletionEnded(const DeletionSummary* summary) { (void)summary; }
    // The file of a row could not be deleted, for the reason `error` (an
    // errno value, 0 unknown); its row stays. In the order of the rows.
    virtual void FileNotDeleted(const FoundFileRow& row, int error)
    {
        (void)row;
        (void)error;
    }
    // A long deletion pass is at file `done` of `total` (paint only; no
    // input is handled during the pass). A few times a second at most.
    virtual void DeletionProgress(std::size_t done, std::size_t total)
    {
        (void)done;
        (void)total;
    }
    // An undo starts to put `files` files back.
    virtual void RestoreStarting(std::size_t files) { (void)files; }
    // Whether an undo is possible changed, or was decided afresh.
    virtual void UndoPossibleChanged(bool possible) { (void)possible; }

private:
    std::array<std::string, 2> status_;
};

class SweepSession {
public:
    // Without a store the session keeps the rows itself; without progress
    // the sweep shows none.
    explicit SweepSession(SweepReport& report, SweepProgress* progress = nullptr, SweepServices services = {},
                          FoundRowStore* store = nullptr);
    ~SweepSession();
    SweepSession(const SweepSession&) = delete;
    SweepSession& operator=(const SweepSession&) = delete;

    // Replaces the rows with those found for the rules, swept in order;
    // the session works on this copy, so edits of a rule list during the
    // sweep never shift what it reads. Returns when the sweep has ended;
    // does nothing while one is under way. Throws as SweepRun::RunSweep
    // does (EConvertError, UnreadableShortcuts), the sweep ended first.
    void Sweep(std::vector<SweepRule> rules);
    // Honoured at the scanner's next check; while no sweep is under way it
    // only shows that the search was stopped.
    void Stop();
    bool RunInProgress() const;
    // Rules the sweeps pass over (SweepRun::SetLeaveOut).
    void SetLeaveOut(std::function<bool(const SweepRule&)> leaveOut);
    // The scanner, for what a front end sets beyond the rules (the moment
    // ages are counted to).
    TFileScan& FileScan();
    // A listing that prints the rows as they are found keeps none of them.
    void SetKeepRows(bool keep) { keepRows_ = keep; }
    // The places no sweep lists or enters, from the next rule's turn on.
    void SetKeptPlaces(std::vector<KeptPlace> places);
    const std::vector<KeptPlace>& KeptPlaces() const;
    // Takes the rows the places cover out of the store (KeptPlaceCovers),
    // in one go; how many went.
    std::size_t RemoveRowsOf(const std::vector<KeptPlace>& places);
    // Such a listing may have the files examined as the walk finds them,
    // `lines` at a time (SweepRun::SetExamineAsFound; kListedAtOnce), so
    // that it holds no more than so many however many it lists.
    void SetExamineAsFound(std::size_t lines);

    std::size_t RowCount() const { return store_->RowCount(); }
    FoundFileRow Row(std::size_t row) const { return store_->RowAt(row); }
    FileTotal SelectedTotal() const { return store_->SelectedTotal(); }
    void SelectAll() { store_->SelectAll(); }

    // Deletes the files of the selected rows, into the trash or for good
    // (DeleteSelectedRows); the rows whose files are gone leave the store.
    // Into the trash, the undo record is written as the pass goes and
    // replaces the last one once a file went in; for good, the last record
    // is cleared once a file went. A pass that deleted nothing leaves the
    // record, and whether an undo is possible, as they were.
    DeletionSummary DeleteSelected(bool intoTrash);
    // Every row found: what a front end without a list deletes.
    DeletionSummary DeleteAll(bool intoTrash);

    // Reads the stored record and decides from it whether an undo is
    // possible; a damaged record is set aside at once (and returned, so the
    // front end may say why, once).
    LastDeletion CheckLastDeletion();
    bool UndoPossible() const { return undoPossible_; }
    // Puts the files of the last deletion back; what failed but is still in
    // the trash stays in the record, to be tried again. Empty when there is
    // no record that can be read (CheckLastDeletion() says why).
    std::optional<UndoOutcome> UndoLastDeletion();

private:
    class RunWindow;
    class HeldRows;
    class NoProgress;

    void SetUndoPossible(bool possible);

    SweepReport& report_;
    std::unique_ptr<NoProgress> noProgress_;
    std::unique_ptr<HeldRows> heldRows_;
    FoundRowStore* store_;
    std::unique_ptr<RunWindow> runWindow_;
    std::unique_ptr<SweepRun> run_;
    bool keepRows_ = true;
    bool undoPossible_ = false;
};

} // namespace dustrel
