// The terminal in the user's language, on the real program without a
// display: --help, the errors, the question and its answer letters and the
// summaries in German and French, every text exactly the English one under
// an English or C locale, and what programs read (--json, --rules) the same
// in every language. The locales need not be generated: the language comes
// from the variables themselves.

#include "main_program/windows/CommandLine.h"
#include "main_program/windows/SettingsStore.h"

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/Terminal.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

// The desktops the tests speak to: the variables that choose the language.
const std::vector<std::string> kGerman = {"LANGUAGE=", "LC_ALL=de_DE.UTF-8"};
// LANGUAGE is emptied because it outranks LC_ALL: a value inherited from the desktop that runs the
// tests would otherwise choose the language.
const std::vector<std::string> kFrench = {"LANGUAGE=", "LC_ALL=fr_FR.UTF-8"};
// English, however it is asked for: LANGUAGE counts only beside a messages
// locale that is not C, as with gettext.
const std::vector<std::vector<std::string>> kEnglishOnes = {
    {"LANGUAGE=", "LC_ALL=C"},
    {"LANGUAGE=", "LC_ALL=C.UTF-8"},
    {"LANGUAGE=", "LC_ALL=en_US.UTF-8"},
    {"LANGUAGE=de:fr", "LC_ALL=C.UTF-8"},
    {"LANGUAGE=en:de", "LC_ALL=de_DE.UTF-8"},
};

// A test stores its rule in this process with Store or StoreRecycling, then starts the program as
// a child that reads the same settings under home_. Run captures its output and can put another
// command in front of it; RunOnTerminal gives it a pseudo-terminal, for the question that wants an
// answer typed.
class TerminalLanguage : public ::testing::Test {
protected:
    // Also called by tests between their cases, to bring back files a sweep has deleted, so it has
    // to work on a tree that exists already. The contents matter: 2 and 3 bytes make the "2 files
    // (5 bytes)" that the expected summaries name in each language.
    void SetUp() override
    {
        fs::create_directories(tree_);
        testsupport::WriteFile(tree_ / "a.tmp", "aa");
        testsupport::WriteFile(tree_ / "b.tmp", "bbb");
    }

    // One rule for the tree's *.tmp files; deleted for good, so that no
    // trash is touched.
    void Store(bool confirm) const
    {
        dustrel::StoredSettings settings;
        settings.Recycle = false;
        settings.Confirm = confirm;
        settings.Rules = {{tree_.string(), "*.tmp", "  ", "  ", "Yes"}};
        dustrel::WriteSettings(settings, false);
    }

    std::vector<std::string> Environment(const std::vector<std::string>& language) const
    {
        // XDG_RUNTIME_DIR points into the test's home because D-Bus clients without an address in
        // the environment look for a bus socket there; the desktop's own session bus must not be
        // found.
        std::vector<std::string> environment = {"TZ=UTC0", "XDG_RUNTIME_DIR=" + home_.Root().string()};
        environment.insert(environment.end(), language.begin(), language.end());
        return environment;
    }

