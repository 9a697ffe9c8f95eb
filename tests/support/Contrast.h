#pragma once
// Whether text reads: the luminance contrast (platform/gui/Contrast.h) of
// what a widget really painted, text against its background; and
// the two desktop palettes the look tests render under.

#include "platform/gui/Contrast.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

namespace testsupport {

inline constexpr double kBodyTextContrast = 4.5;

using platform::ContrastRatio;

// What a piece of text looks like on the screen: its background is the
// colour most of its area shows, its text the pixel that stands out most
// from that (the core of a glyph stroke, past the anti-aliased edges).
struct PaintedText {
    QColor background;
    QColor text;
    double ratio = 1.0;
};

inline PaintedText MeasurePaintedText(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    PaintedText seen;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            seen.background = QColor::fromRgb(it.key());
        }
    seen.text = seen.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = ContrastRatio(QColor::fromRgb(it.key()), seen.background);
        if (ratio > seen.ratio) {
            seen.ratio = ratio;
            seen.text = QColor::fromRgb(it.key());
        }
    }
    return seen;
}

// The rectangle of `widget` inside the picture of its window.
inline QRect RectInWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

inline QString Describe(const PaintedText& seen)
{
    return QStringLiteral("%1 on %2 (%3:1)")
        .arg(seen.text.name(), seen.background.name())
        .arg(seen.ratio, 0, 'f', 2);
}

// A dark desktop: the palette Qt takes from GTK's Adwaita:dark (the same in
// every colour group, as a palette set by a program is).
inline QPalette DarkPalette()
{
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, const char* colour) { p.setColor(role, QColor(colour)); };
    set(QPalette::WindowText, "#f0f0f0");
    set(QPalette::Button, "#323232");
    set(QPalette::Light, "#4b4b4b");
    set(QPalette::Midlight, "#2a2a2a");
    set(QPalette::Dark, "#212121");
    set(QPalette::Mid, "#262626");
    set(QPalette::Text, "#f0f0f0");
    set(QPalette::BrightText, "#4b4b4b");
    set(QPalette::ButtonText, "#f0f0f0");
    set(QPalette::Base, "#242424");
    set(QPalette::Window, "#323232");
    set(QPalette::Shadow, "#191919");
    set(QPalette::Highlight, "#308cc6");
    set(QPalette::HighlightedText, "#f0f0f0");
    set(QPalette::Link, "#308cc6");
    set(QPalette::LinkVisited, "#ff00ff");
    set(QPalette::AlternateBase, "#2b2b2b");
    set(QPalette::ToolTipBase, "#ffffdc");
    set(QPalette::ToolTipText, "#000000");
    set(QPalette::PlaceholderText, "#a0a0a0");
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor("#8a8a8a"));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor("#8a8a8a"));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor("#8a8a8a"));
    return p;
}

// A light desktop: the palette of Qt's Fusion style.
inline QPalette LightPalette()
{
    QPalette p(QColor(0xef, 0xef, 0xef));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    return p;
}

inline QPalette NamedPalette(const QString& name)
{
    return name == u"dark" ? DarkPalette() : LightPalette();
}

} // namespace testsupport
