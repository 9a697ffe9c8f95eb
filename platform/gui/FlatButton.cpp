/*
 * Keeps each glyph as two icons, one in colour and one grey, and swaps them as the pointer, the
 * enabled state or the palette changes. setGlyph derives the grey icon from the palette's window
 * colour, with GreyImage shifting the tones until GlyphContrast is high enough. The event handlers
 * only update hovered_ and call ShowGlyph, which overwrites the button's icon, so a glyph has to
 * come in through setGlyph to last. FlatButtonGroup works apart from this, on the toggled signals
 * of its buttons.
 */
#include "platform/gui/FlatButton.h"

#include "platform/gui/Contrast.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace platform {

namespace {

// The grey that black maps to, and the span from there up to the grey of white: Middle runs from
// 72 to 200.
struct Tones {
    int darkest;
    int range;
};

Tones TonesOf(GlyphShading shading)
{
    switch (shading) {
    case GlyphShading::Darkest: return {0x20, 0x70};
    case GlyphShading::Middle: return {0x48, 0x80};
    case GlyphShading::Lightest: return {0x80, 0x68};
    }
    return {0x48, 0x80};
}

} // namespace

FlatButton::FlatButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    resize(25, 25);
}

FlatButton::FlatButton(const QIcon& glyph, GlyphShading shading, QWidget* parent) : FlatButton(parent)
{
    // Set before setGlyph, which reads it to make the grey icon.
    shading_ = shading;
    setGlyph(glyph);
}

QImage FlatButton::GreyImage(const QImage& image, GlyphShading shading, bool onDark, const QColor& background)
{
    Tones tones = TonesOf(shading);
    // Mirrors the span about the middle of the scale: Darkest, 32 to 144 on a light background,
    // becomes 111 to 223 on a dark one.
    if (onDark)
        tones.darkest = 255 - tones.darkest - tones.range;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage grey = source;
    // Each pass starts again from the source, so shifts do not add up and the tones keep their
    // spacing. The loop ends because the clamp brings the span to 0 or to 255 - range at the
    // latest, and that last image is returned even if its contrast is still too low.
    for (int shift = 0;; shift += 4) {
        // On a dark background the tones go lighter, on a light one darker.
        const int darkest = std::clamp(onDark ? tones.darkest + shift : tones.darkest - shift, 0, 255 - tones.range);
        for (int y = 0; y < grey.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const int g = darkest + qGray(from[x]) * tones.range / 255;
                line[x] = qRgba(g, g, g, qAlpha(from[x]));
            }
        }
        const bool atTheEnd = darkest == 0 || darkest == 255 - tones.range;
        if (!background.isValid() || atTheEnd || GlyphContrast(grey, background) >= kControlContrast)
            return grey;
    }
}

double FlatButton::GlyphContrast(const QImage& image, const QColor& background)
{
    // 1.0 is the ratio of two equal colours, so an image with no nearly opaque pixel counts as not
    // standing out at all.
    double most = 1.0;
    const double backgroundLuminance = RelativeLuminance(background);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Only what is painted nearly opaque: edges blend into the background.
            if (qAlpha(line[x]) < 200)
                continue;
            most = std::max(most, ContrastRatioOfLuminances(RelativeLuminanceOfRgb(line[x]), backgroundLuminance));
        }
    }
    return most;
}

void FlatButton::setGlyph(const QIcon& glyph)
{
    glyph_ = glyph;
    grey_ = QIcon();
    const QColor background = palette().color(QPalette::Window);
    const bool onDark = background.lightness() < 128;
    // An icon that lists no sizes is rendered at the icon size and at twice that, so that there is
    // still a grey version to show.
    QList<QSize> sizes = glyph.availableSizes();
    if (sizes.isEmpty())
        sizes = {iconSize(), iconSize() * 2};
    for (const QSize& size : sizes) {
        const QPixmap colour = glyph.pixmap(size);
        if (!colour.isNull())
            grey_.addPixmap(QPixmap::fromImage(GreyImage(colour.toImage(), shading_, onDark, background)));
    }
    ShowGlyph();
}

// hovered_ stays set while the button is disabled, so enabling it under a resting pointer brings
// the colour back without a new enter event.
void FlatButton::ShowGlyph()
{
    QToolButton::setIcon(hovered_ && isEnabled() ? glyph_ : grey_);
}

void FlatButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    ShowGlyph();
    QToolButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    ShowGlyph();
    QToolButton::leaveEvent(event);
}

void FlatButton::changeEvent(QEvent* event)
{
    // The grey tones were chosen against the old window colour, so a palette change has to make
    // them again, while enabling only picks the other icon.
    if (event->type() == QEvent::EnabledChange)
        ShowGlyph();
    else if (event->type() == QEvent::PaletteChange)
        setGlyph(glyph_);
    QToolButton::changeEvent(event);
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // A button disabled under a resting pointer (the start button during a
    // sweep) still reports the mouse over it, and some styles raise it for
    // that alone.
    if (!isEnabled())
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_Raised);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

FlatButtonGroup::FlatButtonGroup(QObject* parent) : QObject(parent)
{
}

void FlatButtonGroup::addButton(QAbstractButton* button)
{
    if (!button || buttons_.contains(button))
        return;
    button->setCheckable(true);
    buttons_ << button;
    connect(button, &QAbstractButton::toggled, this, [this, button](bool checked) { Toggled(button, checked); });
    // By the time destroyed is sent the button's own part of the object is gone, so the pointer is
    // only compared, never followed.
    connect(button, &QObject::destroyed, this, [this, button] { buttons_.removeAll(button); });
}

QList<QAbstractButton*> FlatButtonGroup::buttons() const
{
    return buttons_;
}

QAbstractButton* FlatButtonGroup::checkedButton() const
{
    for (QAbstractButton* b : buttons_)
        if (b->isChecked())
            return b;
    return nullptr;
}

void FlatButtonGroup::Toggled(QAbstractButton* button, bool checked)
{
    // Going up needs no answer, which lets a click on the button that is down leave none down. It
    // also ends the chain at once when setChecked(false) below sends toggled for the other
    // buttons.
    if (!checked)
        return;
    for (QAbstractButton* other : buttons_)
        if (other != button && other->isChecked())
            other->setChecked(false);
}

} // namespace platform