    // `before` holds the words of a command that is to start the program, such as
    // dbus-run-session. With mergeStderr false the result holds standard output alone.
    testsupport::ProgramRun Run(std::vector<std::string> arguments, const std::vector<std::string>& language,
                                bool mergeStderr = true, std::vector<std::string> before = {}) const
    {
        arguments.insert(arguments.begin(), kProgram);
        // Inserted after the program's name and thus in front of it: the final order is `before`,
        // the program, its arguments.
        arguments.insert(arguments.begin(), before.begin(), before.end());
        // The unset list clears what the calling desktop has set, while a case may still name LANG
        // or DISPLAY in `language`. That relies on RunProgram removing variables before it sets
        // the given ones.
        return testsupport::RunProgram(
            arguments, {},
            {.mergeStderr = mergeStderr,
             .environment = Environment(language),
             .unset = before.empty() ? std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                                                "DBUS_SESSION_BUS_ADDRESS", "LANG", "LC_MESSAGES"}
                                     // A private bus names its own address.
                                     : std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG",
                                                                "LC_MESSAGES"}});
    }

    // The stored rule with deletion into the trash, without the question.
    void StoreRecycling() const
    {
        dustrel::StoredSettings settings;
        settings.Recycle = true;
        // The sweep that uses this runs without a terminal, where nobody could answer a question.
        settings.Confirm = false;
        settings.Rules = {{tree_.string(), "*.tmp", "  ", "  ", "Yes"}};
        dustrel::WriteSettings(settings, false);
    }

    // Runs the program on a pseudo-terminal and types `answer` once the
    // question ("[y/N] ", "[j/N] ", "[o/N] ") is on it.
    testsupport::ProgramRun RunOnTerminal(std::vector<std::string> arguments, const std::vector<std::string>& language,
                                          const std::string& answer) const
    {
        arguments.insert(arguments.begin(), kProgram);
        // Built before the fork and kept in a variable, because the child's putenv stores pointers
        // into these strings instead of copying them.
        const std::vector<std::string> environment = Environment(language);
        int master = -1;
        // The child gets the new terminal as its standard input, output and error; the parent
        // reads and types through `master`.
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid < 0)
            return {};
        if (pid == 0) {
            // Removal comes first, so that a variable a case sets again in the next loop survives.
            for (const char* name :
                 {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "LANG", "LC_MESSAGES"})
                unsetenv(name);
            for (const std::string& entry : environment)
                putenv(const_cast<char*>(entry.c_str()));
            // Replaces the child's process image. If it returned, the child would go on into the
            // parent's half below.
            testsupport::detail::ExecArgv(arguments);
        }
        testsupport::ProgramRun run;
        bool answered = false;
        run.output = testsupport::ReadTerminal(master, [&](const std::string& shown) {
            // "/N] " is the part of the prompt common to all three languages. The flag keeps the
            // answer from being typed again when more text arrives.
            if (!answered && shown.find("/N] ") != std::string::npos) {
                answered = true;
                // The answer carries its own newline, since a terminal in line mode hands input to
                // the program only once the line is complete.
                EXPECT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
            }
        });
        close(master);
        int status = 0;
        // Collects the child, which would otherwise stay a zombie, and fetches the status that
        // ExitCode turns into the exit code.
        waitpid(pid, &status, 0);
        run.status = testsupport::detail::ExitCode(status);
        return run;
    }

    // Declared before tree_, which is initialized from it.
    testsupport::TestHome home_;
    fs::path tree_ = home_.Root() / "tree";
};

// Counts newlines, so a last line without one would not be counted.
std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(TerminalLanguage, HelpInEachLanguageAndExactlyTheEnglishOtherwise)
{
    // No application object in this process: the English texts themselves.
    const std::string english = dustrel::HelpText();
    // Makes sure that the text all others are compared with is the English help, and not empty.
    ASSERT_TRUE(english.starts_with("Usage: Dustrel [-a | -h | -u | --list"));
    for (const std::vector<std::string>& language : kEnglishOnes) {
        SCOPED_TRACE(language[0] + " " + language[1]);
        const testsupport::ProgramRun run = Run({"--help"}, language);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, english);
    }

    const struct {
        const std::vector<std::string>& language;
        const char* first;
        const char* line;
        const char* last;
    } cases[] = {
        {kGerman, "Aufruf: Dustrel [-a | -h | -u | --list [--null | --json] [--at DATUM] | --rules\n",
         "\n  -h             öffnet nur die Hilfe\n",
         "Mehr in der Handbuchseite dustrel(1), wo sie installiert ist.\n"},
        {kFrench, "Usage\u00a0: Dustrel [-a | -h | -u | --list [--null | --json] [--at DATE] | --rules\n",
         "\n  -h             ouvre seulement l'aide\n",
         "Plus d'informations dans la page de manuel dustrel(1), là où elle est installée.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language[1]);
        const testsupport::ProgramRun run = Run({"--help"}, c.language);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.output.starts_with(c.first)) << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
        EXPECT_TRUE(run.output.ends_with(c.last)) << run.output;
        // The same lines as the English one, each within a terminal's 80
        // columns.
        EXPECT_EQ(Lines(run.output), Lines(english));
        std::size_t start = 0;
        for (std::size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = run.output.substr(start, end - start);
            std::size_t columns = 0;
            // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and
            // are passed over. "ö" is 0xc3 0xb6; the first byte counts, the second does not, which
            // makes one column.
            for (const char byte : line)
                columns += (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
            EXPECT_LE(columns, 80u) << line;
        }
    }
    // The first language of LANGUAGE that has a translation decides.
    EXPECT_TRUE(Run({"--help"}, {"LANGUAGE=fr:de", "LC_ALL=de_DE.UTF-8"}).output.starts_with("Usage\u00a0: Dustrel"));
    // LANG alone is enough when the case names no LC_ALL. Run clears the inherited LANG and
    // LC_MESSAGES, so only this value is in play.
    EXPECT_TRUE(Run({"--help"}, {"LANGUAGE=", "LANG=de_DE.UTF-8"}).output.starts_with("Aufruf: Dustrel"));
}

