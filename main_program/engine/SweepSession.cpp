/*
 * Joins a sweep, its found rows and their later deletion or undo into one session for a front end.
 * Rows travel from the run through RunWindow, first to the report and then, if rows are kept, into
 * the store; the deletion later reads its selection from that same store through PassRows. Missing
 * parts are filled in by the session itself: HeldRows for a store, NoProgress for a dialog. The
 * report hears the start and end of each deletion pass, the end of a sweep, and whether an undo is
 * possible.
 */
#include "main_program/engine/SweepSession.h"

#include "main_program/engine/RowDeletion.h"

#include <algorithm>
#include <utility>

namespace dustrel {

// Adds up the rows selected at this moment. DeleteSelected calls it before and after a pass and
// takes the difference, so the result must follow the store's current selection.
FileTotal FoundRowStore::SelectedTotal() const
{
    FileTotal total;
    for (std::size_t row : SelectedRows()) {
        ++total.files;
        total.bytes += RowAt(row).Size;
    }
    return total;
}

std::string SweepReport::StatusPanelText(int panel) const
{
    // Panels other than 0 and 1 read as empty, and writes to them are dropped, which keeps the
    // index inside status_.
    return panel == 0 || panel == 1 ? status_[static_cast<std::size_t>(panel)] : std::string();
}

void SweepReport::SetStatusPanelText(int panel, std::string_view text)
{
    if (panel == 0 || panel == 1)
        status_[static_cast<std::size_t>(panel)] = std::string(text);
}

// The rows of a front end without a list: every row counts as selected.
class SweepSession::HeldRows final : public FoundRowStore {
public:
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity of a
    // large earlier run.
    void ClearRows() override { std::vector<FoundFileRow>().swap(rows_); }
    void AppendRows(std::vector<FoundFileRow> rows) override
    {
        if (rows_.empty())
            rows_ = std::move(rows);
        else
            rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    std::size_t RowCount() const override { return rows_.size(); }
    FoundFileRow RowAt(std::size_t row) const override { return rows_.at(row); }
    std::vector<std::size_t> SelectedRows() const override
    {
        std::vector<std::size_t> all(rows_.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        return all;
    }
    // Nothing to do, since SelectedRows already names every row.
    void SelectAll() override {}
    void RemoveRows(const std::vector<std::size_t>& rows) override
    {
        // Closes the gaps in one pass, keeping the order. The positions must be ascending and
        // without duplicates, because next moves on only when its row is met. With five rows and
        // positions 1 and 3, rows 0, 2 and 4 end up in places 0, 1 and 2, and the vector is cut to
        // 3.
        std::size_t next = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (next < rows.size() && rows[next] == i) {
                ++next;
                continue;
            }
            // Until the first removed row the places are the same, and a row must not be moved
            // onto itself.
            if (kept != i)
                rows_[kept] = std::move(rows_[i]);
            ++kept;
        }
        rows_.resize(kept);
    }

private:
    std::vector<FoundFileRow> rows_;
};

class SweepSession::NoProgress final : public SweepProgress {
public:
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetActivity(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void RepaintProgress() override {}
    InfoLabel* EntryLabel() override { return nullptr; }
};

// What the sweep run asks of a window, answered by the session: the rules
// it was given, its store, and the front end's report.
class SweepSession::RunWindow final : public SweepWindow {
public:
    explicit RunWindow(SweepSession& session) : session_(session) {}

