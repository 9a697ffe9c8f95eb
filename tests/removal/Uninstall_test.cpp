/*
 * Checks what dustrel::RemoveInstalledSet deletes and what it must leave, on real files and
 * registry hives in a temporary home. A fixture test starts from a fresh InstalledSet, takes parts
 * away or adds foreign ones, runs the removal and looks at what is left. The program file is a
 * case of its own: the removal marks it, and it goes later in platform::DeletePendingProgramFiles,
 * with the folders it leaves empty. A test of that end state needs both calls, in that order.
 * Tests without the fixture cover the help text, the parsing of the uninstall command and the
 * cutting of a path.
 */
#include "platform/schedule/SweepTimer.h"
#include "main_program/removal/Uninstall.h"

#include "platform/process/ProgramFile.h"

#include "tests/removal/InstalledSet.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {
using testsupport::PrintTo;

using namespace removaltest;
using platform::RegistryRoot;

// GoogleTest builds a new fixture object for each test, so the home and the set start afresh. The
// marks for deletion belong to the process and not to the fixture, so they have to be worked off
// per test.
class UninstallTest : public ::testing::Test {
protected:
    // Nothing marked here may reach the exit handler after the home is gone.
    void TearDown() override { platform::DeletePendingProgramFiles(); }

    // Runs the removal without the question box. Folder and program are both derived from
    // set_.ProgramFile, so the folder keeps the closing separator that ProgramFolderOf leaves on
    // it.
    void Remove()
    {
        dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf(set_.ProgramFile.string()), set_.ProgramFile.string());
    }

    // What the command removes is gone; what it must leave is there.
    void ExpectRemovedWithTheRestKept()
    {
        // The program file cannot be in this list: callers come here before the pending deletion,
        // when that file still exists.
        for (const char* name : InstalledSet::kProgramFiles)
            EXPECT_FALSE(fs::exists(set_.ProgramFolder / name)) << name;
        EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, kProductKey));
        EXPECT_FALSE(KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
        for (const char* entry : InstalledSet::kGroupEntries)
            EXPECT_FALSE(fs::exists(set_.Group / entry)) << entry;
        for (const fs::path& icon : set_.Icons())
            EXPECT_FALSE(fs::exists(icon)) << icon;

        // The folder still holds the marked program file, so it has to be there. The two keys
        // below lie beside or above the product's own and show that the removal takes no more of
        // the registry than its own keys.
        EXPECT_TRUE(fs::is_directory(set_.ProgramFolder));
        EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, "Software\\Vorlane"));
        EXPECT_TRUE(KeyExists(RegistryRoot::LocalMachine,
                              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Another Program"));
        EXPECT_TRUE(fs::exists(set_.Autostart));
    }

    // Must stay declared before set_, which is built from it; members are built in the order of
    // their declaration.
    testsupport::TestHome home_;
    InstalledSet set_{home_};
};

TEST_F(UninstallTest, RemovesTheInstalledSetAndTheProgramFileWhenTheProgramEnds)
{
    Remove();
    ExpectRemovedWithTheRestKept();
    EXPECT_FALSE(fs::exists(set_.Group));
    // Only marked: the running program still has its file until it ends.
    EXPECT_TRUE(fs::exists(set_.ProgramFile));
    // Does now what would otherwise wait for the end of the process, so that the final state can
    // be checked here.
    platform::DeletePendingProgramFiles();
    EXPECT_FALSE(fs::exists(set_.ProgramFile));
}

// The daily sweep that runs this copy goes with it; one that runs another
// copy stays, as that copy's entries do.
TEST_F(UninstallTest, TheDailySweepOfThisCopyGoesAnotherCopysStays)
{
    // The path alone is needed here; the test puts no file there.
    const std::string other = (home_.Root() / "elsewhere/Dustrel.exe").string();
    for (const bool ours : {true, false}) {
        SCOPED_TRACE(ours ? "this copy's timer" : "another copy's timer");
        platform::WriteSweepUnits(ours ? set_.ProgramFile.string() : other);
        Remove();
        // With this copy's path in the units, ours is true and both files must be gone; with the
        // other path both must still exist. The call after the checks clears what the second pass
        // leaves.
        EXPECT_EQ(fs::exists(platform::SweepTimerPath()), !ours);
        EXPECT_EQ(fs::exists(platform::SweepServicePath()), !ours);
        platform::RemoveSweepUnits();
    }
}

