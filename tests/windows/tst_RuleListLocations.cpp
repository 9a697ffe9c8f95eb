// Rule locations that hold no folder: the rule list marks them with a
// warning sign in place of the folder's icon, the hint under the mouse says
// why, and the sweep passes over them without a word.

#include "tst_MainWindowSupport.h"

#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/Wizard.h"

#include "platform/gui/SystemImageList.h"

#include "tests/support/Modal.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace mainwindowtest;
using platform::SystemImageList;

// Three of the tests drive a whole Program and read the marks from the model behind LVSetup, not
// from painted pixels. wholeSystemFolders opens no window and puts its question straight to
// SweepsAWholeSystemFolder, one data row at a time.
class RuleListLocationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    // Qt Test runs init and cleanup around each data row as well as each plain test.
    // wholeSystemFolders needs that, since create_symlink throws when the link is already there.
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home_.reset(); }

    void markedAtLoadWithTheirReason();
    void markedWhenAdded();
    void wholeSystemFolders_data();
    void wholeSystemFolders();
    void wholeSystemFolderMarkedInTheList();

private:
    // Held by pointer so that it can be dropped and built anew between tests. A Program is local
    // to its test function, so it is gone before cleanup resets this.
    std::unique_ptr<testsupport::TestHome> home_;
};

