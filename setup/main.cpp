#include "platform/gui/Artwork.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/language/Translations.h"
#include "setup/DisplayCheck.h"
#include "setup/Launcher.h"
#include "setup/Wizard.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The no-display text as the translations know it; the same text as the
// one setup prints in English.
constexpr char kNoDisplayContext[] = "setup::DisplayCheck";
constexpr char kNoDisplayTranslatable[] =
    QT_TRANSLATE_NOOP("setup::DisplayCheck",
                      "Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n");
static_assert(std::string_view(kNoDisplayTranslatable) == setup::kNoDisplayText);

} // namespace

int main(int argc, char* argv[])
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    if (!setup::DisplayAvailable(variable, argc, argv)) {
        // A toolkit without windows, only to say so in the user's language.
        QCoreApplication saying(argc, argv);
        platform::InstallTranslations();
        std::fputs(QCoreApplication::translate(kNoDisplayContext, kNoDisplayTranslatable).toLocal8Bit().constData(),
                   stderr);
        return setup::kNoDisplayExitCode;
    }
    platform::Application application(argc, argv);
    platform::InstallTranslations();
    // The application title, which also titles the error boxes; the windows
    // keep their own captions.
    QCoreApplication::setApplicationName(QCoreApplication::translate("setup::TForm1", "Dustrel Setup"));
    platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Setup);
    // The product's icon, for the wizard and the error boxes as well.
    QApplication::setWindowIcon(platform::ProgramIcon(0));
    setup::TForm1 launcher;
    launcher.Form2 = new setup::TForm2(&launcher);
    launcher.show();
    return application.exec();
}
