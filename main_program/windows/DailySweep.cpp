#include "main_program/windows/DailySweep.h"

#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/process/ProgramFile.h"
#include "platform/schedule/SweepTimer.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace dustrel {

namespace {

void TellNoUserManager(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(),
                    QCoreApplication::translate("dustrel::DailySweep", kNoUserManagerText), QMessageBox::NoButton,
                    parent);
    const QByteArray ok = QCoreApplication::translate("dustrel::DailySweep", "OK").toUtf8();
    platform::SetBoxButtons(box, {{QMessageBox::Ok, ok.constData()}});
    box.button(QMessageBox::Ok)->setObjectName(QStringLiteral("OK"));
    box.exec();
}

[[noreturn]] void ThrowRefused(const platform::SystemctlRun& run)
{
    QString text =
        QCoreApplication::translate("dustrel::DailySweep", "The user's service manager did not take the daily sweep");
    if (!run.errors.empty())
        //: What failed, and the service manager's own words for why.
        text =
            QCoreApplication::translate("dustrel::DailySweep", "%1: %2").arg(text, QString::fromStdString(run.errors));
    throw platform::SweepTimerError(text.toStdString());
}

} // namespace

bool ToggleDailySweep(bool checked, QWidget* parent)
{
    if (checked) {
        // A manager that is gone meanwhile leaves nothing to disable; the
        // files go all the same, so no timer comes back with it.
        if (platform::UserManagerRuns())
            platform::RunUserSystemctl({"disable", "--now", platform::kSweepTimerUnit});
        platform::RemoveSweepUnits();
        if (platform::UserManagerRuns())
            platform::RunUserSystemctl({"daemon-reload"});
        return false;
    }
    if (!platform::UserManagerRuns()) {
        TellNoUserManager(parent);
        return false;
    }
    platform::WriteSweepUnits(platform::RunningProgramFile());
    platform::SystemctlRun run = platform::RunUserSystemctl({"daemon-reload"});
    if (run.status == 0)
        run = platform::RunUserSystemctl({"enable", "--now", platform::kSweepTimerUnit});
    if (run.status != 0) {
        platform::RemoveSweepUnits();
        platform::RunUserSystemctl({"daemon-reload"});
        ThrowRefused(run);
    }
    return true;
}

void AttachDailySweep(QAction& item, QWidget* parent)
{
    item.setChecked(platform::SweepTimerWritten());
    // The item inverts its own mark before it reports the trigger; here the
    // mark is the timer's state and the handler decides it.
    QObject::connect(&item, &QAction::triggered, parent, platform::Guarded([&item, parent] {
        const bool before = !item.isChecked();
        item.setChecked(before);
        item.setChecked(ToggleDailySweep(before, parent));
    }));
}

} // namespace dustrel
