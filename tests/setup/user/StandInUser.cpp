// A stand-in for the user of a program under test, preloaded into it
// (LD_PRELOAD) so that the real program file runs unchanged. It only uses
// what a user has: the windows on the screen and their buttons.
//
// DUSTREL_TEST_USER says what the user does:
//   install  - presses Next in the setup wizard whenever it is enabled, and
//              Cancel when that is all the wizard leaves (after an error)
//   browse   - in the setup wizard, goes to the Directory page, opens Browse,
//              cancels the folder picker, and cancels setup
//   close    - closes the program's windows once they are shown, noting the
//              window class and desktop entry name the program gives them
//   closewhen - notes "shown" once the program's windows are up, and closes
//              them once the file DUSTREL_TEST_CLOSE_WHEN exists
//   yes      - nothing of its own; answers questions (as all modes do)
// Every message box is answered with Yes, or else OK. What the user saw is
// appended to the file DUSTREL_TEST_JOURNAL, one line per event.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

void Note(const QString& line)
{
    QFile journal(qEnvironmentVariable("DUSTREL_TEST_JOURNAL"));
    if (journal.fileName().isEmpty() || !journal.open(QIODevice::Append))
        return;
    journal.write(line.toUtf8() + '\n');
}

bool AnswerBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return false;
    QString seen = QStringLiteral("box ") + box->windowTitle() + QStringLiteral(" | ") + box->text();
    if (!box->informativeText().isEmpty())
        seen += QStringLiteral(" | ") + box->informativeText();
    Note(seen);
    QAbstractButton* answer = box->button(QMessageBox::Yes);
    if (!answer)
        answer = box->button(QMessageBox::Ok);
    if (!answer && !box->buttons().isEmpty())
        answer = box->buttons().first();
    if (answer)
        answer->click();
    return true;
}

QWidget* ShownWizard()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"Form2" && window->isVisible())
            return window;
    return nullptr;
}

bool Press(QWidget* window, const char* name, const char* note)
{
    auto* button = window->findChild<QPushButton*>(QLatin1String(name));
    if (!button || !button->isEnabled() || button->isHidden())
        return false;
    Note(QLatin1String(note) + window->windowTitle());
    // Pressed once this tick is over: a box or picker that the press opens
    // runs a loop of its own, in which Qt fires no timer whose tick is
    // still running, so it could never be answered.
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    return true;
}

void PressNext()
{
    if (QWidget* wizard = ShownWizard())
        if (!Press(wizard, "btnNext", "next "))
            Press(wizard, "btnCancel", "cancel ");
}

void BrowseAndCancel()
{
    static bool browsed = false;
    if (auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        Note(QStringLiteral("picker ") + picker->windowTitle());
        browsed = true;
        picker->reject();
        return;
    }
    QWidget* wizard = ShownWizard();
    if (!wizard)
        return;
    auto* group = wizard->findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    if (browsed)
        Press(wizard, "btnCancel", "cancel ");
    else if (group && group->isVisible())
        Press(wizard, "Button1", "browse ");
    else
        Press(wizard, "btnNext", "next ");
}

// Closes the windows after they have been on the screen for a moment, as a
// user who looked at them would.
void CloseWindows()
{
    static int ticksShown = 0;
    bool shown = false;
    for (const QWidget* window : QApplication::topLevelWidgets())
        shown = shown || window->isVisible();
    if (!shown || ++ticksShown < 5)
        return;
    if (ticksShown == 5)
        Note(QStringLiteral("class ") + QCoreApplication::applicationName() + QStringLiteral(" desktop ")
             + QGuiApplication::desktopFileName());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isModal()) {
            Note(QStringLiteral("close ") + window->windowTitle());
            window->close();
        }
    }
}

void CloseWhenAsked()
{
    static bool noted = false;
    bool shown = false;
    for (const QWidget* window : QApplication::topLevelWidgets())
        shown = shown || window->isVisible();
    if (!shown)
        return;
    if (!noted) {
        noted = true;
        Note(QStringLiteral("shown"));
    }
    if (!QFile::exists(qEnvironmentVariable("DUSTREL_TEST_CLOSE_WHEN")))
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isModal()) {
            Note(QStringLiteral("close ") + window->windowTitle());
            window->close();
        }
    }
}

void Act()
{
    if (AnswerBox())
        return;
    const QString mode = qEnvironmentVariable("DUSTREL_TEST_USER");
    if (mode == u"install")
        PressNext();
    else if (mode == u"browse")
        BrowseAndCancel();
    else if (mode == u"close")
        CloseWindows();
    else if (mode == u"closewhen")
        CloseWhenAsked();
}

void StartActing()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            auto* timer = new QTimer(qApp);
            timer->setInterval(100);
            QObject::connect(timer, &QTimer::timeout, qApp, Act);
            timer->start();
        },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartActing)
