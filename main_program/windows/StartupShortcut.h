#pragma once
// The start-up entry behind "&Run At Win95 Boot": a desktop entry named after
// the shortcut "Dustrel.lnk" in the user's start-up folder, which starts this
// program file minimized, without taking the focus, with the first argument
// "-a", so that every log-on runs the unattended sweep.
//
// The start-up folder is the registry's Startup value under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell
// Folders when it holds a text, else $XDG_CONFIG_HOME/autostart (made when
// the entry is written there and the folder is missing).

#include "platform/desktop/DesktopEntry.h"

#include <string>

namespace dustrel {

inline constexpr char kStartupShortcutName[] = "Dustrel.lnk";
inline constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The start-up folder as it is now, without a closing separator.
std::string StartupFolder();
// The entry's full path in that folder ("<folder>/Dustrel.desktop").
std::string StartupShortcutPath();

// The fields of the entry for `programFile`, to be written at `file`.
platform::DesktopShortcut StartupShortcutFields(const std::string& file, const std::string& programFile);

// The main window's shortcut writer `ShellLink`. The path is resolved when it
// is made (with the main window) and again whenever the entry is written; a
// deletion takes the path resolved last.
class StartupShortcut {
public:
    StartupShortcut();

    const std::string& Path() const { return path_; }

    // What RunduringWin95Boot1Click does with the option's check mark
    // `checked` as it was before the click; returns the new mark. Checked:
    // deletes the entry (a missing one is no error) and gives false.
    // Unchecked: writes the entry for the running program file, replacing any
    // file of that name, and gives true; a failure throws
    // platform::DesktopEntryError with the writer's message, and the caller
    // leaves the mark off.
    bool Toggle(bool checked);

private:
    std::string path_;
};

} // namespace dustrel
