// The result list after a real sweep through the main window: every cell
// against the file's own facts (so a column that shows another's text
// fails), and the compact rows' sharing and removal.
#include "tst_MainWindowSupport.h"

#include "main_program/engine/ListColumns.h"
#include "main_program/windows/ResultListModel.h"

#include "platform/gui/SystemImageList.h"

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTreeView>

#include <set>

#include <sys/stat.h>

using namespace mainwindowtest;

namespace {

// Digits grouped by three with '.', written here without the program's help.
QString Grouped(std::uintmax_t value)
{
    QString digits = QString::number(value);
    // Works from the right, so a point already set does not shift the places still to come:
    // 1234567 becomes 1234.567, then 1.234.567. Stopping above 0 keeps a point from leading a
    // number such as 123.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

// The path is kept as raw bytes to find the file again; the other members are the texts its five
// cells must show.
struct FileFacts {
    std::string path;
    QString name;
    QString location;
    QString size;
    QString date;
    QString time;
};

// Reads the expected texts from the file system, not from the values used to make the file, so
// both sides of the comparison go back to the same file.
FileFacts FactsOf(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        qFatal("no file %s", path.c_str());
    // Converted to local time, in which the test files' times are given as well.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(info.st_mtime);
    // The location ends in a slash, and the time uses the twelve-hour clock, so 13:07 is written
    // with the hour 1. decodeName() turns file name bytes into text in Qt's usual way.
    return {path.string(),
            QFile::decodeName(QByteArray::fromStdString(path.filename().string())),
            QFile::decodeName(QByteArray::fromStdString(path.parent_path().string() + "/")),
            Grouped(static_cast<std::uintmax_t>(info.st_size)),
            written.date().toString(QStringLiteral("dd.MM.yyyy")),
            written.time().toString(QStringLiteral("h:mm AP"))};
}

} // namespace

// Each test makes files below a private tree, sweeps them into the main window's list and compares
// the rows with the files on disk. The last test needs no sweep and fills a model directly.
class ResultListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init()
    {
        home_ = std::make_unique<testsupport::TestHome>();
        // Only the path is set here; each test makes the files it needs below it.
        tree_ = home_->Root() / "tree";
    }
    void cleanup() { home_.reset(); }
    void everyCellShowsTheFilesOwnFacts();
    void rowsOfOneFolderShareItsText();
    void removedRowsLeaveTheOthersWhole();
    void aLargeRuleComesInOneInsertionWithEveryFilesFacts();
    void namesOfAnyLengthComeBackWhole();

private:
    // Sweeps `*.tmp` below the tree, subfolders included, through the
    // window's own run.
    void Sweep(TForm1& form)
    {
        // Blank texts leave the two limits unused, and "Yes" takes in the subfolders.
        form.LVSetup->model()->AppendRow(dustrel::RuleListRow({tree_.string() + "/", "*.tmp", " ", " ", "Yes"}));
        // The tests read the list directly after this call, so the click has to return only when
        // the run is over.
        form.SpeedButton3Click();
    }

    std::unique_ptr<testsupport::TestHome> home_;
    fs::path tree_;
};

