// File > Undo Delete: the files of the last deletion into the trash go back,
// also after a restart and after the unattended sweep; never over a file at
// the place, never through a link put into the path; a damaged record is
// reported once and leaves the trash alone.

#include "tst_MainWindowSupport.h"

#include "main_program/engine/LastDeletion.h"

#include "platform/trash/Trash.h"

#include "tests/support/Files.h"

#include <QKeySequence>

using namespace mainwindowtest;

// Three places have to agree in these tests: the tree, the trash with its files and info folders,
// and the record that ReadLastDeletion() reads. Most tests sweep and delete, change one of the
// three behind the program's back, and then check what Undo Delete restores, what it leaves alone
// and whether it stays enabled.
class MainWindowUndoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    void cleanup() { home_.reset(); }

    void menuItemAndKey();
    void undoAfterATrashDeletion();
    void undoAfterTheUnattendedSweepAndARestart();
    void placeTakenAndEntryRemovedMeanwhile();
    void neverThroughALinkInThePath();
    void onlyTheEntryThatWentInComesBack();
    void deletionForGoodClearsTheRecord();
    void passWhereEveryFileFailedKeepsTheRecord_data();
    void passWhereEveryFileFailedKeepsTheRecord();
    void damagedRecordIsReportedOnce();
    void recordWrittenWhileTheWindowIsOpenEnablesUndo();

private:
    // Sweeps, selects every row and deletes, asking nothing.
    void SweepAndDeleteAll(TForm1& form);
    // The trash keeps a file's content here and its description under the same name plus
    // ".trashinfo" in the info folder. Tests that empty an entry remove both.
    fs::path TrashFiles() const { return home_->DataHome() / "Trash/files"; }
    fs::path TrashInfo() const { return home_->DataHome() / "Trash/info"; }

    std::unique_ptr<testsupport::TestHome> home_;
    fs::path tree_;
};

// Every test starts with the same three files, each holding the first letter of its own name, so a
// restored file can be told by its content.
void MainWindowUndoTest::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    fs::create_directories(home_->Root() / "tree/sub");
    // canonical() throws for a path that does not exist, so the folders are made first. It also
    // resolves links on the way to the home, which leaves tree_ without any.
    tree_ = fs::canonical(home_->Root() / "tree");
    testsupport::WriteFile(tree_ / "a.tmp", "a");
    testsupport::WriteFile(tree_ / "sub/b.tmp", "b");
    testsupport::WriteFile(tree_ / "sub/c.tmp", "c");
}

// Needs a stored rule and exactly the three files of init(). A QCOMPARE that fails here leaves
// only this helper; the calling test is marked failed but runs on.
void MainWindowUndoTest::SweepAndDeleteAll(TForm1& form)
{
    Click(form.EBStart);
    QCOMPARE(form.ListView->model()->RowCount(), 3);
    form.ListView->SelectAll();
    Click(form.EBDelete);
    QCOMPARE(form.ListView->model()->RowCount(), 0);
}

void MainWindowUndoTest::menuItemAndKey()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QCOMPARE(form.UndoDelete1->text(), QStringLiteral("&Undo Delete"));
    QCOMPARE(form.UndoDelete1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(form.UndoDelete1->property(platform::kHintProperty).toString(),
             QStringLiteral("Put the files of the last deletion back from the trash"));
    // The item has to come directly after StartDustrel1 in the File menu.
    QCOMPARE(form.File1->actions().indexOf(form.UndoDelete1), form.File1->actions().indexOf(form.StartDustrel1) + 1);
    // Nothing deleted yet: nothing to undo.
    QCoreApplication::processEvents();
    // Checked after the pending events have run, so that an item enabled late would be caught.
    QVERIFY(!form.UndoDelete1->isEnabled());
}

