#pragma once
// Luminance contrast of two colours as WCAG 2 reckons it (1:1 to 21:1; body
// text wants 4.5:1), and colours nudged until they read on a background.

#include <QColor>

namespace platform {

inline constexpr double kReadableContrast = 4.5;
// What a control's non-text parts (glyphs, borders) want against what
// surrounds them.
inline constexpr double kControlContrast = 3.0;

double RelativeLuminance(const QColor& colour);
// The same for a pixel's colour (its alpha aside), without making a QColor.
double RelativeLuminanceOfRgb(QRgb rgb);
double ContrastRatio(const QColor& a, const QColor& b);
// The same for two luminances.
double ContrastRatioOfLuminances(double a, double b);

// `from` moved `share` (0 to 1) of the way towards `to`.
QColor BlendColour(const QColor& from, const QColor& to, double share);

// `colour` as it shows painted over `background`: opaque as it is, a
// translucent one blended by its alpha.
QColor OverBackground(const QColor& colour, const QColor& background);

// `wanted` (as it shows over `background`) when it reads there; otherwise
// `wanted` blended towards `text` (a colour that reads there) just far
// enough that it does.
QColor ReadableOn(const QColor& wanted, const QColor& background, const QColor& text);
// The same for another contrast, such as kControlContrast.
QColor ContrastingOn(const QColor& wanted, const QColor& background, const QColor& text, double ratio);

} // namespace platform
