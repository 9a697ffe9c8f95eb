// The dialog of ready-made rules, offscreen, on a private home: its check
// list with the why of each rule, the counts that come in while it is open,
// OK that appends the ticked rules at the end of the rule list in their five
// texts, Cancel that adds nothing, and a close in the middle of a count.

#include "tst_MainWindowSupport.h"

#include "main_program/engine/ReadyRules.h"
#include "main_program/windows/EmptyListHint.h"
#include "main_program/windows/ReadyRulesDialog.h"
#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/Wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace mainwindowtest;
using dustrel::ReadyRulesDialog;
using dustrel::SweepRule;

namespace {

// Makes a file last changed at noon, the given number of days ago. Noon keeps the age in days
// clear of the change of date at midnight. The time is set after the file is written, as writing
// would renew it.
void Aged(const fs::path& path, int days, std::uintmax_t size)
{
    testsupport::MakeFile(path, size);
    QVERIFY(testsupport::SetModified(path, testsupport::LocalDayAt(-days, 12)));
}

// Gives the row a rule has in the dialog, or -1 if it is not offered. Rows and table places differ
// as soon as one rule is left out, so the way goes through the index kept with each offered rule.
int RowOf(const ReadyRulesDialog& dialog, std::string_view title)
{
    for (std::size_t row = 0; row < dialog.Offered().size(); ++row)
        if (dustrel::kReadyRules[dialog.Offered()[row].index].title == title)
            return static_cast<int>(row);
    return -1;
}

// Reads the rule list back through the same adapter the dialog writes to, top to bottom, so a
// comparison covers both the texts and their order.
std::vector<SweepRule> Rules(platform::ItemListView& list)
{
    dustrel::ItemListRuleRows rows(list);
    std::vector<SweepRule> rules;
    for (int i = 0; i < list.model()->RowCount(); ++i)
        rules.push_back(rows.Rule(i));
    return rules;
}

} // namespace

// Each test opens the dialog over the rule list of a running program and compares the list
// afterwards. The folders are passed in, so the counts depend only on the files that init() makes.
class ReadyRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, after QTEST_MAIN has made the QApplication and before the first init().
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    void cleanup() { home_.reset(); }

    void checkListOfferedRulesWithTheirWhy();
    void countsComeInWhileOpen();
    void okAppendsTheTickedRulesAtTheEnd();
    void cancelAddsNothing();
    void closingDuringACountEndsIt();
    void fromTheOptionsMenu_data();
    void fromTheOptionsMenu();
    void findsTexts_data();
    void findsTexts();
    void emptyListHintNamesTheDialog();

private:
    // Held by pointer so that each test function and data row gets a new home, and files made by
    // one do not show up in the counts of the next.
    std::unique_ptr<testsupport::TestHome> home_;
    dustrel::ReadyRuleFolders folders_;
    fs::path cache_;
};

void ReadyRulesTest::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    cache_ = home_->Root() / "home/.cache";
    // The thumbnails rule takes files older than 90 days. Those of 100 and 120 days count, 1000 +
    // 2000 = 3000 bytes, and the one of a single day must stay out.
    Aged(cache_ / "thumbnails/normal/a.png", 100, 1000);
    Aged(cache_ / "thumbnails/large/b.png", 120, 2000);
    Aged(cache_ / "thumbnails/normal/c.png", 1, 4000);
    Aged(home_->Root() / "tmp/old.txt", 11, 5);
    // Asked for only once the private home is in place, because the expected rules lie below that
    // home.
    folders_ = dustrel::ReadyRuleFolders::OfUser();
    // Points the rule for /tmp at a private folder, so that the count does not depend on what the
    // machine has there.
    folders_.tmp = (home_->Root() / "tmp").string();
    // This folder is never made, which is why the rule for /var/tmp is not offered.
    folders_.varTmp = (home_->Root() / "no-var-tmp").string();
}

