// The installation on a real temporary tree, in a private HOME: the
// install folder, the copies and their modes, the removal of the sources,
// the setup file's own deletion and the program group's desktop entries.

#include "setup/Installation.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/gui/Artwork.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text, fs::perms mode = fs::perms(0644))
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(file, mode);
}

fs::perms Mode(const fs::path& file)
{
    return fs::status(file).permissions();
}

std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The source files of the distribution with their contents and modes.
struct SourceFile {
    const char* name;
    const char* installed;
    const char* text;
    fs::perms mode;
};

const SourceFile kSources[] = {
    {"Dustrel.ex_", "Dustrel.exe", "program bytes\n", fs::perms(0755)},
    {"License.tx_", "License.txt", "licence text\n", fs::perms(0644)},
    {"Dustrel.hl_", "Dustrel.hlp", "<html>help</html>\n", fs::perms(0640)},
    {"Dustrel.cn_", "Dustrel.cnt", ":Base Dustrel.hlp\n", fs::perms(0600)},
};

class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        dist_ = home_.Root() / "dist";
        fs::create_directories(dist_);
        Write(dist_ / "setup", "setup program\n", fs::perms(0755));
        for (const SourceFile& source : kSources)
            Write(dist_ / source.name, source.text, source.mode);
    }
    void TearDown() override { platform::DeletePendingProgramFiles(); }

    void Install(const fs::path& folder) { setup::Install(folder.string(), (dist_ / "setup").string()); }

    fs::path Group() const { return home_.DataHome() / "applications/Dustrel"; }

    void ExpectInstalledFiles(const fs::path& folder)
    {
        for (const SourceFile& source : kSources) {
            SCOPED_TRACE(source.installed);
            EXPECT_EQ(Contents(folder / source.installed), source.text);
            EXPECT_EQ(Mode(folder / source.installed), source.mode);
        }
    }

    void ExpectSourcesGone()
    {
        for (const SourceFile& source : kSources)
            EXPECT_FALSE(fs::exists(dist_ / source.name)) << source.name;
    }

    // The three entries of the program group, as the desktop reads them.
    void ExpectGroup(const fs::path& folder)
    {
        const std::string program = (folder / "Dustrel.exe").string();
        struct Expected {
            const char* file;
            std::vector<std::string> exec;
            const char* comment;
            const char* icon;
        } const expected[] = {
            {"Dustrel.desktop", {program}, "Dustrel", "dustrel"},
            {"Dustrel Help.desktop", {program, "-h"}, "Dustrel Help", "dustrel"},
            {"Uninstall Dustrel.desktop", {program, "-u"}, "Uninstall Dustrel", "dustrel-uninstall"},
        };
        ASSERT_EQ(Listing(Group()),
                  (std::vector<std::string>{"Dustrel Help.desktop", "Dustrel.desktop",
                                            "Uninstall Dustrel.desktop"}));
        for (const Expected& entry : expected) {
            SCOPED_TRACE(entry.file);
            const fs::path file = Group() / entry.file;
            const auto keys = platform::ReadDesktopEntry(file.string());
            EXPECT_EQ(platform::SplitDesktopExec(keys.at("Exec")), entry.exec);
            EXPECT_EQ(platform::UnescapeDesktopString(keys.at("Path")), folder.string());
            EXPECT_EQ(keys.at("Comment"), entry.comment);
            EXPECT_EQ(keys.at("Icon"), entry.icon);
            EXPECT_EQ(keys.at("Type"), "Application");
            const std::string check = "desktop-file-validate '" + file.string() + "' >/dev/null 2>&1";
            EXPECT_EQ(std::system(check.c_str()), 0) << "desktop-file-validate rejects " << file;
        }
    }

    // The uninstall entry: both values of the plain string type.
    void ExpectUninstallEntry(const std::string& uninstallString)
    {
        platform::RegistryError error;
        const platform::RegistryKey entry = platform::RegistryKey::Open(
            platform::RegistryRoot::LocalMachine,
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel",
            platform::RegistryAccess::Read, false, error);
        ASSERT_TRUE(entry.IsOpen()) << error.Message;
        const auto name = entry.QueryValue("DisplayName");
        const auto command = entry.QueryValue("UninstallString");
        ASSERT_TRUE(name && command);
        EXPECT_EQ(name->Type, platform::RegistryType::Sz);
        EXPECT_EQ(name->Text, "Dustrel 1.0");
        EXPECT_EQ(command->Type, platform::RegistryType::Sz);
        EXPECT_EQ(command->Text, uninstallString);
    }

    fs::path Hive() const { return home_.ConfigHome() / "dustrel/registry/HKEY_LOCAL_MACHINE.reg"; }

    testsupport::TestHome home_;
    fs::path dist_;
};