TEST_F(TerminalLanguage, ErrorsInEachLanguage)
{
    // No rule is stored in this test, and the message for --remove-rule 7 depends on that: it says
    // the list is empty. An unknown argument after --list or --sweep ends with 1, the other errors
    // here with 2.
    const struct {
        std::vector<std::string> language;
        std::vector<std::string> arguments;
        int status;
        std::string output;
    } cases[] = {
        {{"LC_ALL=C"},
         {"--list", "--bogus"},
         1,
         "Dustrel: unknown argument \"--bogus\" after --list (see Dustrel --help)\n"},
        {kGerman,
         {"--list", "--bogus"},
         1,
         "Dustrel: unbekanntes Argument „--bogus“ nach --list (siehe Dustrel --help)\n"},
        {kFrench,
         {"--list", "--bogus"},
         1,
         "Dustrel\u00a0: argument inconnu «\u00a0--bogus\u00a0» après --list (voir Dustrel --help)\n"},
        {kGerman,
         {"--remove-rule", "7"},
         2,
         "Dustrel: es gibt keine Regel „7“: die Regelliste ist leer (siehe Dustrel --rules)\n"},
        {kFrench,
         {"--add-rule", "/tmp", "*", "30"},
         2,
         "Dustrel\u00a0: l'âge «\u00a030\u00a0» n'a pas de comparaison\u00a0; écrivez-le comme la liste des règles "
         "l'affiche, par exemple «\u00a0> 30 Days\u00a0»\n"},
        // Without a display.
        {kGerman,
         {"-a"},
         2,
         "Dustrel: Keine Anzeige, um ein Fenster zu öffnen; `Dustrel --help` nennt, was ohne eine läuft\n"},
        {kFrench, {"--x"}, 2, "Dustrel\u00a0: option inconnue «\u00a0--x\u00a0»\n"},
        // A display that is named but answers nobody: said while the
        // application object is being made.
        {{"LANGUAGE=", "LC_ALL=fr_FR.UTF-8", "DISPLAY=:4711", "QT_QPA_PLATFORM=xcb"},
         {"-a"},
         2,
         "Dustrel\u00a0: aucun affichage pour ouvrir une fenêtre\u00a0; `Dustrel --help` liste ce qui fonctionne "
         "sans\n"},
        {{"LC_ALL=C"}, {"--x"}, 2, "Dustrel: unknown option '--x'\n"},
        // A name's bytes stay as they are, a '%' of its own included.
        {kGerman,
         {"--sweep", "--x%1\xff"},
         1,
         "Dustrel: unbekanntes Argument „--x%1\xff“ nach --sweep (siehe Dustrel --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const testsupport::ProgramRun run = Run(c.arguments, c.language);
        EXPECT_EQ(run.status, c.status);
        // The whole output has to match, with standard error merged in, so an extra warning from a
        // library would fail the case too.
        EXPECT_EQ(run.output, c.output);
    }
}

TEST_F(TerminalLanguage, WhatProgramsReadIsTheSameInEveryLanguage)
{
    Store(false);
    const std::vector<std::string> english = {"LANGUAGE=", "LC_ALL=C.UTF-8"};
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--list", "--json"}, {"--list"}, {"--rules"}}) {
        SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : ""));
        // Standard error is left out here and below: only what another program would read has to
        // be equal.
        const testsupport::ProgramRun before = Run(arguments, english, false);
        ASSERT_EQ(before.status, 0);
        // Guards the comparison that follows, which two empty outputs would also pass. --rules
        // shows the pattern, the listings show the file.
        ASSERT_NE(before.output.find(arguments[0] == "--rules" ? "*.tmp" : "a.tmp"), std::string::npos)
            << before.output;
        for (const auto& language : {kGerman, kFrench}) {
            const testsupport::ProgramRun run = Run(arguments, language, false);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, before.output);
        }
    }
    // The sweep's JSON keeps its English keys and values; the person reads
    // the summary in German.
    const testsupport::ProgramRun run = Run({"--sweep", "--json"}, kGerman, false);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\"outcome\": \"deleted\"}"), std::string::npos) << run.output;
    // The total covers "aa" and "bbb", 2 + 3 = 5 bytes.
    EXPECT_NE(run.output.find("{\"files\": 2, \"bytes\": 5, \"failed\": 0}\n"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tree_ / "a.tmp"));
}

