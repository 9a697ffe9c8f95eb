/*
 * Lays out an installed set in a private home, runs the removal inside the test process and checks
 * what has gone and what is still there. The removal works at once on files, registry keys and
 * icons, but only marks the program file; DeletePendingProgramFiles carries the mark out, so the
 * tests call it themselves where the end of the program matters. The parameterised tests take one
 * part away first, others add foreign files or damage a hive. The last test checks on its own how
 * the program folder is cut from a path.
 */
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

// gtest builds this fixture anew for each test, so a test may take the set apart without putting
// it back.
class UninstallTest : public ::testing::Test {
protected:
    // Nothing marked here may reach the exit handler after the home is gone.
    void TearDown() override { platform::DeletePendingProgramFiles(); }

    // The folder is cut from the program file's own path, so the two arguments always agree; only
    // the test without a program folder calls RemoveInstalledSet directly.
    void Remove()
    {
        dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf(set_.ProgramFile.string()), set_.ProgramFile.string());
    }

    // What the command removes is gone; what it must leave is there.
    void ExpectRemovedWithTheRestKept()
    {
        // The program file is not in this list: it outlives the removal until the pending deletion
        // runs.
        for (const char* name : InstalledSet::kProgramFiles)
            EXPECT_FALSE(fs::exists(set_.ProgramFolder / name)) << name;
        EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, kProductKey));
        EXPECT_FALSE(KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
        for (const char* entry : InstalledSet::kGroupEntries)
            EXPECT_FALSE(fs::exists(set_.Group / entry)) << entry;
        for (const fs::path& icon : set_.Icons())
            EXPECT_FALSE(fs::exists(icon)) << icon;

        // Callers check this straight after Remove, while the folder still holds at least the
        // marked program file.
        EXPECT_TRUE(fs::is_directory(set_.ProgramFolder));
        // These keys and the autostart entry do not belong to the removed set. They catch a
        // removal that reaches a level too high in either hive.
        EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, "Software\\Vorlane"));
        EXPECT_TRUE(KeyExists(RegistryRoot::LocalMachine,
                              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Another Program"));
        EXPECT_TRUE(fs::exists(set_.Autostart));
    }

    // The home must be declared before the set: members are built in this order and destroyed in
    // reverse, and the set is laid out inside the home.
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
    // Takes the place of the program's end, so that the deletion can be seen from inside the test.
    platform::DeletePendingProgramFiles();
    EXPECT_FALSE(fs::exists(set_.ProgramFile));
}

// One part of the set and the way to take it away before the uninstall. Remove gets the set as
// const because it changes the disk, not the object.
struct MissingPart {
    const char* Name;
    std::function<void(const InstalledSet&)> Remove;
};

// gtest finds this by the argument's type and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const MissingPart& part, std::ostream* out)
{
    *out << part.Name;
}

class UninstallMissingTest : public UninstallTest, public ::testing::WithParamInterface<MissingPart> {};