void MainWindowUndoTest::undoAfterATrashDeletion()
{
    StoreSweepRule(tree_);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // Without a window manager nothing activates a window that shows.
    form.activateWindow();
    // The shortcut works only in the active window, so the key press further down depends on this.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    SweepAndDeleteAll(form);
    QVERIFY(!fs::exists(tree_ / "a.tmp"));
    QVERIFY(form.UndoDelete1->isEnabled());
    // The record on disk is read back separately from the menu item: one entry for each file.
    QCOMPARE(dustrel::ReadLastDeletion().files.size(), std::size_t(3));

    form.ListView->detailsView()->setFocus();
    // The deletion may have taken the activation away from the form for a moment, so the key waits
    // until it is back.
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    // Sent to the list and not to the menu, to show that the list does not swallow the shortcut.
    QTest::keyClick(form.ListView->detailsView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(program.Panel(2), QStringLiteral("Restored 3 files"));
    // The expected content is the first letter of the bare file name: "sub/b.tmp" gives "b.tmp"
    // and so "b".
    for (const char* name : {"a.tmp", "sub/b.tmp", "sub/c.tmp"})
        QCOMPARE(testsupport::ReadFile(tree_ / name), std::string(1, fs::path(name).filename().string()[0]));
    // Both folders must be empty; a description left behind would be an entry without a file.
    QVERIFY(fs::is_empty(TrashFiles()));
    QVERIFY(fs::is_empty(TrashInfo()));
    QVERIFY(!form.UndoDelete1->isEnabled());
    QCOMPARE(dustrel::ReadLastDeletion().state, dustrel::LastDeletion::State::None);
}

// The first Program ends with its block, so the second one knows of the deletion only through what
// was written to disk.
void MainWindowUndoTest::undoAfterTheUnattendedSweepAndARestart()
{
    StoreSweepRule(tree_);
    {
        Program unattended({QStringLiteral("-a")});
        QCOMPARE(unattended.Start(), dustrel::StartOutcome::EndProgram);
        QVERIFY(!fs::exists(tree_ / "sub/b.tmp"));
    }
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // Polled, as the item may be enabled only after the window is up.
    QTRY_VERIFY(form.UndoDelete1->isEnabled());
    form.UndoDelete1->trigger();
    QCOMPARE(program.Panel(2), QStringLiteral("Restored 3 files"));
    QCOMPARE(testsupport::ReadFile(tree_ / "sub/b.tmp"), "b");
}

// One undo meets all three cases: the place of a.tmp is taken, the entry of b.tmp is gone, and
// c.tmp can go back. That makes one restored and two not.
void MainWindowUndoTest::placeTakenAndEntryRemovedMeanwhile()
{
    StoreSweepRule(tree_);
    {
        Program program;
        program.StartShown();
        SweepAndDeleteAll(program.Form());
        program.Form().close();
    }
    // Meanwhile a new a.tmp, and b.tmp emptied from the trash.
    testsupport::WriteFile(tree_ / "a.tmp", "newer");
    fs::remove(TrashFiles() / "b.tmp");
    fs::remove(TrashInfo() / "b.tmp.trashinfo");

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QTRY_VERIFY(form.UndoDelete1->isEnabled());
    form.UndoDelete1->trigger();
    QCOMPARE(program.Panel(2), QStringLiteral("Restored 1 file; 2 could not be restored"));
    QCOMPARE(testsupport::ReadFile(tree_ / "a.tmp"), "newer");
    QCOMPARE(testsupport::ReadFile(tree_ / "sub/c.tmp"), "c");
    QVERIFY(!fs::exists(tree_ / "sub/b.tmp"));
    // The old a.tmp waits in the trash; once its place is free it goes back.
    QCOMPARE(testsupport::ReadFile(TrashFiles() / "a.tmp"), "a");
    // Stays enabled because a.tmp can still be restored later.
    QVERIFY(form.UndoDelete1->isEnabled());
    fs::rename(tree_ / "a.tmp", tree_ / "a.newer");
    form.UndoDelete1->trigger();
    // No failure is mentioned this time, so b.tmp, whose entry had vanished, is no longer tried.
    QCOMPARE(program.Panel(2), QStringLiteral("Restored 1 file"));
    QCOMPARE(testsupport::ReadFile(tree_ / "a.tmp"), "a");
    QVERIFY(!form.UndoDelete1->isEnabled());
}

void MainWindowUndoTest::neverThroughALinkInThePath()
{
    StoreSweepRule(tree_);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    SweepAndDeleteAll(form);
    const fs::path elsewhere = home_->Root() / "elsewhere";
    fs::create_directories(elsewhere);
    // remove() takes only an empty folder, which "sub" is once b.tmp and c.tmp are in the trash.
    fs::remove(tree_ / "sub");
    fs::create_directory_symlink(elsewhere, tree_ / "sub");

    form.UndoDelete1->trigger();
    // Only a.tmp lies outside "sub". The other two would land in "elsewhere" if the link were
    // followed, so they are refused and keep their entries.
    QCOMPARE(program.Panel(2), QStringLiteral("Restored 1 file; 2 could not be restored"));
    QCOMPARE(testsupport::ReadFile(tree_ / "a.tmp"), "a");
    QVERIFY(fs::is_empty(elsewhere));
    QVERIFY(fs::exists(TrashFiles() / "b.tmp"));
    QVERIFY(fs::exists(TrashFiles() / "c.tmp"));
}

// Only the contents are exchanged and the descriptions stay, so the name alone cannot tell that
// these are no longer the files that were deleted.
void MainWindowUndoTest::onlyTheEntryThatWentInComesBack()
{
    StoreSweepRule(tree_);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    SweepAndDeleteAll(form);
    // Meanwhile another file under a.tmp's name in the trash, and a link
    // under b.tmp's.
    const fs::path secret = home_->Root() / "secret";
    testsupport::WriteFile(secret, "secret");
    fs::remove(TrashFiles() / "a.tmp");
    testsupport::WriteFile(TrashFiles() / "a.tmp", "EVIL");
    fs::remove(TrashFiles() / "b.tmp");
    fs::create_symlink(secret, TrashFiles() / "b.tmp");

    form.UndoDelete1->trigger();
    QCOMPARE(program.Panel(2), QStringLiteral("Restored 1 file; 2 could not be restored"));
    QCOMPARE(testsupport::ReadFile(tree_ / "sub/c.tmp"), "c");
    // symlink_status() looks at the path itself, so a link put back here would be noticed even if
    // its target were missing.
    QVERIFY(!fs::exists(fs::symlink_status(tree_ / "a.tmp")));
    QVERIFY(!fs::exists(fs::symlink_status(tree_ / "sub/b.tmp")));
    // They stay in the trash as they are, and in the record.
    QCOMPARE(testsupport::ReadFile(TrashFiles() / "a.tmp"), "EVIL");
    QVERIFY(fs::is_symlink(TrashFiles() / "b.tmp"));
    QVERIFY(fs::exists(TrashInfo() / "a.tmp.trashinfo"));
    QVERIFY(fs::exists(TrashInfo() / "b.tmp.trashinfo"));
    // c.tmp has left the record; the two refused entries remain, which keeps the item enabled.
    QCOMPARE(dustrel::ReadLastDeletion().files.size(), std::size_t(2));
    QVERIFY(form.UndoDelete1->isEnabled());
}

void MainWindowUndoTest::deletionForGoodClearsTheRecord()
{
    StoreSweepRule(tree_);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    // The Rows flag widens the one index to its whole row. One file goes to the trash this way,
    // and two are left for the second pass.
    form.ListView->selectionModel()->select(form.ListView->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Click(form.EBDelete);
    QVERIFY(form.UndoDelete1->isEnabled());

    form.SetUseRecycleBin(false);
    form.ListView->SelectAll();
    Click(form.EBDelete);
    // Two files of one byte each.
    QCOMPARE(program.Panel(2), QStringLiteral("Deleted 2 files (2 bytes)"));
    // The last deletion is now one that cannot be undone, so the earlier one is not offered in its
    // place.
    QVERIFY(!form.UndoDelete1->isEnabled());
    QCOMPARE(dustrel::ReadLastDeletion().state, dustrel::LastDeletion::State::None);
    // The file trashed before stays in the trash, for the desktop to restore.
    QCOMPARE(std::distance(fs::directory_iterator(TrashFiles()), fs::directory_iterator()), 1);
}

// The flag sets how the second pass deletes; the first one goes into the trash in both rows.
void MainWindowUndoTest::passWhereEveryFileFailedKeepsTheRecord_data()
{
    QTest::addColumn<bool>("intoTrash");
    QTest::newRow("into the trash") << true;
    QTest::newRow("for good") << false;
}

// A pass that deleted nothing leaves the earlier record, and Undo Delete,
// as they were: here every file left was replaced by another after the
// sweep, so none of them is the file the row stands for.
void MainWindowUndoTest::passWhereEveryFileFailedKeepsTheRecord()
{
    QFETCH(bool, intoTrash);
    StoreSweepRule(tree_);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(form.ListView->model()->RowCount(), 3);
    form.ListView->selectionModel()->select(form.ListView->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Click(form.EBDelete);
    QVERIFY(form.UndoDelete1->isEnabled());
    // The raw bytes are kept, so that even a record rewritten with the same meaning but in another
    // form would show up as a difference.
    const std::string before = testsupport::ReadFile(home_->StateHome() / "dustrel/last-deletion");
    QCOMPARE(dustrel::ReadLastDeletion().files.size(), std::size_t(1));

    for (const char* name : {"a.tmp", "sub/b.tmp", "sub/c.tmp"}) {
        // One of the three went in the first pass; skipping the missing one avoids relying on
        // which file row 0 was.
        if (!fs::exists(tree_ / name))
            continue;
        // Written under another name and then renamed over the old one, so a different file takes
        // the place. Writing into the existing file would keep its identity.
        testsupport::WriteFile(tree_ / (std::string(name) + ".new"), "other");
        fs::rename(tree_ / (std::string(name) + ".new"), tree_ / name);
    }
    form.SetUseRecycleBin(intoTrash);
    form.ListView->SelectAll();
    Click(form.EBDelete);
    // Both rows stay, which shows that neither file was deleted.
    QCOMPARE(form.ListView->model()->RowCount(), 2);
    QVERIFY(form.UndoDelete1->isEnabled());
    QCOMPARE(testsupport::ReadFile(home_->StateHome() / "dustrel/last-deletion"), before);
    QCOMPARE(dustrel::ReadLastDeletion().files.size(), std::size_t(1));
}

void MainWindowUndoTest::damagedRecordIsReportedOnce()
{
    // A file in the trash that the damaged record might seem to name.
    const platform::TrashResult trashed = platform::MoveToTrash((tree_ / "a.tmp").string());
    QVERIFY(trashed.trashed);
    const fs::path record = home_->StateHome() / "dustrel/last-deletion";
    // The line names a trash folder and an entry, but not the place the file came from, which
    // WriteLastDeletion() is given as a third part.
    testsupport::WriteFile(record, "[Dustrel Last Deletion 1]\n" + trashed.trashFolder + " a.tmp\n");
    {
        // Set up before the program starts, because the message is modal and has to be answered
        // while the start is under way.
        ModalAnswer error(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
        Program program;
        program.StartShown();
        QTRY_VERIFY(error.Answered());
        QVERIFY(error.Text().startsWith(QStringLiteral("The record of the last deletion cannot be used (")));
        QVERIFY(error.Text().contains(QString::fromStdString(record.string())));
        QVERIFY(error.Text().endsWith(QStringLiteral("nothing in the trash was touched.")));
        QVERIFY(!program.Form().UndoDelete1->isEnabled());
        // Triggering a disabled action does nothing, so the count of messages must stay at one.
        program.Form().UndoDelete1->trigger();
        QCOMPARE(error.Count(), 1);
    }
    QVERIFY(!fs::exists(tree_ / "a.tmp"));
    QVERIFY(fs::exists(TrashFiles() / "a.tmp"));
    QVERIFY(fs::exists(TrashInfo() / "a.tmp.trashinfo"));
    // Set aside: the next start says nothing.
    ModalAnswer error(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    Program program;
    program.StartShown();
    // There is no event to wait for when nothing should appear, so the test allows a fixed time
    // for a message to come up.
    QTest::qWait(50);
    QVERIFY(!error.Answered());
    // The damaged record is kept under a new name and not deleted.
    QVERIFY(fs::exists(record.string() + ".damaged"));
}

// Another run of ours (an unattended sweep from the startup entry or a
// terminal) trashes files and writes its record while the window is open,
// its record folder not made yet: Undo Delete follows without a restart.
void MainWindowUndoTest::recordWrittenWhileTheWindowIsOpenEnablesUndo()
{
    QVERIFY(!fs::exists(home_->StateHome() / "dustrel"));
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Lets the start settle, so that the item turning on later can only come from the new record.
    QTest::qWait(50);
    QVERIFY(!form.UndoDelete1->isEnabled());

    // The first round begins without the record folder; the second follows an undo that used up
    // the first record. Noticing only the first change would fail the second round.
    for (int round = 0; round < 2; ++round) {
        const std::string path = (tree_ / (round == 0 ? "a.tmp" : "sub/b.tmp")).string();
        const platform::TrashResult trashed = platform::MoveToTrash(path);
        QVERIFY(trashed.trashed);
        // The test plays the other run itself. An entry holds the trash folder, the name given to
        // the file there, which may differ from its own, and the path it goes back to.
        QVERIFY(dustrel::WriteLastDeletion({{trashed.trashFolder, trashed.name, path}}));
        QTRY_VERIFY(form.UndoDelete1->isEnabled());
        form.UndoDelete1->trigger();
        QCOMPARE(program.Panel(2), QStringLiteral("Restored 1 file"));
        QVERIFY(fs::exists(path));
        // Must be off again before the next round, or that round's wait would succeed without a
        // new record being noticed.
        QVERIFY(!form.UndoDelete1->isEnabled());
    }
}

QTEST_MAIN(MainWindowUndoTest)
#include "tst_MainWindowUndo.moc"
