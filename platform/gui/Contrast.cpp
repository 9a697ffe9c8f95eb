#include "platform/gui/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

double Linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A colour of eight bits a channel keeps each channel as that byte times
// 257; its linear values are taken once, from the very same fractions, so
// the answer is the one the formula gives. A glyph's contrast asks for
// thousands of pixels.
const std::array<double, 256>& ByteTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int byte = 0; byte < 256; ++byte)
            values[std::size_t(byte)] = Linear(QColor(byte, 0, 0).redF());
        return values;
    }();
    return table;
}

double LinearChannel(int sixteenBits, double fraction)
{
    return sixteenBits % 257 == 0 ? ByteTable()[std::size_t(sixteenBits / 257)] : Linear(fraction);
}

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    const QRgba64 wide = rgb.rgba64();
    return 0.2126 * LinearChannel(wide.red(), rgb.redF()) + 0.7152 * LinearChannel(wide.green(), rgb.greenF())
           + 0.0722 * LinearChannel(wide.blue(), rgb.blueF());
}

double RelativeLuminanceOfRgb(QRgb rgb)
{
    const std::array<double, 256>& table = ByteTable();
    return 0.2126 * table[std::size_t(qRed(rgb))] + 0.7152 * table[std::size_t(qGreen(rgb))]
           + 0.0722 * table[std::size_t(qBlue(rgb))];
}

double ContrastRatioOfLuminances(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    return ContrastRatioOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}

QColor BlendColour(const QColor& from, const QColor& to, double share)
{
    const QColor f = from.toRgb();
    const QColor t = to.toRgb();
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(f.red(), t.red()), mix(f.green(), t.green()), mix(f.blue(), t.blue()));
}

QColor OverBackground(const QColor& colour, const QColor& background)
{
    const QColor rgb = colour.toRgb();
    if (rgb.alpha() == 255)
        return rgb;
    QColor opaque = rgb;
    opaque.setAlpha(255);
    return BlendColour(background, opaque, rgb.alphaF());
}

QColor ContrastingOn(const QColor& given, const QColor& background, const QColor& text, double ratio)
{
    // A translucent colour (a placeholder's) is seen as painted over the background.
    const QColor wanted = OverBackground(given, background);
    if (ContrastRatio(wanted, background) >= ratio)
        return wanted;
    for (int step = 1; step <= 20; ++step) {
        const QColor nearer = BlendColour(wanted, text, step / 20.0);
        if (ContrastRatio(nearer, background) >= ratio)
            return nearer;
    }
    return text;
}

QColor ReadableOn(const QColor& wanted, const QColor& background, const QColor& text)
{
    return ContrastingOn(wanted, background, text, kReadableContrast);
}

} // namespace platform
