// setup's program group as a submenu, seen through the menu parser of
// python3-xdg on a layout that Debian ships (lxmenu-data's), and a copy
// installed by setup beside one installed by the install rules: neither's
// uninstall touches the other's files.

#include "main_program/removal/Uninstall.h"
#include "platform/desktop/MenuGroup.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "setup/Installation.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Debian's own python, where python3-xdg installs its module.
constexpr char kPython[] = "/usr/bin/python3";
constexpr char kShippedLayout[] = "/etc/xdg/menus/lxde-applications.menu";

// Menu ids, not file names: a folder below applications joins the id with a hyphen, so
// applications/Dustrel/Dustrel Help.desktop becomes "Dustrel-Dustrel Help.desktop".
const std::vector<std::string> kGroupIds = {
    "Dustrel-Dustrel.desktop", "Dustrel-Dustrel Help.desktop", "Dustrel-Uninstall Dustrel.desktop"};

// Each test gets a fresh object and so a home of its own. The tests install one or both copies
// into it, uninstall through RemoveInstalledSet, and look at the result on disk and through
// Menu().
class MenuGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a machine without the package
        // reports this one cause rather than a row of missing menu entries.
        ASSERT_TRUE(fs::exists(kShippedLayout)) << "lxmenu-data is not installed";
        // The shipped layout under the name a desktop without a menu prefix
        // reads, in system folders of the test's own; no system entries.
        fs::create_directories(home_.Root() / "xdg-config/menus");
        // The name matters beyond finding the file: the default merge folder is called after the
        // menu file, so applications.menu is what makes the parser look in applications-merged,
        // where setup's group lies.
        fs::copy_file(kShippedLayout, home_.Root() / "xdg-config/menus/applications.menu");
        fs::create_directories(home_.Root() / "xdg-data");
    }

    // Installs from a distribution folder as setup does, into F.
    fs::path InstallWithSetup()
    {
        const fs::path dist = home_.Root() / "dist";
        // Placeholder text is enough, as the tests look only at which files exist. The names with
        // a closing underscore are the distribution's form; Dustrel.ex_ is expected as Dustrel.exe
        // in the installed folder.
        for (const char* name : {"setup", "Dustrel.ex_", "License.tx_", "Dustrel.hl_", "Dustrel.cn_"})
            testsupport::WriteFile(dist / name, std::string("contents of ") + name);
        const fs::path folder = home_.Home() / ".local/opt/Dustrel";
        setup::Install(folder.string(), (dist / "setup").string());
        platform::DeletePendingProgramFiles();
        return folder;
    }

    // What the install rules lay out with the prefix ~/.local, the one
    // where both copies share the most folders.
    fs::path InstallByRules()
    {
        const fs::path prefix = home_.Home() / ".local";
        testsupport::WriteFile(prefix / "bin/dustrel", "program");
        testsupport::WriteFile(prefix / "share/dustrel/Dustrel.hlp", "help");
        testsupport::WriteFile(prefix / "share/dustrel/Dustrel.cnt", "contents");
        testsupport::WriteFile(prefix / "share/doc/dustrel/copyright", "licence");
        // The one file here with real contents: the menu parser reads it, and its place under
        // Accessories depends on what the packaged entry says.
        testsupport::WriteFile(prefix / "share/applications/io.github.dustrel.Dustrel.desktop",
                               testsupport::ReadFile(PACKAGED_DESKTOP_ENTRY));
        for (const char* size : {"16x16", "32x32", "48x48", "256x256"})
            testsupport::WriteFile(prefix / "share/icons/hicolor" / size / "apps/io.github.dustrel.Dustrel.png", "png");
        return prefix;
    }

    // "path\tid" lines of the menu as the parser builds it.
    std::set<std::string> Menu()
    {
        testsupport::RunOptions options;
        // Puts the parser's error output into run.output, so the message of a failed status check
        // shows why it failed.
        options.mergeStderr = true;
        options.environment = {"XDG_CONFIG_DIRS=" + (home_.Root() / "xdg-config").string(),
                               "XDG_DATA_DIRS=" + (home_.Root() / "xdg-data").string()};
        const auto run = testsupport::RunProgram(
            {kPython, MENU_ENTRIES_SCRIPT, (home_.Root() / "xdg-config/menus/applications.menu").string()}, {},
            options);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // After a failure the lines read so far are still returned and the caller goes on.
        EXPECT_EQ(run.status, 0) << run.output << "(is python3-xdg installed?)";
        // A set makes the order of the parser's output irrelevant, but also merges equal lines: an
        // entry listed twice in the same submenu looks like one.
        std::set<std::string> lines;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);)
            lines.insert(line);
        return lines;
    }

    // Any failure to open counts as no key, since the error is dropped. The false is the argument
    // that is true where a test below opens a key to write it.
    static bool HasKey(platform::RegistryRoot root, const char* key)
    {
        platform::RegistryError error;
        return platform::RegistryKey::Open(root, key, platform::RegistryAccess::Read, false, error).IsOpen();
    }

    testsupport::TestHome home_;
};

