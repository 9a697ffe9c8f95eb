// The rule list edited from a terminal, read back as the main window reads
// the settings: what --add-rule stores is what the rule editor would have
// written, --rules prints the list as it shows, --remove-rule takes out one
// rule, and whatever they refuse leaves the settings file as it was.

#include "main_program/windows/SettingsStore.h"

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using dustrel::SweepRule;

// Edits the rule list through --add-rule and --remove-rule in a child process, then reads the
// result in the test's own process with ReadSettings, or as text through --rules. Run starts the
// program and Add is the short way for rules that must be accepted; Hive is the settings file both
// sides share. Tests of refusals keep the file's bytes from before and compare them after each
// command. The last test holds the settings' lock itself while the program runs, so it forks by
// hand instead of using Run.
const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

// With standard error merged, an empty output shows that a command was silent on both streams, and
// warnings and errors can be compared in full.
const testsupport::RunOptions kNoDisplay{.mergeStderr = true,
                                         .environment = {"TZ=UTC0", "LC_ALL=C.UTF-8"},
                                         .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

class TerminalRules : public ::testing::Test {
protected:
    fs::path Hive() const { return home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg"; }

    testsupport::ProgramRun Run(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), kProgram);
        return testsupport::RunProgram(arguments, {}, kNoDisplay);
    }

    // Adds a rule and expects it to be taken.
    void Add(const std::vector<std::string>& texts) const
    {
        // The assertions below leave only this helper when they fail, not the test that called it.
        std::vector<std::string> arguments = {"--add-rule"};
        arguments.insert(arguments.end(), texts.begin(), texts.end());
        const testsupport::ProgramRun run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        // A location that does not exist is added with the rule list's warning.
        if (texts[0].empty() || fs::exists(texts[0])) {
            ASSERT_EQ(run.output, "");
        }
    }

    // The folder has to exist, or each rule added for it would draw the warning about a missing
    // location.
    void SetUp() override { fs::create_directories(tree_); }

    testsupport::TestHome home_;
    // Kept as a string because it is joined into arguments and expected messages. It is built from
    // home_, which must therefore be declared first.
    std::string tree_ = (home_.Root() / "tree").string();
};

// The texts that follow --add-rule, and the rule that must then be in the settings.
struct AddCase {
    std::vector<std::string> texts;
    SweepRule stored;
};

// The cases build on one another: each adds to the same list, and the whole list is compared after
// every step, so a rule put in the wrong place or a changed earlier one shows at once.
TEST_F(TerminalRules, AddedRulesReadBackAsTheEditorWritesThem)
{
    const std::string loc = tree_;
    // Arguments left out become two blanks for age and size and "Yes" for subfolders, while "No"
    // is stored as one blank. Numbers are stored with commas between thousands: 2048 becomes
    // 2,048, and 1.000 is read as a thousand and becomes 1,000. "None" means no criterion, and an
    // empty location becomes "/".
    const AddCase cases[] = {
        // The editor's defaults for a new rule: no criteria, subfolders on.
        {{loc, "*.tmp"}, {loc, "*.tmp", "  ", "  ", "Yes"}},
        {{loc, "*.log", "> 30 Days", "> 1,000 KBytes", "No"}, {loc, "*.log", "> 30 Days", "> 1,000 KBytes", " "}},
        // Read as the editor reads a row, written as its OK writes one.
        {{loc, "*.bak", ">=7 Days", "<=2048 Bytes", "Yes"}, {loc, "*.bak", ">=7 Days", "<=2,048 Bytes", "Yes"}},
        {{loc, "a b", "None", "= 1.000 KBytes"}, {loc, "a b", "  ", "= 1,000 KBytes", "Yes"}},
        {{loc, "", "", "  ", " "}, {loc, "", "  ", "  ", " "}},
        {{"", "*.old"}, {"/", "*.old", "  ", "  ", "Yes"}},
    };
    std::vector<SweepRule> expected;
    std::string lines;
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.texts[1]);
        Add(c.texts);
        expected.push_back(c.stored);
        const SweepRule& s = c.stored;
        // --rules prints the five texts in this order with tabs between them, the blanks of an
        // unset criterion included. None of these texts needs escaping, so they can be joined as
        // they are.
        lines += s.Location + "\t" + s.FileSpecs + "\t" + s.AgeText + "\t" + s.SizeText + "\t" + s.SubDirText + "\n";
        EXPECT_EQ(dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly).Rules, expected);
    }
    const testsupport::ProgramRun listed = Run({"--rules"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.output, lines);
}

