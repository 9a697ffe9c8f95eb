/*
 * Turns an exception into a message for the user, in one of two process-wide styles.
 * Application::notify catches what an event handler lets out, ExceptionText puts it into words and
 * ShowErrorMessage shows these in a modal box, or writes them to stderr when there is no
 * QApplication.
 */
#include "platform/gui/ErrorDisplay.h"

#include "platform/gui/Hints.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ToolkitSettings.h"

#include <QMessageBox>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace platform {

namespace {

std::atomic<ErrorDisplayStyle> style{ErrorDisplayStyle::Program};

// An open modal dialog comes before the active window, so the error box belongs to the dialog that
// blocks the others. Null when the program has neither.
QWidget* BoxParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

void SetErrorDisplayStyle(ErrorDisplayStyle newStyle)
{
    style = newStyle;
}

ErrorDisplayStyle CurrentErrorDisplayStyle()
{
    return style;
}

QString ExceptionText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred");
    }
}

void ShowErrorMessage(const QString& text)
{
    const bool setupStyle = style == ErrorDisplayStyle::Setup;
    // In setup the first line is the design's text and takes the full stop;
    // lines below it give the reason and show beneath it.
    QString shown = text;
    QString reason;
    if (setupStyle) {
        const qsizetype lineBreak = text.indexOf(u'\n');
        if (lineBreak >= 0) {
            shown = text.left(lineBreak);
            reason = text.mid(lineBreak + 1);
        }
        // "Copy failed\nDisk full" thus shows "Copy failed." with "Disk full" beneath it.
        shown += u'.';
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Without widgets there is nobody to show a box to; do not lose the text.
        std::fprintf(stderr, "%s\n", (reason.isEmpty() ? shown : shown + u'\n' + reason).toLocal8Bit().constData());
        return;
    }
    QMessageBox box(setupStyle ? QMessageBox::Critical : QMessageBox::NoIcon, QCoreApplication::applicationName(),
                    shown, QMessageBox::NoButton, BoxParent());
    box.setObjectName(QStringLiteral("ErrorDisplay"));
    SetBoxButtons(box, {{QMessageBox::Ok, "OK"}});
    box.setTextFormat(Qt::PlainText);
    if (!reason.isEmpty())
        box.setInformativeText(reason);
    box.exec();
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Needs the application object, which the base constructor has made by now; without one the
    // call would do nothing.
    InstallHintRouting();
    KeepToolkitSettingsOffDisk();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    // The box's own event loop delivers through notify again, so the catch block is left first.
    // The result then reports the event as not handled.
    ShowErrorMessage(ExceptionText(error));
    return false;
}

} // namespace platform