TEST_F(MenuGroupTest, SetupsEntriesFormTheGroupDustrel)
{
    InstallWithSetup();
    // Fatal, because the validator and the menu checks further down have nothing to work on
    // without these two files.
    ASSERT_TRUE(fs::is_regular_file(platform::MenuGroupMenuFile()));
    ASSERT_TRUE(fs::is_regular_file(platform::MenuGroupDirectoryFile()));
    EXPECT_EQ(fs::path(platform::MenuGroupMenuFile()).parent_path(), home_.ConfigHome() / "menus/applications-merged");
    EXPECT_EQ(fs::path(platform::MenuGroupDirectoryFile()).parent_path(), home_.DataHome() / "desktop-directories");

    const auto validated = testsupport::RunProgram({"desktop-file-validate", platform::MenuGroupDirectoryFile()}, {},
                                                   {.mergeStderr = true});
    EXPECT_EQ(validated.status, 0) << validated.output;
    // The validator can print warnings and still exit with 0, so the output must be empty too.
    EXPECT_EQ(validated.output, "");

    const std::set<std::string> menu = Menu();
    // A submenu's own line has its title in brackets where an entry's line has the id.
    EXPECT_TRUE(menu.count("Dustrel\t[Dustrel]")) << "no submenu titled Dustrel";
    for (const std::string& id : kGroupIds)
        EXPECT_TRUE(menu.count("Dustrel\t" + id)) << id << " is not in the group";
    // Only there: not loose in another submenu as well.
    for (const std::string& line : menu) {
        for (const std::string& id : kGroupIds) {
            // The tab makes the whole id match, not just its ending. A line
            // "Other\tDustrel-Dustrel.desktop" gets past this test and then fails the next one, as
            // its path is not exactly Dustrel.
            if (line.ends_with("\t" + id)) {
                EXPECT_TRUE(line.starts_with("Dustrel\t")) << line;
            }
        }
    }
}

TEST_F(MenuGroupTest, UninstallRemovesTheGroupAndItsFolders)
{
    const fs::path folder = InstallWithSetup();
    // The folder is passed with its closing separator, followed by the full path of the program in
    // it.
    dustrel::RemoveInstalledSet(folder.string() + "/", (folder / "Dustrel.exe").string());
    platform::DeletePendingProgramFiles();

    EXPECT_FALSE(fs::exists(platform::MenuGroupMenuFile()));
    EXPECT_FALSE(fs::exists(platform::MenuGroupDirectoryFile()));
    // Not just the files: the folders that held nothing else must go as well.
    EXPECT_FALSE(fs::exists(home_.ConfigHome() / "menus/applications-merged"));
    EXPECT_FALSE(fs::exists(home_.DataHome() / "desktop-directories"));
    // Without its first letter the word matches both "Dustrel" and "dustrel", whether in a path, a
    // title or an id.
    for (const std::string& line : Menu())
        EXPECT_EQ(line.find("ustrel"), std::string::npos) << line;
}

// The counterpart of the test above: with one foreign file in each folder, the folders have to
// stay.
TEST_F(MenuGroupTest, AnotherProgramsMenuFilesKeepTheirFolders)
{
    const fs::path folder = InstallWithSetup();
    const fs::path theirs = home_.ConfigHome() / "menus/applications-merged/other.menu";
    const fs::path theirDirectory = home_.DataHome() / "desktop-directories/other.directory";
    testsupport::WriteFile(theirs, "<Menu/>");
    testsupport::WriteFile(theirDirectory, "[Desktop Entry]\n");
    dustrel::RemoveInstalledSet(folder.string() + "/", (folder / "Dustrel.exe").string());
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_TRUE(fs::exists(theirDirectory));
    // Shows that the uninstall did its work; without this, the two checks above would also pass if
    // it had done nothing.
    EXPECT_FALSE(fs::exists(platform::MenuGroupMenuFile()));
}

