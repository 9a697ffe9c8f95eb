// The keyboard after a sweep under a real window manager on a loaded
// machine: the manager's activation of the progress dialog may arrive after
// the dialog has hidden, and the keys must still reach the main window.
// Clicks and keys go in through the X server (xdotool), so they travel the
// way the user's would: to the window the server and the toolkit think has
// the keyboard.
//
// Runs on an X server of its own (xvfb-run) with a window manager started
// here: openbox, or the one DUSTREL_TEST_WINDOW_MANAGER names ("xfwm4");
// on any other platform, or without the manager or xdotool, it skips and
// says why.

#include "tst_MainWindowSupport.h"

#include "main_program/windows/ProgressDialog.h"

#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <vector>

using namespace mainwindowtest;

namespace {

constexpr int kRuns = 50;

// One xdotool command, through the X server's test extension.
bool XdoTool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The window that has the keyboard in the X server's own view.
WId XFocusWindow()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    if (!xdotool.waitForFinished(5000))
        return 0;
    return xdotool.readAllStandardOutput().trimmed().toULongLong();
}

QString Describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("none");
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName()
           + (widget->isVisible() ? QString() : QStringLiteral(" (hidden)"));
}

QString WhereTheKeysGo()
{
    return QStringLiteral("active window: ") + Describe(QApplication::activeWindow()) + QStringLiteral(", focus: ")
           + Describe(QApplication::focusWidget());
}

} // namespace

class KeysUnderWindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deleteAsksAfterEverySweep();

private:
    std::unique_ptr<testsupport::TestHome> home_;
    QProcess windowManager_;
    std::vector<std::unique_ptr<QProcess>> load_;
};

void KeysUnderWindowManagerTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server: ctest runs it under xvfb-run as windows_tst_KeysUnderWindowManager_openbox");
    const QString manager = qEnvironmentVariable("DUSTREL_TEST_WINDOW_MANAGER", QStringLiteral("openbox"));
    if (QStandardPaths::findExecutable(manager).isEmpty())
        QSKIP(qPrintable(manager + QStringLiteral(" is not installed (scripts/install-deps.sh --tests installs it)")));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (scripts/install-deps.sh --tests installs it)");
    dustrel::SetUpApplication();
    home_ = std::make_unique<testsupport::TestHome>();

    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Each without its session manager or compositor: neither runs here.
    const QStringList arguments = manager == QLatin1String("xfwm4") ? QStringList{QStringLiteral("--compositor=off"),
                                                                                  QStringLiteral("--sm-client-disable")}
                                                                    : QStringList{QStringLiteral("--sm-disable")};
    windowManager_.start(manager, arguments);
    QVERIFY2(windowManager_.waitForStarted(), qPrintable(manager + QStringLiteral(" did not start")));
    // The manager is up once it has put a frame around a window.
    QWidget probe;
    probe.resize(100, 100);
    probe.show();
    QTRY_VERIFY_WITH_TIMEOUT(!probe.windowHandle()->frameMargins().isNull(), 10000);
    probe.close();

    // A loaded machine: busy processes for all but one core, as long as the
    // test runs. Each ends by itself once the test has gone, also when a
    // timeout kills the test before its cleanup.
    const int busy = std::clamp(QThread::idealThreadCount() - 1, 2, 16);
    const QString loop = QStringLiteral("while kill -0 %1 2>/dev/null; do :; done").arg(QCoreApplication::applicationPid());
    for (int i = 0; i < busy; ++i) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral("sh"), {QStringLiteral("-c"), loop});
        QVERIFY(process->waitForStarted());
        load_.push_back(std::move(process));
    }
}

void KeysUnderWindowManagerTest::cleanupTestCase()
{
    for (auto& process : load_) {
        process->kill();
        process->waitForFinished();
    }
    load_.clear();
    if (windowManager_.state() != QProcess::NotRunning) {
        windowManager_.terminate();
        if (!windowManager_.waitForFinished(5000))
            windowManager_.kill();
    }
    home_.reset();
}

void KeysUnderWindowManagerTest::deleteAsksAfterEverySweep()
{
    const fs::path tree = home_->Root() / "tree";
    for (const char* name : {"a.tmp", "b.tmp", "sub/c.tmp"})
        testsupport::MakeFile(tree / name, 8);
    dustrel::StoredSettings stored;
    stored.Confirm = true;
    stored.Recycle = false;
    stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ListView->detailsView()->setFocus();

    for (int run = 0; run < kRuns; ++run) {
        const QByteArray where = "run " + QByteArray::number(run + 1) + " of " + QByteArray::number(kRuns) + ": ";
        const QPoint button = form.EBStart->mapToGlobal(form.EBStart->rect().center());
        QVERIFY(XdoTool({QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY2_WITH_TIMEOUT(program.Panel(1) == QStringLiteral("Search Finished!!")
                                      && !form.Run()->RunInProgress() && !form.Form3()->isVisible(),
                                  QByteArray(where + "the sweep did not finish").constData(), 20000);
        QCOMPARE(form.ListView->model()->RowCount(), 3);
        // The user reads the result before typing: time for a late
        // activation to arrive.
        QTest::qWait(30);

        QVERIFY(XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
        QTRY_VERIFY2_WITH_TIMEOUT(
            form.ListView->SelectedRows().size() == 3,
            QByteArray(where + "Ctrl+A selected nothing; " + WhereTheKeysGo().toUtf8()).constData(), 5000);

        // Answered No once the box is up and has the keyboard, in the X
        // server's view too, as a user answers it.
        QString question;
        testsupport::ScopedModalWait box(testsupport::WhenModal(
            [](QWidget* modal) {
                return modal->objectName() == QStringLiteral("Confirm") && modal->isActiveWindow()
                       && modal->windowHandle() && modal->windowHandle()->isExposed()
                       && XFocusWindow() == modal->winId();
            },
            [&question](QWidget* modal) {
                auto* message = static_cast<QMessageBox*>(modal);
                question = message->text();
                message->button(QMessageBox::No)->click();
            },
            0));
        QVERIFY(XdoTool({QStringLiteral("key"), QStringLiteral("Delete")}));
        QTRY_VERIFY2_WITH_TIMEOUT(box.Record().answered,
                                  QByteArray(where + "Delete asked nothing; " + WhereTheKeysGo().toUtf8()).constData(),
                                  10000);
        QCOMPARE(question, QStringLiteral("Delete selected files?"));
        QVERIFY2(program.Panel(1) != QStringLiteral("Search Aborted!!"),
                 QByteArray(where + "the sweep reads aborted").constData());
        // The box has gone; the main window has the keyboard again before
        // the next click.
        QTRY_VERIFY2_WITH_TIMEOUT(QApplication::activeWindow() == &form,
                                  QByteArray(where + "the box has gone; " + WhereTheKeysGo().toUtf8()).constData(),
                                  10000);
    }
    QVERIFY(fs::exists(tree / "a.tmp"));
}

QTEST_MAIN(KeysUnderWindowManagerTest)
#include "tst_KeysUnderWindowManager.moc"
