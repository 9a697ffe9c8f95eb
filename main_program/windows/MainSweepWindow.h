#pragma once
// The main window's two report lists as the engine sees them: the rule list
// as SweepRule values, the result list as the session's store of found rows.

#include "main_program/engine/SweepSession.h"
#include "main_program/windows/ResultListModel.h"
#include "main_program/windows/SettingsStore.h"

#include "platform/gui/ListModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ItemListView;
}

namespace dustrel {

class ResultTotals;
class StatusPanels;

// The result list's model (the list ListView is made with one).
ResultListModel& ResultsOf(const platform::ItemListView& results);

// A rule row and back: the rule's texts in the columns of kRuleColumns, the
// location's bytes as the row's key; its icon is the shell's for the
// location.
platform::ListRow RuleListRow(const SweepRule& rule);
QStringList RuleRowTexts(const SweepRule& rule);
SweepRule RuleOfRow(const platform::ListRow& row);
// The rule list's rules, in list order.
std::vector<SweepRule> SweepRulesOf(const platform::ItemListView& rules);

// The result list as the session's store of found rows: its model keeps
// them, sorted as the list shows them, and its selection is the session's.
class ResultListStore : public FoundRowStore {
public:
    // The selection's totals are the list's own, when given.
    explicit ResultListStore(platform::ItemListView& list, const ResultTotals* totals = nullptr)
        : list_(list),
          totals_(totals)
    {
    }
    virtual ~ResultListStore() = default;

    void ClearRows() override;
    void AppendRows(std::vector<FoundFileRow> rows) override;
    void AppendRowPart(std::vector<FoundFileRow> rows, bool last) override;
    std::size_t RowCount() const override;
    FoundFileRow RowAt(std::size_t row) const override;
    std::vector<std::size_t> SelectedRows() const override;
    void SelectAll() override;
    FileTotal SelectedTotal() const override;
    void RemoveRows(const std::vector<std::size_t>& rows) override;

private:
    platform::ItemListView& list_;
    const ResultTotals* totals_;
};

// "Deleting n of m..." of a long deletion pass in status panel 1, when a
// status bar is given; painted at once, with no input handled meanwhile.
class DeletionProgressPanel {
public:
    explicit DeletionProgressPanel(StatusPanels* status = nullptr) : status_(status) {}
    void ShowDeletionProgress(std::size_t done, std::size_t total);
    bool ProgressShown() const { return progressShown_; }
    void Restart() { progressShown_ = false; }

private:
    StatusPanels* status_;
    bool progressShown_ = false;
};

} // namespace dustrel