void ResultListTest::everyCellShowsTheFilesOwnFacts()
{
    struct Made {
        const char* path;
        std::uintmax_t size;
        std::time_t written;
    };
    // Sizes, days and times that no two columns share.
    const Made made[] = {
        {"a.tmp", 1234567, testsupport::LocalTime(2023, 11, 14, 13, 7)},
        {"deep/er/b.tmp", 0, testsupport::LocalTime(2024, 2, 29, 0, 5)},
        {"deep/c.tmp", 7, testsupport::LocalTime(2021, 7, 4, 12, 30)},
        {"name with blanks.tmp", 98765, testsupport::LocalTime(2020, 1, 2, 23, 59)},
        {"caf\xe9.tmp", 1000, testsupport::LocalTime(2019, 12, 31, 9, 41)}, // bytes that are no UTF-8
    };
    std::vector<FileFacts> facts;
    for (const Made& file : made) {
        const fs::path path = tree_ / file.path;
        testsupport::MakeFile(path, file.size);
        // Comes after the file is written, since writing would set the time to now, and before
        // FactsOf() reads it back.
        QVERIFY(testsupport::SetModified(path, file.written));
        facts.push_back(FactsOf(path));
    }
    // Does not match *.tmp, so the row count below would be one too high if it were listed.
    testsupport::MakeFile(tree_ / "keep.txt", 3);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // Matches the separators and the date order that Grouped() and FactsOf() write, so the result
    // does not depend on the settings of the machine.
    platform::SetUserFormat(platform::UserFormat{".", "dd.MM.yyyy"});
    Sweep(form);

    const platform::ListModel& model = *form.ListView->model();
    QCOMPARE(model.columnCount(), dustrel::kResultColumnCount);
    const QStringList captions{QStringLiteral("Name"), QStringLiteral("Location"), QStringLiteral("Size"),
                               QStringLiteral("Date"), QStringLiteral("Time")};
    for (int column = 0; column < model.columnCount(); ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), captions.at(column));
    QCOMPARE(model.RowCount(), static_cast<int>(facts.size()));
    for (int row = 0; row < model.RowCount(); ++row) {
        const std::string path = dustrel::ResultsOf(*form.ListView).ResultPath(row);
        // Rows are matched by path, so this test does not depend on the order in which the sweep
        // found the files.
        const auto file = std::find_if(facts.begin(), facts.end(), [&](const FileFacts& f) { return f.path == path; });
        QVERIFY2(file != facts.end(), path.c_str());
        const QStringList expected{file->name, file->location, file->size, file->date, file->time};
        QStringList shown;
        for (int column = 0; column < model.columnCount(); ++column)
            shown << model.data(model.index(row, column)).toString();
        // All five cells are compared together, so a failure shows at once if two columns have
        // changed places.
        QCOMPARE(shown, expected);
        QCOMPARE(model.ImageIndex(row), platform::ShellIconIndex(path));
        QVERIFY(!model.data(model.index(row, 0), Qt::DecorationRole).value<QIcon>().isNull());
    }
    // The three number columns stand to the right, the texts to the left.
    QHeaderView* header = form.ListView->detailsView()->header();
    for (int column = 0; column < model.columnCount(); ++column) {
        // Columns 2, 3 and 4 are size, date and time; 0 and 1 are name and location.
        const bool right = column >= 2;
        QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                     .value<Qt::Alignment>()
                     .testFlag(Qt::AlignRight),
                 right);
        QCOMPARE(header->sectionSize(column), dustrel::kResultColumns[static_cast<std::size_t>(column)].width);
    }
}

void ResultListTest::rowsOfOneFolderShareItsText()
{
    for (const char* name : {"one/a.tmp", "one/b.tmp", "one/c.tmp", "two/d.tmp"})
        testsupport::MakeFile(tree_ / name, 1);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(form);
    const platform::ListModel& model = *form.ListView->model();
    QCOMPARE(Captions(form.ListView), (QStringList{QStringLiteral("a.tmp"), QStringLiteral("b.tmp"),
                                                   QStringLiteral("c.tmp"), QStringLiteral("d.tmp")}));
    // Column 1 is the location. isSharedWith() asks whether two strings use the same memory, which
    // equal text alone does not ensure, so a copy for each row would fail here.
    const QString first = model.Text(0, 1);
    QVERIFY(first.isSharedWith(model.Text(1, 1)));
    QVERIFY(first.isSharedWith(model.Text(2, 1)));
    // The fourth file lies in another folder and must have a text of its own.
    QVERIFY(!first.isSharedWith(model.Text(3, 1)));
}

void ResultListTest::removedRowsLeaveTheOthersWhole()
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        // Each name is one character longer than the one before, and file i has i bytes. A row
        // that took over a neighbour's name or size after the removal would therefore be noticed.
        names.push_back("file" + std::to_string(100 + i) + std::string(static_cast<std::size_t>(i), 'x') + ".tmp");
        testsupport::MakeFile(tree_ / (i % 2 ? "odd" : "even") / names.back(), static_cast<std::uintmax_t>(i));
    }
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Sweep(form);
    platform::ListModel& model = *form.ListView->model();
    QCOMPARE(model.RowCount(), 12);
    // Takes out the first row, two neighbours in the middle and the last row in a single call.
    model.RemoveRows({0, 5, 6, 11});
    QCOMPARE(model.RowCount(), 8);
    const dustrel::ResultListModel& results = dustrel::ResultsOf(*form.ListView);
    for (int row = 0; row < model.RowCount(); ++row) {
        const dustrel::FoundFileRow found = results.Result(row);
        // Location and name joined must give the full path, which needs the slash at the end of
        // the location.
        QCOMPARE(QString::fromStdString(found.Path), model.Text(row, 1) + model.Text(row, 0));
        // Asks the file system for the size, so a row whose path and size come from different
        // files fails.
        QCOMPARE(static_cast<std::uintmax_t>(found.Size), fs::file_size(found.Path));
        QCOMPARE(fs::path(found.Path).filename().string(), std::string(found.Name()));
    }
}

