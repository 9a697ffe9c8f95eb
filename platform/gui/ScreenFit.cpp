/*
 * Shrinks a window and moves it until its frame lies within the usable area of its screen.
 * FittedBounds does the arithmetic on plain rectangles, and FitToScreen feeds it the window's
 * bounds with the frame added and takes the frame off again for the result. FitToScreenAtFirstShow
 * runs that at once and leaves an event filter behind to repeat it at the first exposure.
 */
#include "platform/gui/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Waits for the window's first exposure, fits it, and goes.
class FirstShowFit : public QObject {
public:
    FirstShowFit(QWidget& window, bool centre) : QObject(&window), window_(&window), centre_(centre)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The native window may not exist when the filter is made, but it does by the Show event,
        // so the wait for the exposure starts here.
        if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle())
            window_->windowHandle()->installEventFilter(this);
        if (window_ && watched == window_->windowHandle() && event->type() == QEvent::Expose
            && window_->windowHandle()->isExposed()) {
            FitToScreen(*window_, centre_);
            window_->removeEventFilter(this);
            window_->windowHandle()->removeEventFilter(this);
            // Deletion is deferred because the object is still inside its own event handler.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool centre_;
};

} // namespace

QRect FittedBounds(QRect wanted, QRect available)
{
    if (available.isEmpty())
        return wanted;
    QRect fitted(wanted.topLeft(),
                 QSize(std::min(wanted.width(), available.width()), std::min(wanted.height(), available.height())));
    // Wanted x 1800 and width 400 on a screen 0 to 1919: right is 2199, so the left edge moves to
    // 1520.
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}

QScreen* ScreenOf(const QWidget& window)
{
    if (QScreen* screen = QGuiApplication::screenAt(window.geometry().center()))
        return screen;
    return QGuiApplication::primaryScreen();
}

void FitToScreen(QWidget& window, bool centre)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame is known only once the window manager has framed the window.
    QMargins frame;
    if (const QWindow* handle = window.windowHandle())
        frame = handle->frameMargins();
    const QRect outer = window.geometry().marginsAdded(frame);
    QRect fitted = FittedBounds(outer, available);
    if (fitted == outer)
        return;
    // A window that was merely moved keeps its new place at the edge.
    if (centre && fitted.size() != outer.size())
        fitted.moveCenter(available.center());
    // A window's position is its frame's; its size is without the frame.
    window.resize(fitted.marginsRemoved(frame).size());
    window.move(fitted.topLeft());
}

void FitToScreenAtFirstShow(QWidget& window, bool centre)
{
    FitToScreen(window, centre);
    // The window owns the filter as its child, so nothing leaks if it is never shown.
    new FirstShowFit(window, centre);
}

} // namespace platform