// The group folder has to go in these cases too, so a shortcut that is already missing must not
// stop the emptied folder from being removed.
TEST_P(UninstallMissingTest, AMissingPartIsPassedOverAndTheRestGoes)
{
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
                        // Deleting the hive file takes the other program's entry along with ours.
                        // That entry is written again because the common check expects it to
                        // survive.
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

// Each foreign file lies beside files of ours, so a folder may be removed only when it is empty,
// never with its contents. The group folder is therefore not expected to go here.
TEST_F(UninstallTest, TheUsersOwnFilesStayAndKeepTheirFolders)
{
    WriteFile(set_.ProgramFolder / "notes.txt", "mine");
    WriteFile(set_.ProgramFolder / "license.TXT", "a name that differs in case is another file here");
    set_.WriteEntry(set_.Group / "My Tool.desktop", {});
    // This name begins like our icon's, so a removal that matched by prefix would take it as well.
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
    // An empty folder from the start: being empty is not reason enough to remove it, the uninstall
    // must have emptied it itself.
    fs::create_directories(set_.Theme / "64x64/apps");
    WriteFile(set_.Theme / "scalable/apps/other.svg", "mine");
    Remove();
    EXPECT_FALSE(fs::exists(set_.Theme / "16x16"));
    EXPECT_FALSE(fs::exists(set_.Theme / "32x32"));
    EXPECT_TRUE(fs::exists(set_.Theme / "scalable/apps/other.svg"));
    EXPECT_TRUE(fs::is_directory(set_.Theme / "64x64/apps"));

    // Second round: with the foreign folders gone and our icons written again, the removal leaves
    // the whole theme empty and has to climb from the size folders to the icons folder, but no
    // higher.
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
    // What goes here is the key called `name` below `key`, with all it holds. The ASSERT macros
    // return from this lambda only, which is why it returns nothing.
    const auto removeValue = [](RegistryRoot root, const char* key, const char* name) {
        platform::RegistryError error;
        platform::RegistryKey opened =
            platform::RegistryKey::Open(root, key, platform::RegistryAccess::Write, false, error);
        ASSERT_TRUE(opened.IsOpen()) << error.Message;
        ASSERT_TRUE(opened.DeleteSubkeyTree(name, error)) << error.Message;
        ASSERT_TRUE(opened.Close(error)) << error.Message;
    };
    // Now the machine hive holds nothing foreign, while the user hive still has the Vorlane key.
    removeValue(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                "Another Program");
    // One value of someone else's keeps both hives.
    Remove();
    EXPECT_TRUE(fs::exists(platform::HiveFilePath(RegistryRoot::CurrentUser)));
    EXPECT_TRUE(fs::exists(platform::HiveFilePath(RegistryRoot::LocalMachine)));

    // Takes away the last foreign key. The icons are written again below, so the second run has
    // something to remove as well.
    removeValue(RegistryRoot::CurrentUser, "Software", "Vorlane");
    for (const fs::path& icon : set_.Icons())
        WriteFile(icon, "icon");
    Remove();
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
        // The two foreign keys go first, so that the uninstall takes the last of both hives. From
        // then on only notes.txt holds the registry folder. The error is not looked at, since the
        // hive's absence is checked at the end.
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
    platform::DeletePendingProgramFiles();
    // The snapshot is taken after the pending deletion, so the second run meets a home without the
    // program file too.
    const auto after = Snapshot(home_.Root());
    Remove();
    EXPECT_EQ(Snapshot(home_.Root()), after);
}

TEST_F(UninstallTest, ADamagedSettingsHiveIsPassedOverAndKept)
{
    // The fourth line is no registry line, so the hive cannot be read. It must stay byte for byte,
    // as the user may still mend it, while the other steps go on.
    const std::string damaged =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel]\nbroken\n";
    WriteFile(platform::HiveFilePath(RegistryRoot::CurrentUser), damaged);
    Remove();
    const auto snapshot = Snapshot(fs::path(platform::HiveFilePath(RegistryRoot::CurrentUser)).parent_path());
    EXPECT_EQ(snapshot.at("HKEY_CURRENT_USER.reg"), damaged);
    EXPECT_FALSE(KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
    EXPECT_FALSE(fs::exists(set_.Group));
    EXPECT_FALSE(fs::exists(set_.ProgramFolder / "License.txt"));
}

TEST_F(UninstallTest, WithoutAProgramFolderNothingInTheWorkingFolderIsTouched)
{
    const fs::path working = home_.Root() / "working";
    WriteFile(working / "License.txt", "someone else's");
    const fs::path before = fs::current_path();
    fs::current_path(working);
    // With an empty folder, a name such as "License.txt" would be a relative path and mean the
    // file in the working folder. The registry part needs no folder and is still carried out.
    dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf(""), "");
    // Restored before the checks, so that later tests do not run inside a folder that goes with
    // the home.
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(working / "License.txt"));
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, kProductKey));
}

// The separator stays on the result, so a file name can be appended directly. Only '/' counts: in
// "/a:b/c:Dustrel" the colons are ordinary characters and the cut falls after "/a:b/". An empty
// path gives an empty folder, not "/".
TEST(ProgramFolder, IsThePathCutAfterItsLastSeparator)
{
    EXPECT_EQ(dustrel::ProgramFolderOf("/opt/Dustrel/Dustrel.exe"), "/opt/Dustrel/");
    EXPECT_EQ(dustrel::ProgramFolderOf("/a:b/c:Dustrel"), "/a:b/");
    EXPECT_EQ(dustrel::ProgramFolderOf("/Dustrel"), "/");
    EXPECT_EQ(dustrel::ProgramFolderOf(""), "");
}

} // namespace
