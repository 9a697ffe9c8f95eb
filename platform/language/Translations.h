#pragma once
// The programs speak the desktop's language where they have a translation
// for it (German, French) and English otherwise. The language list is the
// one Qt reads from LANGUAGE, LC_ALL, LC_MESSAGES and LANG; as with
// gettext, LANGUAGE counts only while the messages locale is not C/POSIX.
// The first entry that is English, or that a translation exists for,
// decides: English installs nothing, so every English text stays as
// written in the code.

#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace platform {

// The language whose translation the programs take for this list of user
// interface languages ("de", "fr"), or an empty string for English.
QString ChosenLanguage(const QStringList& uiLanguages);

// Whether the messages locale of the environment is the C or POSIX one.
bool MessagesLocaleIsC();

// The languages the programs have a translation for ("de", "fr").
QStringList TranslatedLanguages();

// `text` of `context` in every language that translates it, by language,
// as UTF-8: for files that carry each language's text beside the English
// one (a desktop entry's Name[de]=). Needs no application object.
std::map<std::string, std::string> TextInEveryLanguage(const char* context, const char* text);

// Called once after the application object exists and before any window is
// made: installs the programs' translation and Qt's own for the chosen
// language. Returns the chosen language, empty for English.
QString InstallTranslations();

} // namespace platform
