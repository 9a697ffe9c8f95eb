/*
 * Paints wizard messages in one of two ways: ordinary text goes to QLabel or, when it holds
 * carriage returns, is drawn with them turned into newlines, while a path is cut into lines by
 * PathLines() at each paint. text() is left untouched throughout, so callers can compare it with
 * what they set.
 */
#include "setup/MessageLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace setup {

MessageLabel::MessageLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void MessageLabel::SetHoldsPath(bool holdsPath)
{
    holdsPath_ = holdsPath;
    update();
}

QStringList MessageLabel::ShownLines() const
{
    if (holdsPath_)
        return PathLines();
    return text().split(QLatin1Char('\r'));
}

// Fills the lines from the start; when the path is not done by the last
// line, that line shows its end behind an ellipsis instead.
QStringList MessageLabel::PathLines() const
{
    const QFontMetrics metrics(font());
    const int width = contentsRect().width();
    // A label 33 pixels high with a line spacing of 13 gets 2 lines; one too low for a single line
    // still gets 1.
    const int lineCount = qMax(1, contentsRect().height() / metrics.lineSpacing());
    QStringList lines;
    QString rest = text();
    // Stops one line early: with lineCount 2, one line is filled here and the remainder goes to
    // the elided line below.
    while (!rest.isEmpty() && lines.size() + 1 < lineCount) {
        // Takes at least one character; from 0, a very narrow label would get empty lines that use
        // up none of the path.
        qsizetype fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        if (fits == rest.size())
            break;
        lines << rest.left(fits);
        rest = rest.mid(fits);
    }
    if (!rest.isEmpty())
        lines << metrics.elidedText(rest, Qt::ElideLeft, width);
    return lines;
}

void MessageLabel::paintEvent(QPaintEvent* event)
{
    QString shown = text();
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!holdsPath_ && shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    if (holdsPath_) {
        const QRect area = contentsRect();
        const int lineSpacing = QFontMetrics(font()).lineSpacing();
        int top = area.top();
        for (const QString& line : PathLines()) {
            painter.drawText(QRect(area.left(), top, area.width(), lineSpacing),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
            top += lineSpacing;
        }
        return;
    }
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap, shown);
}

} // namespace setup
