// The main program's start: the command line, the unattended sweep, the
// uninstall command, errors of the first show, the show command, and the
// close that saves.

#include "tst_MainWindowSupport.h"

#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/WriteProtect.h"

#include "main_program/removal/Uninstall.h"
#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/Wizard.h"

#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"

#include <QFileDialog>
#include <QProcess>
#include <QPushButton>

#include <fstream>
#include <sstream>

using namespace mainwindowtest;

namespace {

// Every line of trash-list: "<date> <time> <original path>".
QStringList TrashedPaths(const testsupport::TestHome& home)
{
    // The child gets the process environment plus an XDG_DATA_HOME inside the test's private home,
    // so the tool lists that home's trash and not the trash of whoever runs the tests.
    QProcess list;
    QStringList environment = QProcess::systemEnvironment();
    environment << QStringLiteral("XDG_DATA_HOME=") + QString::fromStdString(home.DataHome().string());
    list.setEnvironment(environment);
    list.start(QStringLiteral("trash-list"), {});
    // waitForFinished is false after 60 seconds and also when the tool could not start. The
    // message comes back as a path, so a comparison with expected paths, or with an empty list,
    // fails and shows the reason.
    if (!list.waitForFinished(60000))
        return {QStringLiteral("trash-list did not finish")};
    QStringList paths;
    // Taking everything from the third blank-separated field on keeps paths with blanks whole:
    // "2024-01-02 10:00:00 /a b/one.tmp" gives "/a b/one.tmp".
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        paths << line.section(u' ', 2);
    // Sorted, so callers can compare with a fixed list whatever order the tool prints in. Expected
    // lists must be written in sorted order too.
    paths.sort();
    return paths;
}

} // namespace

// Each data row runs as init, test, cleanup, so rows share no stored settings, trash or files. A
// test stores its settings and files first and then starts a Program, which reads them. A test
// slot with a twin ending in _data runs once for each row of that twin's table.
class MainWindowStartTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init, and so covers every test in the class.
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    // Runs even when a failed check has left the test function early. The Program objects are
    // locals of the tests, so they are gone before the home they used.
    void cleanup() { home_.reset(); }

    void commandOfFirstArgument_data();
    void commandOfFirstArgument();
    void unattendedArguments_data();
    void unattendedArguments();
    void unattendedConfirmation_data();
    void unattendedConfirmation();
    void unattendedNothingFound();
    void unattendedLeavesOutWholeSystemFolders_data();
    void unattendedLeavesOutWholeSystemFolders();
    void unattendedGoesOnPastShortcutsItCannotRead();
    void uninstallNeverShowsWindow_data();
    void uninstallNeverShowsWindow();
    void firstShowErrorOpensWindow();
    void damagedHiveClosesAllTheSame();
    void refusingRegistryAtExit_data();
    void refusingRegistryAtExit();
    void unattendedSaveFailureIsShownOnceAndEnds();
    void alteredProgramFileIsReported();
    void showCommandSevenStartsMinimized();
    void closeDuringRunStopsItFirst();
    void folderPickerRightAfterStart();

private:
    // A tree with two files the rule matches and one it does not.
    void PrepareSweep(bool confirm);

    // Renewed for each row. Tests build their paths from it, so no path may be kept from one row
    // to the next.
    std::unique_ptr<testsupport::TestHome> home_;
    // Just a path under the home's root. init creates nothing there; the folder appears when a
    // test makes its first file in it.
    fs::path tree_;
};

void MainWindowStartTest::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    tree_ = home_->Root() / "tree";
}

void MainWindowStartTest::PrepareSweep(bool confirm)
{
    // The two matching files add up to 10 + 20 = 30 bytes, which is the sum the confirmation text
    // is checked against. Changing a size here means changing that text.
    testsupport::MakeFile(tree_ / "one.tmp", 10);
    testsupport::MakeFile(tree_ / "sub/two.tmp", 20);
    testsupport::MakeFile(tree_ / "keep.txt", 30);
    dustrel::StoredSettings stored;
    stored.Confirm = confirm;
    // The folder is stored with a closing slash. The rule reaches into subfolders, which is why
    // sub/two.tmp counts as a match, while keep.txt fails the mask.
    stored.Rules = {{tree_.string() + "/", "*.tmp", " ", " ", "Yes"}};
    // Has to happen before the Program under test starts, because the start loads this record.
    // With true the window layout is stored as well, so a close without changes has nothing to
    // add.
    dustrel::WriteSettings(stored, true);
}