TEST_F(TerminalLanguage, TheQuestionTakesTheLanguagesYesAndY)
{
    // y and yes are taken in every language, the local letter only in its own: j deletes in German
    // but not in French or English, and o deletes in French but not in German. Ja and OUI show
    // that whole words count and case does not.
    const struct {
        const char* name;
        std::vector<std::string> language;
        std::string answer;
        bool deleted;
        std::string question;
        std::string after;
    } cases[] = {
        {"German j", kGerman, "j\n", true, "Dustrel hat 2 Dateien (5 Bytes) gefunden. Löschen? [j/N] ",
         "2 Dateien (5 Bytes) gelöscht"},
        {"German Ja", kGerman, "Ja\n", true, "[j/N] ", "2 Dateien (5 Bytes) gelöscht"},
        {"German y", kGerman, "y\n", true, "[j/N] ", "2 Dateien (5 Bytes) gelöscht"},
        {"German n", kGerman, "n\n", false, "[j/N] ", "Nichts wurde gelöscht."},
        {"German o", kGerman, "o\n", false, "[j/N] ", "Nichts wurde gelöscht."},
        {"French o", kFrench, "o\n", true, "Dustrel a trouvé 2 fichiers (5 octets). Supprimer\u00a0? [o/N] ",
         "2 fichiers (5 octets) supprimés"},
        {"French OUI", kFrench, "OUI\n", true, "[o/N] ", "2 fichiers (5 octets) supprimés"},
        {"French yes", kFrench, "yes\n", true, "[o/N] ", "2 fichiers (5 octets) supprimés"},
        {"French j", kFrench, "j\n", false, "[o/N] ", "Rien n'a été supprimé."},
        {"English y",
         {"LC_ALL=C"},
         "y\n",
         true,
         "Delete 2 files (5 bytes) found by Dustrel? [y/N] ",
         "Deleted 2 files (5 bytes)"},
        {"English j", {"LC_ALL=C"}, "j\n", false, "[y/N] ", "Nothing was deleted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have deleted the files, and each question has to find two again.
        SetUp();
        Store(true);
        const testsupport::ProgramRun run = RunOnTerminal({"--sweep"}, c.language, c.answer);
        // A declined question is no failure: the exit code is 0 whether or not anything was
        // deleted.
        EXPECT_EQ(run.status, 0) << run.output;
        // Searched for, not compared as a whole, because the terminal's output also holds the
        // echoed answer and what else the sweep prints.
        EXPECT_NE(run.output.find(c.question), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.after), std::string::npos) << run.output;
        EXPECT_EQ(fs::exists(tree_ / "a.tmp"), !c.deleted);
    }
}

