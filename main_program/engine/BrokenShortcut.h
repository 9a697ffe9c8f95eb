#pragma once
// Whether a shortcut file (.lnk) points at something that is gone.

#include <string>

namespace dustrel {

// True when the shortcut's target does not exist (the sweep lists the file),
// false when it exists, when it is no file or folder (a printer, a control
// panel item) or when it lies on drive A: or B:. Drive letters resolve through
// the Wine prefix that holds the shortcut, else ~/.wine; a network target
// (\\server\share\...) never exists here. Throws platform::ShellLinkError when
// the file has vanished or is no shortcut.
bool IsBrokenShortcut(const std::string& path);

} // namespace dustrel
