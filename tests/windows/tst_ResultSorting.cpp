// The result list's order after a real sweep: kept by name, a click on Size
// sorts by the number of bytes, on Date or Time by the time stamp (equal
// stamps by name), and the header's arrow always shows the order in force.

#include "tst_MainWindowSupport.h"

#include <QHeaderView>

using namespace mainwindowtest;

// Every test starts the program on the rule and the five files that init() lays down, sweeps, and
// reads the order from the captions. Header clicks then change the order: a first click on a
// column sorts it ascending, a second one descending.
class ResultSortingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    void cleanup() { home_.reset(); }

    void firstArrowShowsTheNameOrder();
    void sizeSortsByBytes();
    void dateAndTimeSortByTheTimeStamp_data();
    void dateAndTimeSortByTheTimeStamp();
    void nextSweepIsInNameOrderAgain();

private:
    // Uses the window's own button; the rule comes from the settings stored by init().
    void Sweep(TForm1& form) { Click(form.EBStart); }
    void ClickHeader(TForm1& form, int section);
    QHeaderView* Header(TForm1& form) { return form.ListView->detailsView()->header(); }

    std::unique_ptr<testsupport::TestHome> home_;
    fs::path tree_;
};

void ResultSortingTest::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    tree_ = home_->Root() / "tree";
    // Sizes whose texts sort otherwise than their numbers ("123,457" before
    // "2"); times whose texts do too ("10:00 AM" before "9:00 AM"), and two
    // files of one stamp.
    struct File {
        const char* name;
        std::uintmax_t size;
        // Counted back from today, so init() passes it to LocalDayAt with its sign changed.
        int daysAgo;
        int hour;
    };
    // By stamp, oldest first, this gives charlie (400 days), alpha (40), echo (3 days, at 9), then
    // bravo and delta together (3 days, at 10). The files are made in neither name, size nor time
    // order, so a list left unsorted matches none of the tests.
    const File files[] = {{"delta.tmp", 123457, 3, 10},
                          {"alpha.tmp", 2, 40, 9},
                          {"echo.tmp", 246914, 3, 9},
                          {"bravo.tmp", 1000, 3, 10},
                          {"charlie.tmp", 0, 400, 23}};
    for (const File& file : files) {
        testsupport::MakeFile(tree_ / file.name, file.size);
        QVERIFY(testsupport::SetModified(tree_ / file.name, testsupport::LocalDayAt(-file.daysAgo, file.hour)));
    }
    dustrel::StoredSettings stored;
    stored.Rules = {{tree_.string() + "/", "*.tmp", " ", " ", " "}};
    // Written before a test builds its Program, so the rule is there when the program starts.
    dustrel::WriteSettings(stored, true);
}

void ResultSortingTest::ClickHeader(TForm1& form, int section)
{
    QHeaderView* header = Header(form);
    // Aims at the middle of the section, away from its edges, where a press would change the width
    // instead of sorting. The position counts from the viewport, so the click goes to the viewport
    // too.
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

void ResultSortingTest::firstArrowShowsTheNameOrder()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // The arrow has to be right before the first sweep as well, while the list is still empty.
    QVERIFY(Header(form)->isSortIndicatorShown());
    QCOMPARE(Header(form)->sortIndicatorSection(), 0);
    QCOMPARE(Header(form)->sortIndicatorOrder(), Qt::AscendingOrder);
    Sweep(form);
    QCOMPARE(Captions(form.ListView),
             (QStringList{QStringLiteral("alpha.tmp"), QStringLiteral("bravo.tmp"), QStringLiteral("charlie.tmp"),
                          QStringLiteral("delta.tmp"), QStringLiteral("echo.tmp")}));
    QCOMPARE(Header(form)->sortIndicatorSection(), 0);
    QCOMPARE(Header(form)->sortIndicatorOrder(), Qt::AscendingOrder);
}

void ResultSortingTest::sizeSortsByBytes()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(form);
    ClickHeader(form, 2);
    // Sorted as texts the sizes would run 0; 1,000; 123,457; 2; 246,914 and put alpha behind
    // delta, so this order can come only from the numbers.
    const QStringList ascending = {QStringLiteral("charlie.tmp"), QStringLiteral("alpha.tmp"),
                                   QStringLiteral("bravo.tmp"), QStringLiteral("delta.tmp"),
                                   QStringLiteral("echo.tmp")};
    QCOMPARE(Captions(form.ListView), ascending);
    QCOMPARE(Captions(form.ListView, 2), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1,000"),
                                                      QStringLiteral("123,457"), QStringLiteral("246,914")}));
    QCOMPARE(Header(form)->sortIndicatorSection(), 2);
    QCOMPARE(Header(form)->sortIndicatorOrder(), Qt::AscendingOrder);
    ClickHeader(form, 2);
    QStringList descending = ascending;
    // No two sizes are equal, so the descending order is the exact mirror.
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(Captions(form.ListView), descending);
    QCOMPARE(Header(form)->sortIndicatorOrder(), Qt::DescendingOrder);
}

// Both columns sort by the whole stamp and so share one expected order. By clock time alone, alpha
// and echo at 9 would come before charlie at 23.
void ResultSortingTest::dateAndTimeSortByTheTimeStamp_data()
{
    QTest::addColumn<int>("section");
    QTest::newRow("Date") << 3;
    QTest::newRow("Time") << 4;
}

void ResultSortingTest::dateAndTimeSortByTheTimeStamp()
{
    QFETCH(int, section);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(form);
    ClickHeader(form, section);
    // Oldest first; bravo and delta share their stamp and go by name.
    const QStringList ascending = {QStringLiteral("charlie.tmp"), QStringLiteral("alpha.tmp"),
                                   QStringLiteral("echo.tmp"), QStringLiteral("bravo.tmp"),
                                   QStringLiteral("delta.tmp")};
    QCOMPARE(Captions(form.ListView), ascending);
    QCOMPARE(Header(form)->sortIndicatorSection(), section);
    ClickHeader(form, section);
    QStringList descending = ascending;
    // The mirror includes the tie: delta now stands before bravo, so names among equal stamps turn
    // round with the rest.
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(Captions(form.ListView), descending);
}

void ResultSortingTest::nextSweepIsInNameOrderAgain()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(form);
    ClickHeader(form, 2);
    // The second click leaves the list by size, descending, with echo first and charlie last. The
    // new sweep must put alpha first and echo last, so neither end can be right through leftover
    // order.
    ClickHeader(form, 2);
    QCOMPARE(Header(form)->sortIndicatorSection(), 2);
    Sweep(form);
    QCOMPARE(Captions(form.ListView).first(), QStringLiteral("alpha.tmp"));
    QCOMPARE(Captions(form.ListView).last(), QStringLiteral("echo.tmp"));
    QCOMPARE(Header(form)->sortIndicatorSection(), 0);
    QCOMPARE(Header(form)->sortIndicatorOrder(), Qt::AscendingOrder);
}

QTEST_MAIN(ResultSortingTest)
#include "tst_ResultSorting.moc"
