#pragma once
// What setup says when it has no display to show its windows on; the test
// itself is the platform's, shared with the main program.

#include "platform/process/DisplayCheck.h"

namespace setup {

// The text setup prints on standard error, and its exit code, when there
// is no display.
inline constexpr char kNoDisplayText[] =
    "Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n";
inline constexpr int kNoDisplayExitCode = 2;

using platform::DisplayAvailable;

} // namespace setup
