// The luminance that every contrast is reckoned from: the same value, to
// the last bit, as the formula gives for each colour, whether its channels
// are whole bytes (taken from a table) or finer; and a glyph's contrast is
// its most contrasting opaque pixel's.

#include "platform/gui/Contrast.h"
#include "platform/gui/FlatButton.h"

#include <QApplication>
#include <QImage>
#include <QRgba64>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

double FormulaLuminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void luminanceIsTheFormulas()
    {
        for (int byte = 0; byte < 256; ++byte) {
            for (const QColor& colour : {QColor(byte, 0, 0), QColor(0, byte, 0), QColor(0, 0, byte),
                                         QColor(byte, byte, byte), QColor(byte, 255 - byte, byte / 2)}) {
                // Exactly, not as QCOMPARE's fuzzy comparison of doubles:
                // a table of other fractions would round differently.
                QVERIFY(platform::RelativeLuminance(colour) == FormulaLuminance(colour));
                QVERIFY(platform::RelativeLuminanceOfRgb(colour.rgba()) == FormulaLuminance(colour));
            }
        }
        // Channels finer than a byte, and colours of other specifications.
        for (quint16 wide : {quint16(1), quint16(256), quint16(258), quint16(32767), quint16(65534)}) {
            const QColor colour = QColor::fromRgba64(wide, quint16(65535 - wide), quint16(wide / 3));
            QVERIFY(platform::RelativeLuminance(colour) == FormulaLuminance(colour));
        }
        for (const QColor& colour : {QColor::fromHsvF(0.3f, 0.7f, 0.9f), QColor::fromCmyk(10, 200, 30, 40),
                                     QColor::fromHslF(0.61f, 0.33f, 0.5f)})
            QVERIFY(platform::RelativeLuminance(colour) == FormulaLuminance(colour));
    }

    void glyphContrastIsItsMostContrastingOpaquePixels()
    {
        QImage glyph(16, 16, QImage::Format_ARGB32);
        glyph.fill(Qt::transparent);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                glyph.setPixel(x, y, qRgba(x * 16, y * 16, (x + y) * 8, (x * y) % 2 ? 255 : 199 + x));
        const QColor background(236, 233, 216);
        double most = 1.0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(glyph.pixel(x, y)) >= 200) {
                    const double a = FormulaLuminance(QColor::fromRgb(glyph.pixel(x, y)));
                    const double b = FormulaLuminance(background);
                    most = std::max(most, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
                }
        QVERIFY(platform::FlatButton::GlyphContrast(glyph, background) == most);
    }
};

QTEST_MAIN(TestContrast)
#include "tst_Contrast.moc"
