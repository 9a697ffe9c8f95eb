// The result list's totals in the third status panel, the summary after a
// deletion, and the line of help in an empty result list.

#include "tst_MainWindowSupport.h"

#include "main_program/windows/EmptyListHint.h"

#include "tests/support/Files.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QToolTip>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace mainwindowtest;

// Each test works in a home of its own: init() makes it and names the tree, the test stores its
// rule and files there, and only then starts a Program. The totals reach panel 2 from the event
// loop, so most checks of them poll, while the summary of a deletion is expected at once.
class MainWindowTotalsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dustrel::SetUpApplication();
        // The decimal point of the sizes, whatever the test runs under.
        QLocale::setDefault(QLocale::c());
    }
    // Qt Test runs this before every test function and again for each data row, so rows share no
    // files. The tree is only named here; tests that sweep put their files into it.
    void init()
    {
        home_ = std::make_unique<testsupport::TestHome>();
        tree_ = home_->Root() / "tree";
    }
    // Drops the home right after the test. Left to the assignment in init(), the old home would
    // still exist while the new one is being built.
    void cleanup() { home_.reset(); }

    void thirdPanelBesideTheTwo();
    void panelTextsWholeAtTheFirstSize_data();
    void panelTextsWholeAtTheFirstSize();
    void narrowedPanelCutWithTooltip();
    void totalsAfterSweepAndWhileSelected();
    void totalsWaitForTheEndOfABatch();
    void deletionSummary_data();
    void deletionSummary();
    void summaryOnAFullDisk_data();
    void summaryOnAFullDisk();
    void emptyListHintUntilTheFirstRule();

private:
    std::unique_ptr<testsupport::TestHome> home_;
    fs::path tree_;
};

void MainWindowTotalsTest::thirdPanelBesideTheTwo()
{
    Program program;
    program.StartShown();
    const dustrel::StatusPanels& panels = *program.Form().StatusBar1;
    QCOMPARE(panels.PanelCount(), 3);
    QCOMPARE(panels.PanelWidth(0), 300);
    QCOMPARE(panels.PanelWidth(1), 200);
    QCOMPARE(program.Panel(1), QStringLiteral("Ready"));
    // Nothing to total before a sweep.
    QCoreApplication::processEvents();
    // The empty text has to hold after the pending events have run, since a total written late
    // would otherwise go unnoticed.
    QCOMPARE(program.Panel(2), QString());
}

namespace {

// Whether a panel's text fits inside the part of the panel that shows.
bool ShownWhole(const dustrel::StatusPanels& panels, int panel)
{
    // Only the part inside the bar counts, so a panel that runs past the bar's right edge is
    // measured by what is left of it.
    const QRect shown = panels.PanelRect(panel).intersected(panels.rect());
    const int need = panels.fontMetrics().horizontalAdvance(panels.PanelText(panel));
    // The bar's own answer and a measurement made here must agree. Six pixels of the panel are not
    // available to the text: a panel showing 200 pixels holds a text of at most 194.
    return !panels.PanelTextCut(panel) && need <= shown.width() - 6;
}

} // namespace

// The columns go to panels 0, 1 and 2 in that order. The "moved" and "restoring" rows fill all
// three at once; the other two leave the hint empty.
void MainWindowTotalsTest::panelTextsWholeAtTheFirstSize_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("totals");
    QTest::newRow("totals") << QString() << QStringLiteral("Search Finished!!")
                            << QStringLiteral("1,234 files, 3.4 MB");
    QTest::newRow("moved") << QStringLiteral("Delete selected files") << QStringLiteral("Selected: 20,000 of 20,000")
                           << QStringLiteral("Moved 12 files (740 kB) to the trash");
    QTest::newRow("restoring") << QStringLiteral("Execute Dustrel process") << QStringLiteral("Ready")
                               << QStringLiteral("Restoring 2,000 files...");
    QTest::newRow("restored") << QString() << QStringLiteral("Search Aborted!!")
                              << QStringLiteral("Restored 6 files to where they were");
}

