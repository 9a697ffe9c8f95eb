// Every window of setup as a screen reader reads it: the launcher, each page
// of the wizard, its folder picker and its error box; every control named,
// the pictures described, the wizard read title, texts, buttons.

#include "setup/Launcher.h"
#include "setup/Wizard.h"

#include "platform/gui/ErrorDisplay.h"

#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

using testsupport::AccessibleNode;
using testsupport::FindNode;
using testsupport::ReadingOrder;
using testsupport::TreeText;
using testsupport::UnnamedControls;

// Each test builds its own window on the stack, shows it where the check needs that, and reads it
// through the accessible-tree helpers instead of the widgets' own getters. The application name is
// set once for the whole run, because the expected titles are built on it. The home is renewed
// around each test. The error box is the one window not built here: it opens inside
// platform::ShowErrorMessage and is read from a callback.
class SetupAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without this Qt falls back to the executable's name, and the comparisons with "Dustrel
        // Setup" below would fail.
        QCoreApplication::setApplicationName(QStringLiteral("Dustrel Setup"));
        testsupport::ActivateAccessibility();
    }
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home_.reset(); }

    void wizardPagesAreNamed_data();
    void wizardPagesAreNamed();
    void wizardReadsTitleTextsButtons();
    void pictureIsDescribed();
    void folderPickerIsNamed();
    void launcherIsNamed();
    void errorBoxReadsTitleTextButton();

private:
    std::unique_ptr<testsupport::TestHome> home_;
};

void SetupAccessibilityTest::wizardPagesAreNamed_data()
{
    // Counts the clicks on Next from the Welcome page, so 0, 1 and 2 reach the three pages in
    // order.
    QTest::addColumn<int>("nextClicks");
    QTest::newRow("welcome") << 0;
    QTest::newRow("directory") << 1;
    QTest::newRow("ready") << 2;
}

void SetupAccessibilityTest::wizardPagesAreNamed()
{
    QFETCH(int, nextClicks);
    setup::TForm2 wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // click() runs the button's slots before it returns, so the next page is in place without any
    // waiting.
    for (int i = 0; i < nextClicks; ++i)
        wizard.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    VERIFY_ALL_NAMED(&wizard);
    // The buttons' texts are "< &Back" and "&Next >"; the accessible name must come without the
    // mnemonic's ampersand.
    QCOMPARE(FindNode(&wizard, QStringLiteral("btnBack")).name, QStringLiteral("< Back"));
    QCOMPARE(FindNode(&wizard, QStringLiteral("btnNext")).name, QStringLiteral("Next >"));
    if (nextClicks == 1) {
        // The install folder is read with its group's title.
        QCOMPARE(FindNode(&wizard, QStringLiteral("GroupBox1")).name, QStringLiteral("Install Directory"));
        QCOMPARE(FindNode(&wizard, QStringLiteral("Button1")).name, QStringLiteral("Browse..."));
    }
}

void SetupAccessibilityTest::wizardReadsTitleTextsButtons()
{
    setup::TForm2 wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    const QStringList order = ReadingOrder(&wizard);
    if (order.size() < 5)
        qWarning().noquote() << TreeText(&wizard);
    // A title, one text and three buttons make 5 entries. The size is checked first because
    // first() and at(1) below need those entries to exist; the tree is printed before that, as a
    // failing QVERIFY leaves the test at once.
    QVERIFY(order.size() >= 5);
    QCOMPARE(order.first(), QStringLiteral("Dustrel Setup"));
    QVERIFY(order.at(1).startsWith(QStringLiteral("Welcome to Dustrel Setup program.")));
    // indexOf gives -1 when Cancel is not read at all, so "greater than 1" rejects that as well as
    // a Cancel that directly follows the title with no text between.
    const qsizetype firstButton = order.indexOf(QStringLiteral("Cancel"));
    QVERIFY(firstButton > 1);
    // An entry ending in '>' here would be Next read among the texts. With Cancel at index 4,
    // entries 1 to 3 are checked.
    for (qsizetype i = 1; i < firstButton; ++i)
        QVERIFY2(!order.at(i).endsWith(u'>'), qPrintable(order.at(i)));
    // mid() takes everything from Cancel to the end, so an extra entry after Next fails as well as
    // a wrong order.
    QCOMPARE(order.mid(firstButton),
             (QStringList{QStringLiteral("Cancel"), QStringLiteral("< Back"), QStringLiteral("Next >")}));
}

void SetupAccessibilityTest::pictureIsDescribed()
{
    setup::TForm2 wizard;
    const AccessibleNode picture = FindNode(&wizard, QStringLiteral("ImageSetup"));
    QCOMPARE(picture.role, QAccessible::Graphic);
    QCOMPARE(picture.description, QStringLiteral("A computer with diskettes and compact discs"));
    QVERIFY(!picture.name.isEmpty());
}

void SetupAccessibilityTest::folderPickerIsNamed()
{
    setup::TForm2 wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    // The click is handed over as a callback because it does not return while the modal picker is
    // open; the picker has to be read from inside that wait.
    const testsupport::ModalReading picker = testsupport::ReadModal<QFileDialog>(
        [&] { wizard.findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    if (!picker.unnamed.isEmpty())
        qWarning().noquote() << picker.tree;
    QVERIFY2(picker.unnamed.isEmpty(), qPrintable(picker.unnamed.join(u", ")));
}

void SetupAccessibilityTest::launcherIsNamed()
{
    const std::filesystem::path missing = home_->Root() / "Dustrel.gif";
    setup::TForm1 launcher(QString::fromStdString(missing.string()));
    // This timer is what opens the wizard. It is stopped before the event loop runs, so that the
    // launcher is read alone.
    launcher.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    launcher.show();
    QVERIFY(QTest::qWaitForWindowExposed(&launcher));
    VERIFY_ALL_NAMED(&launcher);
    // Its title is one blank: a reader hears the application's title.
    QCOMPARE(testsupport::AccessibleTree(&launcher).first().name, QStringLiteral("Dustrel Setup"));
    QCOMPARE(launcher.windowTitle(), QStringLiteral(" "));
    // The picture's file does not exist here, yet its label must still carry a description.
    QVERIFY(!FindNode(&launcher, QStringLiteral("GIFImage1")).description.isEmpty());
    QVERIFY(ReadingOrder(&launcher).contains(QStringLiteral("Dustrel for Windows 95")));
}

void SetupAccessibilityTest::errorBoxReadsTitleTextButton()
{
    platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Setup);
    QStringList order;
    // Starts non-empty, so the test cannot pass on this list unless the callback really ran and
    // replaced it.
    QStringList unnamed{QStringLiteral("no box opened")};
    // Has to be set up before the message is shown, since ShowErrorMessage returns after the box
    // is closed, and the click in this callback is what closes it.
    testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        order = ReadingOrder(box);
        unnamed = UnnamedControls(box);
        box->buttons().first()->click();
    });
    platform::ShowErrorMessage(QStringLiteral("Cannot create the folder"));
    // Put back before the comparisons: a failing one returns from the test and would leave the
    // Setup style on.
    platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Program);
    // The message was passed without a full stop; the box is expected to add it.
    QCOMPARE(order, (QStringList{QStringLiteral("Dustrel Setup"), QStringLiteral("Cannot create the folder."),
                                 QStringLiteral("OK")}));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", ")));
}

QTEST_MAIN(SetupAccessibilityTest)
#include "tst_Accessibility.moc"
