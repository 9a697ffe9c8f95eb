// The whole way of the product through a user's computer, with the real
// programs: the distribution folder is copied onto a "medium", its setup
// installs it, the installed program runs, and its uninstall command,
// started from the desktop entry that setup wrote, takes it away again.
// A preloaded stand-in user presses the buttons.

#include "platform/desktop/DesktopEntry.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel";

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProgramRun {
    int exitCode = -1;
    std::string journal;
};

// Runs a program as the stand-in user `mode` would use it, with the test's
// HOME and XDG folders, and waits for its end (killing it after a minute).
ProgramRun RunAsUser(const std::vector<std::string>& command, const char* mode, const fs::path& journal)
{
    fs::remove(journal);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0 &&
            entry.rfind("DUSTREL_TEST_", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(entry);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The stand-in comes before the sanitizer runtime in the preload order.
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
    environment.push_back(std::string("LD_PRELOAD=") + DUSTREL_STAND_IN_USER);
    environment.push_back(std::string("DUSTREL_TEST_USER=") + mode);
    environment.push_back("DUSTREL_TEST_JOURNAL=" + journal.string());
    environment.push_back("QT_QPA_PLATFORM=offscreen");

    std::vector<char*> argv;
    std::vector<std::string> args = command;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    ProgramRun run;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.journal = Contents(journal) + "(killed after a minute)\n";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.journal = Contents(journal);
    return run;
}

bool KeyExists(platform::RegistryRoot root, const char* path)
{
    platform::RegistryError error;
    return platform::RegistryKey::Open(root, path, platform::RegistryAccess::Read, false, error).IsOpen();
}

std::vector<std::string> ExecOf(const fs::path& entry)
{
    return platform::SplitDesktopExec(platform::ReadDesktopEntry(entry.string()).at("Exec"));
}

TEST(InstallUninstall, LeavesNothingOfTheSetBehind)
{
    testsupport::TestHome home;
    const fs::path medium = home.Root() / "medium";
    fs::create_directories(medium);
    const char* distribution[] = {"setup", "Dustrel.ex_", "License.tx_", "Dustrel.hl_", "Dustrel.cn_"};
    for (const char* name : distribution) {
        ASSERT_TRUE(fs::is_regular_file(fs::path(DUSTREL_DIST_DIR) / name)) << name;
        fs::copy_file(fs::path(DUSTREL_DIST_DIR) / name, medium / name);
    }
    const fs::path journal = home.Root() / "journal";
    const fs::path folder = home.Home() / ".local/opt/Dustrel";
    const fs::path group = home.DataHome() / "applications/Dustrel";

    // setup: Next on each page, then the installation ends it without a word.
    const ProgramRun installing = RunAsUser({(medium / "setup").string()}, "install", journal);
    ASSERT_EQ(installing.exitCode, 0) << installing.journal;
    EXPECT_EQ(installing.journal.find("box "), std::string::npos) << installing.journal;
    EXPECT_TRUE(fs::is_empty(medium)) << "setup and the sources are gone from the medium";
    const char* installed[][2] = {{"Dustrel.ex_", "Dustrel.exe"},
                                  {"License.tx_", "License.txt"},
                                  {"Dustrel.hl_", "Dustrel.hlp"},
                                  {"Dustrel.cn_", "Dustrel.cnt"}};
    for (const auto& [source, name] : installed)
        EXPECT_EQ(Contents(folder / name), Contents(fs::path(DUSTREL_DIST_DIR) / source)) << name;
    EXPECT_EQ(fs::status(folder / "Dustrel.exe").permissions(),
              fs::status(fs::path(DUSTREL_DIST_DIR) / "Dustrel.ex_").permissions());
    ASSERT_TRUE(KeyExists(platform::RegistryRoot::LocalMachine, kUninstallKey));
    for (const char* icon : {"dustrel", "dustrel-uninstall"})
        EXPECT_TRUE(fs::is_regular_file(home.DataHome() / "icons/hicolor/32x32/apps" / (std::string(icon) + ".png")))
            << icon;

    // The program, started from its desktop entry, opens and is closed.
    const ProgramRun using_ = RunAsUser(ExecOf(group / "Dustrel.desktop"), "close", journal);
    EXPECT_EQ(using_.exitCode, 0) << using_.journal;
    EXPECT_NE(using_.journal.find("close "), std::string::npos) << using_.journal;

    // The uninstall entry asks once; the stand-in answers Yes.
    const ProgramRun removing = RunAsUser(ExecOf(group / "Uninstall Dustrel.desktop"), "yes", journal);
    EXPECT_EQ(removing.exitCode, 0) << removing.journal;
    EXPECT_NE(removing.journal.find("box Remove Dustrel"), std::string::npos) << removing.journal;

    EXPECT_FALSE(fs::exists(group));
    EXPECT_FALSE(KeyExists(platform::RegistryRoot::LocalMachine, kUninstallKey));
    EXPECT_FALSE(KeyExists(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel"));
    for (const char* icon : {"dustrel", "dustrel-uninstall"})
        for (const char* size : {"16x16", "32x32", "48x48", "256x256"})
            EXPECT_FALSE(fs::exists(home.DataHome() / "icons/hicolor" / size / "apps" / (std::string(icon) + ".png")))
                << size << " " << icon;
    // The install folder stays, emptied of the set; the program file went
    // when the program ended.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
