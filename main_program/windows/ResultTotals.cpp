/*
 * Makes the translated texts for file counts, sizes, deletions and restores, and keeps a status
 * panel showing the total of the result list or of its selection. The total follows the model's
 * signals: inserted and removed rows are added or taken off, while a reset or layout change counts
 * the list anew. Changes only request an update, and one zero timer then serves all requests made
 * before it fires. ShowText cancels a waiting update, so a message stays in the panel until the
 * next change of list or selection.
 */
#include "main_program/windows/ResultTotals.h"

#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/StatusPanels.h"

#include "platform/files/UserFormat.h"
#include "platform/gui/ItemListView.h"

#include <QCoreApplication>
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
    return files == 1 ? QCoreApplication::translate("dustrel::ResultTotals", "%1 file").arg(Grouped(files))
                      : QCoreApplication::translate("dustrel::ResultTotals", "%1 files").arg(Grouped(files));
}

// A text whose words agree with a count in other languages ("1 Datei
// wurde", "2 Dateien wurden"): its translation for one is an entry of its
// own, "one", with the same English text.
QString Counted(const QString& one, const QString& more, std::int64_t count)
{
    // Both texts still hold their %1; callers choose first and fill in the numbers afterwards.
    return count == 1 ? one : more;
}

} // namespace

// Our own reasons, by the code that stands for them.
const char* OwnFailureReason(int error)
{
    // The macro only marks a text for translation and returns the English one. FailureReason
    // translates it and EnglishFailureReason uses it as it is; null sends both to the system's
    // text.
    switch (error) {
    case ESTALE: return QT_TRANSLATE_NOOP("dustrel::ResultTotals", "another file stands in its place");
    case ELOOP: return QT_TRANSLATE_NOOP("dustrel::ResultTotals", "a link stands in its place");
    case EXDEV: return QT_TRANSLATE_NOOP("dustrel::ResultTotals", "no trash can be had on its file system");
    default: return nullptr;
    }
}

