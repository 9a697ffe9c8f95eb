#include "platform/language/Translations.h"

#include "platform/wording/UserText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVariant>

#include <algorithm>
#include <cstdlib>

// Outside any namespace: the macro declares the library's registration
// function, which lives in the global one.
static void RegisterTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace platform {

namespace {

// The compiled translations, one per language: :/translations/dustrel_<language>.qm
const char kTranslationFolder[] = ":/translations";
const char kTranslationName[] = "dustrel";

QString TranslationFile(const QString& language)
{
    return QLatin1String(kTranslationFolder) + u'/' + QLatin1String(kTranslationName) + u'_' + language
           + QStringLiteral(".qm");
}

// "de-DE", "de_DE.UTF-8", "fr" -> "de", "fr"; "C" and "POSIX" stay.
QString LanguagePart(const QString& entry)
{
    qsizetype end = 0;
    while (end < entry.size() && entry[end] != u'-' && entry[end] != u'_' && entry[end] != u'.' && entry[end] != u'@')
        ++end;
    return entry.left(end).toLower();
}

} // namespace

QString ChosenLanguage(const QStringList& uiLanguages)
{
    // The resources live in a static library: registering them here keeps
    // the linker from dropping them.
    RegisterTranslationResources();
    for (const QString& entry : uiLanguages) {
        const QString language = LanguagePart(entry);
        // Only a language code can name a translation file.
        if (language.isEmpty()
            || !std::all_of(language.begin(), language.end(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
            continue;
        if (language == QLatin1String("en") || language == QLatin1String("c") || language == QLatin1String("posix"))
            return {};
        if (QFile::exists(TranslationFile(language)))
            return language;
    }
    return {};
}

bool MessagesLocaleIsC()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const QString locale = LanguagePart(QString::fromLocal8Bit(value));
        return locale == QLatin1String("c") || locale == QLatin1String("posix");
    }
    return true;
}

QStringList TranslatedLanguages()
{
    RegisterTranslationResources();
    QStringList languages;
    const QString prefix = QLatin1String(kTranslationName) + u'_';
    for (const QString& file : QDir(QLatin1String(kTranslationFolder)).entryList({prefix + u"*.qm"}, QDir::Files))
        languages << file.mid(prefix.size()).chopped(3);
    return languages;
}

std::map<std::string, std::string> TextInEveryLanguage(const char* context, const char* text)
{
    std::map<std::string, std::string> texts;
    for (const QString& language : TranslatedLanguages()) {
        QTranslator translator;
        if (!translator.load(TranslationFile(language)))
            continue;
        const QString translated = translator.translate(context, text);
        if (!translated.isEmpty() && translated != QString::fromUtf8(text))
            texts[language.toStdString()] = translated.toStdString();
    }
    return texts;
}

QString InstallTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Once per application object, however often the start-up runs.
    const char* const chosen = "dustrelLanguage";
    if (const QVariant before = application->property(chosen); before.isValid())
        return before.toString();
    application->setProperty(chosen, QString());
    if (MessagesLocaleIsC())
        return {};
    const QString language = ChosenLanguage(QLocale::system().uiLanguages());
    if (language.isEmpty())
        return {};
    auto* own = new QTranslator(application);
    if (!own->load(TranslationFile(language)) || !QCoreApplication::installTranslator(own)) {
        delete own;
        return {};
    }
    // Qt's own texts (the folder picker, the standard buttons), where the
    // system has them; without them those texts stay English.
    auto* qt = new QTranslator(application);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // The texts the parts without Qt make go through the same translation.
    SetTextTranslation(
        [](const char* context, const char* text) { return QCoreApplication::translate(context, text).toStdString(); });
    application->setProperty(chosen, language);
    return language;
}

} // namespace platform