// Each rule has to stay one line of five fields whatever its texts hold. A tab or line break is
// therefore shown as \t or \n, and a backslash is doubled so that the two cannot be confused.
TEST_F(TerminalRules, RulesShowEachTextOnOneLine)
{
    Add({tree_ + "/tab\there", "new\nline", "> 1 Days", "", "Yes"});
    Add({tree_ + "/back\\slash", "*"});
    // Expected as octal: ESC is \033, BEL \007 and the stray byte FF \377. C2 9B is valid UTF-8
    // but a control character, so it is escaped as \302\233, while the letter C3 A9 stays as it
    // is.
    Add({tree_ + "/\x1b]0;t\x07\xff\xc2\x9b\xc3\xa9", "*"});
    const testsupport::ProgramRun listed = Run({"--rules"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.output, tree_ + "/tab\\there\tnew\\nline\t> 1 Days\t  \tYes\n" + tree_
                                 + "/back\\\\slash\t*\t  \t  \tYes\n" + tree_
                                 + "/\\033]0;t\\007\\377\\302\\233\xc3\xa9\t*\t  \t  \tYes\n");
    // An argument too many is refused with status 1; the refused texts and rule numbers further
    // down end with 2.
    const testsupport::ProgramRun extra = Run({"--rules", "--all"});
    EXPECT_EQ(extra.status, 1);
    EXPECT_EQ(extra.output, "Dustrel: unknown argument \"--all\" after --rules (see Dustrel --help)\n");
}

TEST_F(TerminalRules, RemovingTakesOutOneRuleAndKeepsTheOtherSettings)
{
    // A window's layout and options, which the rule commands leave alone.
    testsupport::WriteFile(Hive(), "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n"
                                   "\"Recycle\"=\"0\"\n\"Save\"=\"0\"\n\"Width\"=\"777\"\n\"Style\"=\"List\"\n");
    // The file has no Files section yet, so the first of these has to create it beside the
    // Settings section.
    for (const char* spec : {"*.one", "*.two", "*.three"})
        Add({tree_, spec});
    // Numbers count from 1, so 2 is "*.two"; counting from 0 would take out "*.three".
    const testsupport::ProgramRun removed = Run({"--remove-rule", "2"});
    ASSERT_EQ(removed.status, 0) << removed.output;
    const dustrel::StoredSettings settings = dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly);
    ASSERT_EQ(settings.Rules.size(), 2u);
    EXPECT_EQ(settings.Rules[0].FileSpecs, "*.one");
    EXPECT_EQ(settings.Rules[1].FileSpecs, "*.three");
    EXPECT_FALSE(settings.Recycle);
    EXPECT_FALSE(settings.Save);
    EXPECT_EQ(settings.Width, 777);
    EXPECT_EQ(settings.Style, "List");
}

