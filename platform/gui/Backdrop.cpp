/*
 * Paints a gradient behind a parent widget's other children. The parent's resize events, caught by
 * an event filter, set the geometry, and each repaint works out the band edges afresh from the
 * current height, so nothing has to be kept in step. CoverScreen stands apart and works on
 * whatever window it is handed.
 */
#include "platform/gui/Backdrop.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

namespace platform {

Backdrop::Backdrop(QWidget* parent) : QWidget(parent)
{
    // Qt clears nothing under this widget, so paintEvent must fill every pixel it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    lower();
}

QColor Backdrop::BandColor(int band)
{
    return QColor(0, 0, 255 - qBound(0, band, kBands - 1));
}

void Backdrop::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const int h = height();
    const QRect dirty = event->rect();
    for (int band = 0; band < kBands; ++band) {
        // Rounded up, so the top row is always band 0 (pure blue), also
        // where the window is lower than 256 pixels and bands share rows.
        const int top = (band * h + kBands - 1) / kBands;
        // A band's bottom is the next one's top, so no gap opens. At height 100, band 0 takes row
        // 0, band 1 gets none and band 2 takes row 1.
        const int bottom = ((band + 1) * h + kBands - 1) / kBands;
        if (bottom <= dirty.top() || top > dirty.bottom())
            continue;
        p.fillRect(QRect(0, top, width(), bottom - top), BandColor(band));
    }
}

bool Backdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void CoverScreen(QWidget* window)
{
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    if (QScreen* screen = window->screen())
        window->setGeometry(screen->geometry());
    window->move(0, 0);
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace platform
