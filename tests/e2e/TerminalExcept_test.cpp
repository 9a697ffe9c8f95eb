// Rules with an exception, from the terminal to the scanner and back: added
// with --add-rule ... --except, printed by --rules, kept with their rules by
// --remove-rule, and left out by --list and its JSON, on a real tree.

#include "main_program/windows/SettingsStore.h"

#include "tests/support/Files.h"
#include "tests/support/HiveText.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::SweepRule;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

// Standard error is merged into the output, so the tests below can compare error messages through
// run.output, and an empty output means that neither stream said anything. Zone and locale are
// fixed to keep the texts the same on every machine.
const testsupport::RunOptions kNoDisplay{.mergeStderr = true,
                                         .environment = {"TZ=UTC0", "LC_ALL=C.UTF-8"},
                                         .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

// Rules reach the program in two ways: WriteRules puts the settings file there directly, or a test
// runs --add-rule. Either way the program is a process of its own that reads the file at Hive(),
// and the tests look at the result through its output or through ReadSettings in this process.
// GoogleTest builds a new fixture for each test, so no rule or file carries over.
class TerminalExcept : public ::testing::Test {
protected:
    fs::path Hive() const { return home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg"; }

    testsupport::ProgramRun Run(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), kProgram);
        return testsupport::RunProgram(arguments, {}, kNoDisplay);
    }

    // The paths --list prints, below the tree.
    std::set<std::string> Listed() const
    {
        const testsupport::ProgramRun run = Run({"--list", "--null"});
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(run.status, 0) << run.output;
        std::set<std::string> paths;
        std::size_t from = 0;
        // Each record ends with a NUL, so a path may hold a newline. Text after the last NUL would
        // not count as a record.
        for (std::size_t end; (end = run.output.find('\0', from)) != std::string::npos; from = end + 1) {
            const std::string record = run.output.substr(from, end - from);
            // The path is all that follows the second tab, its own tabs included: in
            // "x\ty\t/h/tree/a.tmp" the tabs are at 1 and 3, and the path starts at 4.
            const std::string path = record.substr(record.find('\t', record.find('\t') + 1) + 1);
            // Drops the tree and the slash after it: with "/h/tree", 7 characters long,
            // "/h/tree/cache/b.tmp" becomes "cache/b.tmp". A path shorter than the tree would make
            // substr throw.
            paths.insert(path.substr(tree_.size() + 1));
        }
        return paths;
    }

    // A settings file as an older build writes it: the five texts of each
    // rule, and an exception only where one is given.
    void WriteRules(const std::vector<SweepRule>& rules) const
    {
        std::string text = "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
        text += testsupport::HiveValue("Count", std::to_string(rules.size()));
        for (std::size_t i = 0; i < rules.size(); ++i) {
            // The value names count from 1 while the vector counts from 0, so rules[0] is stored
            // as Path1, Spec1 and so on.
            const std::string n = std::to_string(i + 1);
            text += testsupport::HiveValue("Path" + n, rules[i].Location);
            text += testsupport::HiveValue("Spec" + n, rules[i].FileSpecs);
            text += testsupport::HiveValue("Age" + n, rules[i].AgeText);
            text += testsupport::HiveValue("Size" + n, rules[i].SizeText);
            text += testsupport::HiveValue("Sub" + n, rules[i].SubDirText);
            if (!rules[i].Except.empty())
                text += testsupport::HiveValue("Except" + n, rules[i].Except);
        }
        testsupport::WriteFile(Hive(), text);
    }

    // The names differ in case and depth on purpose: Build beside src/build, and keep.tmp beside
    // f.KEEP, tell a match on the whole name from one on its ending, and a folder's name from a
    // file's.
    void MakeTree() const
    {
        for (const char* name : {"a.tmp", "keep.tmp", "Important.tmp", "cache/b.tmp", "cache/keep.tmp",
                                 "Build/c.tmp", "src/build/d.tmp", "src/e.tmp", "src/f.KEEP"})
            testsupport::MakeFile(fs::path(tree_) / name, 1);
    }

    void SetUp() override { fs::create_directories(tree_); }

    // Must stay above tree_, whose initializer calls home_.Root(); members are initialized in the
    // order they are declared.
    testsupport::TestHome home_;
    std::string tree_ = (home_.Root() / "tree").string();
};