// A rule the rule list would mark is added all the same, with the list's
// warning on standard error.
TEST_F(TerminalRules, AddingSaysWhatTheRuleListWouldWarnOf)
{
    // A location that exists but is no folder, for the third case.
    testsupport::WriteFile(tree_ + "/file", "");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--add-rule", tree_, "*.tmp"}, ""},
        {{"--add-rule", tree_ + "/gone", "*.tmp"},
         "Dustrel: This location does not exist: the sweep passes over it\n"},
        {{"--add-rule", tree_ + "/file", "*.tmp"}, "Dustrel: This location is not a folder: the sweep passes over it\n"},
        {{"--add-rule", "/usr", "*"},
         "Dustrel: This rule takes every file of a system folder or of the home folder: the log-in sweep (-a) "
         "leaves it out\n"},
    };
    // Grows by one with each case, so a rule that was only warned about and not stored is noticed.
    std::size_t added = 0;
    for (const auto& [arguments, warning] : cases) {
        SCOPED_TRACE(arguments[1]);
        const testsupport::ProgramRun run = Run(arguments);
        // A warning does not make the command fail.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, warning);
        EXPECT_EQ(dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly).Rules.size(), ++added);
    }
}

// A command line, and the complete message it must be refused with.
struct RefusedCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST_F(TerminalRules, RefusedTextsAndNumbersChangeNothing)
{
    // Two rules, so that the messages name the range 1 to 2 and 3 is the first number beyond it.
    Add({tree_, "*.keep"});
    Add({tree_, "*.also"});
    const std::string before = testsupport::ReadFile(Hive());
    // Units count only in the spelling of the rule list: "days" stays with the number, and '30
    // days' is no integer. A dot is taken only between thousands, so 1.5 fails where 1.000 is
    // accepted above. The comparison is two characters wide, which is why '> ' needs its blank and
    // '>=' has none after it. A rule number must be a number as a whole, so 1x is not read as 1.
    const RefusedCase cases[] = {
        {{"--add-rule", tree_, "*", "> 30 days"}, "Dustrel: '30 days' is not a valid integer value\n"},
        {{"--add-rule", tree_, "*", "", "> 1.5 KBytes"}, "Dustrel: '1.5' is not a valid integer value\n"},
        {{"--add-rule", tree_, "*", "30"},
         "Dustrel: the age '30' has no comparison; write it as the rule list shows it, such as '> 30 Days'\n"},
        {{"--add-rule", tree_, "*", "", "100 KBytes"},
         "Dustrel: the size '100 KBytes' has no comparison; write it as the rule list shows it, such as "
         "'> 100 KBytes'\n"},
        // As the sweep would read them, not as they were meant.
        {{"--add-rule", tree_, "*", ">= 7 Days"},
         "Dustrel: the age '>= 7 Days' would read as '= 7 Days'; the rule list writes the comparison as '> ', "
         "'< ', '= ', '>=' or '<=' before the number\n"},
        {{"--add-rule", tree_, "*", "", ">100 KBytes"},
         "Dustrel: the size '>100 KBytes' would read as no criterion; the rule list writes the comparison as "
         "'> ', '< ', '= ', '>=' or '<=' before the number\n"},
        {{"--add-rule", tree_, "*", "> -3 Days"}, "Dustrel: the age '> -3 Days' is below 0 days\n"},
        {{"--add-rule", tree_, "*", "", "", "yes"}, "Dustrel: subfolders are 'Yes' or 'No', not 'yes'\n"},
        {{"--add-rule", tree_},
         "Dustrel: --add-rule takes LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]] [--except PATTERNS] (see Dustrel "
         "--help)\n"},
        {{"--remove-rule", "0"}, "Dustrel: there is no rule '0': the rules are 1 to 2 (see Dustrel --rules)\n"},
        {{"--remove-rule", "3"}, "Dustrel: there is no rule '3': the rules are 1 to 2 (see Dustrel --rules)\n"},
        {{"--remove-rule", "-1"}, "Dustrel: there is no rule '-1': the rules are 1 to 2 (see Dustrel --rules)\n"},
        {{"--remove-rule", "1x"}, "Dustrel: there is no rule '1x': the rules are 1 to 2 (see Dustrel --rules)\n"},
        {{"--remove-rule"},
         "Dustrel: --remove-rule takes the number of one rule, from 1 (see Dustrel --rules)\n"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const testsupport::ProgramRun run = Run(c.arguments);
        // Missing arguments also end with 2 here, as a bad value does.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, c.message);
        // Compared byte by byte after every case, so the one that touched the file is the one
        // reported.
        EXPECT_EQ(testsupport::ReadFile(Hive()), before);
    }
}

TEST_F(TerminalRules, RemovingFromAnEmptyListSaysSo)
{
    const testsupport::ProgramRun run = Run({"--remove-rule", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "Dustrel: there is no rule '1': the rule list is empty (see Dustrel --rules)\n");
    // With no rule added there is no settings file, and a refusal must not create one.
    EXPECT_FALSE(fs::exists(Hive()));
}

// A damaged settings file is never written over; the error names the file
// and the line, as the window's does.
TEST_F(TerminalRules, DamagedSettingsAreLeftAsTheyAre)
{
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n"
                                "\"Count\"=\"1\"\nthis is no value\n";
    testsupport::WriteFile(Hive(), damaged);
    // The two commands that write, and the one that only reads, must all stop at the damage.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--add-rule", tree_, "*.tmp"}, {"--remove-rule", "1"}, {"--rules"}}) {
        SCOPED_TRACE(arguments[0]);
        const testsupport::ProgramRun run = Run(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(Hive().string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("line 5"), std::string::npos) << run.output;
        EXPECT_EQ(testsupport::ReadFile(Hive()), damaged);
    }
}

// Another program holding the settings' lock (a window saving) makes the
// rule command wait, and it then adds to what that program wrote instead
// of writing over it.
TEST_F(TerminalRules, AddingWaitsForTheLockAndKeepsWhatWasWrittenMeanwhile)
{
    // Also leaves the lock file behind, which the open below expects to find, as it does not
    // create one.
    Add({tree_, "*.first"});
    const fs::path lockPath = Hive().string() + ".lock";
    // A forked child shares this descriptor and the lock on it. O_CLOEXEC closes its copy when the
    // program starts, so the program has to ask for the lock on a descriptor of its own.
    const int lock = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    // Forked by hand because the test has to act while the program is still waiting.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            unsetenv(name);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        testsupport::detail::ExecArgv({kProgram, "--add-rule", tree_, "*.third"});
    }
    // The kernel lists a waiting lock with "->" in front of it.
    bool waiting = false;
    // Looks up to 6000 times, 10 ms apart, so for about a minute at most. The file is opened anew
    // each time to get a fresh list, and the blanks around the process number keep 123 from
    // matching 1234.
    for (int i = 0; i < 6000 && !waiting; ++i) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("->") != std::string::npos && line.find("FLOCK") != std::string::npos
                && line.find(" " + std::to_string(child) + " ") != std::string::npos)
                waiting = true;
        if (!waiting)
            usleep(10000);
    }
    // Does not end the test, so the lock is still released and the child waited for.
    EXPECT_TRUE(waiting);
    // What a window saves while it holds the lock.
    std::string text = testsupport::ReadFile(Hive());
    const std::size_t count = text.find("\"Count\"=\"1\"");
    ASSERT_NE(count, std::string::npos) << text;
    // 11 is the length of "Count"="1" with its quotes. The count and the new rule go in together,
    // so the list is complete when the program reads it.
    text.replace(count, 11, "\"Count\"=\"2\"\n\"Path2\"=\"" + tree_ + "\"\n\"Spec2\"=\"*.second\"");
    testsupport::WriteFile(Hive(), text);
    // Only after the write: released earlier, the lock could let the program read the old list.
    flock(lock, LOCK_UN);
    close(lock);

    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> specs;
    for (const SweepRule& rule : dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly).Rules)
        specs.push_back(rule.FileSpecs);
    // Had the program read the list before it got the lock, its own write would have dropped
    // "*.second".
    EXPECT_EQ(specs, (std::vector<std::string>{"*.first", "*.second", "*.third"}));
}

} // namespace