void MainWindowTotalsTest::panelTextsWholeAtTheFirstSize()
{
    QFETCH(QString, hint);
    QFETCH(QString, status);
    QFETCH(QString, totals);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // The width matters to the test: the first two panels' 300 and 200 would leave 49 pixels for
    // the third, too few for these texts. They fit only if the panels are laid out by more than
    // those fixed widths.
    QCOMPARE(form.width(), 549);
    dustrel::StatusPanels& panels = *form.StatusBar1;
    panels.SetPanelText(0, hint);
    panels.SetPanelText(1, status);
    panels.SetPanelText(2, totals);
    // Measured after all three texts are set, so that each panel is checked with its neighbours
    // filled.
    for (int panel = 0; panel < 3; ++panel)
        QVERIFY2(ShownWhole(panels, panel),
                 qPrintable(QStringLiteral("panel %1: %2").arg(panel).arg(panels.PanelText(panel))));
    // The panels stand side by side, inside the bar.
    QVERIFY(panels.PanelRect(2).right() < panels.width());
    // QRect::right() is the last pixel inside, so panels that touch still pass: one ending at 299
    // beside one starting at 300.
    QVERIFY(panels.PanelRect(0).right() < panels.PanelRect(1).left());
    QVERIFY(panels.PanelRect(1).right() < panels.PanelRect(2).left());
}

// The help events are sent straight to the bar, which needs neither a mouse pointer nor the usual
// hover delay. The same text is tried twice, first with room for it and then without.
void MainWindowTotalsTest::narrowedPanelCutWithTooltip()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    dustrel::StatusPanels& panels = *form.StatusBar1;
    const QString text = QStringLiteral("Moved 12 files (740 kB) to the trash");
    panels.SetPanelText(1, QStringLiteral("Ready"));
    panels.SetPanelText(2, text);
    // Whole, no tooltip.
    QHelpEvent whole(QEvent::ToolTip, panels.PanelRect(2).center(), panels.mapToGlobal(panels.PanelRect(2).center()));
    QCoreApplication::sendEvent(&panels, &whole);
    // A tooltip left by something else is no failure; only one with this panel's text is.
    QVERIFY(!QToolTip::isVisible() || QToolTip::text() != text);

    form.resize(150, form.height());
    // The layout may pass the new width on later than the resize, so the test waits until the bar
    // is as wide as the central widget before it asks about the panels.
    QTRY_COMPARE(panels.width(), form.centralWidget()->width());
    QVERIFY(panels.PanelTextCut(2));
    QVERIFY(panels.PanelRect(2).right() < panels.width());
    // The rectangle is asked for again, because the centre from before the resize may lie outside
    // the narrowed bar.
    QHelpEvent cut(QEvent::ToolTip, panels.PanelRect(2).center(), panels.mapToGlobal(panels.PanelRect(2).center()));
    QCoreApplication::sendEvent(&panels, &cut);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
    // Painted with an ellipsis: the cut text ends in one.
    const QString shown = panels.fontMetrics().elidedText(text, Qt::ElideRight, panels.PanelRect(2).width() - 6);
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // The tooltip is shared by the whole process and would otherwise still be up when the next
    // test starts.
    QToolTip::hideText();
}

