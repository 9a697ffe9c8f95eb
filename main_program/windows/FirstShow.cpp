#include "main_program/windows/FirstShow.h"

#include "main_program/engine/RowDeletion.h"
#include "main_program/removal/Uninstall.h"
#include "main_program/windows/ConfirmBox.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/SettingsStore.h"
#include "main_program/windows/WindowSettings.h"
#include "main_program/windows/main.h"

#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/ItemListView.h"
#include "platform/help/HelpViewer.h"
#include "platform/notify/DesktopNotification.h"

#include <QLocale>

#include <cstdlib>
#include <exception>

namespace dustrel {

StartCommand CommandOf(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return StartCommand::Interactive;
    const QString& first = arguments.first();
    if (first == u"-u")
        return StartCommand::Uninstall;
    if (first == u"-h")
        return StartCommand::Help;
    if (first == u"-a" || first == u"-A" || first == u"/a" || first == u"/A")
        return StartCommand::Unattended;
    return StartCommand::Interactive;
}

int ShowCommandFromEnvironment()
{
    const char* value = std::getenv("DUSTREL_SHOWCMD");
    if (!value)
        return 0;
    bool ok = false;
    const int command = QString::fromUtf8(value).toInt(&ok);
    return ok ? command : 0;
}

platform::UserFormat SystemUserFormat()
{
    const QLocale locale = QLocale::system();
    platform::UserFormat format;
    format.groupSeparator = locale.groupSeparator().toStdString();
    format.shortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
    return format;
}

namespace {

// The unattended sweep ends without a window: the desktop tells the user
// what it did, when it did anything.
void TellDesktop(const DeletionSummary& summary)
{
    if (summary.deleted.files == 0 && summary.failed == 0)
        return;
    platform::DesktopNotification notification;
    notification.appName = QLatin1String(kApplicationTitle);
    notification.icon = QStringLiteral("dustrel");
    notification.summary = DeletionSummaryText(summary);
    if (summary.undoable)
        notification.body = QStringLiteral("File > Undo Delete in Dustrel brings them back.");
    platform::ShowDesktopNotification(notification);
}

} // namespace

FirstShowResult RunUnattendedSweep(TForm1& form)
{
    form.SpeedButton3Click();
    form.ListView->SelectAll();
    if (form.ConfirmDelete()
        && !AskConfirmation(QStringLiteral("Delete files found for Dustrel?"), &form,
                            ConfirmDetailText(form.Totals().Selected(), form.UseRecycleBin())))
        return FirstShowResult::Restore;
    // Shown once the pass turns out long: the window is not up yet.
    TellDesktop(form.DeleteSelectedFiles(true));
    form.close();
    // A save that failed has been shown; nobody is there to try again, so
    // the log-in sweep ends all the same instead of waiting in a window.
    return FirstShowResult::EndProgram;
}

FirstShowResult RunFirstShowSteps(TForm1& form, const StartUpOptions& options)
{
    const StartCommand command = CommandOf(options.arguments);
    if (command == StartCommand::Uninstall) {
        // Whatever the answer, the program ends: nothing loaded, nothing saved.
        platform::RunGuarded([&] {
            if (options.uninstall)
                options.uninstall();
            else
                RunUninstallCommand();
        });
        return FirstShowResult::EndProgram;
    }
    if (command == StartCommand::Help) {
        bool opened = false;
        platform::RunGuarded([&] {
            platform::WinHelp(QLatin1String(kHelpFile), platform::HELP_FINDER, platform::HelpViewerExit::EndProgram);
            opened = true;
        });
        // Without its help files there is nothing to show; the main window
        // would load and save settings that "-h" leaves alone.
        return opened ? FirstShowResult::HelpOnly : FirstShowResult::EndProgram;
    }

    FirstShowResult result = FirstShowResult::ShowWindow;
    std::exception_ptr error;
    try {
        ApplySettings(form, ReadSettings());
        if (command == StartCommand::Unattended)
            result = RunUnattendedSweep(form);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Shown outside the catch block: the box runs an event loop of its own.
        platform::ShowErrorMessage(platform::ExceptionText(error));
        return FirstShowResult::ShowWindow;
    }
    return result;
}

} // namespace dustrel