    std::vector<SweepRule> RuleRows() const override { return rules; }
    void ClearResults() override { session_.store_->ClearRows(); }
    void SearchingRule(std::size_t position) override { rule_ = position; }
    void AppendResults(std::vector<FoundFileRow> rows) override { AppendResultPart(std::move(rows), true); }
    void AppendResultPart(std::vector<FoundFileRow> rows, bool last) override
    {
        // The report comes first, because the rows are moved away into the store below. An empty
        // last part skips the report but still reaches the store, which learns from it that the
        // rule is complete.
        if (!rows.empty())
            session_.report_.RowsFound(rule_, rows);
        if (session_.keepRows_)
            session_.store_->AppendRowPart(std::move(rows), last);
    }
    std::string StatusPanelText(int panel) const override { return session_.report_.StatusPanelText(panel); }
    void SetStatusPanelText(int panel, std::string_view text) override
    {
        session_.report_.SetStatusPanelText(panel, text);
    }
    void SetStartEnabled(bool enabled) override { session_.report_.SetStartEnabled(enabled); }

    std::vector<SweepRule> rules;

private:
    SweepSession& session_;
    std::size_t rule_ = 0;
};

namespace {

// The store's selection for the deletion pass, its progress and its first
// error for the report and the summary.
class PassRows final : public FoundFileRows {
public:
    PassRows(FoundRowStore& store, SweepReport& report) : store_(store), report_(report) {}

    std::vector<std::size_t> SelectedRows() const override { return store_.SelectedRows(); }
    std::string RowPath(std::size_t row) const override { return store_.RowAt(row).Path; }
    platform::FileReach RowReach(std::size_t row) const override { return store_.RowAt(row).Reach; }
    void RemoveRows(const std::vector<std::size_t>& rows) override { store_.RemoveRows(rows); }
    void ShowDeletionProgress(std::size_t done, std::size_t total) override { report_.DeletionProgress(done, total); }
    void RowNotDeleted(std::size_t row, int error) override
    {
        // Keeps the first non-zero error of the pass; later ones go to the report alone.
        if (firstError == 0)
            firstError = error;
        report_.FileNotDeleted(store_.RowAt(row), error);
    }