// The sizes are decimal: 1000 + 2000 + 1048576 is 1051576 bytes, which rounds to 1.1 MB.
void MainWindowTotalsTest::totalsAfterSweepAndWhileSelected()
{
    testsupport::MakeFile(tree_ / "a.tmp", 1000);
    testsupport::MakeFile(tree_ / "b.tmp", 2000);
    testsupport::MakeFile(tree_ / "sub/c.tmp", 1048576);
    // Does not match the rule. With its 5000 bytes the sum would still read 1.1 MB, so it is the
    // count of 3 that shows it was left out.
    testsupport::MakeFile(tree_ / "keep.txt", 5000);
    StoreSweepRule(tree_);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
    QTRY_COMPARE(program.Panel(2), QStringLiteral("3 files, 1.1 MB"));

    // The range covers ten cells, rows 0 and 1 by columns 0 to 4, yet must count as two files:
    // 1000 + 2000 bytes, 3.0 kB. This relies on a.tmp and b.tmp being the first two rows.
    form.ListView->selectionModel()->select(QItemSelection(form.ListView->model()->index(0, 0),
                                                           form.ListView->model()->index(1, 4)),
                                            QItemSelectionModel::Select);
    QTRY_COMPARE(program.Panel(2), QStringLiteral("2 selected, 3.0 kB"));
    // Panel 1's selection status stays where it was.
    QCOMPARE(program.Panel(1), QStringLiteral("Selected: 2 of 3"));
    // Two ranges over one row count it once.
    form.ListView->selectionModel()->select(QItemSelection(form.ListView->model()->index(1, 0),
                                                           form.ListView->model()->index(2, 4)),
                                            QItemSelectionModel::Select);
    // Row 1 is in both ranges. Counted twice it would give 4 selected, while the size would read
    // 1.1 MB either way, so the count is what tells.
    QTRY_COMPARE(program.Panel(2), QStringLiteral("3 selected, 1.1 MB"));
    QCOMPARE(program.Panel(1), QStringLiteral("Selected: 3 of 3"));
    form.ListView->selectionModel()->clearSelection();
    QTRY_COMPARE(program.Panel(2), QStringLiteral("3 files, 1.1 MB"));
}

