#pragma once
// Whether text reads: the luminance contrast (platform/gui/Contrast.h) of
// what a widget really painted, text against its background; and
// the two desktop palettes the look tests render under.

#include "platform/gui/Contrast.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

#include <memory>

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
    return QStringLiteral("%1 on %2 (%3:1)").arg(seen.text.name(), seen.background.name()).arg(seen.ratio, 0, 'f', 2);
}

// "name: text on background (ratio)" when the text painted in `area` does
// not read; nothing when it does.
inline QStringList CheckArea(const QImage& image, const QRect& area, const QString& name)
{
    const PaintedText seen = MeasurePaintedText(image, area);
    if (seen.ratio >= kBodyTextContrast)
        return {};
    return {name + QStringLiteral(": ") + Describe(seen)};
}

// Every visible label, check box and group box title of `window`, in the
// picture of it: the ones that do not read. Labels that show a picture
// instead of text are left out.
inline QStringList UnreadableControls(QWidget* window, const QImage& image)
{
    QStringList failures;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty() || !label->pixmap().isNull())
            continue;
        QRect area = label->contentsRect();
        area.moveTopLeft(label->mapTo(window, area.topLeft()));
        failures << CheckArea(image, area, label->objectName() + QStringLiteral(" \"") + label->text() + u'"');
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        if (!box->isVisibleTo(window) || box->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        QRect area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        area.moveTopLeft(box->mapTo(window, area.topLeft()));
        failures << CheckArea(image, area, box->objectName());
    }
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (!group->isVisibleTo(window) || group->title().isEmpty())
            continue;
        QRect area(group->mapTo(window, QPoint(0, 0)), QSize(group->width(), group->fontMetrics().height()));
        area.adjust(8, 0, -8, 0);
        failures << CheckArea(image, area, group->objectName());
    }
    return failures;
}

// Keeps a picture of `window` as NAME.png in the folder that
// DUSTREL_LOOK_SHOTS names, when it names one: taken from the screen where
// there is a real one (an X server), else as the widget paints itself.
inline void KeepScreenshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("DUSTREL_LOOK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QPixmap shot;
    if (QGuiApplication::platformName() != u"offscreen" && window->screen()) {
        const QRect frame = window->frameGeometry();
        shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    if (shot.isNull())
        shot = window->grab();
    shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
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
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

inline QPalette NamedPalette(const QString& name)
{
    return name == u"dark" ? DarkPalette() : LightPalette();
}

} // namespace testsupport
