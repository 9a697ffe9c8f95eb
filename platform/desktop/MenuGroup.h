#pragma once
// setup's program group as a submenu of the desktop's application menu. A
// folder of desktop entries under applications/ gives them names, not a
// submenu: desktops that follow the freedesktop.org menu specification
// build one from a menu file merged into their layout and a directory entry
// that names and draws the submenu. setup writes both; the uninstall command
// removes them with the group.

#include <string>

namespace platform {

// The submenu's name in the layout, and the title its directory entry gives.
inline constexpr char kMenuGroupName[] = "Dustrel";

// $XDG_CONFIG_HOME/menus/applications-merged/Dustrel.menu
std::string MenuGroupMenuFile();

// $XDG_DATA_HOME/desktop-directories/Dustrel.directory
std::string MenuGroupDirectoryFile();

// The menu file's text: the submenu "Dustrel" of "Applications", holding
// exactly the given desktop file ids (those of the group's entries, e.g.
// "Dustrel-Dustrel.desktop"), so no other copy's entry is drawn into it.
std::string MenuGroupMenuText(const std::string& directoryFileName, const std::string (&desktopIds)[3]);

// The directory entry's text.
std::string MenuGroupDirectoryText(const std::string& iconName);

// Removes both files, and their folders when nothing else is left in them.
// A missing file is no matter; nothing else is touched.
void RemoveMenuGroup();

} // namespace platform