// A record of the last deletion that cannot be read, and why, in the
// language.
TEST_F(TerminalLanguage, ADamagedRecordIsSaidInTheLanguage)
{
    const struct {
        std::vector<std::string> language;
        std::string output;
    } cases[] = {
        {{"LC_ALL=C"},
         "Dustrel: the record of the last deletion cannot be used (line 1 is not the record's header). It "
         "has been set aside; nothing in the trash was touched.\n"},
        {kGerman, "Dustrel: Der Eintrag der letzten Löschung ist nicht verwendbar (Zeile 1 ist nicht der Kopf des "
                  "Eintrags). Er wurde beiseitegelegt; im Papierkorb wurde nichts angerührt.\n"},
        {kFrench,
         "Dustrel\u00a0: l'enregistrement de la dernière suppression est inutilisable (la ligne 1 n'est pas "
         "l'en-tête de l'enregistrement). Il a été mis de côté\u00a0; rien n'a été touché dans la corbeille.\n"},
    };
    for (const auto& c : cases) {
        // The last entry, not the second: the English case has only one.
        SCOPED_TRACE(c.language.back());
        // Written again for each case, because the run before has set the damaged record aside.
        testsupport::WriteFile(home_.StateHome() / "dustrel/last-deletion", "no record\n");
        const testsupport::ProgramRun run = Run({"--undo"}, c.language);
        EXPECT_EQ(run.status, 2);
        // The reason names the record's file first.
        std::string output = c.output;
        const std::size_t open = output.find('(') + 1;
        output.insert(open, (home_.StateHome() / "dustrel/last-deletion").string() + ": ");
        EXPECT_EQ(run.output, output);
    }
}

// The notification after a sweep nobody watched, its Undo button and what
// Undo says, on a notification service of the test's own.
TEST_F(TerminalLanguage, TheNotificationAndItsUndoInEachLanguage)
{
    const struct {
        std::vector<std::string> language;
        std::string summary;
        std::string action;
        std::string restored;
    } cases[] = {
        {kGerman, "Dustrel\tdustrel\t2 Dateien (5 Bytes) in den Papierkorb verschoben\t", "\tundo,Rückgängig\t",
         "2 Dateien wiederhergestellt"},
        {kFrench, "Dustrel\tdustrel\t2 fichiers (5 octets) mis à la corbeille\t", "\tundo,Annuler\t",
         "2 fichiers restaurés"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language[1]);
        SetUp();
        StoreRecycling();
        // The probe claims the notification service on a private bus, starts the sweep and presses
        // the button whose key is undo. --actions is needed for it to report that it supports
        // buttons. Its standard output holds one line for each notification; the sweep's own goes
        // to the null device.
        const testsupport::ProgramRun run =
            Run({"--sweep"}, c.language, false,
                {"dbus-run-session", "--", NOTIFICATION_PROBE, "--actions", "--answer=undo"});
        // The probe passes on the program's exit code. Its own failures show as 125 without a
        // usable bus, 126 after a crash and 127 when the program did not start.
        ASSERT_EQ(run.status, 0) << run.output;
        // rfind from position 0 finds the text only at the very start, so this must be the first
        // notification. The tab at the end of the expected text makes the summary match as a whole
        // field.
        EXPECT_EQ(run.output.rfind(c.summary, 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.action), std::string::npos) << run.output;
        // What Undo says has to arrive as a notification as well, since nothing else the program
        // writes reaches this output.
        EXPECT_NE(run.output.find(c.restored), std::string::npos) << run.output;
        // The text alone would not prove it: the file itself has to be back in its place.
        EXPECT_TRUE(fs::exists(tree_ / "a.tmp"));
    }
}

} // namespace
