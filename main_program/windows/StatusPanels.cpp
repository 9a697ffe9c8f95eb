#include "main_program/windows/StatusPanels.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace dustrel {

namespace {

constexpr int kGap = 2;     // between two panels
constexpr int kPadding = 3; // text from the panel's edge

} // namespace

StatusPanels::StatusPanels(std::vector<int> widths, QWidget* parent)
    : QWidget(parent), widths_(std::move(widths))
{
    for (std::size_t i = 0; i < widths_.size(); ++i)
        texts_ << QString();
    setFixedHeight(kHeight);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusPanels::SetPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= texts_.size() || texts_[panel] == text)
        return;
    texts_[panel] = text;
    if (isVisible())
        repaint(PanelRect(panel));
}

QSize StatusPanels::sizeHint() const
{
    int width = 0;
    for (int w : widths_)
        width += w + kGap;
    return {width, kHeight};
}

QSize StatusPanels::minimumSizeHint() const { return {0, kHeight}; }

QRect StatusPanels::PanelRect(int panel) const
{
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += widths_[static_cast<std::size_t>(i)] + kGap;
    const bool last = panel + 1 == PanelCount();
    const int panelWidth = last ? std::max(widths_[static_cast<std::size_t>(panel)], width() - left)
                           : widths_[static_cast<std::size_t>(panel)];
    return {left, 1, panelWidth, height() - 1};
}

void StatusPanels::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int panel = 0; panel < PanelCount(); ++panel) {
        const QRect rect = PanelRect(panel);
        if (rect.left() >= width())
            break;
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        frame.state |= QStyle::State_Sunken;
        frame.frameShape = QFrame::Panel;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        const QRect textRect = rect.adjusted(kPadding, 0, -kPadding, 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(texts_[panel], Qt::ElideRight, textRect.width()));
    }
}

} // namespace dustrel
