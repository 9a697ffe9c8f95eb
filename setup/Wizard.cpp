#include "setup/Wizard.h"

#include "platform/gui/Artwork.h"
#include "platform/gui/DialogFont.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/FormControls.h"
#include "platform/process/ProgramFile.h"
#include "platform/xdg/XdgPaths.h"
#include "setup/FolderLabel.h"
#include "setup/Installation.h"
#include "setup/MessageLabel.h"
#include "setup/WindowFunctions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace setup {

namespace {

using platform::MakeControl;

// The wizard's texts, in the user's language; the page walk compares the
// texts shown, so each is taken afresh from here whenever it is needed.
QString Text(const char* text)
{
    return QCoreApplication::translate("setup::TForm2", text);
}

QString Welcome1()
{
    return Text(
        QT_TRANSLATE_NOOP("setup::TForm2",
                          "Welcome to Dustrel Setup program.  This program will install Dustrel on your computer."));
}
QString Welcome2()
{
    return Text(QT_TRANSLATE_NOOP(
        "setup::TForm2",
        "It is strongly recommended that you exit all Windows programs before running this Setup program."));
}
QString Welcome3()
{
    return Text(QT_TRANSLATE_NOOP(
        "setup::TForm2",
        "Click Cancel to quit Setup and then close any programs you have running.  Click Next to continue "
        "with the Setup program."));
}
QString Warning1()
{
    return Text(QT_TRANSLATE_NOOP(
        "setup::TForm2",
        "Dustrel is free software under the terms of the licence in License.txt, which comes with it."));
}
QString Warning2()
{
    return Text(
        QT_TRANSLATE_NOOP("setup::TForm2", "It is provided as is, without any warranty: you use it at your own risk."));
}
QString Directory1()
{
    return Text(QT_TRANSLATE_NOOP("setup::TForm2", "Setup will install Dustrel in the following directory."));
}
QString Directory2()
{
    return Text(QT_TRANSLATE_NOOP("setup::TForm2", "To install in this directory, click Next."));
}
QString Directory3()
{
    return Text(QT_TRANSLATE_NOOP("setup::TForm2",
                                  "To install in a different directory, click Browse and choose the directory."));
}
QString Ready1()
{
    return Text(QT_TRANSLATE_NOOP("setup::TForm2", "Setup is ready to install Dustrel in the following directory:"));
}
// Three lines, each set in further than the one before.
QString Ready3()
{
    return Text(QT_TRANSLATE_NOOP(
        "setup::TForm2",
        "-Click Next to start installation\r   -Click Back to change setup options\r      -Click Cancel to "
        "cancel this install"));
}
QString Installing()
{
    return Text(QT_TRANSLATE_NOOP("setup::TForm2", "Installing..."));
}
QString BrowseTitle()
{
    return Text(QT_TRANSLATE_NOOP("setup::TForm2", "Install Directory"));
}

QFont DesignFont()
{
    return platform::DialogFont();
}

MessageLabel* MakeMessage(QWidget* parent, const char* name, int top, int height)
{
    // Black on a light desktop: the palette's text colour, which a dark
    // desktop makes light to go with its dark dialog.
    return MakeControl<MessageLabel>(parent, name, 144, top, 329, height);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* button = MakeControl<QPushButton>(parent, name, left, top, width, 25);
    button->setText(text);
    // Enter presses whichever button has the focus; none is the default.
    button->setAutoDefault(true);
    button->setDefault(false);
    return button;
}

// The folder picker. Qt's dialog reads a typed name holding '"' as a list
// of quoted names and then finds no such folder; a name that names an
// existing folder as typed is taken as it stands.
class FolderPicker : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The folder typed into the name field, when it was taken as typed.
    QString TypedFolder() const { return typedFolder_; }