TEST_F(TerminalExcept, ListLeavesOutExceptedFilesAndFolders)
{
    MakeTree();
    // Without an exception, as ever: every file.
    WriteRules({{tree_, "*", "  ", "  ", "Yes"}});
    const std::set<std::string> every = {"a.tmp",       "keep.tmp",    "Important.tmp",   "cache/b.tmp", "cache/keep.tmp",
                                         "Build/c.tmp", "src/build/d.tmp", "src/e.tmp", "src/f.KEEP"};
    EXPECT_EQ(Listed(), every);

    WriteRules({{tree_, "*", "  ", "  ", "Yes", "*.keep;IMPORTANT*;;build"}});
    // Case does not count: *.keep takes src/f.KEEP, IMPORTANT* takes Important.tmp, and build
    // takes both folders with c.tmp and d.tmp in them. The empty pattern between the two
    // semicolons matches nothing, and keep.tmp stays because it does not end in .keep. Nine files
    // less four leaves five.
    EXPECT_EQ(Listed(), (std::set<std::string>{"a.tmp", "keep.tmp", "cache/b.tmp", "cache/keep.tmp", "src/e.tmp"}));

    // A rule at an excepted folder still walks it: the exception is for the
    // names below the location.
    WriteRules({{tree_ + "/src/build", "*", "  ", "  ", "Yes", "build"}});
    EXPECT_EQ(Listed(), (std::set<std::string>{"src/build/d.tmp"}));

    // Each rule has its own exception.
    WriteRules({{tree_ + "/cache", "*", "  ", "  ", "Yes", "keep.*"}, {tree_ + "/src", "*", "  ", "  ", "No"}});
    // The first rule's keep.* takes cache/keep.tmp only. The second has no exception but does not
    // enter subfolders, which is why src/build/d.tmp is missing.
    EXPECT_EQ(Listed(), (std::set<std::string>{"cache/b.tmp", "src/e.tmp", "src/f.KEEP"}));
}

TEST_F(TerminalExcept, JsonTellsTheExceptionOfARuleThatHasOne)
{
    testsupport::MakeFile(fs::path(tree_) / "a.tmp", 1);
    testsupport::MakeFile(fs::path(tree_) / "b.log", 1);
    WriteRules({{tree_, "*.tmp", "  ", "  ", "Yes"}, {tree_, "*.log", "  ", "  ", "Yes", "x*;y\"z"}});
    const testsupport::ProgramRun run = Run({"--list", "--json"});
    ASSERT_EQ(run.status, 0) << run.output;
    // The braces that close right after the size show that a rule without an exception gets no
    // "except" key at all, not an empty one.
    EXPECT_NE(run.output.find("\"rule\": 1, \"why\": {\"spec\": \"*.tmp\", \"age\": \"  \", \"size\": \"  \"}}\n"),
              std::string::npos)
        << run.output;
    // The quote in the exception has to come out escaped, as y\"z, or the line would not be valid
    // JSON. Neither pattern matches b.log, so the file is still listed.
    EXPECT_NE(run.output.find("\"rule\": 2, \"why\": {\"spec\": \"*.log\", \"age\": \"  \", \"size\": \"  \", "
                              "\"except\": \"x*;y\\\"z\"}}\n"),
              std::string::npos)
        << run.output;
}

