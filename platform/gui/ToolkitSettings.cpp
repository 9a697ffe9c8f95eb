#include "platform/gui/ToolkitSettings.h"

#include <QSettings>
#include <QString>

namespace platform {

void KeepToolkitSettingsOffDisk()
{
    // Below a device file no folder can be made: every read finds nothing
    // and every write fails quietly, whichever format Qt asks for.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
    }
}

} // namespace platform
