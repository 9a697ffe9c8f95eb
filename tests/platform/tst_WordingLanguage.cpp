// The texts the parts without Qt make, in the desktop's language once the
// translations are installed: the test runs under an English, a German and
// a French desktop (DUSTREL_TEST_LANGUAGE names which).

#include "main_program/engine/LastDeletion.h"
#include "main_program/engine/RowDeletion.h"
#include "main_program/engine/SweepRule.h"
#include "main_program/engine/SweepRun.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/language/Translations.h"
#include "platform/registry/HiveFile.h"
#include "platform/shelllink/ShellLink.h"
#include "platform/wording/UserText.h"

#include <QTest>

namespace {

// One row of expected wording for a desktop language. The rows below are filled by position, so a
// new field needs its text at the same place in all three. The bytes are UTF-8 and are turned into
// QString when compared.
struct Texts {
    const char* language;
    const char* notANumber;
    const char* header;
    const char* searching;
    const char* hiveHeader;
    const char* deleting;
    const char* badField; // %1 for the file
    const char* badLink;
};

const Texts kEnglish{"",
                     "'5 Tage' is not a valid integer value",
                     "line 1 is not the record's header",
                     "Searching!!",
                     "the first line is not \"Windows Registry Editor Version 5.00\"",
                     "Deleting 3 of 7...",
                     "The shortcut's description holds a control character",
                     "'x.lnk' is not a valid shortcut: the file is shorter than a shell link header"};
const Texts kGerman{"de",
                    "„5 Tage“ ist keine gültige ganze Zahl",
                    "Zeile 1 ist nicht der Kopf des Eintrags",
                    "Suche läuft!!",
                    "die erste Zeile ist nicht „Windows Registry Editor Version 5.00“",
                    "Löschen: 3 von 7...",
                    "Das Feld „Beschreibung“ der Verknüpfung enthält ein Steuerzeichen",
                    "„x.lnk“ ist keine gültige Verknüpfung: die Datei ist kürzer als der Kopf einer Shell-Verknüpfung"};
// The escapes are no-break spaces, inside the guillemets and before the colon and the exclamation
// marks. The comparisons are exact, so an ordinary space there would fail the test.
const Texts kFrench{
    "fr",
    "«\u00a05 Tage\u00a0» n'est pas un nombre entier valide",
    "la ligne 1 n'est pas l'en-tête de l'enregistrement",
    "Recherche en cours\u00a0!!",
    "la première ligne n'est pas «\u00a0Windows Registry Editor Version 5.00\u00a0»",
    "Suppression de 3 sur 7...",
    "Le champ «\u00a0description\u00a0» du raccourci contient un caractère de contrôle",
    "«\u00a0x.lnk\u00a0» n'est pas un raccourci valide\u00a0: le fichier est plus court qu'un en-tête de "
    "lien shell"};

// Picks the row by an exact match on the variable. Unset or any other value, such as "de_DE",
// gives the English row.
const Texts& Expected()
{
    const QByteArray language = qgetenv("DUSTREL_TEST_LANGUAGE");
    if (language == "de")
        return kGerman;
    if (language == "fr")
        return kFrench;
    return kEnglish;
}

} // namespace

// Most checks provoke a failure in a part without Qt and compare its message with the row from
// Expected(). Qt Test runs the private slots in the order they are declared.
class WordingLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots, which rely on the translations installed here. If
    // the comparison fails, the remaining slots are not run.
    void initTestCase() { QCOMPARE(platform::InstallTranslations(), QString::fromUtf8(Expected().language)); }

    void engineTextsSpeakTheLanguage()
    {
        // Declared outside the try block so that it stays empty when nothing is thrown, and the
        // comparison below then fails.
        std::string what;
        try {
            // With the operator and the trailing unit word taken off, "5 Tage" is left as the
            // number, and that is the part the expected message quotes.
            dustrel::ParseAgeText("> 5 Tage Days");
        } catch (const dustrel::EConvertError& error) {
            what = error.what();
        }
        QCOMPARE(QString::fromStdString(what), QString::fromUtf8(Expected().notANumber));

        std::vector<dustrel::TrashedFile> files;
        std::string error;
        QVERIFY(!dustrel::ParseLastDeletion("no record\n", files, error));
        QCOMPARE(QString::fromStdString(error), QString::fromUtf8(Expected().header));

        // The English constant is itself the key for the lookup, together with its context name.
        QCOMPARE(QString::fromStdString(platform::UserText("dustrel::SweepRun", dustrel::sweeptext::kSearching.data())),
                 QString::fromUtf8(Expected().searching));
    }

    // The registry's reasons, which its error messages carry to the user.
    void registryTextsSpeakTheLanguage()
    {
        platform::HiveParseError error;
        QVERIFY(!platform::ParseHive("REGEDIT4\n", "HKEY_CURRENT_USER", error));
        QCOMPARE(error.Line, std::size_t(1));
        QCOMPARE(QString::fromStdString(error.Reason), QString::fromUtf8(Expected().hiveHeader));
    }

    void progressAndShortcutTextsSpeakTheLanguage()
    {
        // Two different numbers, so that swapping them in a translation would show.
        QCOMPARE(QString::fromStdString(dustrel::DeletingText(3, 7)), QString::fromUtf8(Expected().deleting));
        platform::DesktopShortcut shortcut;
        shortcut.file = "/nowhere/Dustrel.desktop";
        shortcut.name = "Dustrel";
        shortcut.targetPath = "/usr/bin/dustrel";
        // The escape ends at the "l", which is not a hex digit, so the text holds the single
        // control character 1 between the two words.
        shortcut.description = "two\x01lines";
        QString what;
        try {
            platform::DesktopEntryText(shortcut);
        } catch (const std::exception& error) {
            what = QString::fromStdString(error.what());
        }
        QCOMPARE(what, QString::fromUtf8(Expected().badField));

        // Emptied so that the message of the shortcut above cannot stand in for one that was not
        // thrown.
        what.clear();
        try {
            // No bytes at all, which is shorter than a header. The second argument is the name
            // that the message quotes.
            platform::ParseShellLink({}, "x.lnk");
        } catch (const platform::ShellLinkError& error) {
            what = QString::fromStdString(error.what());
        }
        QCOMPARE(what, QString::fromUtf8(Expected().badLink));
    }

    // The English forms the engine compares and stores stay English.
    void storedFormsStayEnglish()
    {
        // Runs with the translations already installed, so under the German and French desktops it
        // shows that these forms bypass them.
        QCOMPARE(QString::fromStdString(dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThan, 30)),
                 QStringLiteral("> 30 Days"));
        QCOMPARE(QString::fromStdString(dustrel::FormatSubDirText(true)), QStringLiteral("Yes"));
        QCOMPARE(QString::fromUtf8(dustrel::sweeptext::kSearching.data()), QStringLiteral("Searching!!"));
    }
};

QTEST_MAIN(WordingLanguageTest)
#include "tst_WordingLanguage.moc"
