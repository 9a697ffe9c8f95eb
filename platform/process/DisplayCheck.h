#pragma once
// Whether a program has a display to show its windows on, judged before the
// toolkit starts: without one the toolkit's X11 or Wayland platform would
// abort the program instead of saying what is missing.

#include <functional>
#include <string>

namespace platform {

// True when the platform plugin the toolkit would pick can run: one that
// draws nowhere (offscreen, minimal, vnc and the like) always can; xcb
// needs DISPLAY, wayland needs WAYLAND_DISPLAY; with no plugin named,
// either will do. `variable` gives an environment variable's value (empty
// when unset). A "-platform" or "-display" argument leaves the choice to
// the toolkit.
bool DisplayAvailable(const std::function<std::string(const char*)>& variable, int argc, char** argv);

// DisplayAvailable over the process's own environment.
bool DisplayAvailable(int argc, char** argv);

} // namespace platform
