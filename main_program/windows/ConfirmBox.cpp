/*
 * Builds a question box on the stack, blocks the caller in its own event loop until it is
 * answered, and reduces the clicked button to a bool.
 */
#include "main_program/windows/ConfirmBox.h"

#include "platform/gui/MessageBoxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace dustrel {

bool AskConfirmation(const QString& question, QWidget* parent, const QString& detail)
{
    // An open modal dialog goes before the active window; with neither, the parent stays null and
    // the box stands alone.
    if (!parent)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("dustrel::ConfirmBox", "Confirm"), question,
                    QMessageBox::NoButton, parent);
    box.setObjectName(QLatin1String(kConfirmBoxName));
    // Without this Qt guesses the format, and a question that looks like markup would not show
    // literally.
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    // constData points into these arrays, so they must outlive the SetBoxButtons call.
    const QByteArray yes = QCoreApplication::translate("dustrel::ConfirmBox", "&Yes").toUtf8();
    const QByteArray no = QCoreApplication::translate("dustrel::ConfirmBox", "&No").toUtf8();
    platform::SetBoxButtons(box, {{QMessageBox::Yes, yes.constData()}, {QMessageBox::No, no.constData()}});
    // The buttons keep their names in every language.
    box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("Yes"));
    box.button(QMessageBox::No)->setObjectName(QStringLiteral("No"));
    // Enter answers Yes at once, while Escape gives No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

} // namespace dustrel