    int firstError = 0;

private:
    FoundRowStore& store_;
    SweepReport& report_;
};

} // namespace

SweepSession::SweepSession(SweepReport& report, SweepProgress* progress, SweepServices services, FoundRowStore* store)
    : report_(report)
{
    if (!progress) {
        noProgress_ = std::make_unique<NoProgress>();
        progress = noProgress_.get();
    }
    if (!store) {
        heldRows_ = std::make_unique<HeldRows>();
        store = heldRows_.get();
    }
    store_ = store;
    runWindow_ = std::make_unique<RunWindow>(*this);
    run_ = std::make_unique<SweepRun>(*runWindow_, *progress, std::move(services));
}

SweepSession::~SweepSession() = default;

void SweepSession::Sweep(std::vector<SweepRule> rules)
{
    // A second call during a run must not replace the rules or report an end that has not come.
    if (run_->RunInProgress())
        return;
    runWindow_->rules = std::move(rules);
    // Does its work in a destructor so that the rules are dropped and the report hears the end
    // even when RunSweep throws, as it does for an unreadable number or shortcut.
    struct Ended {
        SweepSession& session;
        ~Ended()
        {
            session.runWindow_->rules.clear();
            session.report_.SweepEnded();
        }
    } ended{*this};
    run_->RunSweep();
}

void SweepSession::Stop()
{
    run_->EBAbortClick();
}

bool SweepSession::RunInProgress() const
{
    return run_->RunInProgress();
}

void SweepSession::SetLeaveOut(std::function<bool(const SweepRule&)> leaveOut)
{
    run_->SetLeaveOut(std::move(leaveOut));
}

void SweepSession::SetExamineAsFound(std::size_t lines)
{
    run_->SetExamineAsFound(lines);
}

TFileScan& SweepSession::FileScan()
{
    return run_->FileScan();
}

void SweepSession::SetKeptPlaces(std::vector<KeptPlace> places)
{
    // The walk under way holds the list it began with.
    run_->FileScan().Kept = std::make_shared<const std::vector<KeptPlace>>(std::move(places));
}

const std::vector<KeptPlace>& SweepSession::KeptPlaces() const
{
    // Static, so that the returned reference stays valid when no list has been set.
    static const std::vector<KeptPlace> none;
    const auto& kept = run_->FileScan().Kept;
    return kept ? *kept : none;
}

std::size_t SweepSession::RemoveRowsOf(const std::vector<KeptPlace>& places)
{
    if (places.empty())
        return 0;
    // Collected first and removed in one call, since removing during the loop would shift the rows
    // still to be tested. The loop leaves the positions ascending, as HeldRows needs them.
    std::vector<std::size_t> gone;
    for (std::size_t row = 0; row < store_->RowCount(); ++row) {
        const FoundFileRow found = store_->RowAt(row);
        if (std::any_of(places.begin(), places.end(),
                        [&found](const KeptPlace& place) { return KeptPlaceCovers(place, found); }))
            gone.push_back(row);
    }
    if (!gone.empty())
        store_->RemoveRows(gone);
    return gone.size();
}

DeletionSummary SweepSession::DeleteSelected(bool intoTrash)
{
    const FileTotal before = store_->SelectedTotal();
    // Written as the pass goes, so that a crash leaves a record of every
    // file moved.
    std::optional<LastDeletionWriter> record;
    if (intoTrash)
        record.emplace();
    PassRows rows(*store_, report_);
    DeletionSummary summary;
    report_.DeletionStarting();
    try {
        summary.failed = DeleteSelectedRows(rows, intoTrash, record ? &*record : nullptr);
    } catch (...) {
        // Pairs with DeletionStarting when the pass throws; the null summary tells the report that
        // there is no result.
        report_.DeletionEnded(nullptr);
        throw;
    }
    // Deleted is what left the selection: with 10 files selected before and 3 still selected
    // after, 7 were deleted.
    summary.failedError = rows.firstError;
    // The rows that failed are still selected.
    summary.deleted = before - store_->SelectedTotal();
    summary.intoTrash = intoTrash;
    // Finish is called only when a record was begun, and its result decides below whether the
    // moved files can be undone.
    const bool recorded = record && record->Finish();
    // Only the last deletion can be undone, and one for good leaves nothing
    // to undo; a pass that deleted nothing leaves the record as it was.
    if (record && record->Moved() > 0) {
        summary.undoable = recorded;
        summary.recordFailed = !recorded;
        summary.recordError = recorded ? 0 : record->Error();
    } else if (!intoTrash && summary.deleted.files > 0) {
        ClearLastDeletion();
    }
    // A pass that deleted nothing leaves the earlier undo offer standing.
    if (summary.deleted.files > 0)
        SetUndoPossible(summary.undoable);
    report_.DeletionEnded(&summary);
    return summary;
}

DeletionSummary SweepSession::DeleteAll(bool intoTrash)
{
    store_->SelectAll();
    return DeleteSelected(intoTrash);
}

LastDeletion SweepSession::CheckLastDeletion()
{
    LastDeletion record = ReadLastDeletion();
    SetUndoPossible(record.state == LastDeletion::State::Read);
    // Set aside at once: it is reported once and never read again.
    if (record.state == LastDeletion::State::Damaged)
        SetAsideLastDeletion();
    return record;
}

std::optional<UndoOutcome> SweepSession::UndoLastDeletion()
{
    std::optional<LastDeletionUndo> undo;
    undo.emplace();
    // Without a readable record nothing is restored, and the report hears of no start.
    if (undo->Record().state != LastDeletion::State::Read)
        return std::nullopt;
    report_.RestoreStarting(undo->Record().files.size());
    UndoOutcome outcome = undo->Restore();
    undo.reset();
    // Files still in the trash keep the undo on offer for another try.
    SetUndoPossible(!outcome.stillInTrash.empty());
    return outcome;
}

void SweepSession::SetUndoPossible(bool possible)
{
    undoPossible_ = possible;
    report_.UndoPossibleChanged(possible);
}

} // namespace dustrel
