/*
 * Desktop entries are written from DesktopShortcut values, read back, checked with
 * desktop-file-validate and, for awkward paths and arguments, really started. The fixture's
 * StartupShortcut supplies a complete shortcut that many tests alter in a field or two before
 * WriteDesktopEntry turns it into a file below home_. ReadDesktopEntry then gives the keys as they
 * stand in that file, and UnescapeDesktopString or SplitDesktopExec undoes the encoding where a
 * test needs the plain value. The start tests run one script twice, first from the split Exec line
 * and then through gio launch, and compare the record it leaves. Both desktop-file-validate and
 * gio must be installed.
 */
#include "platform/desktop/DesktopEntry.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using testsupport::PrintTo;

namespace fs = std::filesystem;
using platform::DesktopShortcut;
using testsupport::ReadFile;
using testsupport::WriteBytes;

namespace {

// Runs argv directly (no shell), with stdout and stderr captured.
testsupport::ProgramRun Spawn(const std::vector<std::string>& args)
{
    // With stderr merged into the output, the failure messages below also show what a tool
    // complained about there.
    return testsupport::RunProgram(args, {}, {.mergeStderr = true});
}

// desktop-file-validate passes a file with warnings; errors fail it.
void ExpectValid(const fs::path& file)
{
    const testsupport::ProgramRun check = Spawn({"desktop-file-validate", file.string()});
    EXPECT_EQ(check.status, 0) << check.output << "\n" << ReadFile(file);
    // The text is searched as well as the status, so an error line fails the test even beside a
    // zero status.
    EXPECT_EQ(check.output.find("error:"), std::string::npos) << check.output;
}

// Starts the entry as GLib does (gio launch: it refuses an entry whose
// program it cannot find) and waits for the record the program leaves.
std::string LaunchWithGio(const fs::path& entry, const fs::path& record)
{
    // A record left by an earlier start would end the wait below at once and be taken for this
    // launch's.
    fs::remove(record);
    const testsupport::ProgramRun launch = Spawn({"gio", "launch", entry.string()});
    if (launch.status != 0)
        return "gio launch failed: " + launch.output;
    // The program may still be running when gio returns. The wait is bounded at 500 times 20 ms,
    // about 10 seconds; the script renames its finished record into place, so once the name exists
    // the text is complete.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ReadFile(record);
}

// Looks at the names directly in folder and drops keep. The iterator's order is unspecified, which
// does no harm while callers expect one name or none; a longer list would need sorting before it
// is compared.
std::vector<std::string> Leftovers(const fs::path& folder, const std::string& keep)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != keep)
            names.push_back(entry.path().filename().string());
    return names;
}

// gtest builds a new fixture object for each test, so entries written below home_ by one test are
// not met by the next.
class DesktopEntryTest : public ::testing::Test {
protected:
    // Fills in paths only: neither the folder nor the target is created, and tests pass folders
    // that do not exist. The name and the working directory stay empty on purpose of the checks,
    // which expect Name from the file's base name and no Path key.
    DesktopShortcut StartupShortcut(const fs::path& folder)
    {
        DesktopShortcut s;
        s.file = (folder / "Dustrel.desktop").string();
        s.targetPath = (home_.Root() / "opt/Dustrel/Dustrel").string();
        s.arguments = {"-a"};
        s.description = "Dustrel";
        // This show command is what puts env DUSTREL_SHOWCMD=7 in front of the program in the Exec
        // line.
        s.showCommand = platform::kShowMinNoActive;
        s.iconName = "dustrel";
        return s;
    }
    testsupport::TestHome home_;
};

} // namespace

// Only one final .lnk is exchanged, in either case of letters, and the folder part stays:
// archive.lnk.lnk becomes archive.lnk.desktop. A name with another ending, such as Notes.lnkx,
// keeps it and has .desktop added.
TEST(DesktopEntryFileName, KeepsTheBaseNameAndTakesTheNewExtension)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Dustrel.lnk", "Dustrel.desktop"},           {"Uninstall Dustrel.lnk", "Uninstall Dustrel.desktop"},
        {"Dustrel Help.LNK", "Dustrel Help.desktop"}, {"menu/Dustrel/Dustrel.lnk", "menu/Dustrel/Dustrel.desktop"},
        {"archive.lnk.lnk", "archive.lnk.desktop"},   {"Notes", "Notes.desktop"},
        {"Notes.lnkx", "Notes.lnkx.desktop"},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(platform::DesktopEntryFileName(from), to) << from;
}

