// Kept places in the main window: Never Sweep This and Never Sweep This
// Folder on a real sweep's rows, the rows they take out and the next sweep
// that leaves them out, the context menu, and the Kept Files dialog whose
// removal has the place swept again.

#include "tst_MainWindowSupport.h"

#include "main_program/windows/KeptFiles.h"
#include "main_program/windows/ResultTotals.h"

#include "tests/support/Files.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

using namespace mainwindowtest;

namespace {

// Turns UTF-8 literals into the list type Captions gives, so one QCOMPARE can check both the names
// and their order. Calls inside QCOMPARE need parentheses of their own, since the macro would
// split its arguments at the commas between the braces.
QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

} // namespace

// Each test starts with a new home and the same four files, sweeps them through the real main
// window and checks the list's captions. Where storage matters it also reads the kept places back,
// so a row that merely left the list does not pass for a stored place.
class KeptFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dustrel::SetUpApplication();
        // Texts formatted through the default QLocale get a decimal point whatever the machine's
        // language, as in "10.0 kB".
        QLocale::setDefault(QLocale::c());
    }
    void init()
    {
        home_ = std::make_unique<testsupport::TestHome>();
        tree_ = home_->Root() / "tree";
        // The sizes differ so that the total tells which rows are left: all four make 10000 bytes,
        // without a.tmp and d.tmp it is 5000, without everything below sub 3000.
        testsupport::MakeFile(tree_ / "a.tmp", 1000);
        testsupport::MakeFile(tree_ / "b.tmp", 2000);
        testsupport::MakeFile(tree_ / "sub/c.tmp", 3000);
        testsupport::MakeFile(tree_ / "sub/deep/d.tmp", 4000);
        StoreSweepRule(tree_);
    }
    // Dropped here and not left to the next init: make_unique would build the new home before the
    // assignment destroyed the old one, and two would exist at once.
    void cleanup() { home_.reset(); }

    void itemsWaitForSelectedRows();
    void mnemonicsStayApartInTheirMenus();
    void contextMenuOffersBothItems();
    void neverSweepThisTakesTheRowsOut();
    void neverSweepThisFolderTakesEverythingBelow();
    void keptFilesDialogRemovesAPlace();
    void aFolderGoneMeanwhileKeepsNothing();
    void theLogInSweepLeavesKeptPlaces();

private:
    // The panel is compared without waiting, so the click has to return with the run already
    // finished. A failed QCOMPARE leaves only this helper; the calling test is marked as failed
    // but goes on.
    void Sweep(Program& program)
    {
        Click(program.Form().EBStart);
        QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
    }
    // Adds the row to the selection, columns 0 to 4, and clears nothing: two calls in a row leave
    // two rows selected.
    void SelectRow(TForm1& form, int row)
    {
        form.ListView->selectionModel()->select(QItemSelection(form.ListView->model()->index(row, 0),
                                                               form.ListView->model()->index(row, 4)),
                                                QItemSelectionModel::Select);
    }
    // Gives the row's present position, or -1 when the name is not listed. Ask again after rows
    // have left: c.tmp is row 2 after the sweep, but row 1 once a.tmp is out.
    int RowNamed(TForm1& form, const char* name)
    {
        return static_cast<int>(Captions(form.ListView).indexOf(QString::fromUtf8(name)));
    }

    std::unique_ptr<testsupport::TestHome> home_;
    // Lies inside home_, so it names existing files only between init and cleanup.
    fs::path tree_;
};

void KeptFilesTest::itemsWaitForSelectedRows()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QVERIFY(!form.NeverSweepThis1->isEnabled());
    QVERIFY(!form.NeverSweepThisFolder1->isEnabled());
    QVERIFY(form.KeptFiles1->isEnabled());
    Sweep(program);
    // Rows alone are not enough: after the sweep the list is filled, but nothing is selected yet.
    QVERIFY(!form.NeverSweepThis1->isEnabled());
    SelectRow(form, 0);
    QVERIFY(form.NeverSweepThis1->isEnabled());
    QVERIFY(form.NeverSweepThisFolder1->isEnabled());
    form.ListView->selectionModel()->clearSelection();
    QVERIFY(!form.NeverSweepThis1->isEnabled());
    QVERIFY(!form.NeverSweepThisFolder1->isEnabled());
    // A hint for the status bar, as every item has.
    QCOMPARE(form.NeverSweepThis1->property("hint").toString(), QStringLiteral("Never sweep the selected files"));
}

