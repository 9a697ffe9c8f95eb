# Prints the application menu that a layout gives, as the desktop's menu
# parser builds it from the XDG folders of the environment: one line per
# entry, "submenu path<TAB>desktop file id", and one per submenu,
# "submenu path<TAB>[title of its directory entry]".
import sys

import xdg.Menu


def walk(menu, path):
    for item in menu.getEntries():
        if isinstance(item, xdg.Menu.Menu):
            sub = path + [item.getName()]
            title = item.Directory.DesktopEntry.getName() if item.Directory else ""
            print("/".join(sub) + "\t[" + title + "]")
            walk(item, sub)
        elif isinstance(item, xdg.Menu.MenuEntry):
            print("/".join(path) + "\t" + item.DesktopFileID)


walk(xdg.Menu.parse(sys.argv[1]), [])