// The installed copy's entry stays out of setup's group, and each copy's
// uninstall leaves the other's files as they were.
TEST_F(MenuGroupTest, AnInstalledCopyAndASetupCopyDoNotFight)
{
    const fs::path prefix = InstallByRules();
    // Taken before setup runs, so the later comparisons notice a path that either the second
    // install or an uninstall adds or removes. Changed contents would not show.
    const std::set<fs::path> installedTree = testsupport::TreeOf(prefix / "share/dustrel");
    const fs::path folder = InstallWithSetup();

    std::set<std::string> menu = Menu();
    // Proves that the parser sees the entry at all, which gives the next check, that it is not in
    // setup's group, its meaning.
    EXPECT_TRUE(menu.count("Accessories\tio.github.dustrel.Dustrel.desktop"));
    EXPECT_FALSE(menu.count("Dustrel\tio.github.dustrel.Dustrel.desktop"));

    // Everything of both copies, to see that neither uninstall takes the
    // other's.
    auto setupFiles = [&] {
        // Several of these sit in folders that the installed copy uses too, such as the icon
        // folders, where only the file names tell the copies apart.
        std::vector<fs::path> files = {folder / "Dustrel.exe", folder / "License.txt", folder / "Dustrel.hlp",
                                       folder / "Dustrel.cnt", platform::MenuGroupMenuFile(),
                                       platform::MenuGroupDirectoryFile(),
                                       home_.DataHome() / "icons/hicolor/32x32/apps/dustrel.png"};
        for (const char* name : {"Dustrel.desktop", "Dustrel Help.desktop", "Uninstall Dustrel.desktop"})
            files.push_back(home_.DataHome() / "applications/Dustrel" / name);
        return files;
    };
    const std::vector<fs::path> installedFiles = {
        prefix / "bin/dustrel", prefix / "share/applications/io.github.dustrel.Dustrel.desktop",
        prefix / "share/icons/hicolor/32x32/apps/io.github.dustrel.Dustrel.png",
        prefix / "share/doc/dustrel/copyright"};

    // The installed copy's uninstall: its settings go, no file of either copy.
    platform::RegistryError error;
    // Creates a setting first, so that the check for the missing key after the uninstall has
    // something to prove.
    platform::RegistryKey key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser,
                                                            "Software\\Vorlane\\Dustrel\\Settings",
                                                            platform::RegistryAccess::Write, true, error);
    // Flush runs only if the value was set, and error then describes whichever step failed.
    ASSERT_TRUE(key.SetStringValue("Recycle", "1", error) && key.Flush(error)) << error.Message;
    key.Close(error);
    dustrel::RemoveInstalledSet(dustrel::ProgramFolderOf((prefix / "bin/dustrel").string()),
                                (prefix / "bin/dustrel").string());
    platform::DeletePendingProgramFiles();
    EXPECT_FALSE(HasKey(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel"));
    // The uninstall record belongs to setup's copy, so it must outlive the removal of the
    // installed one.
    EXPECT_TRUE(HasKey(platform::RegistryRoot::LocalMachine,
                       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel"));
    for (const fs::path& file : setupFiles())
        EXPECT_TRUE(fs::exists(file)) << file << " of setup's copy is gone";
    for (const fs::path& file : installedFiles)
        EXPECT_TRUE(fs::exists(file)) << file << " of the installed copy is gone";
    EXPECT_EQ(testsupport::TreeOf(prefix / "share/dustrel"), installedTree);

    // setup's copy's uninstall: its own set goes, the installed copy stays.
    dustrel::RemoveInstalledSet(folder.string() + "/", (folder / "Dustrel.exe").string());
    platform::DeletePendingProgramFiles();
    // The same list was found in full before this uninstall, so a misspelt path cannot pass here
    // as a removed file.
    for (const fs::path& file : setupFiles())
        EXPECT_FALSE(fs::exists(file)) << file << " of setup's copy is left";
    for (const fs::path& file : installedFiles)
        EXPECT_TRUE(fs::exists(file)) << file << " of the installed copy is gone";
    EXPECT_EQ(testsupport::TreeOf(prefix / "share/dustrel"), installedTree);

    // Parsed again, because the first result dates from before both uninstalls.
    menu = Menu();
    EXPECT_TRUE(menu.count("Accessories\tio.github.dustrel.Dustrel.desktop"));
    EXPECT_FALSE(menu.count("Dustrel\t[Dustrel]"));
}

} // namespace