// The undo record goes with its folder; the files it names stay in the
// trash, where a file manager can still restore them.
TEST_F(UninstallTest, TheUndoRecordGoesWithItsFolder)
{
    // Files beside the record that share its name. If the removal took the record alone, these two
    // would keep the folder from going.
    testsupport::WriteFile(set_.UndoRecord.string() + ".damaged", "set aside");
    testsupport::WriteFile(set_.UndoRecord.string() + ".lock", "");
    Remove();
    EXPECT_FALSE(fs::exists(set_.UndoRecord.parent_path()));
    EXPECT_TRUE(fs::is_directory(home_.StateHome()));
}

// Once the program file has gone, the emptied program folder goes, and so
// do the folders above it that are empty now, up to the home folder.
TEST_F(UninstallTest, TheEmptiedProgramFolderAndItsEmptyParentsGoUpToTheHome)
{
    struct Case {
        const char* what;
        fs::path folder;     // where the program lies
        fs::path userFile;   // a file of the user's, or empty
        fs::path firstKept;  // the innermost folder that stays
    };
    const fs::path opt = home_.Home() / ".local/opt";
    // In the first row Dustrel and opt go and .local is the first to stay. In the last row
    // elsewhere is left empty and still stays, because parents are taken away inside the home and
    // not outside it.
    const Case cases[] = {
        {"default folder", opt / "Dustrel", {}, home_.Home() / ".local"},
        {"several levels", home_.Home() / "a/b/c", {}, home_.Home()},
        {"a file of the user's", opt / "Dustrel", opt / "Dustrel/notes.txt", opt / "Dustrel"},
        {"another program beside it", opt / "Dustrel", opt / "Other/tool", opt},
        {"outside the home", home_.Root() / "elsewhere/Dustrel", {}, home_.Root() / "elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier row left under opt, such as notes.txt or Other/tool, which would
        // keep folders alive in the next row.
        fs::remove_all(opt);
        const fs::path program = c.folder / "Dustrel.exe";
        WriteFile(program, "the program");
        for (const char* name : InstalledSet::kProgramFiles)
            WriteFile(c.folder / name, name);
        if (!c.userFile.empty())
            WriteFile(c.userFile, "mine");
        // Called directly and not through Remove(), because the program's path changes with the
        // row.
        dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf(program.string()), program.string());
        EXPECT_TRUE(fs::exists(program)) << "only once the program has ended";
        platform::DeletePendingProgramFiles();
        EXPECT_TRUE(fs::is_directory(c.firstKept)) << c.firstKept;
        // In the row with the user's file the program folder is itself the first one kept, so its
        // absence must not be asked for.
        if (c.firstKept != c.folder) {
            EXPECT_FALSE(fs::exists(c.folder));
        }
        // Climbs from the program folder up to the kept one, without checking that one: for a/b/c
        // it looks at a/b/c, a/b and a. The loop ends because firstKept is the folder or one of
        // its parents in each row.
        for (fs::path gone = c.folder; gone != c.firstKept; gone = gone.parent_path())
            EXPECT_FALSE(fs::exists(gone)) << gone;
        EXPECT_TRUE(fs::is_directory(home_.Home()));
    }
}

// Two copies, A (this program) and B installed later elsewhere: the key
// and the program group's entries are removed only when they point at A.
TEST_F(UninstallTest, OnlyWhatPointsAtThisCopyIsRemoved)
{
    const fs::path other = home_.Root() / "B/Dustrel.exe";
    WriteFile(other, "the other copy");
    struct Case {
        const char* what;
        std::string keyProgram;    // the program the key's command names
        std::string entryProgram;  // the program the entries start
        bool keyStays;
        bool entriesStay;
    };
    const std::string a = set_.ProgramFile.string();
    const std::string b = other.string();
    // The two references are judged separately, so the rows run through the four combinations of
    // key and entries pointing at a or b.
    const Case cases[] = {
        {"both point at this copy", a, a, false, false},
        {"both point at the other copy", b, b, true, true},
        {"the key points at the other copy", b, a, true, false},
        {"the entries point at the other copy", a, b, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before has carried out its pending deletion, so the program file has to be put
        // back, as do the key, the entries and the icons below.
        WriteFile(set_.ProgramFile, "the program");
        SetValue(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString", c.keyProgram + " -u");
        fs::create_directories(set_.Group);
        // The entries get the same argument here, since the target path is what has to decide
        // whether they go.
        for (const char* entry : InstalledSet::kGroupEntries) {
            platform::DesktopShortcut shortcut;
            shortcut.file = (set_.Group / entry).string();
            shortcut.targetPath = c.entryProgram;
            shortcut.arguments = {"-h"};
            platform::WriteDesktopEntry(shortcut);
        }
        for (const fs::path& icon : set_.Icons())
            WriteFile(icon, "icon");

        Remove();
        EXPECT_EQ(KeyExists(RegistryRoot::LocalMachine, kUninstallKey), c.keyStays);
        for (const char* entry : InstalledSet::kGroupEntries)
            EXPECT_EQ(fs::exists(set_.Group / entry), c.entriesStay) << entry;
        // Key and entries share the icons, so one reference to the other copy is enough to keep
        // them. With the key at b and the entries at a, the entries go and the icons stay; they go
        // in the first row alone.
        for (const fs::path& icon : set_.Icons())
            EXPECT_EQ(fs::exists(icon), c.keyStays || c.entriesStay) << icon;
        EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, kProductKey));
        EXPECT_TRUE(fs::exists(other)) << "the other copy's files stay";
        // Must run inside the loop: a mark left over from this row could take the program file
        // that the next row writes.
        platform::DeletePendingProgramFiles();
    }
}

