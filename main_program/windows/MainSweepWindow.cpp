#include "main_program/windows/MainSweepWindow.h"

#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/StatusPanels.h"

#include "platform/gui/ItemListView.h"
#include "platform/gui/SystemImageList.h"

#include <QAbstractButton>
#include <QFile>

namespace dustrel {

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names and folders are bytes as the file system gave them. Shown, each
// stays on one line whatever it holds: a newline becomes U+2424 and every
// other control character a stand-in as visible; the row's key keeps the
// bytes, and the deletion uses those.
QString FileNameText(const std::string& bytes)
{
    QString text = QFile::decodeName(QByteArray::fromStdString(bytes));
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        if (code == u'\n')
            c = QChar(0x2424); // SYMBOL FOR NEWLINE
        else if (code < 0x20)
            c = QChar(0x2400 + code); // the control pictures, in the same order
        else if (code == 0x7F)
            c = QChar(0x2421); // SYMBOL FOR DELETE
        else if (code >= 0x80 && code < 0xA0)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

std::string Text(const platform::ListRow& row, int column)
{
    return row.texts.value(column).toStdString();
}

// A folder name need not be UTF-8: the row keeps the location's bytes as
// loaded, and they stand for as long as the row shows that location.
std::string LocationOf(const platform::ListRow& row)
{
    return row.texts.value(0) == Utf8(row.key) ? row.key : Text(row, 0);
}

// Where a result row keeps its numbers.
constexpr std::size_t kBytesNumber = 0;
constexpr std::size_t kLastWriteNumber = 1;

} // namespace

platform::ListRow ResultListRow(const FoundFileRow& row)
{
    platform::ListRow shown;
    shown.texts = {FileNameText(row.Name), FileNameText(row.Location), Utf8(row.Size), Utf8(row.Date),
                   Utf8(row.Time)};
    shown.imageIndex = row.ImageIndex;
    shown.key = row.Path;
    shown.numbers[kBytesNumber] = row.Bytes;
    shown.numbers[kLastWriteNumber] = row.LastWrite;
    shown.reach = row.Reach;
    return shown;
}

void SetResultSortKeys(platform::ListModel& results)
{
    const auto bytes = [](const platform::ListRow& row) { return row.numbers[kBytesNumber]; };
    const auto lastWrite = [](const platform::ListRow& row) { return row.numbers[kLastWriteNumber]; };
    results.SetColumnSortKey(2, bytes);
    results.SetColumnSortKey(3, lastWrite);
    results.SetColumnSortKey(4, lastWrite);
}

std::int64_t ResultRowBytes(const platform::ListRow& row)
{
    // The size column holds the digits grouped with whatever separator the
    // user's format had when the row was made.
    std::int64_t bytes = 0;
    for (const QChar c : row.texts.value(2))
        if (c >= u'0' && c <= u'9')
            bytes = bytes * 10 + (c.unicode() - u'0');
    return bytes;
}

platform::ListRow RuleListRow(const StoredRule& rule)
{
    platform::ListRow shown;
    shown.texts = {Utf8(rule.Path), Utf8(rule.Spec), Utf8(rule.Age), Utf8(rule.Size), Utf8(rule.Sub)};
    shown.imageIndex = RuleIconIndex(rule.Path);
    shown.key = rule.Path;
    return shown;
}

std::vector<StoredRule> StoredRulesOf(const platform::ItemListView& rules)
{
    const platform::ListModel& model = *rules.model();
    std::vector<StoredRule> stored;
    stored.reserve(static_cast<std::size_t>(model.RowCount()));
    for (int i = 0; i < model.RowCount(); ++i) {
        const platform::ListRow& row = model.Row(i);
        stored.push_back({LocationOf(row), Text(row, 1), Text(row, 2), Text(row, 3), Text(row, 4)});
    }
    return stored;
}

std::vector<SweepRule> SweepRulesOf(const platform::ItemListView& rules) { return SweepRulesOf(StoredRulesOf(rules)); }

std::vector<SweepRule> SweepRulesOf(std::vector<StoredRule> rules)
{
    std::vector<SweepRule> sweep;
    sweep.reserve(rules.size());
    for (StoredRule& rule : rules)
        sweep.push_back({std::move(rule.Path), std::move(rule.Spec), std::move(rule.Age), std::move(rule.Size),
                         std::move(rule.Sub)});
    return sweep;
}

std::vector<std::size_t> ResultRows::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (int row : list_.SelectedRows())
        rows.push_back(static_cast<std::size_t>(row));
    return rows;
}

std::string ResultRows::RowPath(std::size_t row) const
{
    return list_.model()->Row(static_cast<int>(row)).key;
}

platform::FileReach ResultRows::RowReach(std::size_t row) const
{
    return list_.model()->Row(static_cast<int>(row)).reach;
}

void ResultRows::RemoveRows(const std::vector<std::size_t>& rows)
{
    list_.model()->RemoveRows(std::vector<int>(rows.begin(), rows.end()));
}

void ResultRows::ShowDeletionProgress(std::size_t done, std::size_t total)
{
    if (!status_)
        return;
    progressShown_ = true;
    // Paints at once; no input is handled while the pass runs.
    status_->SetPanelText(1, Utf8(DeletingText(done, total)));
}

std::vector<SweepRule> MainSweepWindow::RuleRows() const { return SweepRulesOf(rules_); }

void MainSweepWindow::ClearResults() { results_.model()->Clear(); }

void MainSweepWindow::AppendResults(std::vector<FoundFileRow> rows)
{
    std::vector<platform::ListRow> shown;
    shown.reserve(rows.size());
    for (const FoundFileRow& row : rows)
        shown.push_back(ResultListRow(row));
    results_.model()->AppendRows(std::move(shown));
}

std::string MainSweepWindow::StatusPanelText(int panel) const
{
    return status_.PanelText(panel).toStdString();
}

void MainSweepWindow::SetStatusPanelText(int panel, std::string_view text)
{
    status_.SetPanelText(panel, Utf8(text));
}

void MainSweepWindow::SetStartEnabled(bool enabled)
{
    start_.setEnabled(enabled);
    if (start_.isVisible())
        start_.repaint();
}

} // namespace dustrel
