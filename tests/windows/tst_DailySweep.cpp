// Options > Sweep Every Day: its place and mark, read from the timer's file
// at start; in a session without a user service manager (the tests' own:
// an empty runtime folder and no bus) ticking it says so once and writes
// nothing, and unticking removes both units.

#include "tst_MainWindowSupport.h"

#include "main_program/windows/DailySweep.h"

#include "platform/schedule/SweepTimer.h"

#include <cstdlib>

using namespace mainwindowtest;

// Drives the daily sweep item of the Options menu against unit files in a temporary home. The
// environment is prepared before each test so that no user service manager can be reached, and the
// program reads its mark from the disk when it starts. One test checks the item's text, hint and
// place, the other clicks it once from either state. Whichever state it starts from, the item ends
// unticked and without unit files.
class DailySweepTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    void cleanup() { home_.reset(); }

    void itemStandsBesideRunAtBoot();
    void markFollowsTheTimerFile_data();
    void markFollowsTheTimerFile();

private:
    std::unique_ptr<testsupport::TestHome> home_;
};

void DailySweepTest::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    const fs::path runtime = home_->Root() / "runtime";
    fs::create_directories(runtime);
    // A user's runtime folder is meant to be open to its owner alone, so other permissions are
    // replaced, not added to.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Names a socket that is never created, so a connection to the bus fails; any address of the
    // real session is overwritten.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (runtime / "no-bus").string()).c_str(), 1);
}

void DailySweepTest::itemStandsBesideRunAtBoot()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QCOMPARE(form.SweepEveryDay1->text(), QStringLiteral("Sweep Every &Day"));
    QVERIFY(form.SweepEveryDay1->isCheckable());
    QCOMPARE(form.SweepEveryDay1->property(platform::kHintProperty).toString(),
             QStringLiteral("Toggle a daily sweep into the trash"));
    const QList<QAction*> items = form.Setup1->actions();
    // Compared by position in the menu: directly after the boot item, with nothing between.
    QCOMPARE(items.indexOf(form.SweepEveryDay1), items.indexOf(form.RunduringWin95Boot1) + 1);
    QVERIFY(!form.SweepEveryDay1->isChecked());
}

void DailySweepTest::markFollowsTheTimerFile_data()
{
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("boxShown");
    QTest::newRow("ticked without a manager") << false << true;
    QTest::newRow("unticked") << true << false;
}

void DailySweepTest::markFollowsTheTimerFile()
{
    QFETCH(bool, written);
    QFETCH(bool, boxShown);
    // Has to come before the program starts, as the mark is read from these files then.
    if (written)
        platform::WriteSweepUnits("/opt/Dustrel/Dustrel.exe");
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QCOMPARE(form.SweepEveryDay1->isChecked(), written);

    // Set up before the trigger, because the box would otherwise hold the test with nobody to
    // press OK.
    testsupport::ScopedModalWait box(
        testsupport::WhenModalOpens<QMessageBox>([](QMessageBox* shown) { shown->button(QMessageBox::Ok)->click(); },
                                                 5000));
    form.SweepEveryDay1->trigger();
    QCOMPARE(box.Record().answered, boxShown);
    // Running out of time matters only where a box is expected; in the "unticked" row waiting in
    // vain is fine.
    QVERIFY(!box.Record().timedOut || !boxShown);
    QCOMPARE(box.Record().count, boxShown ? 1 : 0);
    if (boxShown)
        QCOMPARE(box.Record().text, QLatin1String(dustrel::kNoUserManagerText));
    QVERIFY(!form.SweepEveryDay1->isChecked());
    // Nothing written, nothing left.
    QVERIFY(!fs::exists(platform::SweepTimerPath()));
    QVERIFY(!fs::exists(platform::SweepServicePath()));
    // Checked only where nothing was written, since writing the units beforehand creates the
    // folder.
    if (!written)
        QVERIFY(!fs::exists(platform::UserUnitFolder()));
}

QTEST_MAIN(DailySweepTest)
#include "tst_DailySweep.moc"
