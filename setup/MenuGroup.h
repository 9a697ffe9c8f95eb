#pragma once
// The program group's submenu: the menu file and the directory entry that
// make the group's three desktop entries one submenu "Dustrel" of the
// application menu (see platform/desktop/MenuGroup.h).

namespace setup {

// Writes both files, each replaced at once. Failures pass silently, like
// the theme icons': the entries still show, only not as a group.
void WriteMenuGroup();

} // namespace setup