void ReadyRulesTest::checkListOfferedRulesWithTheirWhy()
{
    Program program;
    program.StartShown();
    // The dialog reaches the rule list through this adapter, which has to outlive it; declared
    // first, it is destroyed later.
    dustrel::ItemListRuleRows rows(*program.Form().LVSetup);
    ReadyRulesDialog dialog(rows, folders_, &program.Form());
    QCOMPARE(dialog.objectName(), QStringLiteral("ReadyRulesDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ready-Made Rules"));
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("LVReadyRules"));
    QVERIFY(list);
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("OKButton")));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("CancelButton")));
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("Label1")));

    // Every rule of the table but the one whose folder is missing.
    QCOMPARE(list->topLevelItemCount(), static_cast<int>(dustrel::kReadyRuleCount) - 1);
    QCOMPARE(RowOf(dialog, "Old files in /var/tmp"), -1);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        // Goes through the index because the rows after the rule left out no longer match the
        // places in the table.
        const dustrel::ReadyRule& ready = dustrel::kReadyRules[dialog.Offered()[row].index];
        QVERIFY(item->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(item->checkState(ReadyRulesDialog::RuleColumn), Qt::Unchecked);
        // Title and reason share one cell, parted by a line break. A break inside either of them
        // would give more than two lines and fail here.
        const QStringList lines = item->text(ReadyRulesDialog::RuleColumn).split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString::fromUtf8(ready.title.data(), ready.title.size()));
        QCOMPARE(lines[1], QString::fromUtf8(ready.why.data(), ready.why.size()));
        QCOMPARE(item->text(ReadyRulesDialog::LocationColumn),
                 QString::fromStdString(dialog.Offered()[row].rule.Location));
    }
    // None is a rule the rule list marks and the log-in sweep leaves out,
    // in the user's own folders either.
    for (const dustrel::ReadyRule& ready : dustrel::kReadyRules) {
        // Walks the table and not the rows, so the rule that is not offered is checked as well.
        QVERIFY(!dustrel::SweepsAWholeSystemFolder(dustrel::ReadyRuleTexts(ready, folders_)));
        // Once more with the folders as OfUser() gives them, without the two private replacements
        // from init().
        QVERIFY(!dustrel::SweepsAWholeSystemFolder(
            dustrel::ReadyRuleTexts(ready, dustrel::ReadyRuleFolders::OfUser())));
    }
    // The keyboard ticks a rule as a click does.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The key acts on the current item of the list that has the focus, so both are set before it
    // is sent.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->topLevelItem(1)->checkState(ReadyRulesDialog::RuleColumn), Qt::Checked);
    dialog.reject();
}

void ReadyRulesTest::countsComeInWhileOpen()
{
    Program program;
    program.StartShown();
    dustrel::ItemListRuleRows rows(*program.Form().LVSetup);
    ReadyRulesDialog dialog(rows, folders_, &program.Form());
    // Set up before show(), so that the signal cannot slip by even if the counts are done quickly.
    QSignalSpy done(&dialog, &ReadyRulesDialog::countsDone);
    dialog.show();
    // Counting must have begun by the time show() returns; no event loop has run in between.
    QVERIFY(dialog.Counting());
    QVERIFY(done.wait(60000));
    QVERIFY(!dialog.Counting());
    // A rule that is not offered gives an empty text, so the comparison fails with a message and
    // no row -1 is looked up.
    const auto finds = [&](std::string_view title) {
        const int row = RowOf(dialog, title);
        return row < 0 ? QString() : dialog.LVReadyRules->topLevelItem(row)->text(ReadyRulesDialog::FindsColumn);
    };
    // The first comparison ties the row to FindsText(), the second fixes the wording itself: 3000
    // bytes read as 3.0 kB, in steps of 1000.
    QCOMPARE(finds("Old thumbnails"), ReadyRulesDialog::FindsText({2, 3000}, true));
    QCOMPARE(finds("Old thumbnails"), QStringLiteral("2 files, 3.0 kB"));
    QCOMPARE(finds("Old files in /tmp"), QStringLiteral("1 file, 5 bytes"));
    QCOMPARE(finds("Old session log (.xsession-errors.old)"), QStringLiteral("Nothing now"));
    // Every row has a final count.
    for (int row = 0; row < dialog.LVReadyRules->topLevelItemCount(); ++row)
        QVERIFY(!dialog.LVReadyRules->topLevelItem(row)->text(ReadyRulesDialog::FindsColumn).startsWith(
            QStringLiteral("Counting")));
    dialog.reject();
    // Counting only looks: with nothing accepted, the rule list is still empty.
    QCOMPARE(program.Form().LVSetup->model()->RowCount(), 0);
}

