#pragma once
// The main window's two report lists as the engine sees them: the rule list
// as SweepRule values, the result list as FoundFileRow values and as the rows
// the deletion pass works on, and the window parts the sweep run writes.

#include "main_program/engine/RowDeletion.h"
#include "main_program/engine/SweepRun.h"
#include "main_program/windows/ResultListModel.h"
#include "main_program/windows/SettingsStore.h"

#include "platform/gui/ListModel.h"

#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;

namespace platform {
class ItemListView;
}

namespace dustrel {

class StatusPanels;

// The result list's model (the list ListView is made with one).
ResultListModel& ResultsOf(const platform::ItemListView& results);

// A rule row and back: the rule's texts in the columns of kRuleColumns; its
// icon is the shell's for the location.
platform::ListRow RuleListRow(const SweepRule& rule);
QStringList RuleRowTexts(const SweepRule& rule);
SweepRule RuleOfRow(const platform::ListRow& row);
// The rule list's rules, in list order.
std::vector<SweepRule> SweepRulesOf(const platform::ItemListView& rules);
// The settings store keeps a rule's five texts under names of its own.
SweepRule RuleOf(StoredRule stored);
StoredRule StoredOf(SweepRule rule);
std::vector<SweepRule> SweepRulesOf(std::vector<StoredRule> rules);

// The result list for DeleteSelectedRows; a long pass shows its progress
// in status panel 1, when a status bar is given.
class ResultRows : public FoundFileRows {
public:
    explicit ResultRows(platform::ItemListView& list, StatusPanels* status = nullptr) : list_(list), status_(status) {}
    std::vector<std::size_t> SelectedRows() const override;
    std::string RowPath(std::size_t row) const override;
    platform::FileReach RowReach(std::size_t row) const override;
    void RemoveRows(const std::vector<std::size_t>& rows) override;
    void ShowDeletionProgress(std::size_t done, std::size_t total) override;

    bool ProgressShown() const { return progressShown_; }

private:
    platform::ItemListView& list_;
    StatusPanels* status_;
    bool progressShown_ = false;
};

// The window as the sweep run needs it.
class MainSweepWindow : public SweepWindow {
public:
    MainSweepWindow(platform::ItemListView& rules, platform::ItemListView& results, StatusPanels& status,
                    QAbstractButton& start)
        : rules_(rules),
          results_(results),
          status_(status),
          start_(start)
    {
    }
    ~MainSweepWindow() override = default;

    std::vector<SweepRule> RuleRows() const override;
    void ClearResults() override;
    void AppendResults(std::vector<FoundFileRow> rows) override;
    std::string StatusPanelText(int panel) const override;
    void SetStatusPanelText(int panel, std::string_view text) override;
    void SetStartEnabled(bool enabled) override;

private:
    platform::ItemListView& rules_;
    platform::ItemListView& results_;
    StatusPanels& status_;
    QAbstractButton& start_;
};

} // namespace dustrel