void MainWindowStartTest::commandOfFirstArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The enum travels as an int, which the test data table can hold without registering a type;
    // the test casts its result the same way before comparing.
    QTest::addColumn<int>("command");
    using dustrel::StartCommand;
    const auto row = [](const char* name, QStringList arguments, StartCommand command) {
        QTest::newRow(name) << arguments << int(command);
    };
    row("none", {}, StartCommand::Interactive);
    row("-u", {QStringLiteral("-u")}, StartCommand::Uninstall);
    row("-h", {QStringLiteral("-h")}, StartCommand::Help);
    // The unattended letter is accepted in either case and after a dash or a slash.
    for (const char* unattended : {"-a", "-A", "/a", "/A"})
        row(unattended, {QLatin1String(unattended)}, StartCommand::Unattended);
    // Near misses fall back to the interactive start instead of deleting anything: no prefix, two
    // dashes, a longer word, a trailing blank. The uninstall and help letters are stricter than
    // the unattended one: "-U", "/u" and "-H" do not count.
    for (const char* interactive : {"-U", "/u", "a", "-all", "-a ", "A", "--a", "-H", ""})
        row(interactive, {QLatin1String(interactive)}, StartCommand::Interactive);
    // The first argument alone decides. {"x", "-a"} is interactive although "-a" is present, and
    // {"-a", "-u"} is unattended although "-u" follows.
    row("-a second", {QStringLiteral("x"), QStringLiteral("-a")}, StartCommand::Interactive);
    row("-u second", {QStringLiteral("-A2"), QStringLiteral("-u")}, StartCommand::Interactive);
    row("-a, then more", {QStringLiteral("-a"), QStringLiteral("-u")}, StartCommand::Unattended);
}

void MainWindowStartTest::commandOfFirstArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QCOMPARE(int(dustrel::CommandOf(arguments)), command);
}

void MainWindowStartTest::unattendedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // These rows overlap with the table for CommandOf, but here the spelling is followed through a
    // real start with files at stake. The plain "-a" is covered by the confirmation test.
    QTest::addColumn<bool>("unattended");
    QTest::newRow("-A") << QStringList{QStringLiteral("-A")} << true;
    QTest::newRow("/a") << QStringList{QStringLiteral("/a")} << true;
    QTest::newRow("/A") << QStringList{QStringLiteral("/A")} << true;
    QTest::newRow("-U") << QStringList{QStringLiteral("-U")} << false;
    QTest::newRow("a") << QStringList{QStringLiteral("a")} << false;
    QTest::newRow("-all") << QStringList{QStringLiteral("-all")} << false;
    QTest::newRow("-a second") << QStringList{QStringLiteral("-x"), QStringLiteral("-a")} << false;
}

// The whole start, with ConfirmDelete off: an unattended start deletes and
// ends; an interactive one leaves everything in place and shows the window.
void MainWindowStartTest::unattendedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, unattended);
    // With the question off no modal box is expected, so the start can run through without anyone
    // answering.
    PrepareSweep(false);
    Program program(arguments);
    const dustrel::StartOutcome outcome = program.Start();
    // One flag drives the next four checks: when it is true the program ends, the window was not
    // shown and both matches are gone; when it is false each of these is reversed.
    QCOMPARE(outcome == dustrel::StartOutcome::EndProgram, unattended);
    QCOMPARE(program.EverShown(), !unattended);
    QCOMPARE(fs::exists(tree_ / "one.tmp"), !unattended);
    QCOMPARE(fs::exists(tree_ / "sub/two.tmp"), !unattended);
    QVERIFY(fs::exists(tree_ / "keep.txt"));
    // Zero rows are right in both cases: the interactive start has not searched yet, and the
    // unattended one keeps no row for what it deleted.
    QCOMPARE(program.Form().ListView->model()->RowCount(), 0);
}

