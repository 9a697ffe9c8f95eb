#include "main_program/windows/ResultTotals.h"

#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/StatusPanels.h"

#include "platform/files/UserFormat.h"
#include "platform/gui/ItemListView.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace dustrel {

namespace {

constexpr std::int64_t kKilo = 1000;

QString Grouped(std::int64_t value)
{
    return QString::fromStdString(platform::FormatGrouped(value));
}

// "1 file", "12 files"
QString Files(std::int64_t files)
{
    return Grouped(files) + (files == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

} // namespace

QString FailureReason(int error)
{
    switch (error) {
    case ESTALE: return QStringLiteral("another file stands in its place");
    case ELOOP: return QStringLiteral("a link stands in its place");
    case EXDEV: return QStringLiteral("no trash can be had on its file system");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString FormatDataSize(std::int64_t bytes)
{
    if (bytes < kKilo)
        return Grouped(bytes) + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    // Units of a thousand, as the rule editor's KBytes and the desktop's file
    // managers count. Three figures are enough to tell two sizes apart:
    // "740 kB", "3.4 MB".
    static const char* const kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    constexpr int kLastUnit = static_cast<int>(std::size(kUnits)) - 1;
    int unit = 0;
    double units = static_cast<double>(bytes) / kKilo;
    while (units >= kKilo && unit < kLastUnit) {
        units /= kKilo;
        ++unit;
    }
    int precision = units >= 99.95 ? 0 : 1;
    // 999,960 bytes round to a thousand kB: that is 1.0 MB.
    if (precision == 0 && units >= 999.5 && unit < kLastUnit) {
        units /= kKilo;
        ++unit;
        precision = 1;
    }
    return QLocale().toString(units, 'f', precision) + u' ' + QLatin1String(kUnits[unit]);
}

QString ListTotalsText(FileTotal all)
{
    return Files(all.files) + QStringLiteral(", ") + FormatDataSize(all.bytes);
}

QString SelectionTotalsText(FileTotal selected)
{
    return Grouped(selected.files) + QStringLiteral(" selected, ") + FormatDataSize(selected.bytes);
}

QString FilesAndSizeText(FileTotal files)
{
    return Files(files.files) + QStringLiteral(" (") + FormatDataSize(files.bytes) + u')';
}

QString DeletionSummaryText(const DeletionSummary& summary)
{
    const QString what = FilesAndSizeText(summary.deleted);
    QString text = summary.intoTrash ? QString(QStringLiteral("Moved ") + what + QStringLiteral(" to the trash"))
                                     : QString(QStringLiteral("Deleted ") + what);
    struct Clause {
        QString text;
        int error;
    };
    std::vector<Clause> clauses;
    if (summary.failed > 0)
        clauses.push_back({Grouped(static_cast<std::int64_t>(summary.failed)) + QStringLiteral(" could not be deleted"),
                           summary.failedError});
    if (summary.recordFailed)
        clauses.push_back({QStringLiteral("it cannot be undone from Dustrel"), summary.recordError});
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        text += QStringLiteral("; ") + clauses[i].text;
        const int error = clauses[i].error;
        const bool saidNext = i + 1 < clauses.size() && clauses[i + 1].error == error;
        if (error != 0 && !saidNext)
            text += QStringLiteral(" (") + FailureReason(error) + u')';
    }
    return text;
}

QString RestoringText(std::size_t files)
{
    return QStringLiteral("Restoring ") + Files(static_cast<std::int64_t>(files)) + QStringLiteral("...");
}

QString RestoreSummaryText(std::size_t restored, std::size_t failed)
{
    QString text = QStringLiteral("Restored ") + Files(static_cast<std::int64_t>(restored));
    if (failed > 0)
        text += QStringLiteral("; ") + Grouped(static_cast<std::int64_t>(failed))
                + QStringLiteral(" could not be restored");
    return text;
}

QString ConfirmDetailText(FileTotal files, bool intoTrash)
{
    if (files.files == 0)
        return QStringLiteral("No files were found.");
    const QString where =
        intoTrash ? QStringLiteral(", will be moved to the trash.") : QStringLiteral(", will be deleted for good.");
    return Files(files.files) + QStringLiteral(", ") + FormatDataSize(files.bytes) + where;
}

ResultTotals::ResultTotals(platform::ItemListView& list, StatusPanels& panels, int panel)
    : list_(list),
      panels_(panels),
      panel_(panel)
{
    platform::ListModel* model = list.model();
    connect(model, &platform::ListModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        AddRows(first, last, 1);
        Schedule();
    });
    connect(model, &platform::ListModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { AddRows(first, last, -1); });
    connect(model, &platform::ListModel::rowsRemoved, this, [this] { Schedule(); });
    connect(model, &platform::ListModel::modelReset, this, [this] {
        Recount();
        Schedule();
    });
    // A removal of many scattered rows comes as one layout change.
    connect(model, &platform::ListModel::layoutChanged, this, [this] {
        Recount();
        Schedule();
    });
    connect(&list, &platform::ItemListView::selectionChanged, this, [this] { Schedule(); });
}

void ResultTotals::AddRows(int first, int last, int sign)
{
    const ResultListModel& results = ResultsOf(list_);
    for (int row = first; row <= last; ++row) {
        all_.files += sign;
        all_.bytes += sign * results.ResultSize(row);
    }
    filled_ = true;
}

void ResultTotals::Recount()
{
    all_ = {};
    AddRows(0, list_.model()->RowCount() - 1, 1);
}

FileTotal ResultTotals::Selected() const
{
    // From the selection's ranges: listing every selected index of a large
    // selection costs a hundred times more than the sum. Rows count as
    // selected when all their columns are, as for the selection status;
    // ranges may overlap, so their spans are joined first.
    const ResultListModel& results = ResultsOf(list_);
    const int lastColumn = results.columnCount() - 1;
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : list_.selectionModel()->selection())
        if (range.left() == 0 && range.right() == lastColumn)
            spans.emplace_back(range.top(), range.bottom());
    std::sort(spans.begin(), spans.end());
    FileTotal selected;
    int next = 0; // the first row not yet counted
    for (const auto& [top, bottom] : spans) {
        for (int row = std::max(top, next); row <= bottom; ++row) {
            ++selected.files;
            selected.bytes += results.ResultSize(row);
        }
        next = std::max(next, bottom + 1);
    }
    return selected;
}

void ResultTotals::Schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        if (scheduled_)
            Show();
    });
}

void ResultTotals::Show()
{
    scheduled_ = false;
    if (!filled_)
        return;
    const FileTotal selected = Selected();
    panels_.SetPanelText(panel_, selected.files > 0 ? SelectionTotalsText(selected) : ListTotalsText(all_));
}

void ResultTotals::ShowDeletion(const DeletionSummary& summary)
{
    ShowText(DeletionSummaryText(summary));
}

void ResultTotals::ShowText(const QString& text)
{
    // A change the pass made is already in the text; its own update would
    // only overwrite it.
    scheduled_ = false;
    panels_.SetPanelText(panel_, text);
}

} // namespace dustrel
