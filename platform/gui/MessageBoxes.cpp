/*
 * Adds the given standard buttons to a message box, in order, and overrides the text, icon and
 * object name of each.
 */
#include "platform/gui/MessageBoxes.h"

#include <QIcon>
#include <QPushButton>
#include <QString>

namespace platform {

void SetBoxButtons(QMessageBox& box, std::initializer_list<BoxButton> buttons)
{
    for (const BoxButton& b : buttons) {
        QPushButton* button = box.addButton(b.which);
        const QString text = QString::fromUtf8(b.text);
        button->setText(text);
        button->setIcon(QIcon());
        // "&Yes" is named "Yes".
        button->setObjectName(QString(text).remove(u'&'));
    }
}

} // namespace platform