QString FailureReason(int error)
{
    if (const char* own = OwnFailureReason(error))
        return QCoreApplication::translate("dustrel::ResultTotals", own);
    // strerror answers in the language and encoding of the process's locale, hence the conversion
    // from local 8-bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString EnglishFailureReason(int error)
{
    if (const char* own = OwnFailureReason(error))
        return QLatin1String(own);
    // The system's text without its translation.
    if (const char* text = strerrordesc_np(error))
        return QString::fromLatin1(text);
    // strerrordesc_np gives null for a number it does not know; strerror still makes a text for
    // those.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Below 1000 the exact number of bytes is shown. 3,400,000 bytes start as 3400 kB, are divided
// once more and give "3.4 MB".
QString FormatDataSize(std::int64_t bytes)
{
    if (bytes < kKilo)
        return bytes == 1 ? QCoreApplication::translate("dustrel::ResultTotals", "%1 byte").arg(Grouped(bytes))
                          : QCoreApplication::translate("dustrel::ResultTotals", "%1 bytes").arg(Grouped(bytes));
    // Units of a thousand, as the rule editor's KBytes and the desktop's file
    // managers count. Three figures are enough to tell two sizes apart:
    // "740 kB", "3.4 MB".
    static const char* const kUnits[] = {QT_TRANSLATE_NOOP("dustrel::ResultTotals", "kB"),
                                         QT_TRANSLATE_NOOP("dustrel::ResultTotals", "MB"),
                                         QT_TRANSLATE_NOOP("dustrel::ResultTotals", "GB"),
                                         QT_TRANSLATE_NOOP("dustrel::ResultTotals", "TB"),
                                         QT_TRANSLATE_NOOP("dustrel::ResultTotals", "PB"),
                                         QT_TRANSLATE_NOOP("dustrel::ResultTotals", "EB")};
    constexpr int kLastUnit = static_cast<int>(std::size(kUnits)) - 1;
    int unit = 0;
    double units = static_cast<double>(bytes) / kKilo;
    // The test against kLastUnit keeps the index inside kUnits. The largest 64-bit size is about
    // 9.2 EB, so the last unit is enough.
    while (units >= kKilo && unit < kLastUnit) {
        units /= kKilo;
        ++unit;
    }
    // From 99.95 on, one decimal would round to 100.0 and show four figures. So 99,940 bytes give
    // "99.9 kB" and 99,960 give "100 kB".
    int precision = units >= 99.95 ? 0 : 1;
    // 999,960 bytes round to a thousand kB: that is 1.0 MB.
    if (precision == 0 && units >= 999.5 && unit < kLastUnit) {
        // Without this step 999,960 bytes would read "1000 kB", since the loop above stops at
        // 999.96.
        units /= kKilo;
        ++unit;
        precision = 1;
    }
    return QLocale().toString(units, 'f', precision) + u' '
           + QCoreApplication::translate("dustrel::ResultTotals", kUnits[unit]);
}

QString ListTotalsText(FileTotal all)
{
    return QCoreApplication::translate("dustrel::ResultTotals", "%1, %2")
        .arg(Files(all.files), FormatDataSize(all.bytes));
}

// Three files of 3,400,000 bytes in all give "3 selected, 3.4 MB".
QString SelectionTotalsText(FileTotal selected)
{
    return Counted(QCoreApplication::translate("dustrel::ResultTotals", "%1 selected, %2", "one"),
                   QCoreApplication::translate("dustrel::ResultTotals", "%1 selected, %2"), selected.files)
        .arg(Grouped(selected.files), FormatDataSize(selected.bytes));
}

QString FilesAndSizeText(FileTotal files)
{
    return QCoreApplication::translate("dustrel::ResultTotals", "%1 (%2)")
        .arg(Files(files.files), FormatDataSize(files.bytes));
}

// Says what was deleted, then adds a clause for files that failed and one for a record that could
// not be made, each followed by its reason unless the next clause has the same one.
QString DeletionSummaryText(const DeletionSummary& summary)
{
    const QString what = FilesAndSizeText(summary.deleted);
    QString text =
        summary.intoTrash
            ? QCoreApplication::translate("dustrel::ResultTotals", "Moved %1 to the trash").arg(what)
            : Counted(QCoreApplication::translate("dustrel::ResultTotals", "Deleted %1", "one"),
                      QCoreApplication::translate("dustrel::ResultTotals", "Deleted %1"), summary.deleted.files)
                  .arg(what);
    struct Clause {
        QString text;
        int error;
    };
    // The clauses are gathered before any is added to the text, so that the loop can look ahead at
    // the next one's error.
    std::vector<Clause> clauses;
    if (summary.failed > 0)
        clauses.push_back(
            {Counted(QCoreApplication::translate("dustrel::ResultTotals", "%1 could not be deleted", "one"),
                     QCoreApplication::translate("dustrel::ResultTotals", "%1 could not be deleted"),
                     static_cast<std::int64_t>(summary.failed))
                 .arg(Grouped(static_cast<std::int64_t>(summary.failed))),
             summary.failedError});
    if (summary.recordFailed)
        clauses.push_back({QCoreApplication::translate("dustrel::ResultTotals", "it cannot be undone from Dustrel"),
                           summary.recordError});
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        // The two-argument arg() fills both markers in one pass, so a percent sign inside the text
        // so far is not taken for a marker.
        text = QCoreApplication::translate("dustrel::ResultTotals", "%1; %2").arg(text, clauses[i].text);
        const int error = clauses[i].error;
        // If both clauses failed with EACCES, the text ends "1 could not be deleted; it cannot be
        // undone from Dustrel (Permission denied)", with the reason given once. An error of 0
        // means that there is no reason to give.
        const bool saidNext = i + 1 < clauses.size() && clauses[i + 1].error == error;
        if (error != 0 && !saidNext)
            text = QCoreApplication::translate("dustrel::ResultTotals", "%1 (%2)").arg(text, FailureReason(error));
    }
    return text;
}

QString RestoringText(std::size_t files)
{
    return QCoreApplication::translate("dustrel::ResultTotals", "Restoring %1...")
        .arg(Files(static_cast<std::int64_t>(files)));
}

// 12 restored and 2 failed give "Restored 12 files; 2 could not be restored". Each clause takes
// its singular form from its own count.
QString RestoreSummaryText(std::size_t restored, std::size_t failed)
{
    QString text = Counted(QCoreApplication::translate("dustrel::ResultTotals", "Restored %1", "one"),
                           QCoreApplication::translate("dustrel::ResultTotals", "Restored %1"),
                           static_cast<std::int64_t>(restored))
                       .arg(Files(static_cast<std::int64_t>(restored)));
    if (failed > 0)
        text = QCoreApplication::translate("dustrel::ResultTotals", "%1; %2")
                   .arg(text,
                        Counted(QCoreApplication::translate("dustrel::ResultTotals", "%1 could not be restored", "one"),
                                QCoreApplication::translate("dustrel::ResultTotals", "%1 could not be restored"),
                                static_cast<std::int64_t>(failed))
                            .arg(Grouped(static_cast<std::int64_t>(failed))));
    return text;
}

QString ConfirmDetailText(FileTotal files, bool intoTrash)
{
    if (files.files == 0)
        return QCoreApplication::translate("dustrel::ResultTotals", "No files were found.");
    // The chosen sentence keeps its two markers until the return. One file of 740,000 bytes, not
    // going to the trash, gives "1 file, 740 kB, will be deleted for good."
    const QString text =
        intoTrash
            ? Counted(QCoreApplication::translate("dustrel::ResultTotals", "%1, %2, will be moved to the trash.",
                                                  "one"),
                      QCoreApplication::translate("dustrel::ResultTotals", "%1, %2, will be moved to the trash."),
                      files.files)
            : Counted(QCoreApplication::translate("dustrel::ResultTotals", "%1, %2, will be deleted for good.", "one"),
                      QCoreApplication::translate("dustrel::ResultTotals", "%1, %2, will be deleted for good."),
                      files.files);
    return text.arg(Files(files.files), FormatDataSize(files.bytes));
}

// The list and the panels are kept by reference and must outlive this object. The list's model is
// taken once, here, so a model set later would not be followed.
ResultTotals::ResultTotals(platform::ItemListView& list, StatusPanels& panels, int panel)
    : list_(list),
      panels_(panels),
      panel_(panel)
{
    platform::ListModel* model = list.model();
    // This signal comes once the rows are in the model, so their sizes can be read by row number.
    connect(model, &platform::ListModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        AddRows(first, last, 1);
        Schedule();
    });
    // The sizes have to be taken off while the rows are still there; after the removal the same
    // numbers stand for other rows. The panel update waits for rowsRemoved below.
    connect(model, &platform::ListModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { AddRows(first, last, -1); });
    connect(model, &platform::ListModel::rowsRemoved, this, [this] { Schedule(); });
    connect(model, &platform::ListModel::modelReset, this, [this] {
        Recount();
        Schedule();
    });
    // A removal of many scattered rows comes as one layout change.
    connect(model, &platform::ListModel::layoutChanged, this, [this] {
        // A layout change does not say which rows went, so the whole list is added up again.
        Recount();
        Schedule();
    });
    connect(&list, &platform::ItemListView::selectionChanged, this, [this] { Schedule(); });
}

