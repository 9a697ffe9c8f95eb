#include "platform/gui/ErrorDisplay.h"

#include "platform/gui/Hints.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ToolkitSettings.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace platform {

namespace {

std::atomic<ErrorDisplayStyle> style{ErrorDisplayStyle::Program};

// Qt's message box wraps a text that is wider than half the screen (at
// most 500 pixels) into a narrow column, and a path in it over several
// lines. The error box takes the width its longest line needs, up to two
// thirds of the screen, and wraps only beyond that.
class ErrorBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // The box settles its size again on every layout request; the wider
    // size is laid over it each time.
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            Widen();
        return handled;
    }

    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        Widen();
    }

private:
    void Widen()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QScreen* shown = screen();
        if (!label || !shown || !layout())
            return;
        const int limit = shown->availableGeometry().width() * 2 / 3;
        int needed = 0;
        for (const QLabel* part : {label, findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))}) {
            if (!part)
                continue;
            const QFontMetrics metrics(part->font());
            for (const QString& line : part->text().split(u'\n'))
                needed = std::max(needed, metrics.horizontalAdvance(line));
        }
        // The icon, the margins and the spacing around the text.
        const int around = width() - label->width();
        const int wanted = std::min(needed + around + 2 * label->margin() + 4, limit);
        if (wanted == width() || (wanted < width() && width() <= limit))
            return;
        label->setWordWrap(true);
        QLayout* boxLayout = layout();
        boxLayout->activate();
        const int height = boxLayout->hasHeightForWidth() ? boxLayout->totalHeightForWidth(wanted)
                                                          : boxLayout->totalMinimumSize().height();
        setFixedSize(wanted, height);
    }
};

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

QString ExceptionText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("platform::ErrorDisplay", "An unexpected error occurred");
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
        shown += u'.';
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Without widgets there is nobody to show a box to; do not lose the text.
        std::fprintf(stderr, "%s\n", (reason.isEmpty() ? shown : shown + u'\n' + reason).toLocal8Bit().constData());
        return;
    }
    ErrorBox box(setupStyle ? QMessageBox::Critical : QMessageBox::NoIcon, QCoreApplication::applicationName(),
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