    void accept() override
    {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (typed.contains(u'"')) {
            const QString path = QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed);
            if (QFileInfo(path).isDir()) {
                typedFolder_ = QDir::cleanPath(path);
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QString typedFolder_;
};

// The folder picker: file-system folders only, starting at the folder
// confirmed last time (or the home folder). Returns the confirmed folder
// without a closing separator, or an empty string.
QString BrowseForFolder(QWidget* owner, const QString& preselected)
{
    FolderPicker dialog(owner, BrowseTitle());
    dialog.setObjectName(QStringLiteral("FolderBrowse"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog, whose name field can be read as typed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSupportedSchemes({QStringLiteral("file")});
    if (preselected.isEmpty()) {
        dialog.setDirectory(QFile::decodeName(platform::HomeFolder().c_str()));
    } else {
        dialog.setDirectory(QFileInfo(preselected).path());
        dialog.selectFile(preselected);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (!dialog.TypedFolder().isEmpty())
        return dialog.TypedFolder();
    const QList<QUrl> urls = dialog.selectedUrls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      setupProgramFile_(platform::RunningProgramFile())
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(Text(QT_TRANSLATE_NOOP("setup::TForm2", "Dustrel Setup")));
    setFont(DesignFont());
    setFixedSize(492, 283);

    Pan1 = MakeControl<QWidget>(this, "Pan1", 0, 0, 492, 283);

    Bevel1 = MakeControl<QFrame>(Pan1, "Bevel1", 8, 8, 118, 228);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ImageSetup = MakeControl<QLabel>(Pan1, "ImageSetup", 9, 9, 115, 225);
    ImageSetup->setPixmap(platform::SetupPicture());
    ImageSetup->setAccessibleName(Text(QT_TRANSLATE_NOOP("setup::TForm2", "Setup picture")));
    ImageSetup->setAccessibleDescription(platform::SetupPictureDescription());

    lblMessage1 = MakeMessage(Pan1, "lblMessage1", 8, 33);
    lblMessage2 = MakeMessage(Pan1, "lblMessage2", 48, 33);
    lblMessage3 = MakeMessage(Pan1, "lblMessage3", 88, 41);
    lblMessage4 = MakeMessage(Pan1, "lblMessage4", 144, 41);
    lblMessage5 = MakeMessage(Pan1, "lblMessage5", 192, 41);
    lblMessage4->setText(Warning1());
    lblMessage5->setText(Warning2());

    GroupBox1 = MakeControl<QGroupBox>(Pan1, "GroupBox1", 144, 184, 329, 49);
    GroupBox1->setTitle(BrowseTitle());
    Label4 = new FolderLabel(GroupBox1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(8, 24);
    Button1 = MakeButton(GroupBox1, "Button1", Text(QT_TRANSLATE_NOOP("setup::TForm2", "Browse...")), 240, 16, 75);
    ShowFolder(QFile::decodeName(platform::HomeFolder().c_str()) + QStringLiteral("/.local/opt/Dustrel"));
    GroupBox1->hide();

    Bevel2 = MakeControl<QFrame>(Pan1, "Bevel2", 8, 240, 465, 2);
    Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    btnCancel = MakeButton(Pan1, "btnCancel", Text(QT_TRANSLATE_NOOP("setup::TForm2", "Cancel")), 224, 248, 81);
    btnBack = MakeButton(Pan1, "btnBack", Text(QT_TRANSLATE_NOOP("setup::TForm2", "< &Back")), 312, 248, 81);
    btnNext = MakeButton(Pan1, "btnNext", Text(QT_TRANSLATE_NOOP("setup::TForm2", "&Next >")), 392, 248, 81);
    btnBack->setEnabled(false);

    setTabOrder(btnNext, btnBack);
    setTabOrder(btnBack, Button1);
    setTabOrder(Button1, btnCancel);

    ShowWelcomeTexts();

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBack, &QPushButton::clicked, this, platform::Guarded(this, &TForm2::btnBackClick));
    connect(btnNext, &QPushButton::clicked, this, platform::Guarded(this, &TForm2::btnNextClick));
    connect(Button1, &QPushButton::clicked, this, platform::Guarded(this, &TForm2::Button1Click));

    btnNext->setFocus();
}

// Both the text of the Ready page and the mark by which that page is recognized: none of the fixed
// texts for lblMessage2 begins with five blanks. The comparison holds only while Label4 stays
// unchanged on that page, which it does because Browse is hidden along with GroupBox1.
QString TForm2::FolderLine() const
{
    return QStringLiteral("     ") + Label4->text();
}

void TForm2::ShowWelcomeTexts()
{
    ShowFolderLine(false);
    lblMessage1->setText(Welcome1());
    lblMessage2->setText(Welcome2());
    lblMessage3->setText(Welcome3());
}

void TForm2::ShowDirectoryTexts()
{
    ShowFolderLine(false);
    lblMessage1->setText(Directory1());
    lblMessage2->setText(Directory2());
    lblMessage3->setText(Directory3());
}

void TForm2::FormShow()
{
    if (const QScreen* shown = screen()) {
        // The frame includes the title bar, so the whole window is centred, and within the area
        // that the desktop's panels leave free.
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
    raise();
    activateWindow();
    btnNext->setFocus();
}

void TForm2::btnNextClick()
{
    // Each test sees what the ones before it changed, so that one click
    // moves exactly one page.
    if (lblMessage2->text() == FolderLine()) {
        lblMessage3->setText(Installing());
        btnCancel->setEnabled(false);
        btnBack->setEnabled(false);
        btnNext->setEnabled(false);
        RunInstallation();
    }
    if (!GroupBox1->isHidden() && lblMessage2->text() != FolderLine()) {
        lblMessage1->setText(Ready1());
        lblMessage2->setText(FolderLine());
        ShowFolderLine(true);
        lblMessage3->setText(Ready3());
        lblMessage5->hide();
        GroupBox1->hide();
        KeepFocusOnNext();
    }
    if (GroupBox1->isHidden() && lblMessage2->text() != FolderLine()) {
        ShowDirectoryTexts();
        lblMessage4->hide();
        lblMessage5->hide();
        GroupBox1->show();
        btnBack->setEnabled(true);
        KeepFocusOnNext();
    }
}

void TForm2::KeepFocusOnNext()
{
    // Enter presses the focused button; Qt would move the focus from a
    // button that has just been disabled or hidden on to Cancel.
    if (btnNext->isEnabled())
        btnNext->setFocus();
}

void TForm2::btnBackClick()
{
    if (!GroupBox1->isHidden()) {
        ShowWelcomeTexts();
        lblMessage4->show();
        lblMessage5->show();
        GroupBox1->hide();
        btnBack->setEnabled(false);
    } else {
        // From the Ready page, or from the Installing state after a failed
        // installation, which took back what it had done.
        ShowDirectoryTexts();
        lblMessage4->hide();
        lblMessage5->hide();
        GroupBox1->show();
        btnNext->setEnabled(true);
        btnCancel->setEnabled(true);
    }
    KeepFocusOnNext();
}

void TForm2::Button1Click()
{
    const QString folder = BrowseForFolder(this, lastConfirmedFolder_);
    if (folder.isEmpty())
        return;
    // Only a confirmed folder is remembered. The default shown in Label4 is not, so the first
    // Browse starts at the home folder.
    lastConfirmedFolder_ = folder;
    ShowFolder(folder);
}

// With Label4 at 8 and Button1 at 240 the limit is 240 - 8 - 8 = 224 pixels, which leaves a gap of
// 8 before the button. The cast holds because the constructor makes Label4 a FolderLabel.
void TForm2::ShowFolder(const QString& folder)
{
    // As wide as the folder's text, but never under Browse.
    static_cast<FolderLabel*>(Label4)->SetFolder(folder, Button1->x() - Label4->x() - 8);
}

// Goes along with each change of lblMessage2's text: left on for a sentence, path mode would break
// it inside words. The tooltip gives the path without the five leading blanks.
void TForm2::ShowFolderLine(bool shown)
{
    lblMessage2->SetHoldsPath(shown);
    lblMessage2->setToolTip(shown ? Label4->text() : QString());
}

void TForm2::RunInstallation()
{
    try {
        Install(QFile::encodeName(Label4->text()).toStdString(), setupProgramFile_);
    } catch (...) {
        // The installation took back what it had done. The wizard stays in
        // its Installing state, with Back to the folder page (Esc takes it)
        // and Cancel, which has the focus, so that Enter leaves.
        btnCancel->setEnabled(true);
        btnBack->setEnabled(true);
        btnCancel->setFocus();
        throw;
    }
    accept();
}

void TForm2::showEvent(QShowEvent* event)
{
    // Before the window is mapped: the window manager reads the hints then.
    AllowMovingOnly(this);
    QDialog::showEvent(event);
    FormShow();
}

// Esc goes one page back on Directory and Ready and cancels on Welcome, where Back is disabled.
void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Both Back and Cancel answer Esc; Back comes first.
        if (btnBack->isEnabled())
            btnBack->click();
        else if (btnCancel->isEnabled())
            btnCancel->click();
        // Returns even when neither button could be pressed, since QDialog would otherwise take
        // Esc as a rejection in the middle of an installation.
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // The wizard has no minimize button; a window manager that minimizes it
    // all the same takes the backdrop with it. Both come back at once.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* launcher = parentWidget(); launcher && launcher->isMinimized())
            launcher->setWindowState((launcher->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        if (isVisible() && isMinimized()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            raise();
            activateWindow();
        }
    });
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // The dialog has no close box; a close asked for by the window manager
    // counts as Cancel, and only while Cancel can be pressed.
    if (btnCancel->isEnabled())
        reject();
    else
        event->ignore();
}

} // namespace setup
