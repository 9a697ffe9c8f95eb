/*
 * Builds a fresh message box for each question, runs it modally and reduces the button pressed to
 * a bool.
 */
#include "main_program/windows/ConfirmBox.h"

#include "platform/gui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace dustrel {

bool AskConfirmation(const QString& question, QWidget* parent, const QString& detail)
{
    // An open modal dialog comes before the active window, so the box lies over it; with neither,
    // the parent stays null.
    if (!parent)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), question, QMessageBox::NoButton, parent);
    box.setObjectName(QLatin1String(kConfirmBoxName));
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    platform::SetBoxButtons(box, {{QMessageBox::Yes, "&Yes"}, {QMessageBox::No, "&No"}});
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

} // namespace dustrel