void KeptFilesTest::mnemonicsStayApartInTheirMenus()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QCOMPARE(form.NeverSweepThis1->text(), QStringLiteral("&Never Sweep This"));
    QCOMPARE(form.NeverSweepThisFolder1->text(), QStringLiteral("Never Sweep This &Folder"));
    QCOMPARE(form.KeptFiles1->text(), QStringLiteral("&Kept Files..."));
    for (QMenu* menu : {form.File1, form.Setup1}) {
        // Begun anew for each menu, since a letter may be used again in another one.
        QStringList letters;
        for (const QAction* item : menu->actions()) {
            const QString text = item->text();
            const qsizetype amp = text.indexOf(u'&');
            if (item->isSeparator() || amp < 0)
                continue;
            // Lower case, so that "&N" and "&n" count as the same key. "Never Sweep This &Folder"
            // has its ampersand at 17 and gives "f".
            const QString letter = text.mid(amp + 1, 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(text));
            letters << letter;
        }
    }
}

void KeptFilesTest::contextMenuOffersBothItems()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(program);
    auto* popup = program.Find<QMenu>("PopupMenu1");
    QVERIFY(popup);
    // The popup holds the very actions of the main menu, so enabling or disabling one shows in
    // both places.
    QCOMPARE(popup->actions(), (QList<QAction*>{form.NeverSweepThis1, form.NeverSweepThisFolder1}));
    SelectRow(form, 0);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(form.ListView->detailsView()),
                                    static_cast<QAbstractItemView*>(form.ListView->iconView())}) {
        QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    // Emitted directly, in place of a right click. The popup must not block here, or the lines
    // that check and hide it would not be reached.
    emit form.ListView->detailsView()->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(popup->isVisible());
    popup->hide();
}

void KeptFilesTest::neverSweepThisTakesTheRowsOut()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(program);
    QCOMPARE(Captions(form.ListView), (Names({"a.tmp", "b.tmp", "c.tmp", "d.tmp"})));
    // The total is waited for, as it may follow the rows with a delay; the captions must be right
    // at once.
    QTRY_COMPARE(program.Panel(2), QStringLiteral("4 files, 10.0 kB"));
    SelectRow(form, RowNamed(form, "a.tmp"));
    SelectRow(form, RowNamed(form, "d.tmp"));
    form.NeverSweepThis1->trigger();
    QCOMPARE(Captions(form.ListView), (Names({"b.tmp", "c.tmp"})));
    QTRY_COMPARE(program.Panel(2), QStringLiteral("2 files, 5.0 kB"));
    QVERIFY(!form.NeverSweepThis1->isEnabled());

    const std::vector<dustrel::KeptPlace> stored = dustrel::ReadKeptPlaces();
    QCOMPARE(stored.size(), std::size_t{2});
    QVERIFY(!stored[0].Folder && stored[0].Identity.Known());

    Sweep(program);
    QCOMPARE(Captions(form.ListView), (Names({"b.tmp", "c.tmp"})));
    // Another program replaces a kept file: the new one is swept.
    fs::rename(tree_ / "a.tmp", tree_ / "renamed.tmp");
    // The old file still exists under its new name. Both it and the new a.tmp are listed, so
    // neither the path alone nor the identity alone keeps a file. The untouched d.tmp stays out.
    testsupport::MakeFile(tree_ / "a.tmp", 10);
    Sweep(program);
    QCOMPARE(Captions(form.ListView), (Names({"a.tmp", "b.tmp", "c.tmp", "renamed.tmp"})));
}

void KeptFilesTest::neverSweepThisFolderTakesEverythingBelow()
{
    {
        Program program;
        program.StartShown();
        TForm1& form = program.Form();
        Sweep(program);
        SelectRow(form, RowNamed(form, "c.tmp"));
        // Only c.tmp is selected, yet d.tmp goes too, because sub/deep lies below the folder of
        // c.tmp.
        form.NeverSweepThisFolder1->trigger();
        QCOMPARE(Captions(form.ListView), (Names({"a.tmp", "b.tmp"})));
        QTRY_COMPARE(program.Panel(2), QStringLiteral("2 files, 3.0 kB"));
        Sweep(program);
        QCOMPARE(Captions(form.ListView), (Names({"a.tmp", "b.tmp"})));
        form.close();
    }
    // Stored: the next start keeps the folder too, and the close kept it.
    Program program;
    program.StartShown();
    Sweep(program);
    QCOMPARE(Captions(program.Form().ListView), (Names({"a.tmp", "b.tmp"})));
    const std::vector<dustrel::KeptPlace> stored = dustrel::ReadKeptPlaces();
    QCOMPARE(stored.size(), std::size_t{1});
    QVERIFY(stored[0].Folder);
    // The folder is stored as a plain path without a slash at its end.
    QCOMPARE(QString::fromStdString(stored[0].Path), QString::fromStdString((tree_ / "sub").string()));
}

