#include "main_program/windows/FirstShow.h"

#include "main_program/engine/SweepSession.h"
#include "main_program/removal/Uninstall.h"
#include "main_program/windows/ConfirmBox.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/SettingsStore.h"
#include "main_program/windows/SweepNotice.h"
#include "main_program/windows/WindowSettings.h"
#include "main_program/windows/main.h"

#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/ItemListView.h"
#include "platform/help/HelpViewer.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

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

QString LeftOutRulesText(const std::vector<std::string>& locations)
{
    QString names;
    for (const std::string& location : locations) {
        if (!names.isEmpty())
            names += QStringLiteral(", ");
        names += QString::fromUtf8(location.data(), static_cast<qsizetype>(location.size()));
    }
    return locations.size() == 1
               ? QCoreApplication::translate("dustrel::FirstShow",
                                             "The rule for %1 was left out: it would take every file there.")
                     .arg(names)
               : QCoreApplication::translate("dustrel::FirstShow",
                                             "The rules for %1 were left out: they would take every file there.")
                     .arg(names);
}

std::function<bool(const SweepRule&)> LeaveOutWholeSystemFolders(std::vector<std::string>& leftOut)
{
    return [&leftOut](const SweepRule& rule) {
        if (!SweepsAWholeSystemFolder(rule))
            return false;
        const std::string location = rule.Location.empty() ? std::string("/") : rule.Location;
        if (std::find(leftOut.begin(), leftOut.end(), location) == leftOut.end())
            leftOut.push_back(location);
        return true;
    };
}

FirstShowResult RunUnattendedSweep(TForm1& form)
{
    // Nobody watches this sweep: a rule that would take every file of a
    // system folder or of the home folder waits for a sweep someone sees.
    std::vector<std::string> leftOut;
    SweepSession* const session = form.Run();
    if (!session)
        return FirstShowResult::ShowWindow;
    session->SetLeaveOut(LeaveOutWholeSystemFolders(leftOut));
    struct LeaveOutNoMore {
        SweepSession& session;
        ~LeaveOutNoMore() { session.SetLeaveOut({}); }
    } leaveOutNoMore{*session};
    // A shortcut that cannot be read was left out of the list; the sweep
    // goes on, and the error is shown once at the end.
    std::exception_ptr unreadShortcuts;
    try {
        session->Sweep(form.SweepRules());
    } catch (const UnreadableShortcuts&) {
        unreadShortcuts = std::current_exception();
    }
    session->SelectAll();
    FirstShowResult result = FirstShowResult::Restore;
    QString detail = ConfirmDetailText(session->SelectedTotal(), form.UseRecycleBin());
    if (!leftOut.empty())
        detail += u'\n' + LeftOutRulesText(leftOut);
    if (!form.ConfirmDelete()
        || AskConfirmation(QCoreApplication::translate("dustrel::FirstShow", "Delete files found for Dustrel?"), &form,
                           detail)) {
        // The window shows the pass once it turns out long: it is not up yet.
        const DeletionSummary summary = session->DeleteSelected(form.UseRecycleBin());
        form.close();
        // The desktop is told, and may answer Undo, once the window is gone.
        TellDesktopAfterSweep(summary);
        // A save that failed has been shown; nobody is there to try again, so
        // the log-in sweep ends all the same instead of waiting in a window.
        result = FirstShowResult::EndProgram;
    }
    if (unreadShortcuts)
        platform::ShowErrorMessage(platform::ExceptionText(unreadShortcuts));
    return result;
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
        std::vector<KeptPlace> kept;
        ApplySettings(form, ReadSettings(SettingsAccess::MayCreateKey, &kept));
        if (form.Run())
            form.Run()->SetKeptPlaces(std::move(kept));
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