TEST_F(TerminalExcept, AddedWithItsRulePrintedAsASixthFieldAndKeptWithItsRule)
{
    for (const std::vector<std::string>& added : {
             // Only the first element names its type: the loop deduces the element type from it,
             // and a bare braced list gives nothing to deduce from.
             std::vector<std::string>{tree_, "*.one"},
             {tree_, "*.two", "--except", "*.keep;important*"},
             {tree_, "*.three", "> 30 Days", "None", "No", "--except", "a\tb"},
             {tree_, "*.four", "--except", "x", "> 1 Days"},
             {tree_, "*.five", "--except", ""},
         }) {
        std::vector<std::string> arguments = {"--add-rule"};
        arguments.insert(arguments.end(), added.begin(), added.end());
        const testsupport::ProgramRun run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "");
    }
    std::vector<SweepRule> rules = dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly).Rules;
    ASSERT_EQ(rules.size(), 5u);
    EXPECT_EQ(rules[0].Except, "");
    EXPECT_EQ(rules[1].Except, "*.keep;important*");
    // The words given are stored in the list's own form: None as two spaces, No as one space. The
    // tab in the exception is kept as it is.
    EXPECT_EQ(rules[2], (SweepRule{tree_, "*.three", "> 30 Days", "  ", " ", "a\tb"}));
    // The age given after --except x is still taken as the third field, so the option may stand
    // between the others. Size and subfolders, not given, become two spaces and Yes.
    EXPECT_EQ(rules[3], (SweepRule{tree_, "*.four", "> 1 Days", "  ", "Yes", "x"}));
    EXPECT_EQ(rules[4].Except, "");
    EXPECT_EQ(testsupport::ReadFile(Hive()).find("Except1"), std::string::npos);

    // Five fields for a rule without an exception, as before; six with one.
    const testsupport::ProgramRun listed = Run({"--rules"});
    EXPECT_EQ(listed.status, 0);
    // A tab inside the exception is printed as a backslash and a t, since a real one would look
    // like a seventh field.
    EXPECT_EQ(listed.output, tree_ + "\t*.one\t  \t  \tYes\n" + tree_ + "\t*.two\t  \t  \tYes\t*.keep;important*\n"
                                 + tree_ + "\t*.three\t> 30 Days\t  \t \ta\\tb\n" + tree_
                                 + "\t*.four\t> 1 Days\t  \tYes\tx\n" + tree_ + "\t*.five\t  \t  \tYes\n");

    // Removed rules take their exceptions with them; the others keep theirs.
    for (const char* number : {"1", "2"}) {
        // The second number counts in the list the first removal left: without *.one, rule 2 is
        // *.three. That leaves *.two, *.four and *.five.
        const testsupport::ProgramRun removed = Run({"--remove-rule", number});
        ASSERT_EQ(removed.status, 0) << removed.output;
    }
    rules = dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly).Rules;
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].FileSpecs, "*.two");
    EXPECT_EQ(rules[0].Except, "*.keep;important*");
    EXPECT_EQ(rules[1].FileSpecs, "*.four");
    EXPECT_EQ(rules[1].Except, "x");
    EXPECT_EQ(rules[2].FileSpecs, "*.five");
    EXPECT_EQ(rules[2].Except, "");
}

TEST_F(TerminalExcept, ARefusedExceptionChangesNothing)
{
    // A valid rule first, so that there is a settings file with content for the refused calls to
    // leave alone.
    const testsupport::ProgramRun first = Run({"--add-rule", tree_, "*"});
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string before = testsupport::ReadFile(Hive());
    // In order: no value, the option given twice, a path among good patterns (the message names
    // only that one), a missing SPEC, since --except and its text do not fill a field, and one
    // field more than the five allowed.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--add-rule", tree_, "*", "--except"},
         "Dustrel: --except takes one text of name patterns separated by ';' (see Dustrel --help)\n"},
        {{"--add-rule", tree_, "*", "--except", "a", "--except", "b"},
         "Dustrel: --except takes one text of name patterns separated by ';' (see Dustrel --help)\n"},
        {{"--add-rule", tree_, "*", "--except", "*.keep;cache/*"},
         "Dustrel: the exception 'cache/*' holds a '/', but an exception is matched against names, not paths; give "
         "name patterns separated by ';', such as '*.keep;important*'\n"},
        {{"--add-rule", tree_, "--except", "x"},
         "Dustrel: --add-rule takes LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]] [--except PATTERNS] (see Dustrel "
         "--help)\n"},
        {{"--add-rule", tree_, "*", "  ", "  ", "Yes", "extra", "--except", "x"},
         "Dustrel: --add-rule takes LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]] [--except PATTERNS] (see Dustrel "
         "--help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const testsupport::ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, c.message);
        // Compares the whole file as text, so even rewriting it with the same rules in another
        // form would fail.
        EXPECT_EQ(testsupport::ReadFile(Hive()), before);
    }
}

} // namespace