// The rows go straight into the model and have no files behind them. Nothing returns to the event
// loop between a change and the QCOMPARE after it, so that check sees the panel before the delayed
// update, and the QTRY_COMPARE sees it afterwards.
void MainWindowTotalsTest::totalsWaitForTheEndOfABatch()
{
    Program program;
    program.StartShown();
    platform::ListModel& results = *program.Form().ListView->model();
    std::vector<dustrel::FoundFileRow> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back(ResultRow(QStringLiteral("f%1.tmp").arg(i), 3'000'000'000LL));
    AppendResults(program.Form().ListView, std::move(rows));
    // Written once the batch is in, not while it goes in.
    QCOMPARE(program.Panel(2), QString());
    // 500 times 3,000,000,000 bytes is 1.5 TB. One row alone is already more than a signed 32-bit
    // number holds, so sizes and sum need 64 bits.
    QTRY_COMPARE(program.Panel(2), QStringLiteral("500 files, 1.5 TB"));

    // Rows leaving one by one, as a deletion pass removes them: the panel
    // follows once the pass is done.
    for (int i = 0; i < 100; ++i)
        results.RemoveRows({0});
    // Still the old text after a hundred removals. The 400 rows left make 1.2 TB, which the next
    // check waits for.
    QCOMPARE(program.Panel(2), QStringLiteral("500 files, 1.5 TB"));
    QTRY_COMPARE(program.Panel(2), QStringLiteral("400 files, 1.2 TB"));
    results.Clear();
    // A list that has been emptied reads as zero files, unlike the blank panel before the first
    // results.
    QTRY_COMPARE(program.Panel(2), QStringLiteral("0 files, 0 bytes"));
}

// All three files make 1000 + 2000 + 3000 bytes, 6.0 kB. With oneGone the 3000 bytes of z.tmp drop
// out, which leaves 3.0 kB. The reason in brackets is the system's text for ENOENT.
void MainWindowTotalsTest::deletionSummary_data()
{
    QTest::addColumn<bool>("recycle");
    QTest::addColumn<bool>("oneGone");
    QTest::addColumn<QString>("summary");
    QTest::newRow("trash") << true << false << "Moved 3 files (6.0 kB) to the trash";
    QTest::newRow("trash, one gone") << true << true
                                     << "Moved 2 files (3.0 kB) to the trash; 1 could not be deleted (No such file or "
                                        "directory)";
    QTest::newRow("for good") << false << false << "Deleted 3 files (6.0 kB)";
    QTest::newRow("for good, one gone")
        << false << true << "Deleted 2 files (3.0 kB); 1 could not be deleted (No such file or directory)";
}

void MainWindowTotalsTest::deletionSummary()
{
    QFETCH(bool, recycle);
    QFETCH(bool, oneGone);
    QFETCH(QString, summary);
    testsupport::MakeFile(tree_ / "x.tmp", 1000);
    testsupport::MakeFile(tree_ / "y.tmp", 2000);
    testsupport::MakeFile(tree_ / "z.tmp", 3000);
    StoreSweepRule(tree_, recycle);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(form.ListView->model()->RowCount(), 3);
    form.ListView->SelectAll();
    // Waiting for this total first lets the update caused by the selection finish, so it cannot
    // arrive after the deletion and be taken for a fault of the summary.
    QTRY_COMPARE(program.Panel(2), QStringLiteral("3 selected, 6.0 kB"));
    // The file goes after the sweep, so its row is still listed and selected when the deletion
    // reaches it.
    if (oneGone)
        fs::remove(tree_ / "z.tmp");

    Click(form.EBDelete);
    QCOMPARE(program.Panel(2), summary);
    // What the pass changed does not overwrite its own summary.
    QTest::qWait(20);
    // The wait gives a delayed total, set off by the rows that were removed, time to run; the
    // summary must outlast it.
    QCOMPARE(program.Panel(2), summary);
    // A file that could not be deleted keeps its row.
    QCOMPARE(form.ListView->model()->RowCount(), oneGone ? 1 : 0);

    // The next change of the selection shows the totals again.
    if (oneGone) {
        form.ListView->selectionModel()->clearSelection();
        // The 3.0 kB are the size the sweep found for z.tmp, since the file itself is no longer
        // there.
        QTRY_COMPARE(program.Panel(2), QStringLiteral("1 file, 3.0 kB"));
    }
}

namespace {

// A small file system of its own, filled to the last byte, in a private
// mount namespace of the test process: nothing outside it sees the mount.
class FullDisk {
public:
    // The object can be built even where mounting is not permitted; Mounted() then returns false
    // and the caller has to skip.
    explicit FullDisk(fs::path at) : at_(std::move(at))
    {
        fs::create_directories(at_);
        // The order matters. unshare() gives a separate mount table, the second call stops mounts
        // from spreading back to the outside, and only then is the tmpfs mounted. The first
        // failure ends the chain.
        mounted_ = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                   && mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    // Detaches lazily, which works even while something on the disk is still open. As a local of
    // the test, the disk goes before cleanup() drops the home it is mounted in.
    ~FullDisk()
    {
        if (mounted_)
            umount2(at_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    // Takes the rest of the space.
    void Fill() const
    {
        // The file is closed but never removed, because it is what keeps the space taken. If it
        // cannot be opened, both loops are skipped.
        const int fd = open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'f');
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {}
        // Single bytes take what is left once a block of 4096 no longer fits.
        while (fd >= 0 && write(fd, block.data(), 1) > 0) {}
        if (fd >= 0)
            close(fd);
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

} // namespace

// The reason is said once, and a record that could not be written says that
// Dustrel cannot undo the deletion.
void MainWindowTotalsTest::summaryOnAFullDisk_data()
{
    // With true the tree, the trash and the state folder all share the full disk, so the files
    // cannot be moved. With false only the state folder is there: the moves succeed and the record
    // fails.
    QTest::addColumn<bool>("treeOnFullDisk");
    QTest::addColumn<QString>("summary");
    QTest::newRow("files") << true
                           << "Moved 0 files (0 bytes) to the trash; 3 could not be deleted (No space left on device)";
    QTest::newRow("record")
        << false << "Moved 3 files (6.0 kB) to the trash; it cannot be undone from Dustrel (No space left on device)";
}

void MainWindowTotalsTest::summaryOnAFullDisk()
{
    QFETCH(bool, treeOnFullDisk);
    QFETCH(QString, summary);
    // Declared before the Program, so it is destroyed after it and stays mounted for as long as
    // the program runs.
    const FullDisk disk(home_->Root() / "full");
    if (!disk.Mounted())
        QSKIP("no private mount namespace with a tmpfs may be made here (unshare -m)");
    // The state folder, and with treeOnFullDisk the tree and its trash too.
    setenv("XDG_STATE_HOME", (home_->Root() / "full/state").c_str(), 1);
    if (treeOnFullDisk) {
        tree_ = home_->Root() / "full/tree";
        setenv("XDG_DATA_HOME", (home_->Root() / "full/data").c_str(), 1);
        // Made while there is still room, so the shortage hits the trashing of the files and not
        // the making of the folders.
        fs::create_directories(home_->Root() / "full/data/Trash/files");
        fs::create_directories(home_->Root() / "full/data/Trash/info");
    }
    testsupport::MakeFile(tree_ / "x.tmp", 1000);
    testsupport::MakeFile(tree_ / "y.tmp", 2000);
    testsupport::MakeFile(tree_ / "z.tmp", 3000);
    StoreSweepRule(tree_);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(form.ListView->model()->RowCount(), 3);
    form.ListView->SelectAll();
    // Filled only now, so that the start, the sweep and the selection still have room for anything
    // they write.
    disk.Fill();

    Click(form.EBDelete);
    QCOMPARE(program.Panel(2), summary);
    // Off in both cases: either nothing went into the trash, or there is no record to undo from.
    QVERIFY(!form.UndoDelete1->isEnabled());
}

void MainWindowTotalsTest::emptyListHintUntilTheFirstRule()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // Each of the list's two views has a hint of its own, and both labels carry the same object
    // name.
    const auto hints = form.ListView->findChildren<QLabel*>(QStringLiteral("EmptyListHint"));
    QCOMPARE(hints.size(), 2);
    const auto shownHint = [&] {
        for (QLabel* hint : hints)
            if (hint->isVisible())
                return hint;
        // Without the cast this return would have another type than the one in the loop, and the
        // lambda would not compile.
        return static_cast<QLabel*>(nullptr);
    };
    // Centred in its view with a margin, as high as its wrapped text.
    const auto placedInView = [](QLabel* label) {
        // In a view of 400 by 200 the area is 376 by 176, starting at 12, 12. The label takes that
        // full width, and the height of its text up to 176.
        const QRect area = label->parentWidget()->rect().adjusted(12, 12, -12, -12);
        return label->geometry()
               == QRect(area.left(), area.top(), area.width(),
                        std::min(area.height(), label->heightForWidth(area.width())));
    };
    QLabel* hint = shownHint();
    QVERIFY(hint);
    QVERIFY(hint->width() > 0 && hint->height() > 0);
    QVERIFY(placedInView(hint));
    form.resize(form.width() + 120, form.height() + 40);
    QTRY_VERIFY(placedInView(hint));
    QVERIFY(hint->text().contains(QStringLiteral("Add")));
    // It names a topic the help's contents really have.
    const std::string contents =
        testsupport::ReadFile(fs::path(DUSTREL_TEST_DATA) / "../../resources/help/Dustrel.cnt");
    const QString topic = QStringLiteral("A first sweep, step by step");
    QVERIFY(hint->text().contains(u'"' + topic + u'"'));
    // The contents list the topic as a line with level 2, the title and an equals sign. Matching
    // the sign as well keeps a longer title from passing.
    QVERIFY(QString::fromStdString(contents).contains(QStringLiteral("2 ") + topic + u'='));

    // The other view shows it as well.
    form.EBLargeIconsClick();
    // A different label must be showing now, the one that belongs to the view just switched to.
    QVERIFY(shownHint() && shownHint() != hint);
    QVERIFY(placedInView(shownHint()));

    // One rule is enough to hide the hint, and it must be gone at once, without a turn of the
    // event loop.
    form.LVSetup->model()->AppendRow(dustrel::RuleListRow({tree_.string() + "/", "*.tmp", " ", " ", "Yes"}));
    QVERIFY(!shownHint());
    // Hidden while the window grows, placed again when it comes back.
    form.resize(form.width() + 60, form.height() + 30);
    form.LVSetup->model()->Clear();
    QVERIFY(shownHint());
    QTRY_VERIFY(placedInView(shownHint()));
    // Results without rules are no empty list.
    AppendResults(form.ListView, {ResultRow(QStringLiteral("left.tmp"))});
    // The rule list is still empty here, so the hint needs both lists empty, the rules and the
    // results.
    QVERIFY(!shownHint());
}

// Supplies main(). The include after it brings in the meta-object code, which a Q_OBJECT class
// declared in a .cpp file needs.
QTEST_MAIN(MainWindowTotalsTest)
#include "tst_MainWindowTotals.moc"
