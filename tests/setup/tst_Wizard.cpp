// The setup wizard shown offscreen: its parts, the page walk with Next,
// Back, Enter and Esc, Browse with the real folder picker, and Cancel.

#include "setup/Wizard.h"

#include "setup/FolderLabel.h"
#include "setup/MessageLabel.h"

#include "platform/gui/ErrorDisplay.h"
#include "platform/process/ProgramFile.h"

#include "tests/support/Files.h"
#include "tests/support/FormParts.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using setup::TForm2;

namespace {

// CheckedPage() compares these texts character by character, with the two blanks after a full stop
// as well, so a change of wording in the wizard needs the same change here.
const QString kWelcome1 =
    QStringLiteral("Welcome to Dustrel Setup program.  This program will install Dustrel on your computer.");
const QString kWelcome2 =
    QStringLiteral("It is strongly recommended that you exit all Windows programs before running this Setup "
                   "program.");
const QString kWelcome3 =
    QStringLiteral("Click Cancel to quit Setup and then close any programs you have running.  Click Next to "
                   "continue with the Setup program.");
const QString kDirectory1 = QStringLiteral("Setup will install Dustrel in the following directory.");
const QString kDirectory2 = QStringLiteral("To install in this directory, click Next.");
const QString kDirectory3 =
    QStringLiteral("To install in a different directory, click Browse and choose the directory.");
const QString kReady1 = QStringLiteral("Setup is ready to install Dustrel in the following directory:");
// The lines are separated by a carriage return, character 13, and each is set in three blanks
// further than the one above: 0, 3 and 6.
const QString kReady3 = QStringLiteral("-Click Next to start installation") + QChar(13)
                        + QStringLiteral("   -Click Back to change setup options") + QChar(13)
                        + QStringLiteral("      -Click Cancel to cancel this install");

// Closed stands for a wizard that is not visible, whatever page it last had. The table of pageWalk
// carries the values as int.
enum class Page { Welcome, Directory, Ready, Closed };

using testsupport::Part;
using testsupport::Text;

QString Folder(QWidget* form)
{
    return Text(form, "Label4");
}

// Which page the wizard shows, after checking that every part agrees with
// that page; a mix of two pages fails the test.
Page CheckedPage(TForm2* form)
{
    // The parts of a closed wizard still exist and could be read as a page, so this check comes
    // first.
    if (!form->isVisible())
        return Page::Closed;
    const bool groupShown = !Part<QGroupBox>(form, "GroupBox1")->isHidden();
    const bool warningShown = !Part<QLabel>(form, "lblMessage4")->isHidden();
    // The Ready page puts the folder into lblMessage2 behind five blanks, so for the root folder
    // the line is "     /".
    const bool folderLine = Text(form, "lblMessage2") == QStringLiteral("     ") + Folder(form);
    const bool backEnabled = Part<QPushButton>(form, "btnBack")->isEnabled();
    // qFatal() ends the whole run, not just the one test. QVERIFY cannot be used here, because it
    // returns without a value and this function has to give one.
    if (!Part<QPushButton>(form, "btnNext")->isEnabled() || !Part<QPushButton>(form, "btnCancel")->isEnabled())
        qFatal("Next and Cancel are disabled outside the Installing state");
    if (warningShown != !Part<QLabel>(form, "lblMessage5")->isHidden())
        qFatal("the two warning lines differ");

    // Each page is accepted only as a whole. The Welcome texts with Back enabled, for example,
    // match none of the three conditions and end in the qFatal() below.
    if (!groupShown && !folderLine && warningShown && !backEnabled && Text(form, "lblMessage1") == kWelcome1
        && Text(form, "lblMessage2") == kWelcome2 && Text(form, "lblMessage3") == kWelcome3)
        return Page::Welcome;
    if (groupShown && !folderLine && !warningShown && backEnabled && Text(form, "lblMessage1") == kDirectory1
        && Text(form, "lblMessage2") == kDirectory2 && Text(form, "lblMessage3") == kDirectory3)
        return Page::Directory;
    if (!groupShown && folderLine && !warningShown && backEnabled && Text(form, "lblMessage1") == kReady1
        && Text(form, "lblMessage3") == kReady3)
        return Page::Ready;
    qFatal("the wizard shows no page of its own");
}

// Sends the key where the user's key would go. A button has no use for Esc and passes it on to the
// dialog, so one function serves for Esc and for Enter. The form itself is the target when no part
// has the focus.
void KeyOnFocus(TForm2* form, Qt::Key key)
{
    QWidget* target = form->focusWidget() ? form->focusWidget() : form;
    QTest::keyClick(target, key);
}

// Must be called before the click that opens the picker: the click does not return while the
// picker is open, and answer runs in that time.
void WhenFolderPickerOpens(std::function<void(QFileDialog*)> answer)
{
    testsupport::WhenModalOpens<QFileDialog>(std::move(answer));
}

// Needs the wizard on the Directory page, where Browse is. By the time it returns the picker has
// closed, so a test can read the folder at once.
void ChooseInPicker(TForm2* form, const QString& folder)
{
    WhenFolderPickerOpens([folder](QFileDialog* picker) {
        // The picker leaves the typed name alone while its edit has the
        // focus, as a user would expect.
        if (QWidget* focused = picker->focusWidget())
            focused->clearFocus();
        picker->selectFile(folder);
        // QFileDialog declares accept() protected, QDialog has it public. The function is virtual,
        // so the file dialog's own version still runs, with its check that the folder exists.
        static_cast<QDialog*>(picker)->accept();
    });
    Part<QPushButton>(form, "Button1")->click();
}

// The button that has the keyboard focus, by name.
QString Focused(TForm2* form)
{
    QWidget* focused = form->focusWidget();
    return focused ? focused->objectName() : QStringLiteral("(none)");
}

// A folder path of many levels whose last name is easy to find.
QString LongFolder(const fs::path& root)
{
    // Twelve levels, numbered 0 to 11, give ten names of 28 characters with their slash and two of
    // 29, and the last name adds 18: 356 characters beyond the root, far more than one line of a
    // label 329 pixels wide can show. Each single name stays short enough for the file system.
    QString folder = QString::fromStdString(root.string());
    for (int i = 0; i < 12; ++i)
        folder += QStringLiteral("/a rather long folder name %1").arg(i);
    folder += QStringLiteral("/TheLastFolderName");
    // The picker confirms only a folder that exists.
    fs::create_directories(folder.toStdString());
    return folder;
}

using testsupport::TreeOf;

} // namespace

