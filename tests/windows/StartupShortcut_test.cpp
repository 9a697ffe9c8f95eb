// The start-up entry of "&Run At Win95 Boot": written into the start-up
// folder, checked with desktop-file-validate and by starting what its Exec
// line names, removed again, and its failures.

#include "main_program/windows/StartupShortcut.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

void SetStartupValue(const std::string& text)
{
    platform::RegistryError error;
    platform::RegistryKey key =
        platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser, dustrel::kShellFoldersKey,
                                    platform::RegistryAccess::Write, true, error);
    ASSERT_TRUE(key.IsOpen()) << error.Message;
    ASSERT_TRUE(key.SetStringValue("Startup", text, error)) << error.Message;
    ASSERT_TRUE(key.Close(error)) << error.Message;
}

// desktop-file-validate's verdict: its exit status and what it printed.
std::pair<int, std::string> Validate(const fs::path& entry)
{
    testsupport::ProgramRun run =
        testsupport::RunProgram({"desktop-file-validate", entry.string()}, {}, {.mergeStderr = true});
    return {run.status, std::move(run.output)};
}

// Starts the words of an Exec line as a desktop does (no shell between) and
// waits for the program to end.
using testsupport::StartAndWait;

class StartupShortcutTest : public testing::Test {
protected:
    testsupport::TestHome home_;
    fs::path autostart_ = home_.ConfigHome() / "autostart";
    fs::path entry_ = autostart_ / "Dustrel.desktop";
};

TEST_F(StartupShortcutTest, CheckingWritesTheEntryIntoAMissingAutostartFolder)
{
    ASSERT_FALSE(fs::exists(autostart_));
    dustrel::StartupShortcut shellLink;
    EXPECT_EQ(shellLink.Path(), entry_.string());
    // Resolving alone makes nothing.
    EXPECT_FALSE(fs::exists(autostart_));

    EXPECT_TRUE(shellLink.Toggle(false));
    ASSERT_TRUE(fs::is_regular_file(entry_));

    const auto [status, output] = Validate(entry_);
    EXPECT_EQ(status, 0) << output;
    // The one remark it has is a warning that the comment repeats the name:
    // both are "Dustrel" by design.
    EXPECT_EQ(output.find("error"), std::string::npos) << output;

    const auto keys = platform::ReadDesktopEntry(entry_.string());
    EXPECT_EQ(keys.at("Type"), "Application");
    EXPECT_EQ(keys.at("Name"), "Dustrel");
    EXPECT_EQ(keys.at("Comment"), "Dustrel");
    EXPECT_EQ(keys.at("Icon"), "dustrel");
    EXPECT_EQ(keys.count("Path"), 0u) << "the working folder is empty";
    const std::vector<std::string> exec = platform::SplitDesktopExec(keys.at("Exec"));
    const std::vector<std::string> expected = {"env", "DUSTREL_SHOWCMD=7", platform::RunningProgramFile(), "-a"};
    EXPECT_EQ(exec, expected);
    // Desktops skip the entry once an uninstall has taken the program away.
    ASSERT_EQ(keys.count("TryExec"), 1u);
    EXPECT_EQ(platform::UnescapeDesktopString(keys.at("TryExec")), platform::RunningProgramFile());
}

TEST_F(StartupShortcutTest, UncheckingRemovesTheEntryAndAMissingOneIsNoError)
{
    dustrel::StartupShortcut shellLink;
    ASSERT_TRUE(shellLink.Toggle(false));
    ASSERT_TRUE(fs::exists(entry_));

    EXPECT_FALSE(shellLink.Toggle(true));
    EXPECT_FALSE(fs::exists(entry_));

    // Removed by hand meanwhile, or never there: the mark goes all the same.
    EXPECT_FALSE(shellLink.Toggle(true));
    // And the next click writes it again.
    EXPECT_TRUE(shellLink.Toggle(false));
    EXPECT_TRUE(fs::exists(entry_));
}

TEST_F(StartupShortcutTest, AFilePresentWhileUncheckedIsReplaced)
{
    fs::create_directories(autostart_);
    std::ofstream(entry_) << "not an entry\n";
    dustrel::StartupShortcut shellLink;
    EXPECT_TRUE(shellLink.Toggle(false));
    EXPECT_EQ(platform::ReadDesktopEntry(entry_.string()).at("Comment"), "Dustrel");
    EXPECT_EQ(Validate(entry_).first, 0);
}

TEST_F(StartupShortcutTest, TheRegistryStartupValueIsHonoured)
{
    const fs::path startup = home_.Root() / "Start Menu/Programs/StartUp";
    fs::create_directories(startup);
    SetStartupValue(startup.string() + "/");

    dustrel::StartupShortcut shellLink;
    EXPECT_EQ(shellLink.Path(), (startup / "Dustrel.desktop").string());
    EXPECT_TRUE(shellLink.Toggle(false));
    EXPECT_TRUE(fs::is_regular_file(startup / "Dustrel.desktop"));
    EXPECT_FALSE(fs::exists(autostart_));
}

TEST_F(StartupShortcutTest, AnEmptyRegistryValueFallsBackToAutostart)
{
    SetStartupValue("");
    dustrel::StartupShortcut shellLink;
    EXPECT_TRUE(shellLink.Toggle(false));
    EXPECT_TRUE(fs::is_regular_file(entry_));
}

TEST_F(StartupShortcutTest, DeletingTakesThePathResolvedLast)
{
    dustrel::StartupShortcut shellLink;
    ASSERT_TRUE(shellLink.Toggle(false));

    const fs::path elsewhere = home_.Root() / "elsewhere";
    fs::create_directories(elsewhere);
    SetStartupValue(elsewhere.string());
    EXPECT_FALSE(shellLink.Toggle(true));
    EXPECT_FALSE(fs::exists(entry_)) << "the entry that was written is the one removed";
}

TEST_F(StartupShortcutTest, AWriteFailureThrowsTheWritersMessage)
{
    // The writer makes no folders; a start-up folder named in the registry
    // that is not there cannot take the entry.
    const fs::path missing = home_.Root() / "no such folder";
    SetStartupValue(missing.string());
    dustrel::StartupShortcut shellLink;
    try {
        shellLink.Toggle(false);
        FAIL() << "no error";
    } catch (const platform::DesktopEntryError& error) {
        EXPECT_NE(std::string(error.what()).find((missing / "Dustrel.desktop").string()), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(StartupShortcutTest, AProgramPathWithBlanksQuotesAndDollarsStartsTheRightFile)
{
    const fs::path folder = home_.Root() / "My \"Programs\" $HOME";
    fs::create_directories(folder);
    const fs::path program = folder / "Dust rel's \\ `x`";
    const fs::path record = home_.Root() / "record";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s|%s|%s' \"$DUSTREL_SHOWCMD\" \"$#\" \"$1\" > '" << record.string()
                           << "'\n";
    fs::permissions(program, fs::perms::owner_all);

    fs::create_directories(autostart_);
    platform::WriteDesktopEntry(dustrel::StartupShortcutFields(entry_.string(), program.string()));
    EXPECT_EQ(Validate(entry_).first, 0) << Validate(entry_).second;

    const auto exec = platform::SplitDesktopExec(platform::ReadDesktopEntry(entry_.string()).at("Exec"));
    ASSERT_EQ(StartAndWait(exec), 0);
    EXPECT_EQ(testsupport::ReadFile(record), "7|1|-a");
}

} // namespace
