#include "main_program/windows/StatusPanels.h"

#include "platform/gui/Contrast.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace dustrel {

namespace {

constexpr int kGap = 2;     // between two panels
constexpr int kPadding = 3; // text from the panel's edge

// One panel: a line of static text, readable as text.
class PanelAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    PanelAccessible(StatusPanels* bar, int panel) : bar_(bar), panel_(panel) {}

    bool isValid() const override { return bar_ && panel_ < bar_->PanelCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* bar = parent();
        return bar ? bar->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && bar_ ? bar_->PanelText(panel_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!bar_)
            return {};
        const QRect panel = bar_->PanelRect(panel_).intersected(bar_->rect());
        return QRect(bar_->mapToGlobal(panel.topLeft()), panel.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        if (!bar_ || !bar_->isVisible() || bar_->PanelRect(panel_).width() <= 0
            || bar_->PanelRect(panel_).left() >= bar_->width())
            state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    // The text is read, never selected or edited.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets are forced into range and a negative end means the end of the text. For "Ready", (2,
    // -1) gives "ady" and (4, 2) gives nothing, because the end is raised to the start. The start
    // must be clamped first, as it is the lower bound for the end.
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = text(QAccessible::Name);
        startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        endOffset = endOffset < 0 ? static_cast<int>(all.size())
                                  : std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(text(QAccessible::Name).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // Becomes null when the widget is destroyed, so an interface that a reader still holds turns
    // invalid instead of following a dangling pointer.
    QPointer<StatusPanels> bar_;
    int panel_;
};

// The bar as the parent of its panels. It creates their interfaces lazily and owns their
// registrations.
class StatusPanelsAccessible : public QAccessibleWidget {
public:
    explicit StatusPanelsAccessible(StatusPanels* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    // The panels have no QObject whose end would remove them from Qt's registry, so their
    // interfaces are deleted here by id.
    ~StatusPanelsAccessible() override
    {
        for (QAccessible::Id id : std::as_const(panels_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Bar()->PanelCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // One interface per panel for the bar's lifetime: a reader keeps
        // what it was given.
        while (panels_.size() <= index) {
            // Panels are registered in order up to the one asked for, so a position in panels_ is
            // the panel's number. A first call of child(2) registers 0, 1 and 2; indexOfChild
            // relies on this.
            auto* panel = new PanelAccessible(Bar(), static_cast<int>(panels_.size()));
            panels_ << QAccessible::registerAccessibleInterface(panel);
        }
        return QAccessible::accessibleInterface(panels_.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < panels_.size(); ++i) {
            if (QAccessible::accessibleInterface(panels_.at(i)) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point is in screen coordinates, as is rect(). child() cannot return null here
        // through its range check, since i stays below childCount().
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* panel = child(i);
            if (panel->rect().contains(x, y))
                return panel;
        }
        return nullptr;
    }

private:
    StatusPanels* Bar() const { return static_cast<StatusPanels*>(widget()); }

    // Mutable because child() is const in Qt's interface yet fills this list on demand.
    mutable QList<QAccessible::Id> panels_;
};

// Answers for this one class name and returns null for others, which leaves them to Qt's other
// factories. The widget test comes before the downcast.
QAccessibleInterface* StatusPanelsFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(StatusPanels::staticMetaObject.className()) && object && object->isWidgetType())
        return new StatusPanelsAccessible(static_cast<StatusPanels*>(object));
    return nullptr;
}

} // namespace

StatusPanels::StatusPanels(std::vector<int> widths, QWidget* parent) : QWidget(parent), widths_(std::move(widths))
{
    // texts_ gets one entry per width. SetPanelText checks its index against texts_ and then uses
    // it on widths_, so the two must stay equally long.
    for (std::size_t i = 0; i < widths_.size(); ++i)
        texts_ << QString();
    setFixedHeight(kHeight);
    setMinimumWidth(0);
    // Ignored makes a layout disregard the hinted width, so the bar can shrink below the sum of
    // its panels.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A function-local static is initialised once, so further bars do not install the factory
    // again.
    static const bool factoryInstalled = (QAccessible::installFactory(StatusPanelsFactory), true);
    Q_UNUSED(factoryInstalled);
}

void StatusPanels::SetPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= texts_.size() || texts_[panel] == text)
        return;
    const std::vector<int> before = Layout();
    const QString old = std::exchange(texts_[panel], text);
    if (!isVisible())
        return;
    // A text of another length may move the panels beside it.
    if (Layout() != before)
        repaint();
    else
        repaint(PanelRect(panel));
    if (QAccessible::isActive()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        named.setChild(panel);
        QAccessible::updateAccessibility(&named);
        QAccessibleTextUpdateEvent changed(this, 0, old, text);
        changed.setChild(panel);
        QAccessible::updateAccessibility(&changed);
    }
}

// The gap is counted after the last panel as well: widths 100 and 50 give 100 + 2 + 50 + 2 = 154.
QSize StatusPanels::sizeHint() const
{
    int width = 0;
    for (int w : widths_)
        width += w + kGap;
    return {width, kHeight};
}

QSize StatusPanels::minimumSizeHint() const
{
    return {0, kHeight};
}

int StatusPanels::TextNeed(int panel) const
{
    const QString& text = texts_[panel];
    if (text.isEmpty())
        return 2 * kPadding;
    return fontMetrics().horizontalAdvance(text) + 2 * kPadding + 2;
}

std::vector<int> StatusPanels::Layout() const
{
    std::vector<int> widths = widths_;
    if (widths.empty())
        return widths;
    const int count = static_cast<int>(widths.size());
    const std::size_t last = widths.size() - 1;
    const int room = std::max(0, width() - kGap * (count - 1));
    // The last panel is as wide as its own width or its text, whichever is more.
    widths[last] = std::max(widths[last], TextNeed(count - 1));
    auto total = [&] {
        int sum = 0;
        for (int w : widths)
            sum += w;
        return sum;
    };
    // Room the panels before the last do not need for their texts goes
    // first, the first panel's first; then, if still too wide, they are
    // cut, the first one first; the last one only when they are gone.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < last && total() > room; ++i) {
            const int floor = pass == 0 ? std::min(widths[i], TextNeed(static_cast<int>(i))) : 0;
            widths[i] -= std::min(total() - room, widths[i] - floor);
        }
    }
    if (total() > room)
        widths[last] = std::max(0, room - (total() - widths[last]));
    // Whatever is left over is the last panel's.
    if (total() < room)
        widths[last] += room - total();
    return widths;
}

