// The close that cannot save: the settings folder on a file system mounted
// read-only, or on one that is full. The first failure keeps the window open
// for a retry; the same save failing again asks whether to close without it.
//
// Write bits do not bind root, so the folder is a small tmpfs mounted over
// it in a private mount namespace (unshare), and the test program runs
// itself again inside it for the window part.

#include "tst_MainWindowSupport.h"

#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/Process.h"

#include "platform/registry/Registry.h"

#include <cstdlib>

#include <sys/statvfs.h>
#include <unistd.h>

using namespace mainwindowtest;

namespace {

constexpr char kInside[] = "DUSTREL_TEST_INSIDE_MOUNT";

// Moves the folder's files onto a tmpfs mounted over it, then either fills
// it or makes it read-only, and runs the rest of the command there. Exit 77:
// no tmpfs could be mounted here.
const char* const kMountScript = R"(
dir=$1; kind=$2; shift 2
saved=$(mktemp -d) || exit 1
cp -a "$dir"/. "$saved"/ || exit 1
mount -t tmpfs -o size=256k,mode=0700 dustrel-test "$dir" 2>/dev/null || exit 77
cp -a "$saved"/. "$dir"/ || exit 1
rm -rf "$saved"
if [ "$kind" = full ]; then
    dd if=/dev/zero of="$dir/filler" bs=4096 2>/dev/null
    [ -s "$dir/filler" ] || exit 1
else
    mount -o remount,ro "$dir" || exit 1
fi
exec "$@"
)";

} // namespace

class MainWindowCloseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    void cleanup() { home_.reset(); }

    void sameSaveFailingTwiceAsksToCloseWithoutIt_data();
    void sameSaveFailingTwiceAsksToCloseWithoutIt();

private:
    static bool Inside() { return std::getenv(kInside) != nullptr; }
    void InsideTheMount(const QString& kind);

    std::unique_ptr<testsupport::TestHome> home_;
};

void MainWindowCloseTest::init()
{
    // Inside the mount the home is the one the outer run made.
    if (!Inside())
        home_ = std::make_unique<testsupport::TestHome>();
}

void MainWindowCloseTest::sameSaveFailingTwiceAsksToCloseWithoutIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only") << QStringLiteral("read-only") << QStringLiteral("Read-only file system");
    QTest::newRow("full") << QStringLiteral("full") << QStringLiteral("No space left on device");
}

void MainWindowCloseTest::sameSaveFailingTwiceAsksToCloseWithoutIt()
{
    QFETCH(QString, kind);
    if (Inside()) {
        InsideTheMount(kind);
        return;
    }
    {
        // The record as the window will collect it, so that only the change
        // below has to be written.
        Program first;
        first.StartShown();
        first.Form().close();
        QVERIFY(first.Form().Closed());
    }
    const fs::path folder = fs::path(platform::HiveFilePath(platform::RegistryRoot::CurrentUser)).parent_path();
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string function = "sameSaveFailingTwiceAsksToCloseWithoutIt:" + kind.toStdString();
    const testsupport::RunOptions options{.mergeStderr = true, .environment = {std::string(kInside) + "=1"}};
    // Root has the mount namespace without a user namespace of its own;
    // anyone else needs one (where the system allows it).
    std::vector<std::vector<std::string>> ways{{"unshare", "-rm"}};
    if (::geteuid() == 0)
        ways.insert(ways.begin(), {"unshare", "-m"});
    std::string tried;
    for (std::vector<std::string> argv : ways) {
        for (const std::string& part : {std::string("sh"), std::string("-c"), std::string(kMountScript),
                                        std::string("sh"), folder.string(), kind.toStdString(), self, function})
            argv.push_back(part);
        const testsupport::ProgramRun run = testsupport::RunProgram(argv, {}, options);
        if (run.status == 77 || (run.status != 0 && run.output.find("unshare:") != std::string::npos)) {
            tried += "\n" + run.output;
            continue;
        }
        QVERIFY2(run.status == 0, run.output.c_str());
        QVERIFY2(run.output.find("SKIP") == std::string::npos, run.output.c_str());
        QVERIFY2(run.output.find("PASS   : MainWindowCloseTest::sameSaveFailingTwiceAsksToCloseWithoutIt")
                     != std::string::npos,
                 run.output.c_str());
        return;
    }
    QSKIP(("no private mount namespace with a tmpfs here (unshare -m, unshare -rm):" + tried).c_str());
}

void MainWindowCloseTest::InsideTheMount(const QString& kind)
{
    QFETCH(QString, reason);
    const fs::path hive = platform::HiveFilePath(platform::RegistryRoot::CurrentUser);
    struct statvfs fs {};
    QVERIFY(::statvfs(hive.parent_path().c_str(), &fs) == 0);
    QVERIFY2(kind == QStringLiteral("full") ? fs.f_bavail == 0 : (fs.f_flag & ST_RDONLY) != 0,
             "the settings folder is not as the mount should have made it");
    const std::string before = testsupport::ReadFile(hive);
    QVERIFY(!before.empty());

    ModalAnswer errors(QStringLiteral("ErrorDisplay"), QStringLiteral("OK"));
    errors.AnswerAll();
    Program program;
    program.StartShown();
    program.Form().SetConfirmDelete(false);

    // The first failure: the error with its reason, and the window stays.
    program.Form().close();
    QCOMPARE(errors.Count(), 1);
    QVERIFY(errors.Text().startsWith(QStringLiteral("Failed to set data for 'Recycle'\n")));
    QVERIFY2(errors.Text().contains(reason), qPrintable(errors.Text()));
    QVERIFY(!program.Form().Closed());

    // The same save again: the question, No stays.
    ModalAnswer stay(QStringLiteral("Confirm"), QStringLiteral("&No"));
    program.Form().close();
    QVERIFY(stay.Answered());
    QVERIFY(stay.Text().startsWith(QStringLiteral("Failed to set data for 'Recycle'\n")));
    QVERIFY2(stay.Text().contains(reason), qPrintable(stay.Text()));
    QCOMPARE(stay.Detail(), QStringLiteral("Close Dustrel without saving the settings?"));
    QVERIFY(!program.Form().Closed());
    QVERIFY(program.Form().isVisible());

    // Yes closes, and the settings file is as it was.
    ModalAnswer leave(QStringLiteral("Confirm"), QStringLiteral("&Yes"));
    program.Form().close();
    QVERIFY(leave.Answered());
    QVERIFY(program.Form().Closed());
    QCOMPARE(errors.Count(), 1);
    QCOMPARE(testsupport::ReadFile(hive), before);
}

QTEST_MAIN(MainWindowCloseTest)
#include "tst_MainWindowClose.moc"
