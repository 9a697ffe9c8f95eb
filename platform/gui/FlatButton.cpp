/*
 * Draws tool buttons whose glyph is grey at rest and coloured under the mouse, and keeps groups of
 * them to one pressed button. The grey copy is made in advance by setGlyph, from the glyph, the
 * shading and the palette, and is made again when one of these changes. Hover and enabled changes
 * only choose between the two icons, through ShowGlyph.
 */
#include "platform/gui/FlatButton.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace platform {

namespace {

// Black becomes `darkest` and white becomes `darkest + range`; the sum must stay within 255.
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
    // Set before setGlyph, which reads it to make the grey copy.
    shading_ = shading;
    setGlyph(glyph);
}

QImage FlatButton::GreyImage(const QImage& image, GlyphShading shading, bool onDark)
{
    Tones tones = TonesOf(shading);
    // Mirrors the span of greys about the middle of the scale: Darkest, 32 to 144, becomes 111 to
    // 223.
    if (onDark)
        tones.darkest = 255 - tones.darkest - tones.range;
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb px = line[x];
            const int g = tones.darkest + qGray(px) * tones.range / 255;
            line[x] = qRgba(g, g, g, qAlpha(px));
        }
    }
    return grey;
}

void FlatButton::setGlyph(const QIcon& glyph)
{
    // setShading and changeEvent pass glyph_ itself, so this may be a self-assignment, which
    // leaves the icon as it was.
    glyph_ = glyph;
    grey_ = QIcon();
    const bool onDark = palette().color(QPalette::Window).lightness() < 128;
    QList<QSize> sizes = glyph.availableSizes();
    // An icon may name no fixed sizes; it is then drawn at the icon size and at double that.
    if (sizes.isEmpty())
        sizes = {iconSize(), iconSize() * 2};
    for (const QSize& size : sizes) {
        const QPixmap colour = glyph.pixmap(size);
        if (!colour.isNull())
            grey_.addPixmap(QPixmap::fromImage(GreyImage(colour.toImage(), shading_, onDark)));
    }
    ShowGlyph();
}

void FlatButton::setShading(GlyphShading shading)
{
    shading_ = shading;
    setGlyph(glyph_);
}

void FlatButton::ShowGlyph()
{
    // Goes to the base class, leaving glyph_ untouched, so the coloured icon is still there for
    // the next hover.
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
    // By the time this signal comes the button is partly destroyed; its pointer is only compared,
    // never followed.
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

// Raising another button calls this again with `checked` false, which returns at once, so the
// calls do not chase each other. While the others are being raised two buttons can be down, and
// checkedButton then gives the one added first.
void FlatButtonGroup::Toggled(QAbstractButton* button, bool checked)
{
    if (!checked)
        return;
    for (QAbstractButton* other : buttons_)
        if (other != button && other->isChecked())
            other->setChecked(false);
}

} // namespace platform
