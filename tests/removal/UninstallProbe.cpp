// Stands in for the program's start-up with "-u": runs the uninstall command
// for its own file and ends. The first argument, "yes" or "no", is the
// answer a timer gives the question box.

#include "main_program/removal/Uninstall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool yes = argc > 1 && std::strcmp(argv[1], "yes") == 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [yes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    answer.start(20);
    return dustrel::RunUninstallCommand() ? 0 : 1;
}
