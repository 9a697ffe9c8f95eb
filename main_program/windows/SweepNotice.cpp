#include "main_program/windows/SweepNotice.h"

#include "main_program/engine/LastDeletion.h"
#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/main.h"

#include "platform/help/HelpLocation.h"
#include "platform/notify/DesktopNotification.h"
#include "platform/process/ProgramFile.h"

#include <QCoreApplication>

#include <memory>
#include <string>

namespace dustrel {

namespace {

platform::DesktopNotification SweepNotification(const DeletionSummary& summary)
{
    platform::DesktopNotification notification;
    notification.appName = QLatin1String(kApplicationTitle);
    notification.icon = QStringLiteral("dustrel");
    notification.summary = DeletionSummaryText(summary);
    notification.desktopEntry = ProgramEntryName();
    if (summary.undoable)
        notification.body =
            QCoreApplication::translate("dustrel::SweepNotice", "File > Undo Delete in Dustrel brings them back.");
    return notification;
}

} // namespace

QString UndoSweep(const std::string& recorded)
{
    LastDeletionUndo undo;
    if (undo.Record().state != LastDeletion::State::Read || undo.Record().text != recorded)
        return QCoreApplication::translate("dustrel::SweepNotice", kUndoSweepReplacedText);
    const UndoOutcome outcome = undo.Restore();
    return RestoreSummaryText(outcome.restored, outcome.failed);
}

QString ProgramEntryName()
{
    return platform::IsPackagedProgram(platform::RunningProgramFile()) ? QStringLiteral("io.github.dustrel.Dustrel")
                                                                       : QStringLiteral("Dustrel-Dustrel");
}

void TellDesktopAfterSweep(const DeletionSummary& summary)
{
    if (summary.deleted.files == 0 && summary.failed == 0)
        return;
    // The terminal's sweep has no application object; the bus and the wait
    // need one.
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "Dustrel";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    platform::DesktopNotification notification = SweepNotification(summary);
    const LastDeletion record = summary.undoable ? ReadLastDeletion() : LastDeletion{};
    if (record.state != LastDeletion::State::Read || !platform::NotificationServiceOffersActions()) {
        platform::ShowDesktopNotification(notification);
        return;
    }
    notification.actions = {
        {QLatin1String(kUndoActionKey), QCoreApplication::translate("dustrel::SweepNotice", kUndoActionLabel)}};
    notification.shown = kUndoOffered;
    const platform::NotificationOutcome outcome = platform::WaitForDesktopNotification(notification, kUndoOffered);
    if (outcome.end != platform::NotificationOutcome::End::Answered || outcome.action != QLatin1String(kUndoActionKey))
        return;
    platform::DesktopNotification done;
    done.appName = notification.appName;
    done.icon = notification.icon;
    done.desktopEntry = notification.desktopEntry;
    done.summary = UndoSweep(record.text);
    platform::ShowDesktopNotification(done);
}

} // namespace dustrel
