// Names as the result list shows them after a real sweep: a control
// character in a file's or a folder's name gets a visible stand-in, so each
// row stays on one line, and the deletion still reaches the file by its
// own bytes.

#include "tst_MainWindowSupport.h"

using namespace mainwindowtest;

class ResultNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home_.reset(); }

    void controlCharactersShowAsStandIns();

private:
    std::unique_ptr<testsupport::TestHome> home_;
};

void ResultNamesTest::controlCharactersShowAsStandIns()
{
    const fs::path tree = home_->Root() / "tree";
    testsupport::MakeFile(tree / "two\nlines.tmp", 1);
    testsupport::MakeFile(tree / "tab\there.tmp", 1);
    testsupport::MakeFile(tree / "bell\x07\x7f.tmp", 1);
    testsupport::MakeFile(tree / "line\nfolder" / "inside.tmp", 1);
    testsupport::MakeFile(tree / "plain.tmp", 1);
    dustrel::StoredSettings stored;
    stored.Confirm = false;
    stored.Recycle = false;
    stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    const QStringList names = Captions(form.ListView);
    QCOMPARE(names.size(), 5);
    for (const QString& expected :
         {QStringLiteral("two\u2424lines.tmp"), QStringLiteral("tab\u2409here.tmp"),
          QStringLiteral("bell\u2407\u2421.tmp"), QStringLiteral("inside.tmp"), QStringLiteral("plain.tmp")})
        QVERIFY2(names.contains(expected), qPrintable(expected));
    const QString folder = QString::fromStdString(tree.string());
    QVERIFY(Captions(form.ListView, 1).contains(folder + QStringLiteral("/line\u2424folder/")));
    for (int column = 0; column < 2; ++column) {
        for (const QString& text : Captions(form.ListView, column)) {
            for (const QChar c : text)
                QVERIFY2(c.category() != QChar::Other_Control, qPrintable(text));
        }
    }

    // The deletion takes the row's own bytes, not the text shown.
    const int row = names.indexOf(QStringLiteral("two\u2424lines.tmp"));
    form.ListView->selectionModel()->select(form.ListView->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.EBDeleteClick();
    QVERIFY(!fs::exists(tree / "two\nlines.tmp"));
    QVERIFY(fs::exists(tree / "tab\there.tmp"));
    QCOMPARE(form.ListView->model()->RowCount(), 4);
}

QTEST_MAIN(ResultNamesTest)
#include "tst_ResultNames.moc"