// Adds the rows from first to last, both included, with sign 1, or takes them off with sign -1. If
// last is below first nothing is added, but filled_ is still set.
void ResultTotals::AddRows(int first, int last, int sign)
{
    const ResultListModel& results = ResultsOf(list_);
    for (int row = first; row <= last; ++row) {
        all_.files += sign;
        all_.bytes += sign * results.ResultSize(row);
    }
    // From here on Show may write to the panel; until the first rows or the first reset it leaves
    // the panel's text alone.
    filled_ = true;
}

void ResultTotals::Recount()
{
    all_ = {};
    // For an empty list last is -1, so the total stays zero and the panel reads "0 files, 0
    // bytes".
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
    // Ordered by top row, the spans can be joined in one pass by remembering only the first row
    // not yet counted.
    std::sort(spans.begin(), spans.end());
    FileTotal selected;
    int next = 0; // the first row not yet counted
    for (const auto& [top, bottom] : spans) {
        // Spans 2 to 5 and 4 to 8 count rows 2 to 5, then 6 to 8: seven rows, none twice.
        for (int row = std::max(top, next); row <= bottom; ++row) {
            ++selected.files;
            selected.bytes += results.ResultSize(row);
        }
        // The maximum matters when a span lies inside an earlier one: after 2 to 9, the span 4 to
        // 5 must leave next at 10.
        next = std::max(next, bottom + 1);
    }
    return selected;
}

// Asks for one update when control returns to the event loop. Many signals in a row, as from a
// removal in several ranges, thus cost one pass over the selection.
void ResultTotals::Schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // ShowText may have cleared the flag since the timer was set. If a new request came after
        // that, two timers are waiting: the first to fire updates the panel and the second finds
        // the flag cleared.
        if (scheduled_)
            Show();
    });
}

void ResultTotals::Show()
{
    // Cleared before the early return, or a request made while the list was unfilled would block
    // all later ones.
    scheduled_ = false;
    if (!filled_)
        return;
    const FileTotal selected = Selected();
    // A selection takes precedence over the list's total, which comes back once no full row is
    // selected.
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
