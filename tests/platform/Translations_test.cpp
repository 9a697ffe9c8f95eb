/*
 * Feeds rows of made-up language lists and environment settings to the language choice and checks
 * the answer for each. The list rows go straight in as a QStringList, while the locale rows are
 * set in the process environment, which the tested call reads by itself. A guard object holds
 * those settings for the length of one test, so rows do not leak into each other or into later
 * tests.
 */
#include "platform/language/Translations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct LanguageCase {
    const char* name;
    // In order of preference: an earlier entry decides before a later one is looked at.
    std::vector<const char*> uiLanguages;
    // Empty where no translation is to be used, either because an English entry comes first or
    // because no entry has a translation.
    const char* chosen;
};

class ChosenLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ChosenLanguageTest, FirstEnglishOrTranslatedEntryDecides)
{
    QStringList languages;
    for (const char* language : GetParam().uiLanguages)
        languages << QString::fromLatin1(language);
    EXPECT_EQ(platform::ChosenLanguage(languages).toStdString(), GetParam().chosen);
}

// For {"es-ES", "es", "fr"} both Spanish entries are passed over and "fr" is chosen. For {"en-GB",
// "de"} the English entry ends the search, so the result is empty although "de" has a translation.
// "../de" must not be cut down to "de", hence "fr" in the last row.
INSTANTIATE_TEST_SUITE_P(Lists, ChosenLanguageTest,
                         ::testing::Values(LanguageCase{"German", {"de", "de-Latn-DE", "de-DE"}, "de"},
                                           LanguageCase{"FrenchOfCanada", {"fr-CA", "fr-Latn-CA", "fr"}, "fr"},
                                           LanguageCase{"AustrianByItsLanguage", {"de-AT"}, "de"},
                                           LanguageCase{"UntranslatedThenFrench", {"es-ES", "es", "fr"}, "fr"},
                                           LanguageCase{"EnglishBeforeGerman", {"en-GB", "de"}, ""},
                                           LanguageCase{"UntranslatedOnly", {"pt-BR", "pt"}, ""},
                                           LanguageCase{"CLocale", {"C"}, ""}, LanguageCase{"Empty", {}, ""},
                                           LanguageCase{"LocaleSpellingOfGerman", {"de_DE.UTF-8"}, "de"},
                                           LanguageCase{"BlankEntrySkipped", {"", "fr"}, "fr"},
                                           LanguageCase{"NoPathAsLanguage", {"../de", "x/fr", "fr"}, "fr"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Sets the three messages variables for one test and puts them back.
class MessagesLocale {
public:
    MessagesLocale(const char* all, const char* messages, const char* lang)
    {
        // All three are saved before the first is changed, and as copies, since a later setenv may
        // invalidate the pointer getenv returned.
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i)
            values[i] ? ::setenv(kNames[i], values[i], 1) : ::unsetenv(kNames[i]);
    }
    ~MessagesLocale()
    {
        // A variable that was unset is unset again, not left behind as an empty string.
        for (int i = 0; i < 3; ++i)
            saved_[i] ? ::setenv(kNames[i], saved_[i]->c_str(), 1) : ::unsetenv(kNames[i]);
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

struct LocaleCase {
    const char* name;
    // Null leaves the variable unset and "" sets it empty; the rows tell the two apart.
    const char* all;
    const char* messages;
    const char* lang;
    bool isC;
};

class MessagesLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// As with gettext, LANGUAGE counts only under a messages locale that is
// not C: LC_ALL before LC_MESSAGES before LANG, an empty one passed over.
TEST_P(MessagesLocaleTest, FirstSetVariableDecides)
{
    const LocaleCase& c = GetParam();
    // Must stay a named object: a temporary would put the variables back before the check runs.
    MessagesLocale locale(c.all, c.messages, c.lang);
    EXPECT_EQ(platform::MessagesLocaleIsC(), c.isC);
}

INSTANTIATE_TEST_SUITE_P(Variables, MessagesLocaleTest,
                         ::testing::Values(LocaleCase{"NoneSet", nullptr, nullptr, nullptr, true},
                                           LocaleCase{"LangGerman", nullptr, nullptr, "de_DE.UTF-8", false},
                                           LocaleCase{"AllCOverGermanLang", "C", nullptr, "de_DE.UTF-8", true},
                                           LocaleCase{"CUtf8", "C.UTF-8", nullptr, nullptr, true},
                                           LocaleCase{"Posix", nullptr, "POSIX", "fr_FR.UTF-8", true},
                                           LocaleCase{"MessagesFrenchOverCLang", nullptr, "fr_FR.UTF-8", "C", false},
                                           LocaleCase{"EmptyAllPassedOver", "", nullptr, "fr_FR.UTF-8", false}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
