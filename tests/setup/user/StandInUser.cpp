// A stand-in for the user of a program under test, preloaded into it
// (LD_PRELOAD) so that the real program file runs unchanged. It only uses
// what a user has: the windows on the screen and their buttons.
//
// DUSTREL_TEST_USER says what the user does:
//   install  - presses Next in the setup wizard whenever it is enabled
//   close    - closes the program's windows once they are shown
//   yes      - nothing of its own; answers questions (as all modes do)
// Every message box is answered with Yes, or else OK. What the user saw is
// appended to the file DUSTREL_TEST_JOURNAL, one line per event.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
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
    Note(QStringLiteral("box ") + box->windowTitle() + QStringLiteral(" | ") + box->text());
    QAbstractButton* answer = box->button(QMessageBox::Yes);
    if (!answer)
        answer = box->button(QMessageBox::Ok);
    if (!answer && !box->buttons().isEmpty())
        answer = box->buttons().first();
    if (answer)
        answer->click();
    return true;
}

void PressNext()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != u"Form2" || !window->isVisible())
            continue;
        auto* next = window->findChild<QPushButton*>(QStringLiteral("btnNext"));
        if (next && next->isEnabled()) {
            Note(QStringLiteral("next ") + window->windowTitle());
            next->click();
        }
    }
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
    else if (mode == u"close")
        CloseWindows();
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
