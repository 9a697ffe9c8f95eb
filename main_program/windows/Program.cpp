#include "main_program/windows/Program.h"

#include "main_program/windows/EarlyStart.h"
#include "main_program/windows/FirstShow.h"
#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/SweepNotice.h"
#include "main_program/windows/Wizard.h"

#include "platform/gui/Artwork.h"
#include "platform/gui/Hints.h"
#include "platform/help/HelpLocation.h"
#include "platform/language/Translations.h"
#include "platform/process/ProgramFile.h"

#include <QApplication>

namespace dustrel {

ProgramForms::ProgramForms(StartUpOptions options)
    : form1_(std::make_unique<TForm1>(std::move(options))),
      form3_(new TForm3(form1_.get()))
{
    form1_->AttachForms([this] { return &Form2(); }, form3_);
}

TForm2& ProgramForms::Form2()
{
    if (!form2_)
        form2_ = std::make_unique<TForm2>();
    return *form2_;
}

// The progress dialog is the main window's child and goes with it.
ProgramForms::~ProgramForms() = default;

void SetUpApplication()
{
    platform::InstallTranslations();
    // The title goes to the application name only: a display name would be
    // appended to every window title.
    QCoreApplication::setApplicationName(QLatin1String(kApplicationTitle));
    // Every window without an icon of its own takes this one: the message
    // boxes and the help viewer too.
    QApplication::setWindowIcon(platform::ProgramIcon(0));
    // The menu's name for the entry that starts this copy.
    QGuiApplication::setDesktopFileName(ProgramEntryName());
    platform::InstallHintRouting();
}

StartUpOptions StartUpOptionsOf(const std::vector<std::string>& commandLine, EarlyStart& early)
{
    StartUpOptions options;
    for (std::size_t i = 1; i < commandLine.size(); ++i)
        options.arguments << QString::fromLocal8Bit(commandLine[i]);
    options.showCommand = ShowCommandFromEnvironment();
    options.verifyProgramFile = [&early] { return early.ProgramFile(); };
    return options;
}

void SetUpApplication(EarlyStart& early)
{
    early.ApplicationMade();
    platform::UseProgramIconPictures(0, early.ProgramIconPictures());
    SetUpApplication();
}

int RunProgram(QApplication& app, const std::vector<std::string>& commandLine, EarlyStart& early)
{
    // The start's threads use the application object: none may outlive it.
    struct Joined {
        EarlyStart& early;
        ~Joined() { early.Join(); }
    } joined{early};
    SetUpApplication(early);
    ProgramForms forms(StartUpOptionsOf(commandLine, early));
    if (forms.Form1().ShowMainWindow() == StartOutcome::EndProgram)
        return 0;
    return app.exec();
}

} // namespace dustrel
