// The whole way of the product through a user's computer, with the real
// programs: the distribution folder is copied onto a "medium", its setup
// installs it, the installed program runs, and its uninstall command,
// started from the desktop entry that setup wrote, takes it away again.
// A preloaded stand-in user presses the buttons.

#include "platform/desktop/DesktopEntry.h"
#include "platform/registry/Registry.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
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

// Starts a program as the stand-in user `mode` would use it, with the
// test's HOME and XDG folders (and `extra` environment entries). With a user
// id it runs as that ordinary user, for whom permissions hold. -1 when it
// cannot be started.
pid_t StartAsUser(const std::vector<std::string>& command, const char* mode, const fs::path& journal, uid_t user = 0,
                  const std::vector<std::string>& extra = {})
{
    fs::remove(journal);
    std::vector<std::string> environment;
    // A variable that `extra` sets is left out here: the first of two
    // entries of one name is the one a program reads.
    const auto setByExtra = [&extra](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(extra.begin(), extra.end(), [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0
            && entry.rfind("DUSTREL_TEST_", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && !setByExtra(entry))
            environment.push_back(entry);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The stand-in comes before the sanitizer runtime in the preload order.
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
    environment.push_back(std::string("LD_PRELOAD=") + DUSTREL_STAND_IN_USER);
    environment.push_back(std::string("DUSTREL_TEST_USER=") + mode);
    environment.push_back("DUSTREL_TEST_JOURNAL=" + journal.string());
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.insert(environment.end(), extra.begin(), extra.end());

    std::vector<char*> argv;
    std::vector<std::string> args = command;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    if (user == 0) {
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -1;
    } else {
        child = fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    return child;
}

// Waits for a started program's end (killing it after a minute).
ProgramRun WaitFor(pid_t child, const fs::path& journal)
{
    ProgramRun run;
    if (child < 0)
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

// Runs a program as the stand-in user `mode` would use it and waits for its end.
ProgramRun RunAsUser(const std::vector<std::string>& command, const char* mode, const fs::path& journal, uid_t user = 0)
{
    return WaitFor(StartAsUser(command, mode, journal, user), journal);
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

const char* const kDistribution[] = {"setup", "Dustrel.ex_", "License.tx_", "Dustrel.hl_", "Dustrel.cn_"};

// The distribution folder copied onto a "medium" in the test home.
fs::path MakeMedium(const testsupport::TestHome& home)
{
    const fs::path medium = home.Root() / "medium";
    fs::create_directories(medium);
    for (const char* name : kDistribution)
        fs::copy_file(fs::path(DUSTREL_DIST_DIR) / name, medium / name, fs::copy_options::overwrite_existing);
    return medium;
}

// Every file below `root` with its bytes, and every folder.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries[fs::relative(entry.path(), root).string()] = entry.is_directory() ? "/" : Contents(entry.path());
    return entries;
}

// No file below `root` has this name.
bool NoFileNamed(const fs::path& root, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename() == name)
            return false;
    return true;
}

// The name a menu gives an entry below an applications folder: its path
// there, with '-' for each folder separator.
std::string DesktopFileId(const fs::path& entry, const fs::path& applications)
{
    std::string id = fs::relative(entry, applications).string();
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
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
    // Its windows carry the class that the entry names, and it tells the
    // desktop the entry's own name.
    const ProgramRun using_ = RunAsUser(ExecOf(group / "Dustrel.desktop"), "close", journal);
    EXPECT_EQ(using_.exitCode, 0) << using_.journal;
    EXPECT_NE(using_.journal.find("close "), std::string::npos) << using_.journal;
    const auto entry = platform::ReadDesktopEntry((group / "Dustrel.desktop").string());
    const std::string desktopId = DesktopFileId(group / "Dustrel.desktop", home.DataHome() / "applications");
    EXPECT_NE(using_.journal.find("class " + entry.at("StartupWMClass") + " desktop "
                                  + desktopId.substr(0, desktopId.size() - std::string(".desktop").size()) + "\n"),
              std::string::npos)
        << using_.journal;
    EXPECT_EQ(entry.count("Categories"), 0u);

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
    // The program file went when the program ended, and the emptied
    // install folder with it, up to the home folder.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(folder.parent_path()));
    EXPECT_TRUE(fs::is_directory(home.Home() / ".local"));
    // The folders setup made for the icons and the registry go with them,
    // and neither program left Qt's own settings behind.
    EXPECT_FALSE(fs::exists(home.DataHome() / "icons"));
    EXPECT_FALSE(fs::exists(home.ConfigHome() / "dustrel"));
    EXPECT_TRUE(NoFileNamed(home.Root(), "QtProject.conf"));
}

// An instance of the program that runs while the uninstall takes it away
// saves nothing when it closes afterwards: the settings stay gone.
TEST(InstallUninstall, AnInstanceRunningThroughTheUninstallSavesNothing)
{
    testsupport::TestHome home;
    const fs::path medium = MakeMedium(home);
    const fs::path journal = home.Root() / "journal";
    const fs::path runningJournal = home.Root() / "running-journal";
    const fs::path closeNow = home.Root() / "close-now";
    const fs::path group = home.DataHome() / "applications/Dustrel";
    const ProgramRun installing = RunAsUser({(medium / "setup").string()}, "install", journal);
    ASSERT_EQ(installing.exitCode, 0) << installing.journal;

    const pid_t running = StartAsUser(ExecOf(group / "Dustrel.desktop"), "closewhen", runningJournal, 0,
                                      {"DUSTREL_TEST_CLOSE_WHEN=" + closeNow.string()});
    ASSERT_GT(running, 0);
    for (int i = 0; i < 3000 && Contents(runningJournal).find("shown") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(Contents(runningJournal).find("shown"), std::string::npos);
    ASSERT_TRUE(KeyExists(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel"))
        << "the running program has read its settings";

    const ProgramRun removing = RunAsUser(ExecOf(group / "Uninstall Dustrel.desktop"), "yes", journal);
    EXPECT_EQ(removing.exitCode, 0) << removing.journal;
    ASSERT_FALSE(fs::exists(home.Home() / ".local/opt/Dustrel/Dustrel.exe"));

    std::ofstream(closeNow) << "now";
    const ProgramRun closed = WaitFor(running, runningJournal);
    EXPECT_EQ(closed.exitCode, 0) << closed.journal;
    EXPECT_NE(closed.journal.find("close "), std::string::npos) << closed.journal;
    EXPECT_FALSE(KeyExists(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel"));
    EXPECT_FALSE(fs::exists(home.ConfigHome() / "dustrel")) << "no hive is written again";
}

// Without a display setup says so on standard error and ends with 2,
// instead of letting the toolkit abort it; it changes nothing.
TEST(InstallUninstall, WithoutADisplaySetupSaysSoAndEndsWithTwo)
{
    testsupport::TestHome home;
    const fs::path medium = MakeMedium(home);
    const auto before = Snapshot(home.Root());
    const std::vector<std::string> cases[] = {{}, {"QT_QPA_PLATFORM=xcb"}, {"QT_QPA_PLATFORM=wayland"}};
    for (const std::vector<std::string>& environment : cases) {
        SCOPED_TRACE(environment.empty() ? "no platform named" : environment.front());
        const testsupport::ProgramRun run =
            testsupport::RunProgram({(medium / "setup").string(), "--help"}, {},
                                    {.mergeStderr = true,
                                     .environment = environment,
                                     .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}});
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.output, "Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n");
    }
    EXPECT_EQ(Snapshot(home.Root()), before);
}

bool OnPath(const char* tool)
{
    return testsupport::RunProgram({"sh", "-c", std::string("command -v ") + tool}).status == 0;
}

// Under a real X server and window manager (openbox, which offers minimize
// whatever the hints say): the wizard asks to be moved only, with a title
// and no window menu, minimize, maximize or close box; a minimize forced on
// it brings it and the backdrop back at once.
TEST(InstallUninstall, TheWizardUnderAWindowManagerOffersNoMinimizeAndKeepsTheBackdrop)
{
    for (const char* tool : {"xvfb-run", "Xvfb", "openbox", "xdotool", "xprop"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    testsupport::TestHome home;
    const fs::path medium = MakeMedium(home);
    const fs::path script = home.Root() / "session.sh";
    // Under AddressSanitizer, libxkbcommon-x11 hands strndup a buffer
    // without its terminator (it reads no further than the length it gives),
    // as the window tests under X already allow for.
    std::ofstream(script) << R"sh(unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strndup=0"
openbox --sm-disable >/dev/null 2>&1 & wm=$!
sleep 1
"$1" >/dev/null 2>&1 & setup=$!
wizard=
for i in $(seq 100); do
  wizard=$(xdotool search --onlyvisible --name '^Dustrel Setup$' 2>/dev/null | head -1)
  [ -n "$wizard" ] && break
  sleep 0.1
done
launcher=$(xdotool search --name '^ $' 2>/dev/null | head -1)
echo "hints $(xprop -id "$wizard" _MOTIF_WM_HINTS | sed 's/.*= //')"
xdotool windowminimize "$wizard"
sleep 1.5
echo "launcher $(xprop -id "$launcher" WM_STATE | grep 'window state')"
echo "wizard $(xprop -id "$wizard" _NET_WM_STATE)"
kill $setup $wm
)sh";
    const testsupport::ProgramRun run =
        testsupport::RunProgram({"xvfb-run", "-a", "sh", script.string(), (medium / "setup").string()}, {},
                                {.mergeStderr = true});
    ASSERT_EQ(run.status, 0) << run.output;
    // Functions and decorations of the Motif hints: move only; border and title.
    EXPECT_NE(run.output.find("hints 0x3, 0x4, 0xa, 0x0, 0x0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("launcher \t\twindow state: Normal"), std::string::npos) << run.output;
    const std::size_t wizard = run.output.find("wizard ");
    ASSERT_NE(wizard, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("HIDDEN", wizard), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(medium / "Dustrel.ex_")) << "nothing was installed";
}

// A Browse that the user cancels, then Cancel: the disk is as it was.
TEST(InstallUninstall, BrowseAndCancelTouchNothing)
{
    testsupport::TestHome home;
    const fs::path medium = MakeMedium(home);
    const fs::path journal = home.Root() / "journal";
    const auto before = Snapshot(home.Home());
    const auto mediumBefore = Snapshot(medium);

    const ProgramRun browsing = RunAsUser({(medium / "setup").string()}, "browse", journal);
    EXPECT_EQ(browsing.exitCode, 0) << browsing.journal;
    EXPECT_NE(browsing.journal.find("picker Install Directory"), std::string::npos) << browsing.journal;
    EXPECT_NE(browsing.journal.find("cancel "), std::string::npos) << browsing.journal;
    EXPECT_EQ(Snapshot(home.Home()), before);
    EXPECT_EQ(Snapshot(medium), mediumBefore);
}

// A failed installation says so, writes nothing and leaves the medium whole,
// and Cancel ends it; once the cause is gone, the same medium installs. As
// an ordinary user, whom permissions bind.
TEST(InstallUninstall, FailedInstallationSaysSoAndCanBeTriedAgain)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs another user, which only root can become";
    constexpr uid_t kUser = 4242;
    testsupport::TestHome home;
    ASSERT_TRUE(testsupport::OpenTreeTo(home.Root())) << "the test home cannot be opened to another user";
    const fs::path medium = MakeMedium(home);
    // A medium that has lost the execute bits of the program.
    fs::permissions(medium / "Dustrel.ex_", fs::perms(0644));
    const fs::path journal = home.Root() / "journal";
    const fs::path opt = home.Home() / ".local/opt";
    fs::create_directories(opt);
    fs::create_directories(home.ConfigHome());
    for (const auto& entry : fs::recursive_directory_iterator(home.Root()))
        ASSERT_EQ(lchown(entry.path().c_str(), kUser, kUser), 0) << entry.path();
    ASSERT_EQ(chown(home.Root().c_str(), kUser, kUser), 0);
    // The folder the installation goes into is one the user may not write.
    fs::permissions(opt, fs::perms(0555));
    const auto homeBefore = Snapshot(home.Home());
    const auto mediumBefore = Snapshot(medium);

    const ProgramRun failing = RunAsUser({(medium / "setup").string()}, "install", journal, kUser);
    EXPECT_EQ(failing.exitCode, 0) << failing.journal;
    const std::string program = (opt / "Dustrel/Dustrel.exe").string();
    EXPECT_NE(failing.journal.find("box Dustrel Setup | Cannot copy '" + (medium / "Dustrel.ex_").string() + "' to '"
                                   + program + "': Permission denied."),
              std::string::npos)
        << failing.journal;
    EXPECT_NE(failing.journal.find("cancel Dustrel Setup"), std::string::npos) << failing.journal;
    EXPECT_EQ(Snapshot(medium), mediumBefore) << "setup and the sources stay on the medium";
    EXPECT_EQ(Snapshot(home.Home()), homeBefore) << "no key, no entry, no icon";

    fs::permissions(opt, fs::perms(0755));
    const ProgramRun installing = RunAsUser({(medium / "setup").string()}, "install", journal, kUser);
    EXPECT_EQ(installing.exitCode, 0) << installing.journal;
    EXPECT_EQ(installing.journal.find("box "), std::string::npos) << installing.journal;
    EXPECT_TRUE(fs::is_empty(medium));
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_TRUE(KeyExists(platform::RegistryRoot::LocalMachine, kUninstallKey));
    const fs::path group = home.DataHome() / "applications/Dustrel";
    const ProgramRun using_ = RunAsUser(ExecOf(group / "Dustrel.desktop"), "close", journal, kUser);
    EXPECT_EQ(using_.exitCode, 0) << using_.journal;
    EXPECT_NE(using_.journal.find("close "), std::string::npos) << using_.journal;
}

} // namespace

// Both programs under a desktop in each language: setup's wizard and the
// uninstall question speak it, and the menu entries carry it beside the
// English names, which stay the files' names.
struct DesktopLanguage {
    const char* name;
    std::vector<std::string> environment;
    const char* wizardTitle;
    const char* question;
};

class InstallUninstallLanguage : public ::testing::TestWithParam<DesktopLanguage> {};

TEST_P(InstallUninstallLanguage, BothProgramsSpeakTheDesktopLanguage)
{
    const DesktopLanguage& language = GetParam();
    testsupport::TestHome home;
    const fs::path medium = MakeMedium(home);
    const fs::path journal = home.Root() / "journal";
    const fs::path group = home.DataHome() / "applications/Dustrel";

    const ProgramRun installing =
        WaitFor(StartAsUser({(medium / "setup").string()}, "install", journal, 0, language.environment), journal);
    ASSERT_EQ(installing.exitCode, 0) << installing.journal;
    EXPECT_NE(installing.journal.find(std::string("next ") + language.wizardTitle + "\n"), std::string::npos)
        << installing.journal;
    const auto entry = platform::ReadDesktopEntry((group / "Uninstall Dustrel.desktop").string());
    EXPECT_EQ(entry.at("Name"), "Uninstall Dustrel");
    EXPECT_EQ(entry.at("Name[de]"), "Dustrel deinstallieren");
    EXPECT_EQ(entry.at("Name[fr]"), "D\xc3\xa9sinstaller Dustrel");

    const ProgramRun removing =
        WaitFor(StartAsUser(ExecOf(group / "Uninstall Dustrel.desktop"), "yes", journal, 0, language.environment),
                journal);
    EXPECT_EQ(removing.exitCode, 0) << removing.journal;
    EXPECT_NE(removing.journal.find(std::string("box ") + language.question + "\n"), std::string::npos)
        << removing.journal;
    EXPECT_FALSE(fs::exists(group));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, InstallUninstallLanguage,
    ::testing::Values(
        DesktopLanguage{"English",
                        {"LANGUAGE=en_US", "LC_ALL=en_US.UTF-8"},
                        "Dustrel Setup",
                        "Remove Dustrel | Continuing will remove Dustrel from your computer.  Do you want to do this?"},
        DesktopLanguage{"German",
                        {"LANGUAGE=de_DE:de", "LC_ALL=de_DE.UTF-8"},
                        "Dustrel-Setup",
                        "Dustrel entfernen | Dustrel wird von Ihrem Computer entfernt.  M\xc3\xb6"
                        "chten Sie fortfahren?"},
        DesktopLanguage{"French",
                        {"LANGUAGE=fr_FR:fr", "LC_ALL=fr_FR.UTF-8"},
                        "Installation de Dustrel",
                        "Supprimer Dustrel | Dustrel va \xc3\xaatre supprim\xc3\xa9 de votre ordinateur.  Voulez-vous "
                        "continuer\xc2\xa0?"}),
    [](const auto& row) { return std::string(row.param.name); });
