#include "platform/gui/Artwork.h"
#include "platform/gui/ErrorDisplay.h"
#include "setup/DisplayCheck.h"
#include "setup/Launcher.h"
#include "setup/Wizard.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    if (!setup::DisplayAvailable(variable, argc, argv)) {
        std::fputs(setup::kNoDisplayText, stderr);
        return setup::kNoDisplayExitCode;
    }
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
