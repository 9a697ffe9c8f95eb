/*
 * Follows the mouse across the whole application and publishes the hint of the control or menu
 * item under it. One event filter on the application object finds the nearest hint up the parent
 * chain and hands its status half to ApplicationHint, whose signal tells listeners. Tooltips take
 * the short half and are shown by the filter itself. Hints are dynamic properties, so any widget
 * or action can carry one without a class of its own.
 */
#include "platform/gui/Hints.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPointer>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// A property never set reads as an empty string, so no hint and an empty hint count as the same
// here.
QString OwnHint(const QObject* object)
{
    return object->property(kHintProperty).toString();
}

QString ActionStatusText(const QAction* action)
{
    if (!action)
        return {};
    const QVariant hint = action->property(kHintProperty);
    // A hint that was set wins even when empty, which lets an action silence its own statusTip.
    if (hint.isValid())
        return StatusHint(hint.toString());
    return action->statusTip();
}

// Sees events before their receivers do and returns false for all but handled tooltips, so that
// widgets still get them.
class HintRouter : public QObject {
public:
    explicit HintRouter(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kRouterName)); }

    static constexpr char kRouterName[] = "platform-hint-router";

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter also sees objects that are no widgets; this test makes the cast
        // below valid.
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            // A menu's hint comes from the action hovered in it, so entering the menu itself must
            // not overwrite that.
            if (!qobject_cast<QMenu*>(widget)) {
                Track(widget);
                ApplicationHint::Instance().setHint(StatusHint(NearestHint(widget)));
            }
            break;
        case QEvent::Leave:
            // Qt sends no new Enter to the parent that the mouse moves back
            // into, so the parent's hint is taken here; leaving a window
            // leaves no control under the mouse.
            if (!qobject_cast<QMenu*>(widget)) {
                QWidget* parent = widget->isWindow() ? nullptr : widget->parentWidget();
                Track(parent);
                ApplicationHint::Instance().setHint(parent ? StatusHint(NearestHint(parent)) : QString());
            }
            break;
        case QEvent::Show:
        case QEvent::Polish:
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                // Both events can come more than once for a menu. UniqueConnection keeps one
                // connection, and it works with member functions, not with lambdas.
                connect(menu, &QMenu::hovered, this, &HintRouter::MenuHovered, Qt::UniqueConnection);
                connect(menu, &QMenu::aboutToHide, this, &HintRouter::MenuHidden, Qt::UniqueConnection);
            }
            break;
        case QEvent::ToolTip: return ToolTip(widget, static_cast<QHelpEvent*>(event));
        default: break;
        }
        return false;
    }

private:
    // The control under the mouse: when it goes away without a Leave (its
    // window destroyed under the mouse), no control is under the mouse.
    void Track(QWidget* widget)
    {
        if (widget == tracked_)
            return;
        // The old widget is let go first, or its later destruction would clear the hint of the one
        // now under the mouse.
        if (tracked_)
            disconnect(tracked_, &QObject::destroyed, this, &HintRouter::TrackedGone);
        tracked_ = widget;
        if (widget)
            connect(widget, &QObject::destroyed, this, &HintRouter::TrackedGone);
    }

    void TrackedGone()
    {
        tracked_ = nullptr;
        ApplicationHint::Instance().setHint(QString());
    }

    void MenuHovered(QAction* action) { ApplicationHint::Instance().setHint(ActionStatusText(action)); }

    void MenuHidden() { ApplicationHint::Instance().setHint(QString()); }

    QPointer<QWidget> tracked_;

    static bool ToolTip(QWidget* widget, QHelpEvent* event)
    {
        QWidget* owner = HintOwner(widget);
        if (!owner)
            return false; // Qt's own toolTip, if the widget has one
        const QString text = ShortHint(OwnHint(owner));
        // A hint such as "|Saves the file" has an empty short half and shows no tooltip.
        if (TooltipEnabled(owner) && !text.isEmpty())
            QToolTip::showText(event->globalPos(), text, widget);
        else
            QToolTip::hideText();
        // Ends the event here, so a widget with a hint never falls back on Qt's toolTip, even when
        // its tooltips are off.
        return true;
    }
};

} // namespace

void SetHint(QObject* control, const QString& hint)
{
    control->setProperty(kHintProperty, hint);
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget)
        return;
    // What the mouse would show is what a screen reader says: the status
    // half describes the control, and an icon-only button, having no text
    // to be called by, is named by the short half.
    widget->setAccessibleDescription(StatusHint(hint));
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && button->text().isEmpty() && button->accessibleName().isEmpty())
        button->setAccessibleName(ShortHint(hint));
}

void SetShowHint(QWidget* control, bool show)
{
    control->setProperty(kShowHintProperty, show);
}

// "Open|Opens a file" gives "Open" here and "Opens a file" from StatusHint; without a bar both
// return the whole text. Only the first bar divides.
QString ShortHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString StatusHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QWidget* HintOwner(QWidget* control)
{
    // Begins with the control itself. A dialog's parentWidget is the window it was given as
    // parent, so the search can go on past the dialog.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (!OwnHint(w).isEmpty())
            return w;
    }
    return nullptr;
}

QString NearestHint(QWidget* control)
{
    QWidget* owner = HintOwner(control);
    return owner ? OwnHint(owner) : QString();
}

bool TooltipEnabled(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QVariant show = w->property(kShowHintProperty);
        // The nearest setting decides: false on a button beats true on its form. With none set,
        // tooltips are off.
        if (show.isValid())
            return show.toBool();
    }
    return false;
}

ApplicationHint& ApplicationHint::Instance()
{
    static ApplicationHint instance;
    return instance;
}

void ApplicationHint::setHint(const QString& hint)
{
    // Moving between children that share a parent's hint emits nothing.
    if (hint == hint_)
        return;
    hint_ = hint;
    emit hintChanged(hint_);
}

void InstallHintRouting()
{
    QCoreApplication* app = QCoreApplication::instance();
    // The router is found by the name its constructor sets, so a second call adds no second
    // filter. The application owns it.
    if (!app || app->findChild<QObject*>(QLatin1String(HintRouter::kRouterName), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new HintRouter(app));
}

} // namespace platform
