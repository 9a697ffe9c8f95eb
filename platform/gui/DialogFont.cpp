#include "platform/gui/DialogFont.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace platform {

QFont DialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Helvetica's metrics come nearest; fontconfig would otherwise answer a
    // missing family with the default sans serif.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica")});
    const QString measure = QStringLiteral("Physical Memory Available to Windows:");
    for (int halfPoints = 16; halfPoints > 12; --halfPoints) {
        font.setPointSizeF(halfPoints / 2.0);
        const QFontMetrics metrics(font);
        if (metrics.height() <= 13 && metrics.horizontalAdvance(measure) <= 187)
            break;
    }
    return font;
}

} // namespace platform