void ReadyRulesTest::okAppendsTheTickedRulesAtTheEnd()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    dustrel::ItemListRuleRows rows(*form.LVSetup);
    const SweepRule own{"/srv/own", "*.tmp", "  ", "  ", "Yes"};
    // A rule of the user's own stands in row 0 first, to show that new ones go behind it and leave
    // it unchanged.
    rows.SetRule(rows.AppendRow(), own);
    ReadyRulesDialog dialog(rows, folders_, &form);
    dialog.show();
    const int thumbnails = RowOf(dialog, "Old thumbnails");
    const int core = RowOf(dialog, "Core dumps (core.*)");
    QVERIFY(thumbnails >= 0 && core > thumbnails);
    // Ticked from the lower row to the upper one, against their order in the dialog. The rules
    // must still be added in the dialog's order.
    dialog.LVReadyRules->topLevelItem(core)->setCheckState(ReadyRulesDialog::RuleColumn, Qt::Checked);
    dialog.LVReadyRules->topLevelItem(thumbnails)->setCheckState(ReadyRulesDialog::RuleColumn, Qt::Checked);
    // At once, while the count may still be going on.
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting ends a count that is still running; it must not go on behind the closed dialog.
    QVERIFY(!dialog.Counting());
    const std::string home = home_->Home().string();
    // The texts have to match to the blank: an unused text is two blanks, and the last one is
    // "Yes" or a single blank.
    const std::vector<SweepRule> expected = {
        own,
        {home + "/.cache/thumbnails", "*", "> 90 Days", "  ", "Yes"},
        {home, "core.*", "  ", "  ", " "},
    };
    QVERIFY(Rules(*form.LVSetup) == expected);
    // Ordinary rules: the editor opens them as its own.
    form.LVSetup->selectionModel()->select(form.LVSetup->model()->index(1, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Opens on the row selected just above, row 1, the thumbnails rule.
    dustrel::TForm2 editor(rows, false, nullptr, &form);
    editor.show();
    QCOMPARE(editor.EditLoc->text(), QString::fromStdString(expected[1].Location));
    // The editor has to take "> 90 Days" apart into a comparison and a number, which it can do
    // only if the text has the form it writes itself.
    QCOMPARE(editor.CBAge->currentText(), QStringLiteral("Greater than"));
    QCOMPARE(editor.EditAge->value(), 90);
    QVERIFY(editor.CBIncSubDir->isChecked());
    // Confirming without a change must give back the very same texts, so the added rules survive a
    // pass through the editor.
    QTest::mouseClick(editor.Button1, Qt::LeftButton);
    QVERIFY(Rules(*form.LVSetup) == expected);
}

void ReadyRulesTest::cancelAddsNothing()
{
    Program program;
    program.StartShown();
    dustrel::ItemListRuleRows rows(*program.Form().LVSetup);
    ReadyRulesDialog dialog(rows, folders_, &program.Form());
    dialog.show();
    // All rules are ticked, so a Cancel that added even one would show in the row count.
    for (int row = 0; row < dialog.LVReadyRules->topLevelItemCount(); ++row)
        dialog.LVReadyRules->topLevelItem(row)->setCheckState(ReadyRulesDialog::RuleColumn, Qt::Checked);
    QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.Counting());
    QCOMPARE(program.Form().LVSetup->model()->RowCount(), 0);
}

// Spreads 20000 files over 200 folders, 100 in each, then closes the dialog from inside its own
// counted signal, once through reject() and once through close(). Both ways must stop the count,
// add nothing and leave the texts as they were.
void ReadyRulesTest::closingDuringACountEndsIt()
{
    // A home large enough that its walks are still going on when the first
    // count comes in.
    for (int i = 0; i < 20000; ++i)
        testsupport::MakeFile(home_->Home() / "src" / ("p" + std::to_string(i % 200)) / ("f" + std::to_string(i)));
    Program program;
    program.StartShown();
    dustrel::ItemListRuleRows rows(*program.Form().LVSetup);
    for (const bool byCloseBox : {false, true}) {
        auto dialog = std::make_unique<ReadyRulesDialog>(rows, folders_, &program.Form());
        // One rule is ticked, so the empty rule list at the end shows that the tick was discarded
        // with the dialog.
        dialog->LVReadyRules->topLevelItem(0)->setCheckState(ReadyRulesDialog::RuleColumn, Qt::Checked);
        bool countingAtClose = false;
        QString waitingAtClose;
        // The dialog is also the context object, so the connection goes with it. The lambda refers
        // to locals of this pass, which is fine as long as the dialog is reset before the pass
        // ends.
        connect(dialog.get(), &ReadyRulesDialog::counted, dialog.get(), [&, d = dialog.get()] {
            // Only the first count finds the dialog visible. Later ones must not overwrite the two
            // values noted here.
            if (d->isVisible()) {
                countingAtClose = d->Counting();
                // The first count to come in is the first row's: the
                // others wait their turn.
                const int last = d->LVReadyRules->topLevelItemCount() - 1;
                waitingAtClose = d->LVReadyRules->topLevelItem(last)->text(ReadyRulesDialog::FindsColumn);
                if (byCloseBox)
                    d->close();
                else
                    d->reject();
            }
        });
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 60000);
        // Shows that the close really came during a count; otherwise the checks after it would
        // prove nothing.
        QVERIFY(countingAtClose);
        QCOMPARE(waitingAtClose, QStringLiteral("Waiting"));
        QVERIFY(!dialog->Counting());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(program.Form().LVSetup->model()->RowCount(), 0);
        // Nothing more of a stopped count shows, and the dialog goes.
        const auto texts = [&] {
            QStringList all;
            for (int row = 0; row < dialog->LVReadyRules->topLevelItemCount(); ++row)
                all << dialog->LVReadyRules->topLevelItem(row)->text(ReadyRulesDialog::FindsColumn);
            return all;
        };
        // Takes the texts right after the close, lets events run for 50 ms and compares. A late
        // result that still reached a row would change one of them.
        const QStringList atClose = texts();
        QTest::qWait(50);
        QCOMPARE(texts(), atClose);
        dialog.reset();
        // Lets the event loop run once more with the dialog gone, so that anything still queued
        // for it would come up here and not in a later test.
        QTest::qWait(50);
    }
}

