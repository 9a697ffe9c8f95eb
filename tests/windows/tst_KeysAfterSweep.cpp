// The keyboard after a sweep: once the progress dialog hides, the main
// window is the active one again and its keys reach it from wherever the
// focus is, for a sweep of milliseconds and in the unattended sweep after
// the answer No. Keys are sent where the keyboard would send them: to the
// application's focus widget, or the active window when none has the focus.

#include "tst_MainWindowSupport.h"

#include "main_program/windows/ProgressDialog.h"

#include <QPushButton>

using namespace mainwindowtest;

namespace {

// Where a key typed now would go. The test also runs on a real X server
// without a window manager, where only the program activates its windows.
QWidget* KeyboardTarget()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Shown and active, as a window the user has just clicked into.
void StartActive(Program& program)
{
    program.StartShown();
    // Without a window manager nothing activates a window that shows.
    program.Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.Form()));
}

void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* target = KeyboardTarget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

} // namespace

class KeysAfterSweepTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    void cleanup() { home_.reset(); }

    void deleteAsksAfterAShortSweep_data();
    void deleteAsksAfterAShortSweep();
    void ctrlAAndSpaceAfterASweep();
    void hiddenStopIsNeverPressed();
    void lateActivationOfTheHiddenDialogIsGivenBack();
    void unattendedSweepAnsweredNoKeepsTheKeys();
    void closeBoxStopsTheRun();

private:
    void WriteRules(bool confirm);

    std::unique_ptr<testsupport::TestHome> home_;
    fs::path tree_;
};

void KeysAfterSweepTest::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    tree_ = home_->Root() / "tree";
    for (const char* name : {"a.tmp", "b.tmp", "sub/c.tmp"})
        testsupport::MakeFile(tree_ / name, 8);
}