TEST_F(DesktopEntryTest, StartupShortcutFieldsAndValidity)
{
    const DesktopShortcut s = StartupShortcut(home_.ConfigHome());
    platform::WriteDesktopEntry(s);

    const auto keys = platform::ReadDesktopEntry(s.file);
    EXPECT_EQ(keys.at("Type"), "Application");
    EXPECT_EQ(keys.at("Version"), "1.0");
    EXPECT_EQ(keys.at("Name"), "Dustrel");
    EXPECT_EQ(keys.at("Comment"), "Dustrel");
    // The target stands in quotes even without a blank in it, while the plain argument -a goes
    // unquoted.
    EXPECT_EQ(keys.at("Exec"), "env DUSTREL_SHOWCMD=7 \"" + s.targetPath + "\" -a");
    EXPECT_EQ(keys.at("Icon"), "dustrel");
    EXPECT_EQ(keys.count("Path"), 0u) << "an empty working folder is left out";
    EXPECT_TRUE(ReadFile(s.file).starts_with("[Desktop Entry]\n"));
    // The mode must be exactly 0644. The mask perms::all is 0777, so the set-ID and sticky bits
    // stay out of the comparison.
    EXPECT_EQ(fs::status(s.file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ExpectValid(s.file);
}

// The show command keeps its default here, and the Exec line then begins with the quoted program,
// without env.
TEST_F(DesktopEntryTest, NormalShowCommandStartsTheProgramDirectly)
{
    DesktopShortcut s;
    s.file = (home_.Root() / "Uninstall Dustrel.desktop").string();
    s.targetPath = "/opt/Dustrel/Dustrel";
    s.arguments = {"-u"};
    s.description = "Uninstall Dustrel";
    s.workingDirectory = "/opt/Dustrel";
    s.iconName = "dustrel-uninstall";
    platform::WriteDesktopEntry(s);

    const auto keys = platform::ReadDesktopEntry(s.file);
    EXPECT_EQ(keys.at("Name"), "Uninstall Dustrel") << "the name comes from the file's base name";
    EXPECT_EQ(keys.at("Exec"), "\"/opt/Dustrel/Dustrel\" -u");
    EXPECT_EQ(keys.at("Path"), "/opt/Dustrel");
    EXPECT_EQ(keys.at("Icon"), "dustrel-uninstall");
    ExpectValid(s.file);
}

// Menus file an entry by its categories, and docks match its windows to it
// by the window class.
TEST_F(DesktopEntryTest, CategoriesAndWindowClassAreWrittenWhenGiven)
{
    DesktopShortcut s = StartupShortcut(home_.Root());
    platform::WriteDesktopEntry(s);
    auto keys = platform::ReadDesktopEntry(s.file);
    EXPECT_EQ(keys.count("Categories"), 0u);
    EXPECT_EQ(keys.count("StartupWMClass"), 0u);

    s.categories = "Utility;";
    s.startupWmClass = "Dustrel";
    platform::WriteDesktopEntry(s);
    // keys is a copy taken from the first writing, so the replaced file has to be read again.
    keys = platform::ReadDesktopEntry(s.file);
    EXPECT_EQ(keys.at("Categories"), "Utility;");
    EXPECT_EQ(keys.at("StartupWMClass"), "Dustrel");
    ExpectValid(s.file);
}

TEST_F(DesktopEntryTest, LocalizedNamesAndDescriptionsStandBesideThePlainKeys)
{
    DesktopShortcut s = StartupShortcut(home_.Root());
    s.description = "Uninstall Dustrel";
    // The bytes c3 a9 are é in UTF-8; the hex escape ends at the s, which is no hex digit. Names
    // and descriptions are separate maps, so fr may occur in one and fr_CA in the other.
    s.localizedNames = {{"de", "Dustrel deinstallieren"}, {"fr", "D\xc3\xa9sinstaller Dustrel"}};
    s.localizedDescriptions = {{"de", "Dustrel deinstallieren"}, {"fr_CA", "D\xc3\xa9sinstaller Dustrel"}};
    platform::WriteDesktopEntry(s);
    const auto keys = platform::ReadDesktopEntry(s.file);
    EXPECT_EQ(keys.at("Name[de]"), "Dustrel deinstallieren");
    EXPECT_EQ(keys.at("Name[fr]"), "D\xc3\xa9sinstaller Dustrel");
    EXPECT_EQ(keys.at("Comment"), "Uninstall Dustrel");
    EXPECT_EQ(keys.at("Comment[de]"), "Dustrel deinstallieren");
    EXPECT_EQ(keys.at("Comment[fr_CA]"), "D\xc3\xa9sinstaller Dustrel");
    ExpectValid(s.file);
}

// An action of the entry starts the same program as the entry does, the
// show command and the path's oddities included, with its own arguments.
TEST_F(DesktopEntryTest, ActionsStartTheProgramWithTheirArguments)
{
    // Each path strains the line differently: the blank needs quotes, the percent sign doubling,
    // and a word with an equals sign would be an assignment to env. The last case has env itself
    // in the line.
    const std::vector<std::pair<std::string, int>> cases = {
        {"/opt/Dustrel/Dustrel.exe", platform::kShowNormal},
        {"/opt/Dust rel/100%/Dustrel", platform::kShowNormal},
        {"/opt/a=b/Dustrel", platform::kShowNormal},
        {"/opt/Dustrel/Dustrel", platform::kShowMinNoActive},
    };
    for (const auto& [program, show] : cases) {
        SCOPED_TRACE(program);
        DesktopShortcut s = StartupShortcut(home_.Root());
        s.targetPath = program;
        s.showCommand = show;
        s.actions = {
            {"UndoLastDeletion", "Undo Last Deletion", {"--undo"}, {{"de", "Letzte Löschung rückgängig machen"}}},
            {"Help", "Dustrel Help", {"-h"}, {}}};
        platform::WriteDesktopEntry(s);
        const auto keys = platform::ReadDesktopEntry(s.file);
        EXPECT_EQ(keys.at("Actions"), "UndoLastDeletion;Help;");
        // An action has a group of its own, named after its id, so its keys do not mix with those
        // of the entry.
        const auto undo = platform::ReadDesktopEntry(s.file, "Desktop Action UndoLastDeletion");
        EXPECT_EQ(undo.at("Name"), "Undo Last Deletion");
        EXPECT_EQ(undo.at("Name[de]"), "Letzte Löschung rückgängig machen");
        // The expected words come from the entry's own Exec line with the last one exchanged,
        // which works because StartupShortcut gives a single argument. In the last case env,
        // DUSTREL_SHOWCMD=7, /opt/Dustrel/Dustrel, -a becomes the same list ending in --undo.
        std::vector<std::string> expected = platform::SplitDesktopExec(keys.at("Exec"));
        expected.back() = "--undo";
        EXPECT_EQ(platform::SplitDesktopExec(undo.at("Exec")), expected) << undo.at("Exec");
        EXPECT_EQ(platform::ReadDesktopEntry(s.file, "Desktop Action Help").at("Name"), "Dustrel Help");
        ExpectValid(s.file);
    }
    DesktopShortcut bad = StartupShortcut(home_.Root());
    // The loop has left Dustrel.desktop behind, so only an unused name can show that the refused
    // shortcut, whose action id holds a blank, wrote nothing.
    bad.file = (home_.Root() / "Bad.desktop").string();
    bad.actions = {{"Undo Last", "Undo", {"--undo"}, {}}};
    EXPECT_THROW(platform::WriteDesktopEntry(bad), platform::DesktopEntryError);
    EXPECT_FALSE(fs::exists(bad.file));
}

TEST_F(DesktopEntryTest, StringValuesRoundTripThroughTheEscapes)
{
    // The last value holds a real backslash before an s. Written without escaping the backslash,
    // it would be read back as a blank.
    const std::vector<std::string> values = {
        "plain", " leading blank",    "trailing blank ", "back\\slash", "two\nlines", "tab\there", "cr\rhere",
        "  ",    "Grüße, Ærø & 東京", "\\s is no blank",
    };
    for (const std::string& value : values) {
        DesktopShortcut s;
        s.file = (home_.Root() / "entry.desktop").string();
        s.name = "Entry";
        s.targetPath = "/bin/true";
        s.description = value;
        s.workingDirectory = "/tmp/" + value;
        platform::WriteDesktopEntry(s);
        const auto keys = platform::ReadDesktopEntry(s.file);
        // ReadDesktopEntry leaves the escapes in place, so they are undone here, and once only: a
        // second pass would turn the last value's backslash and s into a blank.
        EXPECT_EQ(platform::UnescapeDesktopString(keys.at("Comment")), value);
        EXPECT_EQ(platform::UnescapeDesktopString(keys.at("Path")), "/tmp/" + value);
        ExpectValid(s.file);
    }
}

// Program paths and arguments that a careless Exec line would mangle: the
// entry must start exactly this file with exactly these arguments.
struct ExecCase {
    // Serves as the failure label and, with other characters replaced, as the test's name, so it
    // must stay distinct after that replacement.
    const char* what;
    // Taken relative to the home's root; a slash in it makes more than one level.
    std::string folder;
    std::vector<std::string> arguments;
    int showCommand;
};

// gtest finds this by the argument's namespace and prints the label; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const ExecCase& c, std::ostream* os)
{
    *os << c.what;
}

class DesktopExecTest : public DesktopEntryTest, public ::testing::WithParamInterface<ExecCase> {};

// The script records its show command, its own path and its arguments, one to a line. Starting it
// from our own split of the line checks writer and splitter together; gio then checks the same
// file with an independent reader, so a mistake shared by our two halves still shows.
TEST_P(DesktopExecTest, SplitLineStartsTheRightFileWithTheRightArguments)
{
    const ExecCase& c = GetParam();
    const fs::path folder = home_.Root() / c.folder;
    fs::create_directories(folder);
    const fs::path script = folder / "Dust rel";
    const fs::path record = home_.Root() / "record.txt";
    // Written aside and renamed, so that a reader never sees half a record.
    WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"[$DUSTREL_SHOWCMD]\" \"$0\" \"$@\" > \"$RECORD.part\"\n"
                       "mv \"$RECORD.part\" \"$RECORD\"\n");
    fs::permissions(script, fs::perms::owner_all);
    // Both starts pass the environment on, so the script learns where to write without an extra
    // argument that would appear in the record.
    setenv("RECORD", record.c_str(), 1);
    // A value inherited from whoever runs the tests would otherwise show up in the brackets where
    // the entry sets none.
    unsetenv("DUSTREL_SHOWCMD");

    DesktopShortcut s;
    s.file = (home_.Root() / "Dustrel.desktop").string();
    s.targetPath = script.string();
    s.arguments = c.arguments;
    s.showCommand = c.showCommand;
    platform::WriteDesktopEntry(s);
    ExpectValid(s.file);

    const auto argv = platform::SplitDesktopExec(platform::ReadDesktopEntry(s.file).at("Exec"));
    ASSERT_FALSE(argv.empty());
    const testsupport::ProgramRun run = Spawn(argv);
    ASSERT_EQ(run.status, 0) << run.output;

    // For the case "blanks" this is [7], then the script's path ending in my programs/Dustrel/Dust
    // rel, then -a, each on its own line. With the normal show command the brackets are empty.
    std::string expected = "["
                           + (c.showCommand == platform::kShowNormal ? std::string() : std::to_string(c.showCommand))
                           + "]\n" + script.string() + "\n";
    for (const std::string& a : c.arguments)
        expected += a + "\n";
    EXPECT_EQ(ReadFile(record), expected) << ReadFile(s.file);
    EXPECT_EQ(LaunchWithGio(s.file, record), expected) << ReadFile(s.file);
}

// Under kShowNormal the path is the first word of the line, under kShowMinNoActive an argument of
// env. The percent signs run both ways because the path stands in a different place each time.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExecTest,
    ::testing::Values(ExecCase{"blanks", "my programs/Dustrel", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"double quotes", "say \"hi\"", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"dollar signs", "$HOME and ${PATH}", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"backslashes", "back\\slash\\\\two", {"-a"}, platform::kShowNormal},
                      ExecCase{"backticks", "`id` here", {}, platform::kShowMinNoActive},
                      ExecCase{"percent signs", "100% %f %%", {"-a"}, platform::kShowNormal},
                      ExecCase{"percent signs under env", "100% %f %%", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"percent and equals signs", "50%=half", {"-u"}, platform::kShowNormal},
                      ExecCase{"shell characters", "a'b;c&d|e<f>g(h)*?~#", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"non-ASCII", "Programme/Größe/東京", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"equals sign under env", "a=b/c=d", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"tab and newline", "tab\there/new\nline", {"-a"}, platform::kShowMinNoActive},
                      ExecCase{"awkward arguments",
                               "plain",
                               {"", "two words", "\"quoted\"", "$x", "50%", "back\\slash", "-a"},
                               platform::kShowMinNoActive}),
    [](const ::testing::TestParamInfo<ExecCase>& test) {
        std::string name;
        // gtest accepts only letters, digits and underscores in these names, so "non-ASCII"
        // becomes non_ASCII. The cast keeps isalnum defined for negative char values.
        for (char c : std::string(test.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(DesktopEntryTest, WritingReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    DesktopShortcut s = StartupShortcut(home_.Root());
    WriteBytes(s.file, "old contents, not an entry at all");
    // An ordinary user could not open this old file for writing, yet the entry must still take its
    // place.
    fs::permissions(s.file, fs::perms::owner_read);
    platform::WriteDesktopEntry(s);
    s.description = "Sweep at log-in";
    platform::WriteDesktopEntry(s);

    EXPECT_EQ(platform::ReadDesktopEntry(s.file).at("Comment"), "Sweep at log-in");
    // The entry named home belongs to the test home itself; anything beyond it would be a
    // temporary file left by one of the two writings.
    EXPECT_EQ(Leftovers(home_.Root(), "Dustrel.desktop"), std::vector<std::string>{"home"});
}

TEST_F(DesktopEntryTest, FailuresNameTheFileAndTheReason)
{
    const fs::path plainFile = home_.Root() / "not-a-folder";
    WriteBytes(plainFile, "x");
    const fs::path folderInTheWay = home_.Root() / "box";
    // A folder bearing the entry's own name stands where the file should go, so the failure
    // concerns the final place and not the folder around it.
    fs::create_directories(folderInTheWay / "Dustrel.desktop");

    struct Case {
        fs::path folder;
        const char* reason;
    };
    // The reasons are the system's English error texts and are compared whole, so a translated
    // message would fail the test.
    const std::vector<Case> cases = {
        {home_.Root() / "missing", "No such file or directory"},
        {plainFile, "Not a directory"},
        {folderInTheWay, "Is a directory"},
    };
    for (const Case& c : cases) {
        const DesktopShortcut s = StartupShortcut(c.folder);
        try {
            platform::WriteDesktopEntry(s);
            // Reached only when the writing did not throw.
            ADD_FAILURE() << "no error for " << c.folder;
        } catch (const platform::DesktopEntryError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write the shortcut '" + s.file + "': " + c.reason);
        }
    }
    EXPECT_TRUE(fs::is_directory(folderInTheWay / "Dustrel.desktop"));
    // An empty list means that the failed writing also cleared away whatever it had put beside the
    // target.
    EXPECT_EQ(Leftovers(folderInTheWay, "Dustrel.desktop"), std::vector<std::string>{});
}

TEST_F(DesktopEntryTest, UnwritableFolderKeepsTheOldEntry)
{
    const fs::path folder = home_.Root() / "autostart";
    fs::create_directories(folder);
    DesktopShortcut s = StartupShortcut(folder);
    platform::WriteDesktopEntry(s);
    const std::string before = ReadFile(s.file);
    // Read and search rights remain, so the old entry can still be read below, but no name can be
    // added or replaced in the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    s.description = "changed";
    // As an ordinary user: root writes into any folder.
    testsupport::WithoutFileCapabilities user;
    // With the capabilities still in force root's writing would succeed, and the missing exception
    // would then say nothing about the entry.
    ASSERT_TRUE(user.Active()) << "the file capabilities cannot be dropped";
    EXPECT_THROW(
        {
            try {
                platform::WriteDesktopEntry(s);
            } catch (const platform::DesktopEntryError& e) {
                EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
                // The inner handler looks at the text and throws on, because EXPECT_THROW has to
                // see the exception itself.
                throw;
            }
        },
        platform::DesktopEntryError);
    EXPECT_EQ(ReadFile(s.file), before);
}

TEST_F(DesktopEntryTest, FieldsNoEntryCanHoldAreRefusedBeforeWriting)
{
    struct Case {
        const char* what;
        void (*spoil)(DesktopShortcut&);
    };
    // The bytes c0 af spell a slash (2f) in two bytes where one is enough, which UTF-8 forbids.
    // The last locale would close the bracket early, giving Comment[de]=x and, on a line of its
    // own, Name]=y.
    const std::vector<Case> cases = {
        {"target not UTF-8", [](DesktopShortcut& s) { s.targetPath += "\xff\xfe"; }},
        {"overlong UTF-8", [](DesktopShortcut& s) { s.targetPath += "\xc0\xaf"; }},
        {"control character", [](DesktopShortcut& s) { s.description = "bell\a"; }},
        {"argument not UTF-8", [](DesktopShortcut& s) { s.arguments.push_back("\x80"); }},
        {"no target", [](DesktopShortcut& s) { s.targetPath.clear(); }},
        {"localized name not UTF-8", [](DesktopShortcut& s) { s.localizedNames["de"] = "\xff"; }},
        {"localized key without locale", [](DesktopShortcut& s) { s.localizedNames[""] = "Name"; }},
        {"localized key breaking the line", [](DesktopShortcut& s) { s.localizedDescriptions["de]=x\nName"] = "y"; }},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh shortcut, so only one fault is present at a time. The file name
        // is the same throughout, and a case that wrote it would make the later checks fail too.
        DesktopShortcut s = StartupShortcut(home_.Root());
        c.spoil(s);
        EXPECT_THROW(platform::WriteDesktopEntry(s), platform::DesktopEntryError) << c.what;
        EXPECT_FALSE(fs::exists(s.file)) << c.what;
    }
}

// Two layers are undone in turn, first the escapes of a string value, then the quoting of the Exec
// line: four backslashes become two and then one, and two before a dollar sign become one and then
// none. Codes such as %f and %U vanish, %% gives one percent sign, and a pair of quotes with
// nothing inside stays an empty argument.
TEST(SplitDesktopExec, ReadsTheLineAsADesktopDoes)
{
    struct Case {
        std::string raw;
        std::vector<std::string> argv;
    };
    const std::vector<Case> cases = {
        {R"(prog -a)", {"prog", "-a"}},
        {R"("/a b/prog"  x   "")", {"/a b/prog", "x", ""}},
        {R"("a\\$b\\"c\\`d\\\\e")", {"a$b\"c`d\\e"}},
        {R"(prog %f %U 100%%)", {"prog", "100%"}},
        {R"("tab\there\nnewline")", {"tab\there\nnewline"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SplitDesktopExec(c.raw), c.argv) << c.raw;
    // A quote that is never closed is an error, not a word running to the end of the line.
    EXPECT_THROW(platform::SplitDesktopExec(R"("/open/quote -a)"), platform::DesktopEntryError);
}
