#include "platform/gui/DialogFont.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace platform {

QFont DialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Helvetica's metrics come nearest; fontconfig would otherwise answer a
    // missing family with the default sans serif.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica")});
    // The fonts installed do not change while the program runs, so the size
    // is measured once: every window asks for it.
    static const double pointSize = [&font] {
        const QString measure = QStringLiteral("Physical Memory Available to Windows:");
        for (int halfPoints = 16; halfPoints > 12; --halfPoints) {
            font.setPointSizeF(halfPoints / 2.0);
            const QFontMetrics metrics(font);
            if (metrics.height() <= 13 && metrics.horizontalAdvance(measure) <= 187)
                break;
        }
        return font.pointSizeF();
    }();
    font.setPointSizeF(pointSize);
    return font;
}

void FitDialogFont(QWidget& form, const std::function<bool()>& fits)
{
    // Six points is about the least that still reads on a 96 dpi screen.
    constexpr int kSmallestHalfPoints = 12;
    QFont font = DialogFont();
    form.setFont(font);
    for (int halfPoints = static_cast<int>(font.pointSizeF() * 2) - 1; halfPoints >= kSmallestHalfPoints && !fits();
         --halfPoints) {
        font.setPointSizeF(halfPoints / 2.0);
        form.setFont(font);
    }
}

} // namespace platform
