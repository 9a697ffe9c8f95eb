#pragma once
// Hints: the application's hint and the tooltips.
//
// A control carries its hint in the dynamic property "hint", a QString of a
// short text and a status text separated by "|" ("Delete|Delete selected
// files"); a text without "|" is both halves. A control without a hint of its
// own takes the hint of its nearest ancestor that has one.
//
// While the mouse rests on a control, the status half of its hint becomes the
// application's hint (ApplicationHint::hintChanged), in every window of the
// program, dialogs included; an empty text when no control up the chain has a
// hint. A highlighted menu item's status text does the same: the action's
// "hint" property when set, else its statusTip; empty for an item with
// neither.
//
// The short half shows as a tooltip only where tooltips are enabled: the
// dynamic property "showHint" (bool) of the hinted control, or, when it has
// none, of its nearest ancestor that has one; off when nobody sets it. So a
// window turns tooltips on for all its controls with SetShowHint(window, true)
// and one control opts out with SetShowHint(control, false). A control with a
// "hint" keeps Qt's own toolTip unused.

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace platform {

inline constexpr char kHintProperty[] = "hint";
inline constexpr char kShowHintProperty[] = "showHint";

// Sets the "hint" property of a widget or an action. A widget's status half
// becomes its accessible description, and an icon-only button without an
// accessible name takes the short half as its name.
void SetHint(QObject* control, const QString& hint);
void SetShowHint(QWidget* control, bool show);

// The text before the first "|", or the whole text.
QString ShortHint(const QString& hint);
// The text after the first "|", or the whole text.
QString StatusHint(const QString& hint);

// The hint of `control` or of its nearest ancestor that has one (empty when
// none has), and the widget that carries it (null when none does).
QWidget* HintOwner(QWidget* control);
QString NearestHint(QWidget* control);
// Whether the short half of `control`'s hint would show as a tooltip.
bool TooltipEnabled(const QWidget* control);

// The process-wide application hint.
class ApplicationHint : public QObject {
    Q_OBJECT
public:
    static ApplicationHint& Instance();

    QString hint() const { return hint_; }
    // Emits hintChanged when the text differs from the current one.
    void setHint(const QString& hint);

signals:
    void hintChanged(const QString& hint);

private:
    ApplicationHint() = default;
    QString hint_;
};

// Installs the application-wide event filter that routes hints; once per
// QApplication, later calls do nothing. Call it after creating the
// application object.
void InstallHintRouting();

} // namespace platform