void ReadyRulesTest::fromTheOptionsMenu_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void ReadyRulesTest::fromTheOptionsMenu()
{
    QFETCH(bool, ok);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QVERIFY(form.AddReadyMadeRules1);
    QCOMPARE(form.AddReadyMadeRules1->text(), QStringLiteral("&Add Ready-Made Rules..."));
    QVERIFY(form.Setup1->actions().contains(form.AddReadyMadeRules1));
    bool answered = false;
    // Prepared before the action is triggered, because the modal dialog holds up trigger() until
    // it is closed. The callback is the only place from which it can be answered.
    testsupport::ScopedModalWait wait(testsupport::WhenModalOpens<ReadyRulesDialog>([&](ReadyRulesDialog* dialog) {
        answered = true;
        const int row = RowOf(*dialog, "Old thumbnails");
        dialog->LVReadyRules->topLevelItem(row)->setCheckState(ReadyRulesDialog::RuleColumn, Qt::Checked);
        QTest::mouseClick(ok ? dialog->OKButton : dialog->CancelButton, Qt::LeftButton);
    }));
    form.AddReadyMadeRules1->trigger();
    // Without this check, a dialog that never opened would pass as a Cancel, since the list stays
    // empty in both cases.
    QVERIFY(answered);
    if (ok) {
        const std::vector<SweepRule> expected = {
            {(home_->Home() / ".cache/thumbnails").string(), "*", "> 90 Days", "  ", "Yes"}};
        QVERIFY(Rules(*form.LVSetup) == expected);
        // Adding rules also switches the window to its setup view, where the new rows can be seen;
        // Cancel leaves the view alone.
        QVERIFY(form.SetupMode());
        QVERIFY(form.EBSetup->isChecked());
    } else {
        QCOMPARE(form.LVSetup->model()->RowCount(), 0);
        QVERIFY(!form.SetupMode());
    }
}

void ReadyRulesTest::findsTexts_data()
{
    QTest::addColumn<qint64>("files");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("text");
    // This row and the last one have the same zeros. Only the done flag decides between
    // "Counting..." and "Nothing now".
    QTest::newRow("nothing yet") << qint64(0) << qint64(0) << false << QStringLiteral("Counting...");
    QTest::newRow("running") << qint64(3) << qint64(100) << false << QStringLiteral("Counting: 3 files, 100 bytes");
    // One file and one byte take the singular, each on its own.
    QTest::newRow("one") << qint64(1) << qint64(1) << true << QStringLiteral("1 file, 1 byte");
    // The number of files is written in full with commas, while the bytes are rounded to a unit.
    QTest::newRow("many") << qint64(1234) << qint64(5000000) << true << QStringLiteral("1,234 files, 5.0 MB");
    QTest::newRow("none") << qint64(0) << qint64(0) << true << QStringLiteral("Nothing now");
}

void ReadyRulesTest::findsTexts()
{
    QFETCH(qint64, files);
    QFETCH(qint64, bytes);
    QFETCH(bool, done);
    QFETCH(QString, text);
    QCOMPARE(ReadyRulesDialog::FindsText({files, bytes}, done), text);
}

void ReadyRulesTest::emptyListHintNamesTheDialog()
{
    // The hint spells out the menu path, so it has to change together with the caption of the menu
    // entry.
    QVERIFY(dustrel::EmptyListHintText().contains(QStringLiteral("Options > Add Ready-Made Rules...")));
}

QTEST_MAIN(ReadyRulesTest)
#include "tst_ReadyRules.moc"
