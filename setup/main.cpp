#include "platform/gui/Artwork.h"
#include "platform/gui/ErrorDisplay.h"
#include "setup/Launcher.h"
#include "setup/Wizard.h"

int main(int argc, char* argv[])
{
    platform::Application application(argc, argv);
    // The application title, which also titles the error boxes; the windows
    // keep their own captions.
    QCoreApplication::setApplicationName(QStringLiteral("Dustrel Setup"));
    platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Setup);
    // The product's icon, for the wizard and the error boxes as well.
    QApplication::setWindowIcon(platform::ProgramIcon(0));
    setup::TForm1 launcher;
    launcher.Form2 = new setup::TForm2(&launcher);
    launcher.show();
    return application.exec();
}