TEST_F(Installation, LaysOutTheSetInAFolderOfSeveralMissingLevels)
{
    const fs::path folder = home_.Root() / "A/B/C/Dustrel";
    Install(folder);

    ExpectInstalledFiles(folder);
    EXPECT_EQ(Listing(folder),
              (std::vector<std::string>{"Dustrel.cnt", "Dustrel.exe", "Dustrel.hlp", "License.txt"}));
    ExpectSourcesGone();
    ExpectGroup(folder);
    if (folder.string().find(' ') == std::string::npos)
        ExpectUninstallEntry((folder / "Dustrel.exe").string() + " -u");

    // The setup file itself goes when the program ends.
    EXPECT_TRUE(fs::exists(dist_ / "setup"));
    platform::DeletePendingProgramFiles();
    EXPECT_FALSE(fs::exists(dist_ / "setup"));
}

TEST_F(Installation, ReplacesAnEarlierInstallationWithoutAsking)
{
    const fs::path folder = home_.Root() / "Dustrel";
    fs::create_directories(folder);
    for (const SourceFile& source : kSources)
        Write(folder / source.installed, "old\n", fs::perms(0700));
    fs::create_directories(Group());
    Write(Group() / "Dustrel.desktop", "[Desktop Entry]\nType=Application\nName=Old\nExec=old\n");
    fs::create_directories(Hive().parent_path());
    Write(Hive(), "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel]\n"
                  "\"DisplayName\"=dword:00000001\n"
                  "\"UninstallString\"=\"old -u\"\n"
                  "\"Other\"=\"kept\"\n");

    Install(folder);

    ExpectInstalledFiles(folder);
    ExpectGroup(folder);
    ExpectUninstallEntry(setup::UninstallCommandLine((folder / "Dustrel.exe").string()));
}

TEST_F(Installation, SecondRunWithoutSourcesKeepsTheInstalledFiles)
{
    const fs::path folder = home_.Root() / "Dustrel";
    Install(folder);
    platform::DeletePendingProgramFiles();
    Write(dist_ / "setup", "setup program\n", fs::perms(0755));
    fs::remove(Group() / "Uninstall Dustrel.desktop");

    Install(folder);

    ExpectInstalledFiles(folder);
    ExpectGroup(folder);
    EXPECT_EQ(Listing(dist_), std::vector<std::string>{"setup"});
}

TEST_F(Installation, IntoItsOwnFolderLeavesTheInstalledNamesOnly)
{
    Install(dist_);

    ExpectInstalledFiles(dist_);
    ExpectSourcesGone();
    platform::DeletePendingProgramFiles();
    EXPECT_EQ(Listing(dist_),
              (std::vector<std::string>{"Dustrel.cnt", "Dustrel.exe", "Dustrel.hlp", "License.txt"}));
}

TEST_F(Installation, PutsTheProgramIconsIntoTheIconTheme)
{
    Install(home_.Root() / "Dustrel");
    for (const auto& [index, name] : {std::pair{0, "dustrel"}, std::pair{1, "dustrel-uninstall"}}) {
        for (const int size : {16, 32, 48, 256}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            const std::string pixels = std::to_string(size);
            const fs::path file = home_.DataHome() / "icons/hicolor" / (pixels + "x" + pixels) / "apps" /
                                  (std::string(name) + ".png");
            const QImage image(QString::fromStdString(file.string()), "PNG");
            EXPECT_EQ(image.size(), QSize(size, size));
            QFile resource(platform::ProgramIconFile(index, size));
            ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
            EXPECT_EQ(Contents(file), resource.readAll().toStdString());
            EXPECT_EQ(Mode(file), fs::perms(0644));
        }
    }
}

// The folder cannot be made, so no copy succeeds: the sources are the
// user's only copies and stay, and the later steps run all the same.
TEST_F(Installation, PlainFileInTheFoldersPlaceKeepsTheSources)
{
    const fs::path folder = home_.Root() / "Dustrel";
    Write(folder, "a plain file\n");

    Install(folder);

    EXPECT_EQ(Contents(folder), "a plain file\n");
    for (const SourceFile& source : kSources) {
        EXPECT_EQ(Contents(dist_ / source.name), source.text) << source.name;
        EXPECT_EQ(Mode(dist_ / source.name), source.mode) << source.name;
    }
    ExpectGroup(folder);
}