void KeysAfterSweepTest::WriteRules(bool confirm)
{
    dustrel::StoredSettings stored;
    stored.Confirm = confirm;
    stored.Recycle = false;
    stored.Rules = {{tree_.string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);
}

void KeysAfterSweepTest::deleteAsksAfterAShortSweep_data()
{
    QTest::addColumn<bool>("setupMode");
    QTest::newRow("view mode") << false;
    QTest::newRow("setup mode, start from the menu") << true;
}

void KeysAfterSweepTest::deleteAsksAfterAShortSweep()
{
    QFETCH(bool, setupMode);
    WriteRules(true);
    Program program;
    StartActive(program);
    TForm1& form = program.Form();
    if (setupMode)
        Click(form.EBSetup);
    QWidget* list = setupMode ? form.LVSetup->detailsView() : form.ListView->detailsView();
    list->setFocus();
    QCOMPARE(QApplication::focusWidget(), list);

    for (int run = 0; run < 3; ++run) {
        if (setupMode)
            form.StartDustrel1->trigger();
        else
            Click(form.EBStart);
        QCOMPARE(form.ListView->model()->RowCount(), 3);
        QVERIFY(!form.Form3()->isVisible());
        // The activation travels through the window system's queue, as a
        // typed key does, and arrives before it.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
        QCOMPARE(QApplication::focusWidget(), list);
    }
    if (setupMode)
        Click(form.EBSetup);
    form.ListView->selectionModel()->select(form.ListView->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ModalAnswer box(QStringLiteral("Confirm"), QStringLiteral("&No"));
    TypeKey(Qt::Key_Delete);
    QVERIFY(box.Answered());
    QCOMPARE(box.Text(), QStringLiteral("Delete selected files?"));
    QCOMPARE(form.ListView->model()->RowCount(), 3);
}

void KeysAfterSweepTest::ctrlAAndSpaceAfterASweep()
{
    WriteRules(true);
    Program program;
    StartActive(program);
    TForm1& form = program.Form();
    form.ListView->detailsView()->setFocus();
    Click(form.EBStart);
    QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form.ListView->SelectedRows().size(), 3);
    // Space would press the hidden dialog's Stop button.
    TypeKey(Qt::Key_Space);
    QVERIFY(program.Panel(1) != QStringLiteral("Search Aborted!!"));
    // The arrows move through the rows.
    QItemSelectionModel* selection = form.ListView->selectionModel();
    selection->setCurrentIndex(form.ListView->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    TypeKey(Qt::Key_Down);
    QCOMPARE(selection->currentIndex().row(), 1);
}

void KeysAfterSweepTest::hiddenStopIsNeverPressed()
{
    WriteRules(true);
    Program program;
    StartActive(program);
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
    auto* stop = form.Form3()->findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(stop);
    QVERIFY(!form.Form3()->isVisible());
    // Nothing of the hidden dialog holds the focus, and its Stop gives no
    // stop command, however it is reached.
    QVERIFY(!stop->hasFocus());
    QVERIFY(!form.Form3()->focusWidget() || !form.Form3()->focusWidget()->hasFocus());
    stop->click();
    QTest::keyClick(stop, Qt::Key_Space);
    QTest::keyClick(form.Form3(), Qt::Key_Return);
    QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
    // Keys that reach the hidden dialog are the main window's.
    QTest::keyClick(form.Form3(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form.ListView->SelectedRows().size(), 3);
    // Shown again for the next run, Stop works.
    bool enabledDuringRun = false;
    QTimer::singleShot(0, form.Form3(), [&] { enabledDuringRun = stop->isEnabled(); });
    for (int i = 0; i < 400; ++i)
        testsupport::MakeFile(tree_ / ("deep" + std::to_string(i)) / "x.tmp", 1);
    Click(form.EBStart);
    QVERIFY(enabledDuringRun);
}

void KeysAfterSweepTest::lateActivationOfTheHiddenDialogIsGivenBack()
{
    WriteRules(true);
    Program program;
    StartActive(program);
    TForm1& form = program.Form();
    QWidget* list = form.ListView->detailsView();
    list->setFocus();
    Click(form.EBStart);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    QVERIFY(!form.Form3()->isVisible());
    // The window system activates the dialog after it has hidden, as a
    // window manager's answer to the request made at its show may.
    QApplication::setActiveWindow(form.Form3());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    QCOMPARE(QApplication::focusWidget(), list);
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form.ListView->SelectedRows().size(), 3);
}

void KeysAfterSweepTest::unattendedSweepAnsweredNoKeepsTheKeys()
{
    WriteRules(true);
    ModalAnswer first(QStringLiteral("Confirm"), QStringLiteral("&No"));
    Program program({QStringLiteral("-a")});
    QCOMPARE(program.Start(), dustrel::StartOutcome::RunMessageLoop);
    QVERIFY(first.Answered());
    TForm1& form = program.Form();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(!form.Form3()->isVisible());
    QCOMPARE(form.ListView->SelectedRows().size(), 3);

    ModalAnswer box(QStringLiteral("Confirm"), QStringLiteral("&No"));
    TypeKey(Qt::Key_Delete);
    QVERIFY(box.Answered());
    QCOMPARE(box.Text(), QStringLiteral("Delete selected files?"));
    QVERIFY(fs::exists(tree_ / "a.tmp"));
}

void KeysAfterSweepTest::closeBoxStopsTheRun()
{
    // Many folders, so the scan is still walking when the close box is used.
    for (int i = 0; i < 400; ++i)
        testsupport::MakeFile(tree_ / ("deep" + std::to_string(i)) / "x.tmp", 1);
    WriteRules(false);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    dustrel::TForm3* dialog = form.Form3();
    bool closedDuringRun = false;
    bool stopRequested = false;
    bool shownUntilTheRunEnds = false;
    QTimer::singleShot(0, dialog, [&] {
        closedDuringRun = form.Run()->RunInProgress() && dialog->isVisible();
        dialog->close();
        stopRequested = form.Run()->FileScan().StopScan;
        // Like Stop: the run hides the dialog when it has ended.
        shownUntilTheRunEnds = dialog->isVisible();
    });
    Click(form.EBStart);
    QVERIFY(closedDuringRun);
    QVERIFY(stopRequested);
    QVERIFY(shownUntilTheRunEnds);
    QCOMPARE(program.Panel(1), QStringLiteral("Search Aborted!!"));
    QVERIFY(form.ListView->model()->RowCount() < 403);
    QVERIFY(!form.Run()->RunInProgress());
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(KeysAfterSweepTest)
#include "tst_KeysAfterSweep.moc"