QRect StatusPanels::PanelRect(int panel) const
{
    const std::vector<int> widths = Layout();
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += widths[static_cast<std::size_t>(i)] + kGap;
    return {left, 1, widths[static_cast<std::size_t>(panel)], height() - 1};
}

bool StatusPanels::PanelTextCut(int panel) const
{
    if (panel < 0 || panel >= PanelCount() || texts_[panel].isEmpty())
        return false;
    const int room = PanelRect(panel).width() - 2 * kPadding;
    return fontMetrics().horizontalAdvance(texts_[panel]) > room;
}

bool StatusPanels::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (int panel = 0; panel < PanelCount(); ++panel) {
            if (!PanelRect(panel).contains(help->pos()))
                continue;
            // A cut text shows whole in the tooltip.
            if (PanelTextCut(panel))
                QToolTip::showText(help->globalPos(), texts_[panel], this, PanelRect(panel));
            else
                QToolTip::hideText();
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void StatusPanels::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int panel = 0; panel < PanelCount(); ++panel) {
        const QRect rect = PanelRect(panel);
        if (rect.width() <= 0)
            continue;
        if (rect.left() >= width())
            break;
        // Sunken: the shadow above and to the left, the light below and to
        // the right. The shadow stands out from the bar as a control's
        // border must, on a dark palette too, where the style's would not.
        const QColor window = palette().color(QPalette::Window);
        const QColor shadow =
            platform::ContrastingOn(palette().color(QPalette::Dark), window, palette().color(QPalette::WindowText),
                                    platform::kControlContrast);
        painter.setPen(shadow);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(rect.bottomLeft() + QPoint(1, 0), rect.bottomRight());
        painter.drawLine(rect.topRight() + QPoint(0, 1), rect.bottomRight());
        const QRect textRect = rect.adjusted(kPadding, 0, -kPadding, 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(texts_[panel], Qt::ElideRight, textRect.width()));
    }
}

} // namespace dustrel