TEST_F(Installation, ReadOnlyMediumKeepsItsFilesAndTheCopiesAreMade)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root removes files from a folder without write permission";
    fs::permissions(dist_, fs::perms(0555));
    const fs::path folder = home_.Root() / "Dustrel";
    Install(folder);
    fs::permissions(dist_, fs::perms(0755));

    ExpectInstalledFiles(folder);
    EXPECT_EQ(Listing(dist_).size(), std::size(kSources) + 1);
    ExpectGroup(folder);
}

TEST_F(Installation, OnlyTheSourcesThatWereCopiedAreRemoved)
{
    const fs::path folder = home_.Root() / "Dustrel";
    // A folder in the help file's place makes that one copy fail.
    fs::create_directories(folder / "Dustrel.hlp");

    Install(folder);

    EXPECT_TRUE(fs::is_directory(folder / "Dustrel.hlp"));
    EXPECT_EQ(Listing(folder / "Dustrel.hlp"), std::vector<std::string>{});
    EXPECT_EQ(Listing(dist_), (std::vector<std::string>{"Dustrel.hl_", "setup"}));
    EXPECT_EQ(Contents(folder / "Dustrel.exe"), "program bytes\n");
}

TEST_F(Installation, FolderWithBlanksQuotesTheUninstallProgram)
{
    const fs::path folder = home_.Root() / "My Programs/Dustrel";
    Install(folder);
    ExpectInstalledFiles(folder);
    ExpectGroup(folder);
    ExpectUninstallEntry("\"" + (folder / "Dustrel.exe").string() + "\" -u");
}

TEST_F(Installation, FolderWithoutBlanksGivesTheBareUninstallProgram)
{
    if (home_.Root().string().find(' ') != std::string::npos)
        GTEST_SKIP() << "the temporary folder holds a blank";
    const fs::path folder = home_.Root() / "Dustrel";
    Install(folder);
    ExpectUninstallEntry((folder / "Dustrel.exe").string() + " -u");
}

TEST_F(Installation, FolderWithQuotesAndDollarsStartsTheRightFile)
{
    const fs::path folder = home_.Root() / "it's \"$HOME\" 100%";
    Install(folder);
    ExpectInstalledFiles(folder);
    ExpectGroup(folder);
}

// Both ways the uninstall key cannot be made: a damaged hive (which is
// kept as it is) and a plain file where the registry folder belongs. The
// steps after the registry are left out.
TEST_F(Installation, UninstallKeyThatCannotBeMadeStopsWithItsError)
{
    const std::string damaged = "Windows Registry Editor Version 5.00\n\nnot a registry line\n";
    for (const bool plainFolder : {false, true}) {
        SCOPED_TRACE(plainFolder ? "plain file as registry folder" : "damaged hive");
        fs::remove_all(home_.ConfigHome() / "dustrel");
        fs::create_directories(home_.ConfigHome() / "dustrel");
        if (plainFolder) {
            Write(home_.ConfigHome() / "dustrel/registry", "plain\n");
        } else {
            fs::create_directories(Hive().parent_path());
            Write(Hive(), damaged);
        }
        try {
            Install(home_.Root() / "Dustrel");
            ADD_FAILURE() << "no error";
        } catch (const setup::InstallationError& error) {
            EXPECT_STREQ(error.what(), "Failed to create key Dustrel");
        }
        EXPECT_FALSE(fs::exists(Group()));
        if (!plainFolder) {
            EXPECT_EQ(Contents(Hive()), damaged);
        }
    }
}

TEST_F(Installation, ValueThatCannotBeStoredStopsWithItsError)
{
    // A line break and a byte that is no UTF-8: no hive line can hold that text.
    const fs::path folder = home_.Root() / "line\nbreak\xff";
    try {
        Install(folder);
        ADD_FAILURE() << "no error";
    } catch (const setup::InstallationError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'UninstallString'");
    }
    ExpectInstalledFiles(folder);
    EXPECT_FALSE(fs::exists(Group()));
}

TEST_F(Installation, UnwritableProgramGroupRaisesTheWritersError)
{
    fs::create_directories(Group().parent_path());
    Write(Group(), "a plain file in the group's place\n");
    EXPECT_THROW(Install(home_.Root() / "Dustrel"), platform::DesktopEntryError);
    ExpectInstalledFiles(home_.Root() / "Dustrel");
}

// CreateFolderPath --------------------------------------------------------

