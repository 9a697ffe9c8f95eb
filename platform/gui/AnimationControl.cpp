/*
 * Plays a numbered series of pictures in a widget, looping on a timer. Open loads the frames and
 * leaves playback stopped, Play starts at the first frame, and Advance steps on each tick and asks
 * for a repaint. The playing_ flag outlives hiding while the timer does not, so a control shown
 * again goes on from the frame it had reached.
 */
#include "platform/gui/AnimationControl.h"

#include "platform/gui/Artwork.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPainter>

#include <stdexcept>
#include <string>

namespace platform {

namespace {

QAccessibleInterface* AnimationFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(AnimationControl::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Animation);
    return nullptr;
}

} // namespace

AnimationControl::AnimationControl(QWidget* parent) : QWidget(parent)
{
    // The static initialiser runs once, so further controls do not install the factory again.
    static const bool factoryInstalled = (QAccessible::installFactory(AnimationFactory), true);
    Q_UNUSED(factoryInstalled);
    timer_.setInterval(kFrameInterval);
    connect(&timer_, &QTimer::timeout, this, &AnimationControl::Advance);
}

void AnimationControl::Open(int number)
{
    Stop();
    frames_.clear();
    number_ = 0;
    current_ = 0;
    for (const QString& file : AnimationFrames(number)) {
        const QPixmap frame = QPixmap::fromImage(ArtworkPicture(file));
        // The first picture that fails to load ends the series, keeping those before it; only an
        // empty series throws.
        if (frame.isNull())
            break;
        frames_ << frame;
    }
    if (frames_.isEmpty()) {
        update();
        throw std::runtime_error(
            QCoreApplication::translate("platform::AnimationControl", "Cannot open the animation resource %1")
                .arg(number)
                .toStdString());
    }
    number_ = number;
    setAccessibleDescription(AnimationDescription(number));
    // The size hint comes from the first frame, so layouts must ask for it again.
    updateGeometry();
    update();
}

void AnimationControl::Play()
{
    if (frames_.isEmpty())
        return;
    playing_ = true;
    current_ = 0;
    emit frameChanged(current_);
    update();
    // While hidden, only the flag is set, and showEvent starts the timer later.
    if (isVisible())
        timer_.start();
}

void AnimationControl::Stop()
{
    playing_ = false;
    timer_.stop();
}

QPixmap AnimationControl::CurrentPixmap() const
{
    return frames_.isEmpty() ? QPixmap() : frames_.at(current_);
}

QSize AnimationControl::sizeHint() const
{
    return frames_.isEmpty() ? QSize(32, 32) : frames_.first().deviceIndependentSize().toSize();
}

void AnimationControl::Advance()
{
    if (frames_.isEmpty())
        return;
    // Wraps after the last frame: of three, 2 is followed by 0.
    current_ = (current_ + 1) % static_cast<int>(frames_.size());
    emit frameChanged(current_);
    update();
}

void AnimationControl::paintEvent(QPaintEvent*)
{
    if (frames_.isEmpty())
        return;
    const QPixmap& frame = frames_.at(current_);
    const QSize size = frame.deviceIndependentSize().toSize();
    QPainter p(this);
    // A frame larger than the widget gets a negative offset and is cropped on both sides: 32 wide
    // in 20 starts at -6.
    p.drawPixmap(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), frame);
}

void AnimationControl::showEvent(QShowEvent* event)
{
    if (playing_)
        timer_.start();
    QWidget::showEvent(event);
}

void AnimationControl::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

} // namespace platform
