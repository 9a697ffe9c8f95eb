#pragma once
// The sweep run's services on the Qt side: the pump that hands pending
// messages to the message loop, and the shell's icon lookup.

#include "main_program/engine/SweepRun.h"
#include "main_program/engine/UiHooks.h"

#include <chrono>

namespace dustrel {

// QCoreApplication::processEvents() at most every interval. An idle pass of
// the message loop costs more than the walk spends on an entry, so the
// scanner's many yields reach it only this often; a stop command is seen at
// the next real pass.
ThrottledPump MessageLoopPump(std::chrono::milliseconds interval = ThrottledPump::kDefaultInterval);

// The pump above and platform::ShellIconIndex.
SweepServices WindowSweepServices();

} // namespace dustrel
