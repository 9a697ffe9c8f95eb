#pragma once
// Finding a form's controls by their names, as the tests of every window do.

#include <QLabel>
#include <QLatin1String>
#include <QString>
#include <QWidget>

namespace testsupport {

// The named control of the given class; a test that names a control the
// form lacks stops at once, with the name, instead of crashing later.
template <typename Widget>
Widget* Part(QWidget* form, const char* name)
{
    auto* widget = form->findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no part %s", name);
    return widget;
}

// The text of the named label.
inline QString Text(QWidget* form, const char* name)
{
    return Part<QLabel>(form, name)->text();
}

} // namespace testsupport
