#include "setup/Launcher.h"
#include "setup/Wizard.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The application title; the windows keep their own captions.
    QCoreApplication::setApplicationName(QStringLiteral("Dustrel Setup"));
    setup::TForm1 launcher;
    launcher.Form2 = new setup::TForm2(&launcher);
    launcher.show();
    return application.exec();
}
