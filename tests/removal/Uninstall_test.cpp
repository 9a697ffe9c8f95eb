#include "main_program/removal/Uninstall.h"

#include "platform/process/ProgramFile.h"

#include "tests/removal/InstalledSet.h"

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

using namespace removaltest;
using platform::RegistryRoot;

class UninstallTest : public ::testing::Test {
protected:
    // Nothing marked here may reach the exit handler after the home is gone.
    void TearDown() override { platform::DeletePendingProgramFiles(); }

    void Remove()
    {
        dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf(set_.ProgramFile.string()), set_.ProgramFile.string());
    }

    // What the command removes is gone; what it must leave is there.
    void ExpectRemovedWithTheRestKept()
    {
        for (const char* name : InstalledSet::kProgramFiles)
            EXPECT_FALSE(fs::exists(set_.ProgramFolder / name)) << name;
        EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, kProductKey));
        EXPECT_FALSE(KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
        for (const char* entry : InstalledSet::kGroupEntries)
            EXPECT_FALSE(fs::exists(set_.Group / entry)) << entry;
        for (const fs::path& icon : set_.Icons())
            EXPECT_FALSE(fs::exists(icon)) << icon;

        EXPECT_TRUE(fs::is_directory(set_.ProgramFolder));
        EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, "Software\\Vorlane"));
        EXPECT_TRUE(KeyExists(RegistryRoot::LocalMachine,
                              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Another Program"));
        EXPECT_TRUE(fs::exists(set_.Autostart));
        EXPECT_TRUE(fs::is_directory(set_.Theme / "16x16/apps"));
    }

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
    platform::DeletePendingProgramFiles();
    EXPECT_FALSE(fs::exists(set_.ProgramFile));
}

struct MissingPart {
    const char* Name;
    std::function<void(const InstalledSet&)> Remove;
};

void PrintTo(const MissingPart& part, std::ostream* out) { *out << part.Name; }

class UninstallMissingTest : public UninstallTest, public ::testing::WithParamInterface<MissingPart> {};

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
                        fs::remove(platform::HiveFilePath(RegistryRoot::LocalMachine));
                        SetValue(RegistryRoot::LocalMachine,
                                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Another Program",
                                 "DisplayName", "Another");
                    }},
        MissingPart{"IconTheme", [](const InstalledSet& s) {
                        for (const fs::path& icon : s.Icons())
                            fs::remove(icon);
                    }}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(UninstallTest, TheUsersOwnFilesStayAndKeepTheirFolders)
{
    WriteFile(set_.ProgramFolder / "notes.txt", "mine");
    WriteFile(set_.ProgramFolder / "license.TXT", "a name that differs in case is another file here");
    set_.WriteEntry(set_.Group / "My Tool.desktop", {});
    WriteFile(set_.Theme / "16x16/apps/dustrel-extra.png", "mine");
    WriteFile(set_.Theme / "16x16/apps/other.png", "mine");
    Remove();
    ExpectRemovedWithTheRestKept();
    EXPECT_TRUE(fs::exists(set_.ProgramFolder / "notes.txt"));
    EXPECT_TRUE(fs::exists(set_.ProgramFolder / "license.TXT"));
    EXPECT_TRUE(fs::exists(set_.Group / "My Tool.desktop"));
    EXPECT_TRUE(fs::exists(set_.Theme / "16x16/apps/dustrel-extra.png"));
    EXPECT_TRUE(fs::exists(set_.Theme / "16x16/apps/other.png"));
}

TEST_F(UninstallTest, RunningItAgainFindsNothingAndChangesNothing)
{
    Remove();
    platform::DeletePendingProgramFiles();
    const auto after = Snapshot(home_.Root());
    Remove();
    EXPECT_EQ(Snapshot(home_.Root()), after);
}

TEST_F(UninstallTest, ADamagedSettingsHiveIsPassedOverAndKept)
{
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel]\nbroken\n";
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
    dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf(""), "");
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(working / "License.txt"));
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, kProductKey));
}

TEST(ProgramFolder, IsThePathCutAfterItsLastSeparator)
{
    EXPECT_EQ(dustrel::ProgramFolderOf("/opt/Dustrel/Dustrel.exe"), "/opt/Dustrel/");
    EXPECT_EQ(dustrel::ProgramFolderOf("/a:b/c:Dustrel"), "/a:b/");
    EXPECT_EQ(dustrel::ProgramFolderOf("/Dustrel"), "/");
    EXPECT_EQ(dustrel::ProgramFolderOf(""), "");
}

} // namespace