void KeptFilesTest::keptFilesDialogRemovesAPlace()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(program);
    SelectRow(form, RowNamed(form, "a.tmp"));
    form.NeverSweepThis1->trigger();
    SelectRow(form, RowNamed(form, "c.tmp"));
    form.NeverSweepThisFolder1->trigger();
    QCOMPARE(Captions(form.ListView), (Names({"b.tmp"})));

    QStringList shown;
    QStringList kinds;
    bool removeReachable = false;
    bool closed = false;
    // Set up before the trigger, which returns only when the dialog has closed. A check that fails
    // in here leaves just the lambda, so closed stays false and the test notices afterwards.
    auto wait = testsupport::WhenModalOpens<dustrel::KeptFilesDialog>([&](dustrel::KeptFilesDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Kept Files"));
        QTreeWidget* list = dialog->findChild<QTreeWidget*>(QStringLiteral("LVKept"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            shown << list->topLevelItem(i)->text(dustrel::KeptFilesDialog::PlaceColumn);
            kinds << list->topLevelItem(i)->text(dustrel::KeptFilesDialog::KindColumn);
        }
        auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("RemoveButton"));
        removeReachable = remove->focusPolicy() & Qt::TabFocus;
        // The file's place goes by the Delete key.
        list->setFocus();
        // The key acts on the list's selection, so item 0, the file's place, is made both current
        // and selected first.
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->topLevelItemCount(), 1);
        dialog->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
        closed = true;
    });
    form.KeptFiles1->trigger();
    QVERIFY(closed);
    QCOMPARE(shown, (QStringList{QString::fromStdString((tree_ / "a.tmp").string()),
                                 QString::fromStdString((tree_ / "sub").string())}));
    QCOMPARE(kinds, (Names({"File", "Folder"})));
    QVERIFY(removeReachable);
    QCOMPARE(dustrel::ReadKeptPlaces().size(), std::size_t{1});
    Sweep(program);
    // a.tmp is swept again, while c.tmp and d.tmp stay out because the place for sub remains.
    QCOMPARE(Captions(form.ListView), (Names({"a.tmp", "b.tmp"})));
}

void KeptFilesTest::aFolderGoneMeanwhileKeepsNothing()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(program);
    SelectRow(form, RowNamed(form, "d.tmp"));
    // Removed between the sweep and the command: the list still shows d.tmp, but its folder
    // sub/deep is gone.
    fs::remove_all(tree_ / "sub");
    ModalAnswer box(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    form.NeverSweepThisFolder1->trigger();
    QTRY_VERIFY(box.Answered());
    QVERIFY2(box.Text().startsWith(QStringLiteral("The folder ")), qPrintable(box.Text()));
    // After the error the rows stay as they were, even those whose files no longer exist, and no
    // place is stored.
    QCOMPARE(Captions(form.ListView), (Names({"a.tmp", "b.tmp", "c.tmp", "d.tmp"})));
    QVERIFY(dustrel::ReadKeptPlaces().empty());
}

// -a sweeps and deletes for good, and keeps what is kept.
void KeptFilesTest::theLogInSweepLeavesKeptPlaces()
{
    StoreSweepRule(tree_, false);
    // Stored before the program starts, since Start itself runs the whole sweep. One place is a
    // file made from a row, the other a folder given by path with an empty identity.
    dustrel::AddKeptPlaces({dustrel::KeptFileOf(dustrel::MakeFoundFileRow((tree_ / "a.tmp").string(), 0, 0, 0)),
                            {(tree_ / "sub/deep").string(), true, {}}});
    Program program({QStringLiteral("-a")});
    QCOMPARE(program.Start(), dustrel::StartOutcome::EndProgram);
    QVERIFY(fs::exists(tree_ / "a.tmp"));
    QVERIFY(fs::exists(tree_ / "sub/deep/d.tmp"));
    QVERIFY(!fs::exists(tree_ / "b.tmp"));
    // Keeping sub/deep protects what is below it, not its parent: sub/c.tmp is deleted.
    QVERIFY(!fs::exists(tree_ / "sub/c.tmp"));
}

// Supplies main, which creates the QApplication before initTestCase runs. The moc file has to be
// included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(KeptFilesTest)
#include "tst_KeptFiles.moc"
