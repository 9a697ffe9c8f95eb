#pragma once
// Whether the icon loader could find a theme icon at all, told from the
// themes' files without asking it. Its first question reads every theme's
// index (hicolor's alone is some 11,000 lines), the most costly step of a
// program's start, and on a desktop without icons of these names the
// answer is known to be "none" beforehand.

#include <QStringList>

namespace platform {

// False when none of the themes the loader may ask (the current one, its
// fallback, hicolor, whatever they inherit), in none of its search paths,
// nor any folder it searches outside themes, holds an icon by any name the
// loader tries for `names`: each name and what is left of it with its last
// "-part" taken off, again and again. A theme folder with an icon cache
// that the loader believes (newer than the folder and every folder it
// lists) is answered from the cache, as the loader does; else its files
// are looked at. True whenever it cannot be told, so a false is certain:
// then QIcon::hasThemeIcon gives false for every one of the names.
bool ThemeMayHaveIcon(const QStringList& names);

} // namespace platform