struct FolderCase {
    const char* name;
    std::vector<std::string> existing; // folders made beforehand, below the root
    const char* plainFile;             // a plain file made beforehand, or null
    const char* asked;                 // below the root; may end with '/'
    std::vector<std::string> expected; // folders that exist afterwards
};

void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class CreateFolderPath : public ::testing::TestWithParam<FolderCase> {
protected:
    testsupport::TestHome home_;
};

TEST_P(CreateFolderPath, MakesTheMissingFoldersOutermostFirst)
{
    const FolderCase& c = GetParam();
    const fs::path root = home_.Root() / "tree";
    fs::create_directories(root);
    for (const std::string& folder : c.existing)
        fs::create_directories(root / folder);
    if (c.plainFile)
        Write(root / c.plainFile, "plain\n");

    setup::CreateFolderPath(root.string() + "/" + c.asked);

    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory())
            found.push_back(fs::relative(entry.path(), root).string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.expected);
    if (c.plainFile) {
        EXPECT_EQ(Contents(root / c.plainFile), "plain\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateFolderPath,
    ::testing::Values(
        FolderCase{"SeveralLevels", {}, nullptr, "A/B/C", {"A", "A/B", "A/B/C"}},
        FolderCase{"SomeLevelsExist", {"A/B"}, nullptr, "A/B/C/D", {"A", "A/B", "A/B/C", "A/B/C/D"}},
        FolderCase{"TrailingSeparator", {}, nullptr, "A/B/", {"A", "A/B"}},
        FolderCase{"DoubledSeparators", {}, nullptr, "A//B", {"A", "A/B"}},
        FolderCase{"AlreadyThere", {"A"}, nullptr, "A", {"A"}},
        FolderCase{"PlainFileInThePlace", {}, "A", "A", {}},
        FolderCase{"PlainFileAbove", {}, "A", "A/B/C", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CreateFolderPathAtTheTop, StopsAtTheRoot)
{
    // Nothing to make and nothing to fail: the root is taken to exist.
    setup::CreateFolderPath("/");
    setup::CreateFolderPath("");
    EXPECT_TRUE(fs::is_directory("/"));
}

// CopyReplacing -----------------------------------------------------------

class CopyReplacing : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_); }
    testsupport::TestHome home_;
    fs::path folder_ = home_.Root() / "copies";
};

TEST_F(CopyReplacing, KeepsTheModeBitsWhateverTheUmask)
{
    const mode_t oldMask = umask(077);
    for (const unsigned mode : {0755u, 0644u, 0600u, 0444u, 0750u}) {
        SCOPED_TRACE(mode);
        Write(folder_ / "source", "bytes", fs::perms(mode));
        ASSERT_TRUE(setup::CopyReplacing((folder_ / "source").string(), (folder_ / "target").string()));
        EXPECT_EQ(Mode(folder_ / "target"), fs::perms(mode));
        EXPECT_EQ(Contents(folder_ / "target"), "bytes");
        fs::permissions(folder_ / "source", fs::perms(0644));
    }
    umask(oldMask);
}

TEST_F(CopyReplacing, ReplacesTheFileOfARunningProgram)
{
    const fs::path target = folder_ / "Dustrel.exe";
    fs::copy_file("/bin/sleep", target);
    fs::permissions(target, fs::perms(0755));
    pid_t child = 0;
    std::string program = target.string();
    std::string seconds = "60";
    char* argv[] = {program.data(), seconds.data(), nullptr};
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);

    Write(folder_ / "new", "new program\n", fs::perms(0755));
    const bool replaced = setup::CopyReplacing((folder_ / "new").string(), target.string());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    EXPECT_TRUE(replaced);
    EXPECT_EQ(Contents(target), "new program\n");
    EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"Dustrel.exe", "new"}));
}

TEST_F(CopyReplacing, FailureLeavesTheTargetAndNoTemporaryFile)
{
    Write(folder_ / "target", "kept");
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "missing").string(), (folder_ / "target").string()));
    EXPECT_EQ(Contents(folder_ / "target"), "kept");

    Write(folder_ / "source", "bytes");
    fs::create_directories(folder_ / "a folder");
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "source").string(), (folder_ / "a folder").string()));
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "source").string(), (folder_ / "no such/target").string()));
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "a folder").string(), (folder_ / "other").string()));
    EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"a folder", "source", "target"}));
    EXPECT_EQ(Listing(folder_ / "a folder"), std::vector<std::string>{});
}

} // namespace