void MainWindowStartTest::unattendedConfirmation_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("asked, yes") << true << "&Yes" << true;
    QTest::newRow("asked, no") << true << "&No" << false;
    // The empty answer means that no box is expected; the test then sets up a "&No" answer as a
    // guard.
    QTest::newRow("not asked") << false << "" << true;
}

void MainWindowStartTest::unattendedConfirmation()
{
    QFETCH(bool, confirm);
    QFETCH(QString, answer);
    QFETCH(bool, deletes);
    PrepareSweep(confirm);
    // In the row without a question the box is still watched for and would be answered with No. A
    // question that came up by mistake would then fail the checks below instead of leaving the
    // test waiting for a click.
    ModalAnswer box(QStringLiteral("Confirm"), answer.isEmpty() ? QStringLiteral("&No") : answer);
    // Show command 7 asks for a minimized start. It is set so that the No branch can prove the
    // window is brought back to normal size.
    Program program({QStringLiteral("-a")}, [](dustrel::StartUpOptions& options) { options.showCommand = 7; });
    const dustrel::StartOutcome outcome = program.Start();
    TForm1& form = program.Form();

    // Answered is true exactly when the box came up, so this checks both that the question is
    // asked when wanted and that it stays away when not.
    QCOMPARE(box.Answered(), confirm);
    if (confirm) {
        QCOMPARE(box.Title(), QStringLiteral("Confirm"));
        QCOMPARE(box.Text(), QStringLiteral("Delete files found for Dustrel?"));
        // Our second line below the question: what the pass would do.
        QCOMPARE(box.Detail(), QStringLiteral("2 files, 30 bytes, will be moved to the trash."));
        QCOMPARE(box.Icon(), QMessageBox::Question);
        QCOMPARE(box.Buttons(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    }
    QVERIFY(!form.Form3()->isVisible());
    const QString folder = QString::fromStdString(tree_.string());
    if (deletes) {
        QCOMPARE(outcome, dustrel::StartOutcome::EndProgram);
        QVERIFY(!program.EverShown());
        QVERIFY(!fs::exists(tree_ / "one.tmp"));
        QVERIFY(!fs::exists(tree_ / "sub/two.tmp"));
        // Into the trash, where the independent tool finds both.
        QCOMPARE(TrashedPaths(*home_),
                 (QStringList{folder + QStringLiteral("/one.tmp"), folder + QStringLiteral("/sub/two.tmp")}));
        // Saved at the end like at any close.
        QCOMPARE(Stored().Confirm, confirm);
        QCOMPARE(Stored().Rules.size(), std::size_t(1));
        QCOMPARE(Stored().Width, 549);
    } else {
        // The window stays open, restored from the minimized start, with the
        // found files listed and all selected.
        QCOMPARE(outcome, dustrel::StartOutcome::RunMessageLoop);
        // The window system shows the window asynchronously, so its state is read after it has
        // been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.isMinimized());
        QVERIFY(fs::exists(tree_ / "one.tmp"));
        QVERIFY(fs::exists(tree_ / "sub/two.tmp"));
        QCOMPARE(Captions(form.ListView), (QStringList{QStringLiteral("one.tmp"), QStringLiteral("two.tmp")}));
        // Both rows are selected, so the user who said No can still delete the finds from the
        // window in one step.
        QCOMPARE(form.ListView->SelectedRows().size(), 2);
        QVERIFY(TrashedPaths(*home_).isEmpty());
    }
    QVERIFY(fs::exists(tree_ / "keep.txt"));
}

void MainWindowStartTest::unattendedNothingFound()
{
    dustrel::StoredSettings stored;
    // The folder is not created, so the rule matches nothing. Confirm is left at its default, and
    // the answered box below shows that this default asks.
    stored.Rules = {{(home_->Root() / "absent").string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);
    // Both answers run against the same home. The second start reads whatever the first one left
    // stored, and the rule must still find nothing.
    for (const QString& answer : {QStringLiteral("&Yes"), QStringLiteral("&No")}) {
        ModalAnswer box(QStringLiteral("Confirm"), answer);
        Program program({QStringLiteral("-a")});
        const dustrel::StartOutcome outcome = program.Start();
        // The question is asked even when nothing was found.
        QVERIFY(box.Answered());
        // Yes ends the program even with nothing to delete; No keeps it open with an empty list.
        QCOMPARE(outcome == dustrel::StartOutcome::EndProgram, answer == u"&Yes");
        QCOMPARE(program.Form().ListView->model()->RowCount(), 0);
    }
}

void MainWindowStartTest::unattendedLeavesOutWholeSystemFolders_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("asked") << true;
    QTest::newRow("not asked") << false;
}

// A rule that takes every file of the home folder is left out of the log-in
// sweep, and the question says so below its own two lines; the other
// rules are swept, and a sweep in the window afterwards takes them all.
void MainWindowStartTest::unattendedLeavesOutWholeSystemFolders()
{
    QFETCH(bool, confirm);
    const fs::path home = home_->Root() / "home";
    testsupport::MakeFile(home / "junk.dat", 5);
    testsupport::MakeFile(home / "docs/report.odt", 7);
    testsupport::MakeFile(tree_ / "one.tmp", 10);
    testsupport::MakeFile(tree_ / "sub/two.tmp", 20);
    dustrel::StoredSettings stored;
    stored.Confirm = confirm;
    // The first rule takes "*" in the home folder, the second a mask in a folder beside it. As
    // neither folder lies inside the other, leaving out the first rule cannot hide files from the
    // second.
    stored.Rules = {{home.string(), "*", " ", " ", "Yes"}, {tree_.string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);

    ModalAnswer box(QStringLiteral("Confirm"), QStringLiteral("&Yes"));
    Program program({QStringLiteral("-a")});
    QCOMPARE(program.Start(), dustrel::StartOutcome::EndProgram);
    QCOMPARE(box.Answered(), confirm);
    // The totals count the swept rule alone: 10 + 20 = 30 bytes. The 5 and 7 bytes in the home
    // folder must not appear in the sum.
    if (confirm) {
        QCOMPARE(box.Text(), QStringLiteral("Delete files found for Dustrel?"));
        QCOMPARE(box.Detail(), QStringLiteral("2 files, 30 bytes, will be moved to the trash.\nThe rule for ")
                                   + QString::fromStdString(home.string())
                                   + QStringLiteral(" was left out: it would take every file there."));
    }
    QVERIFY(!fs::exists(tree_ / "one.tmp"));
    QVERIFY(!fs::exists(tree_ / "sub/two.tmp"));
    QVERIFY(fs::exists(home / "junk.dat"));
    QVERIFY(fs::exists(home / "docs/report.odt"));
    // Leaving a rule out affects that one sweep and not the stored list, so the close at the end
    // must save both rules.
    QCOMPARE(Stored().Rules.size(), std::size_t(2));

    // Only the log-in sweep leaves it out.
    testsupport::MakeFile(tree_ / "three.tmp", 1);
    Program shown;
    shown.StartShown();
    shown.Form().StartDustrel1->trigger();
    // The captions can be read straight after the trigger because the sweep runs inside that call
    // and has ended when it returns.
    const QStringList found = Captions(shown.Form().ListView);
    QVERIFY2(found.contains(QStringLiteral("junk.dat")), qPrintable(found.join(u' ')));
    QVERIFY(found.contains(QStringLiteral("three.tmp")));
}

// A shortcut that cannot be read is not listed and the log-in sweep goes
// on: the files are deleted, and the error is shown once, at the end.
void MainWindowStartTest::unattendedGoesOnPastShortcutsItCannotRead()
{
    testsupport::MakeFile(tree_ / "one.tmp", 10);
    testsupport::MakeFile(tree_ / "sub/two.tmp", 20);
    testsupport::WriteFile(tree_ / "x.lnk", "this is no shell link");
    dustrel::StoredSettings stored;
    stored.Confirm = false;
    // The shortcut rule stands first, so the unreadable file is met before the *.tmp rule has its
    // turn. The deleted *.tmp files then prove that the sweep went on.
    stored.Rules = {{tree_.string() + "/", "*.lnk", " ", " ", "Yes"}, {tree_.string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);

    ModalAnswer error(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    // Without this a second error box would stay open with nobody to answer it; with it, a repeat
    // shows up as a count above 1.
    error.AnswerAll();
    Program program({QStringLiteral("-a")});
    QCOMPARE(program.Start(), dustrel::StartOutcome::EndProgram);
    QCOMPARE(error.Count(), 1);
    // The text must name the file, since the error appears at the end, long after the shortcut was
    // met.
    QVERIFY2(error.Text().contains(QString::fromStdString((tree_ / "x.lnk").string())), qPrintable(error.Text()));
    QVERIFY(!fs::exists(tree_ / "one.tmp"));
    QVERIFY(!fs::exists(tree_ / "sub/two.tmp"));
    QVERIFY(fs::exists(tree_ / "x.lnk"));
}

void MainWindowStartTest::uninstallNeverShowsWindow_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("yes") << "Yes";
    QTest::newRow("no") << "No";
}

void MainWindowStartTest::uninstallNeverShowsWindow()
{
    QFETCH(QString, answer);
    // A copy of a program folder, so the command removes nothing real.
    const fs::path folder = home_->Root() / "opt/Dustrel";
    testsupport::MakeFile(folder / "Dustrel.exe", 100);
    testsupport::MakeFile(folder / "License.txt", 10);
    const std::string program = (folder / "Dustrel.exe").string();

    // This wait takes any QMessageBox whatever its object name, unlike ModalAnswer, and picks the
    // button by its standard role rather than its caption.
    const testsupport::ScopedModalWait answerer(testsupport::WhenModalOpens<QMessageBox>(
        [&](QMessageBox* box) { box->button(answer == u"Yes" ? QMessageBox::Yes : QMessageBox::No)->click(); }));
    // The uninstall step is replaced before the start, so the command works on the copied folder
    // and not on the running test program. The inner lambda holds its own copy of the path.
    Program run({QStringLiteral("-u")}, [&](dustrel::StartUpOptions& options) {
        options.uninstall = [program] { dustrel::RunUninstallCommandFor(program); };
    });
    QCOMPARE(run.Start(), dustrel::StartOutcome::EndProgram);
    QVERIFY(answerer.Record().answered);
    QVERIFY(!run.EverShown());
    // The licence file stands for the folder's contents: it survives a No and is gone after a Yes.
    QCOMPARE(fs::exists(folder / "License.txt"), answer == u"No");
    // Nothing loaded and nothing saved: the product key is not created again.
    QVERIFY(!ProductKeyExists());
    run.Form().close();
    platform::DeletePendingProgramFiles();
}

void MainWindowStartTest::firstShowErrorOpensWindow()
{
    // A stored value that is not text: the load fails, the error is shown,
    // no unattended sweep runs and the window opens as usual.
    PrepareSweep(false);
    const std::string hive = platform::HiveFilePath(platform::RegistryRoot::CurrentUser);
    std::string text = testsupport::ReadFile(hive);
    const std::string style = "\"Style\"=\"Report\"";
    const std::size_t at = text.find(style);
    // A missing match would make the replace below throw, so the test stops here with a clear
    // failure if the hive no longer spells the value this way.
    QVERIFY(at != std::string::npos);
    text.replace(at, style.size(), "\"Style\"=dword:00000001");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // program finds the whole file when it starts.
    std::ofstream(hive, std::ios::binary | std::ios::trunc) << text;

    ModalAnswer error(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    Program program({QStringLiteral("-a")});
    // "-a" with the question off would have deleted the files and ended after a good load. Staying
    // in the message loop, with one.tmp still there, shows that the failed load called the sweep
    // off.
    QCOMPARE(program.Start(), dustrel::StartOutcome::RunMessageLoop);
    QVERIFY(error.Answered());
    QCOMPARE(error.Text(), QStringLiteral("Invalid data type for 'Style'"));
    QCOMPARE(error.Title(), QStringLiteral("Dustrel"));
    QVERIFY(QTest::qWaitForWindowExposed(&program.Form()));
    QVERIFY(fs::exists(tree_ / "one.tmp"));
}

void MainWindowStartTest::damagedHiveClosesAllTheSame()
{
    const std::string hive = platform::HiveFilePath(platform::RegistryRoot::CurrentUser);
    // Nothing has been stored in this home yet, so the hive's folder may not exist and opening the
    // file would fail without it.
    fs::create_directories(fs::path(hive).parent_path());
    // The header line is well formed and the body is not, so the error comes from parsing the
    // contents and not from a missing or foreign file.
    const std::string damaged = "Windows Registry Editor Version 5.00\n\nthis line is no registry line\n";
    std::ofstream(hive, std::ios::binary) << damaged;

    ModalAnswer errors(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    errors.AnswerAll();
    Program program;
    program.StartShown();
    QCOMPARE(errors.Count(), 1);
    program.Form().close();
    // The save cannot ever succeed: shown, and the window closes.
    QCOMPARE(errors.Count(), 2);
    QVERIFY(errors.Text().contains(QString::fromStdString(hive)));
    QVERIFY(program.Form().Closed());
    QVERIFY(!program.Form().isVisible());
    // The unreadable hive must be left byte for byte as it was, so the user's data can still be
    // rescued by hand.
    QCOMPARE(testsupport::ReadFile(hive), damaged);
}

void MainWindowStartTest::refusingRegistryAtExit_data()
{
    QTest::addColumn<bool>("lockFileThere");
    QTest::addColumn<bool>("change");
    // Whether the changed option is expected to reach the hive. It stays false in the rows without
    // a change, where the hive must remain the same.
    QTest::addColumn<bool>("saved");
    // A folder that refuses writes and holds no lock file can take none.
    QTest::newRow("read-only folder, nothing changed") << false << false << false;
    QTest::newRow("read-only folder, an option changed") << false << true << false;
    QTest::newRow("immutable lock file, nothing changed") << true << false << false;
    // An existing lock file is enough for a save even though it cannot be written itself, because
    // the folder around it still takes writes.
    QTest::newRow("immutable lock file, an option changed") << true << true << true;
}

void MainWindowStartTest::refusingRegistryAtExit()
{
    QFETCH(bool, lockFileThere);
    QFETCH(bool, change);
    QFETCH(bool, saved);
    {
        // The record as the window will collect it, so that closing
        // unchanged would write what the hive holds.
        Program first;
        // This first run leaves a complete record and is destroyed at the end of the block, before
        // the protection starts.
        first.StartShown();
        first.Form().close();
        QVERIFY(first.Form().Closed());
    }
    const fs::path hive = platform::HiveFilePath(platform::RegistryRoot::CurrentUser);
    const fs::path lockFile = hive.string() + ".lock";
    if (!lockFileThere)
        fs::remove(lockFile);
    // Protects either the lock file or the whole folder. It has to come after the lock file is
    // removed, which a protected folder would refuse, and it lasts until the test function ends,
    // before cleanup drops the home.
    const testsupport::WriteProtect protect(lockFileThere ? lockFile : hive.parent_path());
    // A process with enough privileges, or an unusual file system, may write in spite of the
    // protection. The checks would mean nothing then, so the row is skipped.
    if (!protect.Binds())
        QSKIP("nothing here refuses this process a write");
    const std::string before = testsupport::ReadFile(hive);

    ModalAnswer errors(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    errors.AnswerAll();
    Program program;
    program.StartShown();
    if (change)
        program.Form().SetConfirmDelete(false);
    program.Form().close();
    // True in one row of four: the read-only folder with a changed option. Two rows change nothing
    // and must close quietly, and the fourth changes something but can save it.
    const bool refused = change && !saved;
    QCOMPARE(errors.Count(), refused ? 1 : 0);
    QCOMPARE(program.Form().Closed(), !refused);
    if (refused) {
        QVERIFY(errors.Text().startsWith(QStringLiteral("Failed to set data for 'Recycle'")));
        QVERIFY(program.Form().isVisible());
        // The same save failing again asks whether to close without it:
        // No stays, Yes closes; neither changes the hive.
        ModalAnswer stay(QStringLiteral("Confirm"), QStringLiteral("&No"));
        program.Form().close();
        QVERIFY(stay.Answered());
        QVERIFY(stay.Title() == QStringLiteral("Confirm"));
        QVERIFY(stay.Text().startsWith(QStringLiteral("Failed to set data for 'Recycle'\n")));
        QCOMPARE(stay.Detail(), QStringLiteral("Close Dustrel without saving the settings?"));
        // The count is still 1, so the second failure came in the question's own text and not in
        // another error box.
        QCOMPARE(errors.Count(), 1);
        QVERIFY(!program.Form().Closed());
        QCOMPARE(testsupport::ReadFile(hive), before);
        // The earlier answerer was good for one box and is used up, so this one gets the next
        // question although both look for the same name.
        ModalAnswer leave(QStringLiteral("Confirm"), QStringLiteral("&Yes"));
        program.Form().close();
        QVERIFY(leave.Answered());
        QCOMPARE(errors.Count(), 1);
        QVERIFY(program.Form().Closed());
    }
    if (saved)
        QCOMPARE(Stored().Confirm, false);
    else
        QCOMPARE(testsupport::ReadFile(hive), before);
}

void MainWindowStartTest::unattendedSaveFailureIsShownOnceAndEnds()
{
    // Stored without the layout, which the close then adds: a change that
    // the folder refuses.
    testsupport::MakeFile(tree_ / "one.tmp", 10);
    dustrel::StoredSettings stored;
    stored.Confirm = false;
    stored.Rules = {{tree_.string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, false);
    const fs::path hive = platform::HiveFilePath(platform::RegistryRoot::CurrentUser);
    // With the lock file gone, a save would have to create one in the folder, and the protection
    // below refuses that.
    fs::remove(hive.string() + ".lock");
    const testsupport::WriteProtect protect(hive.parent_path());
    if (!protect.Binds())
        QSKIP("nothing here refuses this process a write");
    const std::string before = testsupport::ReadFile(hive);

    ModalAnswer errors(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    errors.AnswerAll();
    Program program({QStringLiteral("-a")});
    // An unattended start has no user to decide about the failed save, so it must end instead of
    // keeping a window open as an interactive close does.
    QCOMPARE(program.Start(), dustrel::StartOutcome::EndProgram);
    QCOMPARE(errors.Count(), 1);
    QVERIFY(errors.Text().startsWith(QStringLiteral("Failed to set data for ")));
    QVERIFY(!program.EverShown());
    // The files are deleted before the save is tried, so a refused save does not undo or prevent
    // the sweep.
    QVERIFY(!fs::exists(tree_ / "one.tmp"));
    QCOMPARE(testsupport::ReadFile(hive), before);
}

void MainWindowStartTest::alteredProgramFileIsReported()
{
    // Has to exist before the Program: the file check runs while the Program is constructed, as
    // the answer is already there before Start is called.
    ModalAnswer error(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    Program program({}, [](dustrel::StartUpOptions& options) {
        options.verifyProgramFile = [] { return platform::ProgramFileState::Altered; };
    });
    QVERIFY(error.Answered());
    QCOMPARE(error.Text(), QStringLiteral("The program file has been altered."));
    // And the program goes on.
    program.StartShown();
    QVERIFY(program.Form().isVisible());
}

void MainWindowStartTest::showCommandSevenStartsMinimized()
{
    Program program({}, [](dustrel::StartUpOptions& options) { options.showCommand = 7; });
    QCOMPARE(program.Start(), dustrel::StartOutcome::RunMessageLoop);
    QVERIFY(program.Form().isMinimized());
    // A minimized start must not take the keyboard focus from the window the user is working in.
    QVERIFY(program.Form().testAttribute(Qt::WA_ShowWithoutActivating));
    // The counter-check: without the adjusted option the same start is not minimized.
    Program plain;
    plain.Start();
    QVERIFY(!plain.Form().isMinimized());
}

void MainWindowStartTest::closeDuringRunStopsItFirst()
{
    // A tree wide enough that the scan yields to the message loop many times.
    for (int i = 0; i < 300; ++i)
        testsupport::MakeFile(tree_ / ("d" + std::to_string(i % 30)) / ("f" + std::to_string(i) + ".tmp"), 1);
    // The 300 files are spread over 30 folders, ten in each: files 0, 30, 60 and so on go to d0.
    // The twenty equal rules lengthen the run further and are kept as twenty, which the last check
    // relies on.
    dustrel::StoredSettings stored;
    for (int i = 0; i < 20; ++i)
        stored.Rules.push_back({tree_.string() + "/", "*.tmp", " ", " ", "Yes"});
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    bool closedInRun = false;
    bool runningAtClose = false;
    // The zero timer cannot fire before the message loop turns, and the first turn comes when the
    // scan started by the click yields. The handler therefore runs in the middle of the sweep.
    QTimer::singleShot(0, &form, [&] {
        runningAtClose = form.Run()->RunInProgress();
        form.close();
        // Read straight after close returns: during a run, close asks the run to stop and leaves
        // the window open for the moment.
        closedInRun = form.Closed();
    });
    form.EBStart->click();
    // The click returns after the run has ended, so the flags set by the timer are final here.
    QVERIFY(runningAtClose);
    QVERIFY(!closedInRun);
    QCOMPARE(program.Panel(1), QStringLiteral("Search Aborted!!"));
    // The postponed close is carried out by the message loop, which this macro keeps turning until
    // the window reports closed or the time is up.
    QTRY_VERIFY(form.Closed());
    QVERIFY(!form.isVisible());
    QCOMPARE(Stored().Rules.size(), std::size_t(20));
}

// The rule editor's hidden instance, the folder picker's owner, is not made
// on the way to the first paint; the first Add command makes it, however
// soon it comes.
void MainWindowStartTest::folderPickerRightAfterStart()
{
    // Counts the editors among the top-level widgets, and that list includes hidden ones. An
    // instance that was made but not shown is therefore seen as well.
    const auto hiddenEditors = [] {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            count += qobject_cast<dustrel::TForm2*>(top) != nullptr;
        return count;
    };
    Program program;
    // Start is used without waiting for exposure, so the message loop has had no extra turns in
    // which the instance could be made late.
    QCOMPARE(program.Start(), dustrel::StartOutcome::RunMessageLoop);
    QCOMPARE(hiddenEditors(), 0);
    TForm1& form = program.Form();
    QWidget* pickerParent = nullptr;
    QString pickerTitle;
    // Begins as true so that the check for a hidden owner fails if the picker does not open at
    // all.
    bool ownerShown = true;
    // The picker's handler is set up inside the editor's and before the button is clicked, because
    // that click does not return until the picker is closed. Afterwards Button3 closes the editor,
    // which lets the Add command return.
    auto editor = testsupport::WhenModalOpens<dustrel::TForm2>([&](dustrel::TForm2* opened) {
        testsupport::WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
            pickerParent = picker->parentWidget();
            pickerTitle = picker->windowTitle();
            ownerShown = pickerParent && pickerParent->isVisible();
            picker->reject();
        });
        QTest::mouseClick(opened->findChild<platform::FlatButton*>(QStringLiteral("ExplorerButton2")), Qt::LeftButton);
        QTest::mouseClick(opened->findChild<QPushButton*>(QStringLiteral("Button3")), Qt::LeftButton);
    });
    form.Setup2->trigger();
    // Blocks until the editor is closed, so the locals that the handlers hold by reference outlive
    // their use.
    form.Add1->trigger();
    QVERIFY(editor->answered);
    QCOMPARE(pickerTitle, QStringLiteral("Dustrel Folder Location"));
    // The owner is the hidden instance and not the editor on screen, which is a second object of
    // the same class.
    QCOMPARE(pickerParent, static_cast<QWidget*>(form.Form2()));
    QVERIFY(!ownerShown);
    QCOMPARE(hiddenEditors(), 1);
    // The same instance for every later opening.
    QCOMPARE(form.Form2(), form.Form2());
    QCOMPARE(hiddenEditors(), 1);
}

// Creates the QApplication before the test object and then runs the slots. The moc file has to be
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(MainWindowStartTest)
#include "tst_MainWindowStart.moc"