// The help's page on the removal says where trashed files can still be had.
TEST(UninstallHelp, SaysThatTrashedFilesStayRestorableFromTheFileManager)
{
    const std::string help = testsupport::ReadFile(DUSTREL_TEST_DATA "/../../resources/help/Dustrel.hlp");
    const std::size_t section = help.find("<section id=\"uninstall\">");
    ASSERT_NE(section, std::string::npos);
    // Cuts the text from the section's opening tag up to its closing tag, so that a sentence
    // elsewhere in the help cannot satisfy the checks. Without a closing tag the count becomes
    // huge and substr gives the rest of the file.
    const std::string page = help.substr(section, help.find("</section>", section) - section);
    EXPECT_NE(page.find("restore them from the trash with your file manager"), std::string::npos) << page;
    EXPECT_NE(page.find("the record of the last deletion"), std::string::npos) << page;
}

TEST(UninstallCommand, NamesItsProgramByTheWindowsRules)
{
    // A backslash before a quote makes the quote part of the path, and doubled backslashes before
    // a quote count as one. Three backslashes and a quote after /a therefore give one backslash
    // and a quote, while two and a quote give one backslash and end the path. An open quote or an
    // empty line gives no program.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/Dustrel/Dustrel.exe -u", "/opt/Dustrel/Dustrel.exe"},
        {"\"/my programs/Dustrel.exe\" -u", "/my programs/Dustrel.exe"},
        {"\"/it's \\\"q\\\" 100%/Dustrel.exe\" -u", "/it's \"q\" 100%/Dustrel.exe"},
        {"\"/a\\\\\\\"b/Dustrel.exe\" -u", "/a\\\"b/Dustrel.exe"},
        {"\"/ends with\\\\\" -u", "/ends with\\"},
        {"\"/no closing quote -u", ""},
        {"", ""},
    };
    for (const auto& [line, program] : cases)
        EXPECT_EQ(dustrel::ProgramOfUninstallCommand(line), program) << line;
}

