/*
 * Carries data between the sweep engine and the window's lists. Rules become list rows and are
 * read back from them, with the shown texts, the location's bytes and the criteria travelling side
 * by side. ResultListStore passes the engine's row operations on to the result list's model, and
 * DeletionProgressPanel writes progress to the status bar.
 */
#include "main_program/windows/MainSweepWindow.h"

#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/StatusPanels.h"

#include "main_program/engine/RowDeletion.h"

#include "platform/gui/ItemListView.h"

namespace dustrel {

// Requires a view whose model is a ResultListModel; a view with another kind of model must not be
// passed.
ResultListModel& ResultsOf(const platform::ItemListView& results)
{
    return *qobject_cast<ResultListModel*>(results.model());
}

// The column order is that of kRuleTexts, and RuleOfRow reads the texts back by the same index.
QStringList RuleRowTexts(const SweepRule& rule)
{
    QStringList texts;
    for (std::string SweepRule::*text : kRuleTexts)
        texts << QString::fromStdString(rule.*text);
    return texts;
}

// A folder name need not be UTF-8: the row keeps the location's bytes (its
// key) beside the text it shows, and whatever writes the row's rule writes
// both.
platform::ListRow RuleListRow(const SweepRule& rule)
{
    platform::ListRow shown;
    shown.texts = RuleRowTexts(rule);
    shown.imageIndex = RuleIconIndex(rule);
    shown.key = rule.Location;
    // The criteria as read where the rule was made, not read again from
    // the shown texts.
    shown.data = rule.Criteria;
    return shown;
}

SweepRule RuleOfRow(const platform::ListRow& row)
{
    SweepRule rule;
    for (std::size_t column = 0; column < kRuleTexts.size(); ++column)
        rule.*kRuleTexts[column] = row.texts.value(static_cast<int>(column)).toStdString();
    // Set after the loop, so that the exact bytes win over any location text read from a column.
    rule.Location = row.key;
    // The cast is unchecked: the row's data must be the criteria that RuleListRow put there, or
    // null.
    rule.Criteria = std::static_pointer_cast<const RuleCriteria>(row.data);
    return rule;
}

// Returns copies in list order, so later edits to the list do not change the returned rules.
std::vector<SweepRule> SweepRulesOf(const platform::ItemListView& rules)
{
    const platform::ListModel& model = *rules.model();
    std::vector<SweepRule> sweep;
    sweep.reserve(static_cast<std::size_t>(model.RowCount()));
    for (int i = 0; i < model.RowCount(); ++i)
        sweep.push_back(RuleOfRow(model.Row(i)));
    return sweep;
}

void ResultListStore::ClearRows()
{
    list_.model()->Clear();
}

void ResultListStore::AppendRows(std::vector<FoundFileRow> rows)
{
    ResultsOf(list_).AppendResults(std::move(rows));
}

// Parts are staged until one arrives with last set, so a series has to end with such a call, even
// if its rows are empty.
void ResultListStore::AppendRowPart(std::vector<FoundFileRow> rows, bool last)
{
    ResultListModel& results = ResultsOf(list_);
    results.StageResults(std::move(rows));
    if (last)
        results.AppendStaged();
}

std::size_t ResultListStore::RowCount() const
{
    return static_cast<std::size_t>(list_.model()->RowCount());
}

FoundFileRow ResultListStore::RowAt(std::size_t row) const
{
    return ResultsOf(list_).Result(static_cast<int>(row));
}

std::vector<std::size_t> ResultListStore::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (int row : list_.SelectedRows())
        rows.push_back(static_cast<std::size_t>(row));
    return rows;
}

void ResultListStore::SelectAll()
{
    list_.SelectAll();
}

FileTotal ResultListStore::SelectedTotal() const
{
    // Without a totals object the base class works out the sum.
    return totals_ ? totals_->Selected() : FoundRowStore::SelectedTotal();
}

void DeletionProgressPanel::ShowDeletionProgress(std::size_t done, std::size_t total)
{
    if (!status_)
        return;
    progressShown_ = true;
    // Paints at once; no input is handled while the pass runs.
    status_->SetPanelText(1, QString::fromStdString(DeletingText(done, total)));
}

void ResultListStore::RemoveRows(const std::vector<std::size_t>& rows)
{
    list_.model()->RemoveRows(std::vector<int>(rows.begin(), rows.end()));
}

} // namespace dustrel