// init() gives each test a new wizard on the Welcome page, so a test has to click its way to the
// page it needs: Next once for Directory, twice for Ready, while a third click starts the
// installation.
class WizardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Dustrel Setup"));
        platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Setup);
    }

    void init()
    {
        // The home must exist before the wizard, which takes its default folder from it:
        // .local/opt/Dustrel below the home, as the first test checks.
        home_ = std::make_unique<testsupport::TestHome>();
        form_ = std::make_unique<TForm2>();
        // Stands in for the program file, so that nothing can touch the
        // test's own folder or file.
        form_->SetSetupProgramFile((home_->Root() / "dist" / "setup").string());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup()
    {
        // The wizard goes before its home. A test may already have destroyed it, as
        // browseAndCancelLeaveNoToolkitSettings does; a second reset() does nothing.
        form_.reset();
        home_.reset();
    }

    void createdWithTheDesignedWindow()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Dustrel Setup"));
        QCOMPARE(form_->size(), QSize(492, 283));
        // The window offers no close button, no system menu and no buttons for its size. The last
        // hint joins the minimize and the maximize flag, so either one would fail the check. A
        // close request can still come from elsewhere, which closeRequestIsCancel covers.
        QVERIFY(!(form_->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form_->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(form_->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(CheckedPage(form_.get()), Page::Welcome);
        QCOMPARE(form_->focusWidget(), Part<QPushButton>(form_.get(), "btnNext"));
        QCOMPARE(Folder(form_.get()), QString::fromStdString((home_->Home() / ".local/opt/Dustrel").string()));
        QCOMPARE(Part<QPushButton>(form_.get(), "btnNext")->text(), QStringLiteral("&Next >"));
        QCOMPARE(Part<QPushButton>(form_.get(), "btnBack")->text(), QStringLiteral("< &Back"));
        QCOMPARE(Part<QPushButton>(form_.get(), "btnCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(Part<QPushButton>(form_.get(), "Button1")->text(), QStringLiteral("Browse..."));
        QCOMPARE(Part<QGroupBox>(form_.get(), "GroupBox1")->title(), QStringLiteral("Install Directory"));
        QCOMPARE(Part<QLabel>(form_.get(), "ImageSetup")->pixmap().size(), QSize(115, 225));
    }

    // Places are relative to each part's own parent. GroupBox1 and lblMessage5 take up the same
    // space at the bottom, ending at 184 + 49 = 233 and 192 + 41 = 233. This works because no page
    // shows both: the warnings belong to Welcome, the group to Directory.
    void partsInTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Pan1") << u"Pan1"_qs << QRect(0, 0, 492, 283);
        QTest::newRow("Bevel1") << u"Bevel1"_qs << QRect(8, 8, 118, 228);
        QTest::newRow("ImageSetup") << u"ImageSetup"_qs << QRect(9, 9, 115, 225);
        QTest::newRow("lblMessage1") << u"lblMessage1"_qs << QRect(144, 8, 329, 33);
        QTest::newRow("lblMessage2") << u"lblMessage2"_qs << QRect(144, 48, 329, 33);
        QTest::newRow("lblMessage3") << u"lblMessage3"_qs << QRect(144, 88, 329, 41);
        QTest::newRow("lblMessage4") << u"lblMessage4"_qs << QRect(144, 144, 329, 41);
        QTest::newRow("lblMessage5") << u"lblMessage5"_qs << QRect(144, 192, 329, 41);
        QTest::newRow("GroupBox1") << u"GroupBox1"_qs << QRect(144, 184, 329, 49);
        QTest::newRow("Button1") << u"Button1"_qs << QRect(240, 16, 75, 25);
        QTest::newRow("btnCancel") << u"btnCancel"_qs << QRect(224, 248, 81, 25);
        QTest::newRow("btnBack") << u"btnBack"_qs << QRect(312, 248, 81, 25);
        QTest::newRow("btnNext") << u"btnNext"_qs << QRect(392, 248, 81, 25);
    }
    void partsInTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        auto* part = form_->findChild<QWidget*>(name);
        QVERIFY(part);
        QCOMPARE(part->geometry(), place);
    }

    // Follows the focus chain from Next and notes four stops. The chain is a ring that also holds
    // parts which do not take Tab, so the inner loop passes over them. Only the focus policy is
    // looked at: the test runs on the Welcome page, where Back is disabled and Browse hidden, and
    // both still count.
    void tabOrderRunsNextBackBrowseCancel()
    {
        QWidget* widget = Part<QPushButton>(form_.get(), "btnNext");
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            order << widget->objectName();
            widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus))
                widget = widget->nextInFocusChain();
        }
        QCOMPARE(order, (QStringList{u"btnNext"_qs, u"btnBack"_qs, u"Button1"_qs, u"btnCancel"_qs}));
    }

    // Each step is N (Next clicked), B (Back clicked), E (Esc on the focused
    // control) or R (Enter on the focused control).
    void pageWalk_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("page");
        QTest::newRow("Next") << u"N"_qs << int(Page::Directory);
        QTest::newRow("Next twice") << u"NN"_qs << int(Page::Ready);
        QTest::newRow("Next, Back") << u"NB"_qs << int(Page::Welcome);
        QTest::newRow("Ready, Back") << u"NNB"_qs << int(Page::Directory);
        QTest::newRow("Ready, Back, Back") << u"NNBB"_qs << int(Page::Welcome);
        QTest::newRow("Ready, Back, Next") << u"NNBN"_qs << int(Page::Ready);
        QTest::newRow("Esc on Directory") << u"NE"_qs << int(Page::Welcome);
        QTest::newRow("Esc on Ready") << u"NNE"_qs << int(Page::Directory);
        QTest::newRow("Esc on Ready twice") << u"NNEE"_qs << int(Page::Welcome);
        QTest::newRow("Esc on Welcome") << u"E"_qs << int(Page::Closed);
        // Esc acts on the page that is showing and not on the way to it: back on Welcome after a
        // visit to Directory, it closes the wizard.
        QTest::newRow("Esc on Welcome after Back") << u"NBE"_qs << int(Page::Closed);
        QTest::newRow("Enter on Next") << u"R"_qs << int(Page::Directory);
        QTest::newRow("Enter on Next twice") << u"RR"_qs << int(Page::Ready);
    }
    // Only the page at the end of the steps is checked, so rows for the shorter walks cover the
    // pages in between: "N" stands beside "NN", and "NNB" beside "NNBB".
    void pageWalk()
    {
        QFETCH(QString, steps);
        QFETCH(int, page);
        for (const QChar step : steps) {
            if (step == u'N')
                Part<QPushButton>(form_.get(), "btnNext")->click();
            else if (step == u'B')
                Part<QPushButton>(form_.get(), "btnBack")->click();
            else if (step == u'E')
                KeyOnFocus(form_.get(), Qt::Key_Escape);
            else if (step == u'R')
                KeyOnFocus(form_.get(), Qt::Key_Return);
        }
        QCOMPARE(int(CheckedPage(form_.get())), page);
        if (page == int(Page::Closed))
            QCOMPARE(form_->result(), int(QDialog::Rejected));
    }

    void enterPressesTheFocusedButton()
    {
        Part<QPushButton>(form_.get(), "btnNext")->click();
        auto* back = Part<QPushButton>(form_.get(), "btnBack");
        // From the Directory page Next would lead to Ready and Back leads to Welcome, so the page
        // reached tells which button Enter has pressed.
        back->setFocus();
        QTest::keyClick(back, Qt::Key_Return);
        QCOMPARE(CheckedPage(form_.get()), Page::Welcome);
    }

    void underlinedLettersPressNextAndBack()
    {
        // Qt delivers shortcuts only to the active window, and showing the window does not always
        // make it active.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // A mnemonic presses its button with a short animation.
        QTest::keyClick(form_.get(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(CheckedPage(form_.get()), Page::Directory);
        QTest::keyClick(form_.get(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(CheckedPage(form_.get()), Page::Ready);
        QTest::keyClick(form_.get(), Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(CheckedPage(form_.get()), Page::Directory);
    }

    void browseFirstStartsAtHomeWithNothingChosen()
    {
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QString title;
        QString start;
        bool foldersOnly = false;
        WhenFolderPickerOpens([&](QFileDialog* picker) {
            title = picker->windowTitle();
            start = picker->directory().absolutePath();
            foldersOnly = picker->fileMode() == QFileDialog::Directory && picker->testOption(QFileDialog::ShowDirsOnly);
            picker->reject();
        });
        const QString before = Folder(form_.get());
        Part<QPushButton>(form_.get(), "Button1")->click();
        QCOMPARE(title, QStringLiteral("Install Directory"));
        QCOMPARE(start, QString::fromStdString(home_->Home().string()));
        QVERIFY(foldersOnly);
        // Cancelled: the folder stays as it was.
        QCOMPARE(Folder(form_.get()), before);
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
    }

    void chosenFolderSurvivesBackAndIsPreselectedNextTime()
    {
        // The folder is made first, as the picker accepts only existing ones. The chosen path is
        // then followed through Back, Next and the Ready page, and the second Browse must open
        // with it selected.
        const fs::path chosen = home_->Root() / "Chosen folder";
        fs::create_directories(chosen);
        const QString chosenText = QString::fromStdString(chosen.string());

        Part<QPushButton>(form_.get(), "btnNext")->click();
        ChooseInPicker(form_.get(), chosenText);
        QCOMPARE(Folder(form_.get()), chosenText);

        Part<QPushButton>(form_.get(), "btnBack")->click();
        QCOMPARE(CheckedPage(form_.get()), Page::Welcome);
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
        QCOMPARE(Folder(form_.get()), chosenText);
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QCOMPARE(CheckedPage(form_.get()), Page::Ready);
        QCOMPARE(Text(form_.get(), "lblMessage2"), QStringLiteral("     ") + chosenText);

        Part<QPushButton>(form_.get(), "btnBack")->click();
        QStringList preselected;
        WhenFolderPickerOpens([&](QFileDialog* picker) {
            preselected = picker->selectedFiles();
            picker->reject();
        });
        Part<QPushButton>(form_.get(), "Button1")->click();
        QCOMPARE(preselected, QStringList{chosenText});
        QCOMPARE(Folder(form_.get()), chosenText);
    }

    // A name typed into the picker's name field is taken as typed, quotes
    // and all, when it names a folder.
    void typedFolderNameWithQuotesIsTakenAsTyped_data()
    {
        // Qt's file dialog uses quotes in its name field to set several names apart, so each of
        // these names could be split if it were read that way.
        QTest::addColumn<QString>("name");
        QTest::newRow("one quote") << QStringLiteral("q\"uote");
        QTest::newRow("quoted words") << QStringLiteral("\"a b\" c");
        QTest::newRow("a quote at each end") << QStringLiteral("\"both\"");
    }

    void typedFolderNameWithQuotesIsTakenAsTyped()
    {
        QFETCH(QString, name);
        // Made in the home because the first Browse starts there, so the bare name typed into the
        // field refers to this folder.
        const fs::path folder = home_->Home() / name.toStdString();
        fs::create_directories(folder);
        Part<QPushButton>(form_.get(), "btnNext")->click();
        // Set only if the picker objects to the name with a message box. In a good run no box
        // opens and this stays false.
        bool refused = false;
        // A box that refuses the name would stop the test; it is answered.
        const testsupport::ScopedModalWait refusal(testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            refused = true;
            box->button(QMessageBox::Ok)->click();
        }));
        WhenFolderPickerOpens([&](QFileDialog* picker) {
            auto* edit = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(name);
            static_cast<QDialog*>(picker)->accept();
            // A picker that did not accept the name is still open here. Closing it lets the click
            // on Browse return, so that the checks below can report the failure.
            if (picker->isVisible())
                picker->reject();
        });
        Part<QPushButton>(form_.get(), "Button1")->click();
        QVERIFY(!refused);
        QCOMPARE(Folder(form_.get()), QString::fromStdString(folder.string()));
    }

    void rootChosenShowsAsTheSeparatorAlone()
    {
        Part<QPushButton>(form_.get(), "btnNext")->click();
        // The root is the one path that ends with a slash of its own. It must neither lose it nor
        // gain a second one.
        ChooseInPicker(form_.get(), QStringLiteral("/"));
        QCOMPARE(Folder(form_.get()), QStringLiteral("/"));
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QCOMPARE(CheckedPage(form_.get()), Page::Ready);
        QCOMPARE(Text(form_.get(), "lblMessage2"), QStringLiteral("     /"));
    }

    void cancelOnEveryPageTouchesNothing_data()
    {
        // The number is how often Next is clicked before Cancel. Three would start the
        // installation.
        QTest::addColumn<int>("nexts");
        QTest::newRow("Welcome") << 0;
        QTest::newRow("Directory") << 1;
        QTest::newRow("Ready") << 2;
    }
    void cancelOnEveryPageTouchesNothing()
    {
        QFETCH(int, nexts);
        const fs::path dist = home_->Root() / "dist";
        fs::create_directories(dist);
        for (const char* name : {"setup", "Dustrel.ex_", "License.tx_", "Dustrel.hl_", "Dustrel.cn_"})
            std::ofstream(dist / name) << name;
        // A set of paths: the comparison at the end finds files that were added or removed, not a
        // changed content.
        const std::set<fs::path> before = TreeOf(home_->Root());

        for (int i = 0; i < nexts; ++i)
            Part<QPushButton>(form_.get(), "btnNext")->click();
        Part<QPushButton>(form_.get(), "btnCancel")->click();

        QCOMPARE(CheckedPage(form_.get()), Page::Closed);
        QCOMPARE(form_->result(), int(QDialog::Rejected));
        QVERIFY(TreeOf(home_->Root()) == before);
    }

    // Enter presses the focused button, so after every change of page the
    // focus must be on Next again: never on Cancel, where Qt would move it
    // from a Back that becomes disabled or a Browse that is hidden.
    void keyboardOnlyWalkKeepsTheFocusOnNext()
    {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget* target = form_->focusWidget() ? form_->focusWidget() : form_.get();
            QTest::keyClick(target, key, modifiers);
        };
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);
        press(Qt::Key_Return);
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);

        // Tab to Back, Enter: the Welcome page, Back disabled.
        press(Qt::Key_Tab);
        QCOMPARE(Focused(form_.get()), u"btnBack"_qs);
        press(Qt::Key_Return);
        QCOMPARE(CheckedPage(form_.get()), Page::Welcome);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);

        press(Qt::Key_Return);
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
        // Tab to Browse, Enter opens the picker, Esc closes it.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(Focused(form_.get()), u"Button1"_qs);
        WhenFolderPickerOpens([](QFileDialog* picker) {
            QTest::keyClick(picker->focusWidget() ? picker->focusWidget() : picker, Qt::Key_Escape);
        });
        press(Qt::Key_Return);
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
        // Closing the picker changes no page, so here the focus must come back to Browse and not
        // go to Next.
        QCOMPARE(Focused(form_.get()), u"Button1"_qs);

        // Alt+N from Browse: the Ready page hides Browse.
        form_->activateWindow();
        // The picker was the active window, and Alt+N works only when the wizard is active again.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        press(Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(CheckedPage(form_.get()), Page::Ready);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);
        press(Qt::Key_Tab);
        QCOMPARE(Focused(form_.get()), u"btnBack"_qs);
        press(Qt::Key_Return);
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);
        press(Qt::Key_Escape);
        QCOMPARE(CheckedPage(form_.get()), Page::Welcome);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(CheckedPage(form_.get()), Page::Ready);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);
        press(Qt::Key_Escape);
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);
    }

    // A failed copy: the installation's error box names the file and the
    // reason, nothing is written, the medium stays whole. Cancel has the
    // focus, so that Enter leaves; Back (and Esc) offers the folder page
    // again, from which another folder can be tried.
    void failedCopyShowsTheErrorAndOffersBackToTheFolderPage()
    {
        const fs::path dist = home_->Root() / "dist";
        fs::create_directories(dist);
        // Dustrel.ex_ is missing from the medium, which makes its copy fail; the error text below
        // names it.
        for (const char* name : {"setup", "License.tx_", "Dustrel.hl_", "Dustrel.cn_"})
            std::ofstream(dist / name) << name;
        const std::set<fs::path> medium = TreeOf(dist);
        const QString folder = Folder(form_.get());

        QString boxText;
        QString boxReason;
        testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            boxText = box->text();
            boxReason = box->informativeText();
            box->button(QMessageBox::Ok)->click();
        });
        // Welcome to Directory, Directory to Ready, and the third click installs. The error box
        // opens inside that click, so the handler for it is set up before the loop, and the click
        // returns once the box has been answered.
        for (int i = 0; i < 3; ++i)
            Part<QPushButton>(form_.get(), "btnNext")->click();

        QCOMPARE(boxText, QStringLiteral("Cannot copy '%1' to '%2': No such file or directory.")
                              .arg(QString::fromStdString((dist / "Dustrel.ex_").string()),
                                   folder + QStringLiteral("/Dustrel.exe")));
        // The reason is already part of the text, so the second text of the box stays empty.
        QCOMPARE(boxReason, QString());
        QCOMPARE(Text(form_.get(), "lblMessage3"), QStringLiteral("Installing..."));
        // CheckedPage() cannot be used here, because it ends the run when Next is disabled.
        QVERIFY(!Part<QPushButton>(form_.get(), "btnNext")->isEnabled());
        QVERIFY(Part<QPushButton>(form_.get(), "btnBack")->isEnabled());
        QVERIFY(Part<QPushButton>(form_.get(), "btnCancel")->isEnabled());
        QCOMPARE(Focused(form_.get()), u"btnCancel"_qs);
        QVERIFY(form_->isVisible());

        // Esc acts like Back: it skips the Ready page and returns to the folder, with Next enabled
        // again.
        KeyOnFocus(form_.get(), Qt::Key_Escape);
        QCOMPARE(CheckedPage(form_.get()), Page::Directory);
        QCOMPARE(Focused(form_.get()), u"btnNext"_qs);
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QCOMPARE(CheckedPage(form_.get()), Page::Ready);
        Part<QPushButton>(form_.get(), "btnCancel")->click();
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->result(), int(QDialog::Rejected));
        // Compares the names of the files. The three folders below are where the registry, the
        // menu entry and the icons would have been written.
        QVERIFY(TreeOf(dist) == medium);
        QVERIFY(!fs::exists(home_->ConfigHome() / "dustrel"));
        QVERIFY(!fs::exists(home_->DataHome() / "applications"));
        QVERIFY(!fs::exists(home_->DataHome() / "icons"));
        // Carries out any deletion of program files that is still outstanding. After a failed
        // installation the setup program must not be among them, as it is needed for the next try.
        platform::DeletePendingProgramFiles();
        QVERIFY(fs::exists(dist / "setup"));
    }

    // The registry's error keeps the design's text, with the reason below.
    void uninstallKeyErrorGivesItsReasonBelowTheText()
    {
        const fs::path dist = home_->Root() / "dist";
        fs::create_directories(dist);
        // With all five files in place the copying can succeed, so the error comes from the
        // registry.
        for (const char* name : {"setup", "Dustrel.ex_", "License.tx_", "Dustrel.hl_", "Dustrel.cn_"})
            std::ofstream(dist / name) << name;
        const fs::path hive = home_->ConfigHome() / "dustrel/registry/HKEY_LOCAL_MACHINE.reg";
        fs::create_directories(hive.parent_path());
        std::ofstream(hive) << "Windows Registry Editor Version 5.00\n\nnot a registry line\n";

        QString boxText;
        QString boxReason;
        testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            boxText = box->text();
            boxReason = box->informativeText();
            box->button(QMessageBox::Ok)->click();
        });
        for (int i = 0; i < 3; ++i)
            Part<QPushButton>(form_.get(), "btnNext")->click();
        QCOMPARE(boxText, QStringLiteral("Failed to create key Dustrel."));
        QVERIFY2(boxReason.startsWith(QStringLiteral("The registry file \"%1\" is damaged at line 3")
                                          .arg(QString::fromStdString(hive.string()))),
                 qPrintable(boxReason));
        QCOMPARE(Focused(form_.get()), u"btnCancel"_qs);
        QVERIFY(!fs::exists(home_->DataHome() / "applications"));
        platform::DeletePendingProgramFiles();
    }

    // The file dialog keeps a history of its own in QtProject.conf; a Browse
    // that the user cancels must leave nothing behind.
    void browseAndCancelLeaveNoToolkitSettings()
    {
        const std::set<fs::path> before = TreeOf(home_->Root());
        Part<QPushButton>(form_.get(), "btnNext")->click();
        WhenFolderPickerOpens([](QFileDialog* picker) { picker->reject(); });
        Part<QPushButton>(form_.get(), "Button1")->click();
        Part<QPushButton>(form_.get(), "btnCancel")->click();
        // Destroys the wizard before looking, so that anything written at its end is counted too.
        form_.reset();
        QVERIFY(TreeOf(home_->Root()) == before);
        // QSettings is asked for the path, so the test looks where Qt itself would write. Asking
        // does not create the file.
        const QString toolkitFile = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        QVERIFY2(!QFile::exists(toolkitFile), qPrintable(toolkitFile));
    }

    // A long folder is shortened in the middle on the Directory page, and
    // never runs under Browse; the full path is in the tooltip.
    void longFolderIsElidedInTheMiddleBesideBrowse()
    {
        const QString folder = LongFolder(home_->Root());
        Part<QPushButton>(form_.get(), "btnNext")->click();
        ChooseInPicker(form_.get(), folder);
        QCOMPARE(Folder(form_.get()), folder);
        auto* label = Part<setup::FolderLabel>(form_.get(), "Label4");
        auto* browse = Part<QPushButton>(form_.get(), "Button1");
        // Browse starts at x = 240, so the last column of the label may be 239 at most. Both
        // places are counted from the parent they share.
        QVERIFY2(label->geometry().right() < browse->geometry().left(),
                 qPrintable(
                     QStringLiteral("%1 runs under Browse at %2").arg(label->geometry().right()).arg(browse->x())));
        QCOMPARE(label->toolTip(), folder);
        const QString shown = label->ShownText();
        // The shown text must be exactly what Qt makes of the path for the label's width. Next
        // come separate checks for the ellipsis, character 0x2026, and for the start and the end
        // of the path.
        QCOMPARE(shown, label->fontMetrics().elidedText(folder, Qt::ElideMiddle, label->width()));
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith(folder.left(3)));
        QVERIFY(shown.endsWith(u"Name"_qs));

        // A short folder shows whole, as wide as its text.
        const QString shortFolder = QStringLiteral("/tmp");
        ChooseInPicker(form_.get(), shortFolder);
        QCOMPARE(label->ShownText(), shortFolder);
        QCOMPARE(label->toolTip(), shortFolder);
        QCOMPARE(label->width(), label->sizeHint().width());
    }

    // On the Ready page the folder line keeps its start and, whatever its
    // length, the last folder name; every line fits the label.
    void longFolderOnTheReadyPageKeepsTheLastFolderName()
    {
        const QString folder = LongFolder(home_->Root());
        Part<QPushButton>(form_.get(), "btnNext")->click();
        ChooseInPicker(form_.get(), folder);
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QCOMPARE(CheckedPage(form_.get()), Page::Ready);
        auto* line = Part<setup::MessageLabel>(form_.get(), "lblMessage2");
        QCOMPARE(line->text(), QStringLiteral("     ") + folder);
        QCOMPARE(line->toolTip(), folder);
        const QStringList lines = line->ShownLines();
        const QFontMetrics metrics(line->font());
        // An empty list would pass the checks of height and width below without showing anything.
        QVERIFY(!lines.isEmpty());
        QVERIFY(lines.size() * metrics.lineSpacing() <= line->height());
        for (const QString& shown : lines)
            QVERIFY2(metrics.horizontalAdvance(shown) <= line->width(), qPrintable(shown));
        // Joined without a separator, because the path may break at any character and the pieces
        // together must give the shown text.
        const QString joined = lines.join(QString());
        QVERIFY(joined.startsWith(QStringLiteral("     ") + folder.left(10)));
        QVERIFY2(joined.endsWith(u"/TheLastFolderName"_qs), qPrintable(joined));
        QVERIFY(joined.contains(QChar(0x2026)));

        // Back on the Directory page the sentences wrap at blanks again.
        Part<QPushButton>(form_.get(), "btnBack")->click();
        // The short sentence fits in one line, so the list has one entry equal to the text. The
        // tooltip must be empty again, as it belongs to a line that holds a path.
        QCOMPARE(line->ShownLines(), QStringList{Text(form_.get(), "lblMessage2")});
        QCOMPARE(line->toolTip(), QString());
    }

    // On the Directory page Esc would only go back to Welcome. A close request has to end the
    // wizard from there, with the same result as Cancel.
    void closeRequestIsCancel()
    {
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QVERIFY(form_->close());
        QCOMPARE(form_->result(), int(QDialog::Rejected));
    }

private:
    std::unique_ptr<testsupport::TestHome> home_;
    std::unique_ptr<TForm2> form_;
};

// setup's own application object, so that the wizard runs as in setup.
int main(int argc, char** argv)
{
    // Must exist before any window is made and outlive the test object, which is destroyed first
    // because it is declared later.
    platform::Application application(argc, argv);
    WizardTest test;
    // The result is the number of failed tests, so 0 tells the caller that all passed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Wizard.moc"
