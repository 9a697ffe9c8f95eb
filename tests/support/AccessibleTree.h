#pragma once
// A window as a screen reader reads it: its accessible tree, walked from the
// window's own interface down, each node with its role, name, description
// and the objectName of the widget behind it.
//
// Controls a user works with (buttons, check boxes, edit fields, spin boxes,
// combo boxes, lists) must carry a name; UnnamedControls lists those that
// do not, so a test shows exactly which ones are missing.

#include "tests/support/Modal.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace testsupport {

struct AccessibleNode {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString objectName; // of the object behind the node, empty for a cell or panel
    QString path;       // objectNames from the window down, for messages
    bool invisible = false;
};

// Turns Qt's accessibility on for this process (offscreen there is no
// assistive technology to ask for it).
inline void ActivateAccessibility()
{
    QAccessible::setActive(true);
}

namespace detail {

inline void WalkNode(QAccessibleInterface* node, const QString& path, int depth, QList<AccessibleNode>& out)
{
    if (!node || !node->isValid() || depth > 64)
        return;
    AccessibleNode entry;
    entry.role = node->role();
    entry.name = node->text(QAccessible::Name);
    entry.description = node->text(QAccessible::Description);
    entry.invisible = node->state().invisible;
    if (QObject* object = node->object())
        entry.objectName = object->objectName();
    entry.path = path.isEmpty() ? entry.objectName : path + u'/' + entry.objectName;
    out << entry;
    // Rows and cells of an item view speak for themselves; the view itself is
    // what must be named.
    switch (entry.role) {
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ComboBox: return;
    default: break;
    }
    const int count = node->childCount();
    for (int i = 0; i < count; ++i)
        WalkNode(node->child(i), entry.path, depth + 1, out);
}

} // namespace detail

inline QList<AccessibleNode> AccessibleTree(QWidget* window)
{
    QList<AccessibleNode> nodes;
    detail::WalkNode(QAccessible::queryAccessibleInterface(window), QString(), 0, nodes);
    return nodes;
}

// Roles a user acts on or types into.
inline bool NeedsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree: return true;
    default: return false;
    }
}

// "path (role)" of every control of `window` without a name.
inline QStringList UnnamedControls(QWidget* window)
{
    QStringList unnamed;
    for (const AccessibleNode& node : AccessibleTree(window)) {
        if (NeedsName(node.role) && node.name.trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (role 0x%2)").arg(node.path).arg(int(node.role), 0, 16);
    }
    return unnamed;
}

// The node behind the widget named `objectName`, or an empty node.
inline AccessibleNode FindNode(QWidget* window, const QString& objectName)
{
    for (const AccessibleNode& node : AccessibleTree(window)) {
        if (node.objectName == objectName)
            return node;
    }
    return {};
}

// The names of a box's title, texts and buttons in the order a reader meets
// them, shown parts only.
inline QStringList ReadingOrder(QWidget* window)
{
    QStringList order;
    for (const AccessibleNode& node : AccessibleTree(window)) {
        if (node.name.isEmpty() || node.invisible)
            continue;
        switch (node.role) {
        case QAccessible::Dialog:
        case QAccessible::Window:
        case QAccessible::AlertMessage:
        case QAccessible::StaticText:
        case QAccessible::PushButton: order << node.name; break;
        default: break;
        }
    }
    return order;
}

// The whole tree, one node a line, for a failure's message.
inline QString TreeText(QWidget* window)
{
    QString text;
    for (const AccessibleNode& node : AccessibleTree(window))
        text += QStringLiteral("  %1 role=0x%2 name=\"%3\" description=\"%4\"\n")
                    .arg(node.path)
                    .arg(int(node.role), 0, 16)
                    .arg(node.name, node.description);
    return text;
}

// The next modal dialog of class Dialog that `open` brings up, as a reader
// finds it: its controls without a name ("no dialog opened" when none came)
// and its tree; the dialog is then rejected.
struct ModalReading {
    QStringList unnamed;
    QString tree;
};

template <class Dialog>
ModalReading ReadModal(const std::function<void()>& open)
{
    ModalReading reading{{QStringLiteral("no dialog opened")}, {}};
    WhenModalOpens<Dialog>([&reading](Dialog* dialog) {
        reading.unnamed = UnnamedControls(dialog);
        reading.tree = TreeText(dialog);
        dialog->reject();
    });
    open();
    return reading;
}

} // namespace testsupport

// Fails the test when a control of `window` has no name, listing them all
// and printing the tree.
#define VERIFY_ALL_NAMED(window)                                                                                       \
    do {                                                                                                               \
        const QStringList unnamed_ = testsupport::UnnamedControls(window);                                             \
        if (!unnamed_.isEmpty())                                                                                       \
            qWarning().noquote() << testsupport::TreeText(window);                                                     \
        QVERIFY2(unnamed_.isEmpty(), qPrintable(QStringLiteral("without a name: ") + unnamed_.join(u", ")));           \
    } while (false)
