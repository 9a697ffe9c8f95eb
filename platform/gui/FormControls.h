#pragma once
// Building a form the way its design lays it out: each control by name, at
// its place in pixels of the client area.

#include <QString>
#include <QWidget>

namespace platform {

template <typename Control>
Control* MakeControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

} // namespace platform
