#pragma once
// Whether the icon loader could find a theme icon at all, told from the
// themes' files without asking it. Its first question reads every theme's
// index (hicolor's alone is some 11,000 lines), the most costly step of a
// program's start, and on a desktop without icons of these names the
// answer is known to be "none" beforehand.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// What the icon loader is told to search: its theme search paths, the
// folders outside themes, the theme and its fallback.
struct IconThemeSettings {
    QStringList searchPaths;
    QStringList fallbackPaths;
    QString theme;
    QString fallbackTheme;
    bool operator==(const IconThemeSettings&) const = default;
};
// As the application has them now. GUI thread.
IconThemeSettings CurrentIconThemeSettings();

// False when none of the themes the loader may ask (the current one, its
// fallback, hicolor, whatever they inherit), in none of its search paths,
// nor any folder it searches outside themes, holds an icon by any name the
// loader tries for `names`: each name and what is left of it with its last
// "-part" taken off, again and again. A theme folder with an icon cache
// that the loader believes (newer than the folder and every folder it
// lists) is answered from the cache, as the loader does; else its files
// are looked at. True whenever it cannot be told, so a false is certain:
// then QIcon::hasThemeIcon gives false for every one of the names.
// GUI thread; an answer already worked out aside (below) for the same names
// and the same settings is taken instead.
bool ThemeMayHaveIcon(const QStringList& names);
// The same for the settings given; any thread.
bool ThemeMayHaveIcon(const IconThemeSettings& settings, const QStringList& names);

// The answers for these sets of names under the settings as they are now
// are worked out on another thread, which calls AnswerThemeAside (once),
// while the GUI thread builds the windows that ask; until they are there,
// the GUI thread works out what it asks itself. GUI thread; once.
void ExpectThemeAnswersAside(const QList<QStringList>& nameSets);
void AnswerThemeAside();

} // namespace platform