// The run hands a rule's rows on in parts; the list shows them in one
// insertion at the end, each row still reaching its own file from the
// rule's location.
void ResultListTest::aLargeRuleComesInOneInsertionWithEveryFilesFacts()
{
    // Two full parts and a remainder of 5, so the rows cannot arrive in one part, and the last
    // part is not full.
    const std::size_t files = 2 * dustrel::kRowBatch + 5;
    for (std::size_t i = 0; i < files; ++i)
        testsupport::MakeFile(tree_ / ("d" + std::to_string(i % 7)) / ("f" + std::to_string(i) + ".tmp"), i % 13);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    platform::ListModel& model = *form.ListView->model();
    // Counts insertions from before the sweep. A list that added each part as it came would send
    // more than one signal.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    Sweep(form);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.RowCount(), static_cast<int>(files));
    struct stat location {};
    QCOMPARE(::stat(tree_.c_str(), &location), 0);
    const dustrel::ResultListModel& results = dustrel::ResultsOf(*form.ListView);
    std::set<std::string> seen;
    for (int row = 0; row < model.RowCount(); ++row) {
        const dustrel::FoundFileRow found = results.Result(row);
        struct stat file {};
        QCOMPARE(::stat(found.Path.c_str(), &file), 0);
        // The inode ties the row to the very file on disk, not just to its name.
        QCOMPARE(found.Reach.identity.inode, static_cast<std::uint64_t>(file.st_ino));
        // Counts the characters of the path that belong to the rule's location, including the
        // slash after it.
        QCOMPARE(found.Reach.baseLength, static_cast<std::uint32_t>(tree_.string().size() + 1));
        QCOMPARE(found.Reach.location.inode, static_cast<std::uint64_t>(location.st_ino));
        QCOMPARE(static_cast<off_t>(found.Size), file.st_size);
        QCOMPARE(QString::fromStdString(found.Path), model.Text(row, 1) + model.Text(row, 0));
        seen.insert(found.Path);
    }
    // A set drops repeats, so the full count means that no file is listed twice and, with the
    // matching row count, none is left out.
    QCOMPARE(seen.size(), files);
}

// Names are kept in pieces of a fixed size; one longer than a piece (no
// file system has such, but a row may be given one) has a piece of its own.
void ResultListTest::namesOfAnyLengthComeBackWhole()
{
    // A model on its own, without a window or files, since no real file could have names this
    // long.
    dustrel::ResultListModel model;
    std::vector<std::string> paths;
    for (const std::size_t length : {5u, 70000u, 0u, 65536u, 65535u, 7u, 200000u, 1u}) {
        // Ends each name in the last digit of its length, so 5 gives "nnnn5", and a name cut short
        // or run together with the next is noticed. Length 0 is handled apart because length - 1
        // would wrap around.
        const std::string name = length ? std::string(length - 1, 'n') + std::to_string(length % 10) : std::string();
        paths.push_back("/folder" + std::to_string(length % 3) + "/" + name);
    }
    // Appends the same eight paths twice, so the second round starts behind long names that are
    // already stored.
    for (int round = 0; round < 2; ++round) {
        std::vector<dustrel::FoundFileRow> rows;
        for (const std::string& path : paths)
            rows.push_back(dustrel::MakeFoundFileRow(path, 1, 0, 0));
        // The rows are moved into the model, which is why each round builds them anew.
        model.AppendResults(std::move(rows));
    }
    QCOMPARE(model.RowCount(), static_cast<int>(2 * paths.size()));
    // Row 9 must hold path 9 % 8 = 1, the second path again.
    for (int row = 0; row < model.RowCount(); ++row)
        QCOMPARE(model.ResultPath(row), paths[static_cast<std::size_t>(row) % paths.size()]);
    // The numbers refer to the rows before the removal. Rows 1 and 9 are the two copies of the
    // 70000 name, and row 6 is the first copy of the 200000 one, whose second copy in row 14 must
    // stay whole.
    model.RemoveRows({1, 6, 9});
    std::vector<std::string> left;
    // Builds the expected list by skipping the same three places, which leaves 13 of 16 paths in
    // their old order.
    for (std::size_t i = 0; i < 2 * paths.size(); ++i)
        if (i != 1 && i != 6 && i != 9)
            left.push_back(paths[i % paths.size()]);
    QCOMPARE(model.RowCount(), static_cast<int>(left.size()));
    for (int row = 0; row < model.RowCount(); ++row)
        QCOMPARE(model.ResultPath(row), left[static_cast<std::size_t>(row)]);
}

QTEST_MAIN(ResultListTest)
#include "tst_ResultList.moc"