// One part of the set that may be absent. Remove takes it out before the uninstall runs, and Name
// becomes the test's name, so it must be unique and free of blanks.
struct MissingPart {
    const char* Name;
    std::function<void(const InstalledSet&)> Remove;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MissingPart. Without it a failure would show the parameter as raw bytes.
void PrintTo(const MissingPart& part, std::ostream* out)
{
    *out << part.Name;
}

class UninstallMissingTest : public UninstallTest, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(UninstallMissingTest, AMissingPartIsPassedOverAndTheRestGoes)
{
    // This is the parameter's function, which takes the part away; the call after it is the
    // fixture's removal. The common checks hold unchanged, since a part that was missing counts as
    // gone.
    GetParam().Remove(set_);
    Remove();
    ExpectRemovedWithTheRestKept();
    EXPECT_FALSE(fs::exists(set_.Group));
}

INSTANTIATE_TEST_SUITE_P(
    Uninstall, UninstallMissingTest,
    ::testing::Values(
        // A help file never opened has no index beside it.
        MissingPart{"HelpIndex", [](const InstalledSet& s) { fs::remove(s.ProgramFolder / "Dustrel.gid"); }},
        MissingPart{"AllProgramFolderFiles",
                    [](const InstalledSet& s) {
                        for (const char* name : InstalledSet::kProgramFiles)
                            fs::remove(s.ProgramFolder / name);
                    }},
        MissingPart{"FirstShortcut", [](const InstalledSet& s) { fs::remove(s.Group / "Dustrel.desktop"); }},
        MissingPart{"GroupFolder", [](const InstalledSet& s) { fs::remove_all(s.Group); }},
        MissingPart{"ProductKey",
                    [](const InstalledSet&) {
                        platform::RegistryError error;
                        platform::DeleteRegistryKeyTree(RegistryRoot::CurrentUser, kProductKey, error);
                    }},
        MissingPart{"MachineHive",
                    [](const InstalledSet&) {
                        // Deleting the hive also takes the other program's key, which the common
                        // checks want to find afterwards. It is therefore written back, so that in
                        // the end the product's uninstall key is what is missing.
                        fs::remove(platform::HiveFilePath(RegistryRoot::LocalMachine));
                        SetValue(RegistryRoot::LocalMachine,
                                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Another Program",
                                 "DisplayName", "Another");
                    }},
        MissingPart{"IconTheme",
                    [](const InstalledSet& s) {
                        for (const fs::path& icon : s.Icons())
                            fs::remove(icon);
                    }}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(UninstallTest, TheUsersOwnFilesStayAndKeepTheirFolders)
{
    WriteFile(set_.ProgramFolder / "notes.txt", "mine");
    WriteFile(set_.ProgramFolder / "license.TXT", "a name that differs in case is another file here");
    set_.WriteEntry(set_.Group / "My Tool.desktop", {});
    // Begins like one of our icon names, so a removal by name pattern instead of exact names would
    // take it.
    WriteFile(set_.Theme / "16x16/apps/dustrel-extra.png", "mine");
    WriteFile(set_.Theme / "16x16/apps/other.png", "mine");
    Remove();
    ExpectRemovedWithTheRestKept();
    EXPECT_TRUE(fs::exists(set_.ProgramFolder / "notes.txt"));
    EXPECT_TRUE(fs::exists(set_.ProgramFolder / "license.TXT"));
    EXPECT_TRUE(fs::exists(set_.Group / "My Tool.desktop"));
    EXPECT_TRUE(fs::exists(set_.Theme / "16x16/apps/dustrel-extra.png"));
    EXPECT_TRUE(fs::exists(set_.Theme / "16x16/apps/other.png"));
    EXPECT_FALSE(fs::exists(set_.Theme / "32x32")) << "only the folders the user filled stay";
}

// setup made the theme's size folders for its icons; once they are empty
// again they go, up to the theme itself. A folder holding anything else
// stays, and so does a size folder that never held our icons.
TEST_F(UninstallTest, EmptiedIconFoldersGo)
{
    fs::create_directories(set_.Theme / "64x64/apps");
    WriteFile(set_.Theme / "scalable/apps/other.svg", "mine");
    Remove();
    EXPECT_FALSE(fs::exists(set_.Theme / "16x16"));
    EXPECT_FALSE(fs::exists(set_.Theme / "32x32"));
    EXPECT_TRUE(fs::exists(set_.Theme / "scalable/apps/other.svg"));
    EXPECT_TRUE(fs::is_directory(set_.Theme / "64x64/apps"));

    // With these two folders gone nothing but our icons holds the theme in place. The second
    // removal then empties size folders, theme and icons folder in turn and has to stop at the
    // folder above.
    fs::remove_all(set_.Theme / "64x64");
    fs::remove_all(set_.Theme / "scalable");
    for (const fs::path& icon : set_.Icons())
        WriteFile(icon, "icon");
    Remove();
    EXPECT_FALSE(fs::exists(set_.Theme.parent_path())) << "the icons folder held nothing else";
    EXPECT_TRUE(fs::is_directory(set_.Theme.parent_path().parent_path()));
}

// When the uninstall has taken the last value of both hives, nothing in
// them is anyone's: the registry folder goes with its hives and lock files,
// and so does the program's configuration folder once it is empty.
TEST_F(UninstallTest, EmptiedRegistryGoesWithItsLockFiles)
{
    const fs::path registry = fs::path(platform::HiveFilePath(RegistryRoot::CurrentUser)).parent_path();
    // Deletes the subkey called name, with what lies below it, and closes the key with a check. A
    // failed ASSERT leaves the lambda alone: the test is marked as failed but runs on.
    const auto removeValue = [](RegistryRoot root, const char* key, const char* name) {
        platform::RegistryError error;
        platform::RegistryKey opened =
            platform::RegistryKey::Open(root, key, platform::RegistryAccess::Write, false, error);
        ASSERT_TRUE(opened.IsOpen()) << error.Message;
        ASSERT_TRUE(opened.DeleteSubkeyTree(name, error)) << error.Message;
        ASSERT_TRUE(opened.Close(error)) << error.Message;
    };
    // Takes the foreign key out of the machine hive first, while the user hive keeps its own. The
    // first removal must then leave both files, though the machine hive has nothing foreign left.
    removeValue(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                "Another Program");
    // One value of someone else's keeps both hives.
    Remove();
    EXPECT_TRUE(fs::exists(platform::HiveFilePath(RegistryRoot::CurrentUser)));
    EXPECT_TRUE(fs::exists(platform::HiveFilePath(RegistryRoot::LocalMachine)));

    removeValue(RegistryRoot::CurrentUser, "Software", "Vorlane");
    for (const fs::path& icon : set_.Icons())
        WriteFile(icon, "icon");
    Remove();
    // The message counts what is left in the folder. The condition is needed because there is
    // nothing to list when the folder has gone as expected.
    EXPECT_FALSE(fs::exists(registry)) << (fs::exists(registry) ? Snapshot(registry).size() : 0);
    EXPECT_FALSE(fs::exists(registry.parent_path()));
    EXPECT_TRUE(fs::is_directory(registry.parent_path().parent_path())) << "the configuration home stays";
}

TEST_F(UninstallTest, AnEmptyRegistryFolderOfAnotherKindStays)
{
    const fs::path registry = fs::path(platform::HiveFilePath(RegistryRoot::CurrentUser)).parent_path();
    // Not our files: nothing is removed that the uninstall did not empty.
    WriteFile(registry / "notes.txt", "mine");
    {
        // Takes away what others own in both hives, so that the removal empties them. The hive
        // then goes, and notes.txt alone holds the folder.
        platform::RegistryError error;
        platform::DeleteRegistryKeyTree(RegistryRoot::CurrentUser, "Software\\Vorlane", error);
        platform::DeleteRegistryKeyTree(RegistryRoot::LocalMachine,
                                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Another Program",
                                        error);
    }
    Remove();
    EXPECT_TRUE(fs::exists(registry / "notes.txt"));
    EXPECT_FALSE(fs::exists(platform::HiveFilePath(RegistryRoot::CurrentUser)));
}

TEST_F(UninstallTest, RunningItAgainFindsNothingAndChangesNothing)
{
    Remove();
    // Completes the first run before the snapshot is taken; otherwise the program file would still
    // be in it.
    platform::DeletePendingProgramFiles();
    const auto after = Snapshot(home_.Root());
    Remove();
    EXPECT_EQ(Snapshot(home_.Root()), after);
}

TEST_F(UninstallTest, ADamagedSettingsHiveIsPassedOverAndKept)
{
    const std::string damaged =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel]\nbroken\n";
    WriteFile(platform::HiveFilePath(RegistryRoot::CurrentUser), damaged);
    Remove();
    // The snapshot is keyed by file name, and at() fails the test if the hive is no longer there.
    const auto snapshot = Snapshot(fs::path(platform::HiveFilePath(RegistryRoot::CurrentUser)).parent_path());
    EXPECT_EQ(snapshot.at("HKEY_CURRENT_USER.reg"), damaged);
    // One unreadable hive must not stop the other steps: the machine's key, the group and the
    // program's files still go.
    EXPECT_FALSE(KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
    EXPECT_FALSE(fs::exists(set_.Group));
    EXPECT_FALSE(fs::exists(set_.ProgramFolder / "License.txt"));
}

TEST_F(UninstallTest, WithoutAProgramFolderNothingInTheWorkingFolderIsTouched)
{
    const fs::path working = home_.Root() / "working";
    WriteFile(working / "License.txt", "someone else's");
    const fs::path before = fs::current_path();
    // An empty folder makes the file names relative, so License.txt would mean the one in here.
    // The working folder belongs to the whole process and is put back before the checks.
    fs::current_path(working);
    dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf(""), "");
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(working / "License.txt"));
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, kProductKey));
}

TEST(ProgramFolder, IsThePathCutAfterItsLastSeparator)
{
    // The separator stays on the result, so a file name can be appended directly. A colon does not
    // separate: /a:b/c:Dustrel is cut after /a:b/, and a path without a separator has no folder at
    // all.
    EXPECT_EQ(dustrel::ProgramFolderOf("/opt/Dustrel/Dustrel.exe"), "/opt/Dustrel/");
    EXPECT_EQ(dustrel::ProgramFolderOf("/a:b/c:Dustrel"), "/a:b/");
    EXPECT_EQ(dustrel::ProgramFolderOf("/Dustrel"), "/");
    EXPECT_EQ(dustrel::ProgramFolderOf(""), "");
}

} // namespace
