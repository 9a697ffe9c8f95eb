/*
 * Wraps Qt's event processing in a throttle and hands it, together with the icon lookup, to a
 * sweep run as one record.
 */
#include "main_program/windows/SweepPump.h"

#include "platform/gui/SystemImageList.h"

#include <QCoreApplication>

namespace dustrel {

ThrottledPump MessageLoopPump(std::chrono::milliseconds interval)
{
    return ThrottledPump([] { QCoreApplication::processEvents(); }, interval);
}

SweepServices WindowSweepServices()
{
    SweepServices services;
    services.pump = MessageLoopPump();
    services.iconIndex = platform::ShellIconLookup();
    return services;
}

} // namespace dustrel