void RuleListLocationsTest::markedAtLoadWithTheirReason()
{
    const fs::path folder = home_->Root() / "stuff";
    // The one file the sweep is expected to list. The file.tmp made next would match the same mask
    // but lies outside the folder, and serves as a location that exists without being a folder.
    testsupport::MakeFile(folder / "a.tmp", 1);
    testsupport::MakeFile(home_->Root() / "file.tmp", 1);
    const std::string missing = (home_->Root() / "gone").string();
    dustrel::StoredSettings stored;
    // The checks below go by row number: 0 is a real folder, 1 is missing, 2 is written with a
    // tilde and 3 is a plain file.
    stored.Rules = {{folder.string(), "*.tmp", " ", " ", "Yes"},
                    {missing, "*.tmp", " ", " ", "Yes"},
                    {"~/stuff", "*.tmp", " ", " ", "Yes"},
                    {(home_->Root() / "file.tmp").string(), "*.tmp", " ", " ", "Yes"}};
    // Has to come before the Program starts, as the rules are meant to be there at load.
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    const platform::ListModel& rules = *form.LVSetup->model();
    const int warning = SystemImageList::Instance().WarningIndex();
    // Were the warning to share an index with the folder or fallback icon, the comparisons of rows
    // 1 to 3 could pass with no sign shown.
    QVERIFY(warning != SystemImageList::kFolderIndex && warning != SystemImageList::kFallbackIndex);
    QCOMPARE(rules.Row(0).imageIndex, SystemImageList::kFolderIndex);
    for (int row : {1, 2, 3})
        QCOMPARE(rules.Row(row).imageIndex, warning);
    QVERIFY(rules.RowHint(0).isEmpty());
    QCOMPARE(rules.RowHint(1),
             QStringLiteral("Location not found|This location does not exist: the sweep passes over it"));
    QVERIFY(rules.RowHint(2).contains(QStringLiteral("~ does not stand for the home folder")));
    QCOMPARE(rules.RowHint(3), QStringLiteral("Not a folder|This location is not a folder: the sweep passes over it"));

    // The hint of the row under the mouse goes to panel 0, as a control's.
    QTreeView* view = form.LVSetup->detailsView();
    // Row 0, whose hint is empty, comes between two marked rows, so a text left over from row 1
    // does not go unnoticed.
    for (int row : {1, 0, 3}) {
        const QRect rect = view->visualRect(rules.index(row, 1));
        QTest::mouseMove(view->viewport(), rect.center());
        // The move itself, as the window system hands it to the list.
        QMouseEvent move(QEvent::MouseMove, rect.center(), view->viewport()->mapToGlobal(rect.center()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // Retries until the panel has caught up, so the update need not happen within sendEvent.
        QTRY_COMPARE(program.Panel(0), platform::StatusHint(rules.RowHint(row)));
    }

    // The sweep passes over them: the folder's file only, and no message.
    ModalAnswer anyError(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    // The watcher for ErrorDisplay must exist before this trigger, or a message opened by the
    // sweep would go unseen.
    form.StartDustrel1->trigger();
    QVERIFY(!anyError.Answered());
    QCOMPARE(Captions(form.ListView), QStringList{QStringLiteral("a.tmp")});
    QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
}

void RuleListLocationsTest::markedWhenAdded()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    const std::string missing = (home_->Root() / "not here").string();
    // Registered before EBAddClick, which opens the editor; the row is counted as soon as that
    // call returns. Only the location is filled in, the other fields stay as the editor shows
    // them.
    testsupport::WhenModalOpens<dustrel::TForm2>([&](dustrel::TForm2* editor) {
        editor->findChild<QLineEdit*>(QStringLiteral("EditLoc"))->setText(QString::fromStdString(missing));
        editor->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    form.EBAddClick();
    QCOMPARE(form.LVSetup->model()->RowCount(), 1);
    QCOMPARE(form.LVSetup->model()->Row(0).imageIndex, SystemImageList::Instance().WarningIndex());
    // Only the title before the bar is compared here; the full wording is checked for rules marked
    // at load.
    QVERIFY(form.LVSetup->model()->RowHint(0).startsWith(QStringLiteral("Location not found|")));
}

// A rule counts as whole only when place, mask and subfolders all agree: "/" with "*" and "Yes"
// does, but changing the mask to "*.tmp" or the subfolders to "No" turns the answer to false.
void RuleListLocationsTest::wholeSystemFolders_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("specs");
    QTest::addColumn<QString>("subfolders");
    QTest::addColumn<bool>("whole");
    // HOME of the test stands for the home folder.
    QTest::newRow("root") << "/" << "*" << "Yes" << true;
    QTest::newRow("root, every name") << "/" << "*.*" << "Yes" << true;
    QTest::newRow("root written oddly") << "//./" << "**" << "Yes" << true;
    QTest::newRow("empty, walked as root") << "" << "*" << "Yes" << true;
    QTest::newRow("root, one folder") << "/" << "*" << "No" << false;
    QTest::newRow("root, one kind") << "/" << "*.tmp" << "Yes" << false;
    QTest::newRow("usr") << "/usr" << "*" << "Yes" << true;
    QTest::newRow("below usr") << "/usr/share/" << "*.*" << "Yes" << true;
    QTest::newRow("etc") << "/etc/" << "*" << "Yes" << true;
    QTest::newRow("boot") << "/boot" << "*" << "Yes" << true;
    QTest::newRow("bin") << "/bin" << "*" << "Yes" << true;
    QTest::newRow("lib") << "/lib" << "*" << "Yes" << true;
    QTest::newRow("lib64") << "/lib64/" << "*" << "Yes" << true;
    QTest::newRow("var") << "/var" << "*" << "Yes" << true;
    QTest::newRow("var/log") << "/var/log/" << "*" << "Yes" << true;
    // An exception inside /var: /var/log counts as a system folder, while /var/tmp and what lies
    // below it do not.
    QTest::newRow("var/tmp") << "/var/tmp/" << "*" << "Yes" << false;
    QTest::newRow("below var/tmp") << "/var/tmp/x/" << "*" << "Yes" << false;
    QTest::newRow("tmp") << "/tmp/" << "*" << "Yes" << false;
    QTest::newRow("usr up to root") << "/usr/.." << "*" << "Yes" << true;
    // Guards against comparing bare text: "/usrx" begins with "/usr" but is a different folder.
    QTest::newRow("a name like usr") << "/usrx" << "*" << "Yes" << false;
    QTest::newRow("home") << "HOME" << "*" << "Yes" << true;
    QTest::newRow("home with separator") << "HOME/" << "*.*" << "Yes" << true;
    // Home counts only as itself, unlike /usr, where folders below count too.
    QTest::newRow("below home") << "HOME/Downloads" << "*" << "Yes" << false;
    // The link's own path lies in the test's folder, so the answer is true only if the link is
    // followed.
    QTest::newRow("a link to root") << "LINK" << "*" << "Yes" << true;
}

void RuleListLocationsTest::wholeSystemFolders()
{
    QFETCH(QString, location);
    QFETCH(QString, specs);
    QFETCH(QString, subfolders);
    QFETCH(bool, whole);
    const std::string home = home_->Root().string() + "/home";
    fs::create_directories(home + "/Downloads");
    fs::create_symlink("/", home_->Root() / "to-root");
    std::string where = location.toStdString();
    // Keeps what follows the four letters: "HOME/Downloads" becomes the home path plus
    // "/Downloads", and plain "HOME" adds nothing.
    if (where.starts_with("HOME"))
        where = home + where.substr(4);
    else if (where == "LINK")
        where = (home_->Root() / "to-root").string();
    const dustrel::SweepRule rule{where, specs.toStdString(), " ", " ", subfolders.toStdString()};
    QCOMPARE(dustrel::SweepsAWholeSystemFolder(rule), whole);
}

// The sign and the hint in the rule list; a rule of the same place that
// takes one kind of file keeps the folder's icon.
void RuleListLocationsTest::wholeSystemFolderMarkedInTheList()
{
    const std::string home = home_->Root().string() + "/home";
    fs::create_directories(home);
    dustrel::StoredSettings stored;
    // Rows 0 and 1 take everything. Row 2 drops out by its mask and row 3 by leaving out
    // subfolders, though both name the same places.
    stored.Rules = {{"/usr/", "*.*", " ", " ", "Yes"},
                    {home, "*", " ", " ", "Yes"},
                    {home, "*.tmp", " ", " ", "Yes"},
                    {"/usr/", "*", " ", " ", "No"}};
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    const platform::ListModel& rules = *form.LVSetup->model();
    const int warning = SystemImageList::Instance().WarningIndex();
    const QString hint = QStringLiteral("Every file of a system folder|This rule takes every file of a system folder "
                                        "or of the home folder: the log-in sweep (-a) leaves it out");
    for (int row : {0, 1}) {
        QCOMPARE(rules.Row(row).imageIndex, warning);
        QCOMPARE(rules.RowHint(row), hint);
    }
    for (int row : {2, 3}) {
        // Asks only that the warning is absent, not which other icon is shown.
        QVERIFY(rules.Row(row).imageIndex != warning);
        QVERIFY(rules.RowHint(row).isEmpty());
    }
}

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included here,
// after the declaration.
QTEST_MAIN(RuleListLocationsTest)
#include "tst_RuleListLocations.moc"
