#pragma once
// One look for the message boxes of both programs: the questions, the error
// boxes and any notice. Their buttons are the standard ones (so Enter, Escape
// and the roles work as Qt's do) with the texts given here rather than the
// desktop's, and without the pictures some desktop themes put on standard
// buttons. Each button's objectName is its text without the "&". The boxes
// carry the application's window icon, which the programs set at start.

#include <QMessageBox>

#include <initializer_list>

namespace platform {

struct BoxButton {
    QMessageBox::StandardButton which;
    const char* text; // with its "&", if any
};

void SetBoxButtons(QMessageBox& box, std::initializer_list<BoxButton> buttons);

} // namespace platform
