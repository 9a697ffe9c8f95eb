/*
 * Holds a folder path in full as its text and shortens it only while painting; ShownText() works
 * that out afresh from the current width, so a resize needs no other step.
 */
#include "setup/FolderLabel.h"

#include <QPainter>

namespace setup {

FolderLabel::FolderLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void FolderLabel::SetFolder(const QString& folder, int maxWidth)
{
    setText(folder);
    setToolTip(folder);
    adjustSize();
    // A 300 pixel text with maxWidth 224 ends at 224; a 90 pixel one stays at 90.
    resize(qMin(width(), maxWidth), 13);
}

QString FolderLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void FolderLabel::paintEvent(QPaintEvent* event)
{
    if (ShownText() == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), ShownText());
}

} // namespace setup
