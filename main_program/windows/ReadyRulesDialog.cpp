/*
 * Fills a check list with the rules on offer, counts in the background what each would find, and
 * on OK appends the ticked ones to the caller's rule list. The first show starts one worker
 * thread, which takes the rules in row order; its signals are queued to ShowCount on the dialog's
 * thread. A row number is the only link between offered_, the tree and those signals, so the tree
 * must keep the order of offered_. stop_ is set once and stays set, so no count starts after it.
 * OK, closing and destruction go through StopCount, which joins the worker before what it uses
 * goes away.
 */
#include "main_program/windows/ReadyRulesDialog.h"

#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/SettingsStore.h"
#include "main_program/windows/Wizard.h"

#include "platform/gui/DialogFont.h"
#include "platform/gui/ErrorDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dustrel {

// rows is kept by reference, so the rule list has to outlive the dialog. It is written to in
// OKButtonClick only.
ReadyRulesDialog::ReadyRulesDialog(RuleListRows& rows, ReadyRuleFolders folders, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      rows_(rows),
      offered_(OfferedReadyRules(folders))
{
    setObjectName(QStringLiteral("ReadyRulesDialog"));
    setWindowTitle(QCoreApplication::translate("dustrel::ReadyRulesDialog", "Ready-Made Rules"));
    setFont(platform::DialogFont());

    Label1 =
        new QLabel(QCoreApplication::translate("dustrel::ReadyRulesDialog",
                                               "Tick the rules to add. Each goes at the end of the rule list as an "
                                               "ordinary rule, which you can edit or remove like any other. Beside "
                                               "each is what it would find now."),
                   this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    LVReadyRules = new QTreeWidget(this);
    LVReadyRules->setObjectName(QStringLiteral("LVReadyRules"));
    LVReadyRules->setAccessibleName(QCoreApplication::translate("dustrel::ReadyRulesDialog", "Ready-made rules"));
    LVReadyRules->setHeaderLabels({QCoreApplication::translate("dustrel::ReadyRulesDialog", "Rule"),
                                   QCoreApplication::translate("dustrel::ReadyRulesDialog", "Location"),
                                   QCoreApplication::translate("dustrel::ReadyRulesDialog", "Finds Now")});
    LVReadyRules->setRootIsDecorated(false);
    LVReadyRules->setUniformRowHeights(false);
    LVReadyRules->setWordWrap(true);
    LVReadyRules->setSelectionMode(QAbstractItemView::SingleSelection);
    LVReadyRules->header()->setStretchLastSection(false);
    LVReadyRules->header()->setSectionResizeMode(RuleColumn, QHeaderView::Stretch);
    LVReadyRules->setColumnWidth(LocationColumn, 200);
    LVReadyRules->setColumnWidth(FindsColumn, 140);
    Label1->setBuddy(LVReadyRules);
    // Row n of the tree stands for offered_[n]. offered.index is another number: the rule's entry
    // in kReadyRules, where its title and reason are.
    for (const OfferedRule& offered : offered_) {
        const ReadyRule& ready = kReadyRules[offered.index];
        auto* item = new QTreeWidgetItem(LVReadyRules);
        // translate() reads up to a terminating zero and data() passes no length, so the texts in
        // the table must be zero-terminated.
        const QString title = QCoreApplication::translate("dustrel::ReadyRules", ready.title.data());
        const QString why = QCoreApplication::translate("dustrel::ReadyRules", ready.why.data());
        item->setText(RuleColumn, title + u'\n' + why);
        // The location is held as file system bytes, which decodeName turns into text for display
        // only; the rule keeps its bytes.
        item->setText(LocationColumn, QFile::decodeName(QByteArray::fromStdString(offered.rule.Location)));
        item->setToolTip(RuleColumn, why);
        item->setToolTip(LocationColumn, item->text(LocationColumn));
        item->setText(FindsColumn, FindsText({}, false));
        item->setTextAlignment(FindsColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A tree item shows a check box only once it has a check state, so this line is needed
        // even for an unticked row.
        item->setCheckState(RuleColumn, Qt::Unchecked);
    }
    if (LVReadyRules->topLevelItemCount() > 0)
        LVReadyRules->setCurrentItem(LVReadyRules->topLevelItem(0));

    OKButton = new QPushButton(QCoreApplication::translate("dustrel::ReadyRulesDialog", "&Ok"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QCoreApplication::translate("dustrel::ReadyRulesDialog", "&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(LVReadyRules, 1);
    layout->addLayout(buttons);
    resize(860, 440);

    connect(OKButton, &QPushButton::clicked, this, platform::Guarded(this, &ReadyRulesDialog::OKButtonClick));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Emitted on the counting thread, shown on this one.
    connect(this, &ReadyRulesDialog::counted, this, &ReadyRulesDialog::ShowCount, Qt::QueuedConnection);
}

// Destroying a std::thread that is still joinable ends the program, and the worker uses this
// object's members. The join here covers a dialog destroyed without passing through done().
ReadyRulesDialog::~ReadyRulesDialog()
{
    StopCount();
}

// With finds of 12 files and 740,000 bytes the text is "Counting: 12 files, 740 kB" while done is
// false and "12 files, 740 kB" once it is true. "Waiting" does not come from here; StartCount
// writes it.
QString ReadyRulesDialog::FindsText(const RuleFinds& finds, bool done)
{
    if (done)
        return finds.files == 0 ? QCoreApplication::translate("dustrel::ReadyRulesDialog", "Nothing now")
                                : ListTotalsText({finds.files, finds.bytes});
    if (finds.files == 0)
        return QCoreApplication::translate("dustrel::ReadyRulesDialog", "Counting...");
    return QCoreApplication::translate("dustrel::ReadyRulesDialog", "Counting: %1")
        .arg(ListTotalsText({finds.files, finds.bytes}));
}

void ReadyRulesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once. A worker that has finished stays joinable until
    // StopCount, so this test also keeps a second show from assigning over it, which would end the
    // program.
    if (!counter_.joinable() && !stop_)
        StartCount();
}

void ReadyRulesDialog::StartCount()
{
    // The worker gets its own copies of the rules and so never reads offered_ from its thread.
    std::vector<SweepRule> rules;
    for (const OfferedRule& offered : offered_)
        rules.push_back(offered.rule);
    // Set before the worker starts. counting_ is a plain bool because the worker does not touch
    // it; it changes in StartCount, ShowCount and StopCount.
    counting_ = !rules.empty();
    if (!counting_) {
        emit countsDone();
        return;
    }
    for (int row = 0; row < LVReadyRules->topLevelItemCount(); ++row)
        LVReadyRules->topLevelItem(row)->setText(FindsColumn,
                                                 QCoreApplication::translate("dustrel::ReadyRulesDialog", "Waiting"));
    // What a sweep would find: kept places count for nothing.
    std::vector<KeptPlace> kept;
    // Settings that cannot be read do not stop the count: kept stays empty and the rules are
    // counted with no kept places.
    try {
        kept = ReadKeptPlaces();
    } catch (const SettingsUnreadable&) {
    }
    counter_ = std::thread([this, rules = std::move(rules), kept = std::move(kept)] {
        for (std::size_t i = 0; i < rules.size() && !stop_; ++i) {
            const int row = static_cast<int>(i);
            // A running count of zero files turns the row from "Waiting" into "Counting...".
            emit counted(row, 0, 0, false);
            RuleFinds finds;
            try {
                finds = CountRuleFinds(
                    rules[i], stop_,
                    [this, row](const RuleFinds& soFar) { emit counted(row, soFar.files, soFar.bytes, false); },
                    nullptr, &kept);
            } catch (...) {
                // Whatever a count meets, the rule simply shows what was
                // found before it; nothing may leave the thread.
            }
            // A stopped count is incomplete, so it must not be sent as the final one.
            if (!stop_)
                emit counted(row, finds.files, finds.bytes, true);
        }
    });
}

// The flag has to be set before the join, or the join would wait for the whole count. The worker's
// signals are queued, so it never waits for this thread while this thread waits for it. A second
// call finds nothing to join, which lets OKButtonClick, done() and the destructor each call it.
void ReadyRulesDialog::StopCount()
{
    stop_ = true;
    if (counter_.joinable())
        counter_.join();
    counting_ = false;
}

void ReadyRulesDialog::ShowCount(int row, qint64 files, qint64 bytes, bool done)
{
    QTreeWidgetItem* item = LVReadyRules->topLevelItem(row);
    // Signals queued before StopCount can still arrive after it; they are dropped here.
    if (!item || stop_)
        return;
    item->setText(FindsColumn, FindsText({files, bytes}, done));
    // Rules are counted in row order, so the final count of the last row means that every row has
    // its own.
    if (done && row == LVReadyRules->topLevelItemCount() - 1) {
        counting_ = false;
        emit countsDone();
    }
}

void ReadyRulesDialog::OKButtonClick()
{
    StopCount();
    for (int row = 0; row < LVReadyRules->topLevelItemCount(); ++row) {
        if (LVReadyRules->topLevelItem(row)->checkState(RuleColumn) != Qt::Checked)
            continue;
        const SweepRule& rule = offered_[static_cast<std::size_t>(row)].rule;
        // The new row exists before its icon and rule are set, and both go to the index AppendRow
        // returned. Ticked rules are appended in the order of the list.
        const int added = rows_.AppendRow();
        rows_.SetImageIndex(added, RuleIconIndex(rule));
        rows_.SetRule(added, rule);
    }
    accept();
}

// accept(), reject() and the window's close button all end in done(), so this one override covers
// each way out. The worker is joined before the base class hides the dialog and emits its signals.
void ReadyRulesDialog::done(int result)
{
    StopCount();
    QDialog::done(result);
}

} // namespace dustrel
