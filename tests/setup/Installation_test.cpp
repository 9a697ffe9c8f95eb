// The installation on a real temporary tree, in a private HOME: the
// install folder, the copies and their modes, the removal of the sources,
// the setup file's own deletion and the program group's desktop entries.

#include "setup/Installation.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/gui/Artwork.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It hands the test's own environment to
// posix_spawn.
extern char** environ;

namespace fs = std::filesystem;

namespace {
using testsupport::PrintTo;

// A file that cannot be opened reads as empty. A comparison with a text that is not empty
// therefore also proves that the file is there.
std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mode is set after the writing, so the umask has no say in it. The folder must exist: the
// stream reports nothing, but setting the mode throws when no file was made.
void Write(const fs::path& file, const std::string& text, fs::perms mode = fs::perms(0644))
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(file, mode);
}

fs::perms Mode(const fs::path& file)
{
    return fs::status(file).permissions();
}

// Sorted, because a directory is read in no fixed order. It holds the names of this one folder,
// hidden ones included, so that a temporary file left behind shows up.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// How a folder is mounted over for a test of a failure.
enum class Mount {
    FullDisk, // a small file system filled to the last block
    ReadOnly, // the folder itself, read-only: binds root as well
};

// Enters a mount namespace of its own: as root directly, otherwise inside
// a user namespace of its own (as `unshare -rm` does).
bool EnterPrivateMounts()
{
    if (unshare(CLONE_NEWNS) != 0) {
        // Read before the new user namespace is entered: inside it, until the maps are written,
        // the process no longer sees its own ids.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // The kernel judges such a write as a whole, so the text is flushed at once and the
        // stream's state tells whether it was accepted.
        const auto put = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out.flush());
        };
        // The order counts: an ordinary user may write gid_map only after setgroups is denied. The
        // line "0 1000 1" would make user 1000 root inside the namespace, which is what allows the
        // mounts.
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Makes the mounts private down the whole tree, so that what is mounted afterwards does not
    // spread back to the system.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs `body` in a child process in a mount namespace of its own, with
// `folder` mounted over as `how` says, and gives what the body returned.
// nullopt when nothing can be mounted here.
std::optional<std::string> WithMount(const fs::path& folder, Mount how, const std::function<std::string()>& body,
                                     const char* size = "64k")
{
    // The child's answer comes back through this pipe. The mounts need no clean-up: they vanish
    // with the namespace when the child ends.
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        // 100 is the child's sign that nothing could be mounted; the parent turns it into nullopt,
        // and callers then skip the case.
        if (!EnterPrivateMounts())
            _exit(100);
        // A full disk is a tmpfs of the given size. The read-only folder is bound onto itself
        // first and remounted after that, because the kernel does not take the read-only flag in
        // the same step as the bind.
        if (how == Mount::FullDisk) {
            if (mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
                _exit(100);
            const int filler = open((folder / ".filler").c_str(), O_WRONLY | O_CREAT, 0600);
            const std::string block(4096, 'x');
            // Writes blocks of 4096 bytes until the system takes no more; a size of 64k leaves
            // room for 16 of them. After that a new file may still get a name but no bytes.
            while (filler >= 0 && write(filler, block.data(), block.size()) > 0) {}
        } else if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0
                   || mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            _exit(100);
        }
        // The body works on the child's copy of the memory. Variables it sets, failed expectations
        // and marks for deletion do not reach the parent, so what is to be judged has to be in the
        // returned text.
        const std::string result = body();
        (void)!write(out[1], result.data(), result.size());
        // Leaves without exit handlers and destructors; otherwise the child would delete pending
        // files and the temporary home that the parent still uses.
        _exit(0);
    }
    // The parent has to give up its own writing end, or the loop below would wait for an end of
    // file that does not come.
    close(out[1]);
    std::string result;
    char buffer[4096];
    ssize_t got;
    // Read to the end before waiting: a child with more text than the pipe holds would block in
    // write while the parent waits for its exit.
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Anything other than a normal exit with 0 gives nullopt, the child's 100 among them.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

std::optional<std::string> WithFullDisk(const fs::path& folder, const std::function<std::string()>& body)
{
    return WithMount(folder, Mount::FullDisk, body);
}

// Every entry below root with its kind, mode and bytes: two equal
// snapshots mean nothing below root was changed.
std::map<std::string, std::string> SystemSnapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    // The iterator lists a link to a folder but does not go into it, so the walk stays below root.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        struct stat status {};
        // lstat looks at the link itself, so a link is told apart from what it points to.
        lstat(it->path().c_str(), &status);
        std::ostringstream entry;
        // Twelve mode bits are noted, setuid, setgid and sticky included. A licence file of mode
        // 0644 gives "644 " and then its text.
        entry << std::oct << (status.st_mode & 07777) << ' ';
        if (S_ISDIR(status.st_mode))
            entry << "folder";
        else if (S_ISLNK(status.st_mode))
            entry << "link " << fs::read_symlink(it->path()).string();
        else
            entry << Contents(it->path());
        entries[fs::relative(it->path(), root).string()] = entry.str();
    }
    return entries;
}

// What differs between two snapshots, for the failure message.
std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after)
{
    // Goes through the later snapshot for new and changed entries, then through the earlier one
    // for those that are gone. Equal snapshots give an empty text, which is what the tests compare
    // with.
    std::string text;
    for (const auto& [name, entry] : after) {
        const auto old = before.find(name);
        if (old == before.end())
            text += "added " + name + "\n";
        else if (old->second != entry)
            text += "changed " + name + "\n";
    }
    for (const auto& [name, entry] : before)
        if (!after.count(name))
            text += "removed " + name + "\n";
    return text;
}

// The source files of the distribution with their contents and modes.
struct SourceFile {
    const char* name;
    const char* installed;
    const char* text;
    fs::perms mode;
};

// The order matters to FailedStep, which takes kSources[3] as the text of Dustrel.cnt. Two of the
// modes, 0640 and 0600, differ from the installed 0644, so a copy that kept the medium's mode
// would be noticed.
const SourceFile kSources[] = {
    // A stand-in program that notes its folder, its path and its arguments,
    // so that a desktop's start of an entry can be checked.
    {"Dustrel.ex_", "Dustrel.exe",
     "#!/bin/sh\nprintf '%s\\n' \"$(pwd)\" \"$0\" \"$@\" > \"$DUSTREL_TEST_RECORD.part\"\n"
     "mv \"$DUSTREL_TEST_RECORD.part\" \"$DUSTREL_TEST_RECORD\"\n",
     fs::perms(0755)},
    {"License.tx_", "License.txt", "licence text\n", fs::perms(0644)},
    {"Dustrel.hl_", "Dustrel.hlp", "<html>help</html>\n", fs::perms(0640)},
    {"Dustrel.cn_", "Dustrel.cnt", ":Base Dustrel.hlp\n", fs::perms(0600)},
};

// The mode `install -m` would give the file under the current umask.
fs::perms InstalledMode(const std::string& installed)
{
    // The umask can only be read by setting it, so it is set to some value and put back at once.
    // Under 022 the program gives 0755 and a document 0644; under 077 they give 0700 and 0600.
    const mode_t mask = umask(022);
    umask(mask);
    return fs::perms((installed == "Dustrel.exe" ? 0755 : 0644) & ~mask);
}

// Holds a distribution folder as setup meets it, with the four packed files and setup itself, and
// the checks for a finished installation. The tests change the medium or the target first and then
// call Install.
class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        dist_ = home_.Root() / "dist";
        fs::create_directories(dist_);
        Write(dist_ / "setup", "setup program\n", fs::perms(0755));
        for (const SourceFile& source : kSources)
            Write(dist_ / source.name, source.text, source.mode);
        setenv("DUSTREL_TEST_RECORD", Record().c_str(), 1);
    }
    void TearDown() override { platform::DeletePendingProgramFiles(); }

    // The second argument is the setup file's path. The sources lie beside it in dist_.
    void Install(const fs::path& folder) { setup::Install(folder.string(), (dist_ / "setup").string()); }

    fs::path Group() const { return home_.DataHome() / "applications/Dustrel"; }
    fs::path Record() const { return home_.Root() / "record"; }

    // What the stand-in program noted when started from the entry: by GLib
    // (gio launch, which refuses an entry whose program it cannot find), or
    // by the line split as the desktop entry rules say and run directly.
    std::string StartedByGio(const fs::path& entry)
    {
        // Without this the wait below would be satisfied by the record of an earlier start.
        fs::remove(Record());
        const testsupport::ProgramRun launch =
            testsupport::RunProgram({"gio", "launch", entry.string()}, {}, {.mergeStderr = true});
        // The failure is returned as text, so the caller's comparison fails and prints the reason.
        if (launch.status != 0)
            return "gio launch failed: " + launch.output;
        // gio may return before the program has run, so the record is waited for, up to 500 times
        // 20 ms, which is ten seconds. The program writes under another name and renames at the
        // end, so a record that exists is complete.
        for (int i = 0; i < 500 && !fs::exists(Record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Contents(Record());
    }
    std::string StartedBySplitLine(const fs::path& entry, const std::string& group = "Desktop Entry")
    {
        fs::remove(Record());
        // group picks the section whose Exec line is used, so the same way serves the entry itself
        // and the action in its context menu. at() throws if the section has no such line.
        const auto argv = platform::SplitDesktopExec(platform::ReadDesktopEntry(entry.string(), group).at("Exec"));
        if (testsupport::StartAndWait(argv) != 0)
            return "the split line did not run";
        // Drops the first of the noted lines, the working folder: "/tmp", "/x/Dustrel.exe" and
        // "-h" become "/x/Dustrel.exe" and "-h".
        std::string noted = Contents(Record());
        // Started from here, not from the entry's working folder.
        return noted.substr(noted.find('\n') + 1);
    }

    void ExpectInstalledFiles(const fs::path& folder)
    {
        // A mismatch in text or mode is traced to its file by the installed name. Other files in
        // the folder are not noticed here; a test that cares compares the listing.
        for (const SourceFile& source : kSources) {
            SCOPED_TRACE(source.installed);
            EXPECT_EQ(Contents(folder / source.installed), source.text);
            EXPECT_EQ(Mode(folder / source.installed), InstalledMode(source.installed));
        }
    }

    void ExpectSourcesGone()
    {
        for (const SourceFile& source : kSources)
            EXPECT_FALSE(fs::exists(dist_ / source.name)) << source.name;
    }

    // The three entries of the program group, as the desktop reads them,
    // and as GLib and the entry rules start them.
    void ExpectGroup(const fs::path& folder)
    {
        const std::string program = (folder / "Dustrel.exe").string();
        struct Expected {
            const char* file;
            const char* argument;
            const char* comment;
            const char* icon;
            bool windowClass;
            const char* german; // Name[de] and Comment[de]; none for the product's own name
            const char* french;
        } const expected[] = {
            {"Dustrel.desktop", nullptr, "Dustrel", "dustrel", true, nullptr, nullptr},
            {"Dustrel Help.desktop", "-h", "Dustrel Help", "dustrel", false, "Dustrel-Hilfe", "Aide de Dustrel"},
            {"Uninstall Dustrel.desktop", "-u", "Uninstall Dustrel", "dustrel-uninstall", false,
             "Dustrel deinstallieren", "D\xc3\xa9sinstaller Dustrel"},
        };
        // An ASSERT, because the loop below reads each of these files and would throw on a missing
        // one.
        ASSERT_EQ(Listing(Group()),
                  (std::vector<std::string>{"Dustrel Help.desktop", "Dustrel.desktop", "Uninstall Dustrel.desktop"}));
        for (const Expected& entry : expected) {
            SCOPED_TRACE(entry.file);
            const fs::path file = Group() / entry.file;
            const auto keys = platform::ReadDesktopEntry(file.string());
            // The folder is escaped in the file, so it is unescaped before the comparison;
            // otherwise a folder with a backslash would not match.
            EXPECT_EQ(platform::UnescapeDesktopString(keys.at("Path")), folder.string());
            EXPECT_EQ(keys.at("Comment"), entry.comment);
            // Name and Comment carry the same translated text, so two languages and two keys give
            // four lookups per entry.
            for (const auto& [language, text] : {std::pair{"de", entry.german}, std::pair{"fr", entry.french}}) {
                for (const std::string key : {"Name", "Comment"}) {
                    const std::string localized = key + "[" + language + "]";
                    // A null text asks for the key to be absent, not empty: the product's own name
                    // is the same in each language.
                    if (text)
                        EXPECT_EQ(keys.count(localized) ? keys.at(localized) : "(none)", text) << localized;
                    else
                        EXPECT_EQ(keys.count(localized), 0u) << localized;
                }
            }
            EXPECT_EQ(keys.at("Icon"), entry.icon);
            EXPECT_EQ(keys.at("Type"), "Application");
            EXPECT_EQ(keys.count("Categories"), 0u) << "the menu group places them";
            if (entry.windowClass) {
                EXPECT_EQ(keys.at("StartupWMClass"), "Dustrel");
                // The program's own entry puts the last deletion back from
                // its context menu.
                EXPECT_EQ(keys.at("Actions"), "UndoLastDeletion;");
                const auto action = platform::ReadDesktopEntry(file.string(), "Desktop Action UndoLastDeletion");
                EXPECT_EQ(action.at("Name"), "Undo Last Deletion");
                EXPECT_EQ(action.at("Name[de]"), "Letzte Löschung rückgängig machen");
                EXPECT_EQ(action.at("Name[fr]"), "Annuler la dernière suppression");
                EXPECT_EQ(StartedBySplitLine(file, "Desktop Action UndoLastDeletion"), program + "\n--undo\n")
                    << action.at("Exec");
            } else {
                EXPECT_EQ(keys.count("StartupWMClass"), 0u) << "one entry per window class";
                EXPECT_EQ(keys.count("Actions"), 0u);
            }
            const std::string started = program + "\n" + (entry.argument ? std::string(entry.argument) + "\n" : "");
            EXPECT_EQ(StartedBySplitLine(file), started) << keys.at("Exec");
            // gio changes to the entry's Path before the start, so here the folder is the first
            // line noted. This checks Path by its effect and not by its text alone.
            EXPECT_EQ(StartedByGio(file), folder.string() + "\n" + started) << keys.at("Exec");
            // The entry must also satisfy the standard checker, which sees faults that a lenient
            // reader passes over.
            const testsupport::ProgramRun check =
                testsupport::RunProgram({"desktop-file-validate", file.string()}, {}, {.mergeStderr = true});
            EXPECT_EQ(check.status, 0) << "desktop-file-validate rejects " << file << ": " << check.output;
        }
    }

    // The uninstall entry: both values of the plain string type.
    void ExpectUninstallEntry(const std::string& uninstallString)
    {
        // The hive is read back through the registry code, not as text. The ASSERTs below leave
        // this helper and not the calling test.
        platform::RegistryError error;
        const platform::RegistryKey entry =
            platform::RegistryKey::Open(platform::RegistryRoot::LocalMachine,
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

    // Declared before dist_, and dist_ is set in SetUp, when the home already exists.
    testsupport::TestHome home_;
    fs::path dist_;
};

TEST_F(Installation, LaysOutTheSetInAFolderOfSeveralMissingLevels)
{
    const fs::path folder = home_.Root() / "A/B/C/Dustrel";
    Install(folder);

    ExpectInstalledFiles(folder);
    // The exact listing also shows that no temporary file of the copying is left in the folder.
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Dustrel.cnt", "Dustrel.exe", "Dustrel.hlp", "License.txt"}));
    ExpectSourcesGone();
    ExpectGroup(folder);
    // The bare command line is right only for a path without blanks. The temporary folder may hold
    // one, and then the quoted form would be due.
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
    // The old files have mode 0700, so the check of the modes proves that the old mode is not
    // carried over to the new file.
    for (const SourceFile& source : kSources)
        Write(folder / source.installed, "old\n", fs::perms(0700));
    fs::create_directories(Group());
    Write(Group() / "Dustrel.desktop", "[Desktop Entry]\nType=Application\nName=Old\nExec=old\n");
    fs::create_directories(Hive().parent_path());
    // The old DisplayName is a number. The check afterwards asks for the string type, so the value
    // must be replaced together with its type.
    Write(Hive(), "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel]\n"
                  "\"DisplayName\"=dword:00000001\n"
                  "\"UninstallString\"=\"old -u\"\n"
                  "\"Other\"=\"kept\"\n");

    Install(folder);

    ExpectInstalledFiles(folder);
    ExpectGroup(folder);
    // The expected line comes from the setup code itself, so this also holds when the temporary
    // folder contains a blank. Its quoting has tests of its own below.
    ExpectUninstallEntry(setup::UninstallCommandLine((folder / "Dustrel.exe").string()));
}

// The first run took the sources away: a second run from the same medium
// says so, and the files of the first run stay as they are.
TEST_F(Installation, SecondRunWithoutSourcesSaysSoAndKeepsTheInstalledFiles)
{
    const fs::path folder = home_.Root() / "Dustrel";
    Install(folder);
    // Finishes the first run, which takes setup away too; it is then put back, as if the medium
    // held nothing else.
    platform::DeletePendingProgramFiles();
    Write(dist_ / "setup", "setup program\n", fs::perms(0755));
    // Serves as a tracer: if the failing run got as far as the program group, this entry would be
    // there again.
    fs::remove(Group() / "Uninstall Dustrel.desktop");

    try {
        Install(folder);
        ADD_FAILURE() << "no error";
    } catch (const setup::InstallationError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot copy '" + (dist_ / "Dustrel.ex_").string() + "' to '"
                                                 + (folder / "Dustrel.exe").string() + "': No such file or directory");
    }

    ExpectInstalledFiles(folder);
    EXPECT_FALSE(fs::exists(Group() / "Uninstall Dustrel.desktop")) << "nothing is written after the failure";
    platform::DeletePendingProgramFiles();
    EXPECT_EQ(Listing(dist_), std::vector<std::string>{"setup"});
}

// Source and target folder are the same here. The copies get other names than the sources, so
// removing the sources must not touch what was just installed, and setup itself goes at the end.
TEST_F(Installation, IntoItsOwnFolderLeavesTheInstalledNamesOnly)
{
    Install(dist_);

    ExpectInstalledFiles(dist_);
    ExpectSourcesGone();
    platform::DeletePendingProgramFiles();
    EXPECT_EQ(Listing(dist_), (std::vector<std::string>{"Dustrel.cnt", "Dustrel.exe", "Dustrel.hlp", "License.txt"}));
}

TEST_F(Installation, PutsTheProgramIconsIntoTheIconTheme)
{
    Install(home_.Root() / "Dustrel");
    // The number is the icon's index in ProgramIconFile and the name its file in the theme. Two
    // icons in four sizes make eight files.
    for (const auto& [index, name] : {std::pair{0, "dustrel"}, std::pair{1, "dustrel-uninstall"}}) {
        for (const int size : {16, 32, 48, 256}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            const std::string pixels = std::to_string(size);
            const fs::path file =
                home_.DataHome() / "icons/hicolor" / (pixels + "x" + pixels) / "apps" / (std::string(name) + ".png");
            const QImage image(QString::fromStdString(file.string()), "PNG");
            EXPECT_EQ(image.size(), QSize(size, size));
            // The installed file must equal the built-in resource byte for byte. The image read
            // above makes sure that its real size fits the folder it lies in.
            QFile resource(platform::ProgramIconFile(index, size));
            ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
            EXPECT_EQ(Contents(file), resource.readAll().toStdString());
            EXPECT_EQ(Mode(file), fs::perms(0644));
        }
    }
}

TEST_F(Installation, ReadOnlyMediumKeepsItsFilesAndTheCopiesAreMade)
{
    // Without write permission on the folder its files can still be read but not removed, as on a
    // medium that is write-protected.
    fs::permissions(dist_, fs::perms(0555));
    const fs::path folder = home_.Root() / "Dustrel";
    {
        // As an ordinary user: root removes files from any folder.
        testsupport::WithoutFileCapabilities user;
        ASSERT_TRUE(user.Active()) << "the file capabilities cannot be dropped";
        Install(folder);
    }
    // Put back so that the temporary home can be deleted afterwards.
    fs::permissions(dist_, fs::perms(0755));

    ExpectInstalledFiles(folder);
    // Nothing was removed: the four sources and setup make five names.
    EXPECT_EQ(Listing(dist_).size(), std::size(kSources) + 1);
    ExpectGroup(folder);
}

// A copy that fails stops the installation with a text that names the file
// and the system's reason. Nothing that would point at the missing program
// is written, and the medium stays whole, so that setup can be run again.
struct CopyFailure {
    // Also chooses the preparation in the test below, which compares this text. A row with a new
    // text needs a branch there, or the installation meets no obstacle.
    const char* what;
    const char* source; // the file whose copy fails
    const char* reason;
};

void PrintTo(const CopyFailure& c, std::ostream* out)
{
    *out << c.what;
}

// Adds to the installation fixture the expected failure and the check that it left nothing behind.
// The medium is compared as a map from file name to contents.
class FailedCopy : public Installation, public ::testing::WithParamInterface<CopyFailure> {
protected:
    // Installs into folder, expecting the failure of the parameter's file.
    void InstallExpectingTheFailure(const fs::path& folder)
    {
        // The message names the installed file, so its name is looked up by the source's name in
        // the setup's own table. The ASSERT stops a row whose source is not in that table.
        const CopyFailure& c = GetParam();
        const setup::DistributionFile* file = nullptr;
        for (const setup::DistributionFile& f : setup::kDistributionFiles)
            if (std::string(f.source) == c.source)
                file = &f;
        ASSERT_TRUE(file);
        try {
            Install(folder);
            ADD_FAILURE() << "no error";
        } catch (const setup::InstallationError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot copy '" + (dist_ / c.source).string() + "' to '"
                                                     + (folder / file->installed).string() + "': " + c.reason);
        }
    }

    // The registry, the program group and the icons come after the copies, so none of them may
    // exist after a failed copy. The medium's snapshot must have been taken before the run.
    void ExpectNothingWrittenAndTheMediumWhole(const std::map<std::string, std::string>& medium)
    {
        EXPECT_FALSE(fs::exists(Hive())) << Contents(Hive());
        EXPECT_FALSE(fs::exists(Group()));
        EXPECT_FALSE(fs::exists(home_.DataHome() / "icons"));
        EXPECT_EQ(Medium(), medium);
        // setup is not deleted when it ends either.
        platform::DeletePendingProgramFiles();
        EXPECT_TRUE(fs::exists(dist_ / "setup"));
    }

    // Reads the entries as plain files, without going into folders, which fits a medium that is
    // flat.
    std::map<std::string, std::string> Medium()
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dist_))
            files[entry.path().filename().string()] = Contents(entry.path());
        return files;
    }
};

TEST_P(FailedCopy, StopsTheInstallationAndLeavesTheMediumWhole)
{
    const CopyFailure& c = GetParam();
    // Not const, because one case below moves the target under a folder that is closed for
    // writing.
    fs::path folder = home_.Root() / "Dustrel";
    const std::string what = c.what;
    if (what == "no source") {
        fs::remove(dist_ / c.source);
    } else if (what == "plain file as the folder") {
        Write(folder, "a plain file\n");
    } else if (what == "folder in the file's place") {
        fs::create_directories(folder / "Dustrel.hlp");
    } else if (what == "folder the user may not write") {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms(0555));
    } else if (what == "folder the user may not make") {
        folder = home_.Root() / "closed/Programs/Dustrel";
        fs::create_directories(home_.Root() / "closed");
        fs::permissions(home_.Root() / "closed", fs::perms(0555));
    }
    // Taken after the preparation, since the "no source" case itself removes a file from the
    // medium.
    const std::map<std::string, std::string> medium = Medium();

    if (what == "full disk") {
        fs::create_directories(folder);
        // This run happens in a child process, where a failed expectation would be lost. It
        // therefore returns the message as text, and the comparison is made in the parent.
        const std::optional<std::string> reason = WithFullDisk(folder, [&] {
            try {
                Install(folder);
            } catch (const setup::InstallationError& error) {
                return std::string(error.what());
            }
            return std::string("no error");
        });
        if (!reason)
            GTEST_SKIP() << "no file system can be mounted here";
        EXPECT_EQ(*reason, "Cannot copy '" + (dist_ / c.source).string() + "' to '" + (folder / "Dustrel.exe").string()
                               + "': " + c.reason);
    } else if (what == "folder the user may not write" || what == "folder the user may not make") {
        // As an ordinary user: root would write there all the same.
        testsupport::WithoutFileCapabilities user;
        ASSERT_TRUE(user.Active()) << "the file capabilities cannot be dropped";
        InstallExpectingTheFailure(folder);
    } else {
        InstallExpectingTheFailure(folder);
    }

    ExpectNothingWrittenAndTheMediumWhole(medium);
    // What stood in the way must not be replaced or cleared away to make room for the
    // installation.
    if (what == "plain file as the folder") {
        EXPECT_EQ(Contents(folder), "a plain file\n");
    } else if (what == "folder in the file's place") {
        EXPECT_EQ(Listing(folder / "Dustrel.hlp"), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCopy,
    ::testing::Values(CopyFailure{"no source", "Dustrel.ex_", "No such file or directory"},
                      CopyFailure{"plain file as the folder", "Dustrel.ex_", "Not a directory"},
                      CopyFailure{"folder in the file's place", "Dustrel.hl_", "Is a directory"},
                      CopyFailure{"folder the user may not write", "Dustrel.ex_", "Permission denied"},
                      CopyFailure{"folder the user may not make", "Dustrel.ex_", "Permission denied"},
                      CopyFailure{"full disk", "Dustrel.ex_", "No space left on device"}),
    [](const ::testing::TestParamInfo<CopyFailure>& test) {
        // GoogleTest takes letters, digits and underscores in a test's name, so other characters
        // become underscores: "no source" runs as no_source.
        std::string name;
        for (const char c : std::string(test.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A failure at any step leaves the system as it was before the run: the
// home with its hives, the install folder and the medium, entry for entry,
// modes included. With an earlier installation in place, its files, key,
// icons and entries come back as they were.
struct FailurePoint {
    const char* what;
    // Without an earlier installation the undoing has to delete what was made; with one it has to
    // bring back what was replaced.
    bool earlier; // an earlier installation of other files stands there
};

void PrintTo(const FailurePoint& c, std::ostream* out)
{
    *out << c.what << (c.earlier ? " over an earlier installation" : "");
}

class FailedStep : public Installation, public ::testing::WithParamInterface<FailurePoint> {};

TEST_P(FailedStep, LeavesTheSystemAsBeforeTheRun)
{
    const FailurePoint& c = GetParam();
    const std::string what = c.what;
    // The target lies inside the home, so the one snapshot of the root covers the program folder,
    // hives, icons, entries and medium together.
    const fs::path folder = home_.Home() / ".local/opt/Dustrel";
    if (c.earlier) {
        // The earlier files get texts of their own; with equal texts a file that was replaced
        // could not be told from one that was restored.
        for (const SourceFile& source : kSources)
            Write(dist_ / source.name, std::string("earlier ") + source.text, fs::perms(0644));
        Install(folder);
        // The first run has used up the medium. Its pending deletion is carried out and the medium
        // filled again, so that the failing run starts from a whole one.
        platform::DeletePendingProgramFiles();
        Write(dist_ / "setup", "setup program\n", fs::perms(0755));
        for (const SourceFile& source : kSources)
            Write(dist_ / source.name, source.text, source.mode);
        // The user keeps the earlier copies with modes of their own.
        fs::permissions(folder / "License.txt", fs::perms(0600));
    }
    // An empty path means that the run needs no mount and happens in this process.
    fs::path mounted;
    Mount how = Mount::FullDisk;
    const char* size = "64k";
    if (what == "medium without the help file") {
        fs::remove(dist_ / "Dustrel.hl_");
    } else if (what == "unreadable help file on the medium") {
        // A folder under the file's name is there and can be opened but not read, so the failure
        // comes later than with a missing file.
        fs::remove(dist_ / "Dustrel.hl_");
        fs::create_directories(dist_ / "Dustrel.hl_");
    } else if (what == "folder in the third file's place") {
        // With an earlier installation a file lies here and would stop the folder from being made.
        // Without one there is nothing to delete, which is no error.
        fs::remove_all(folder / "Dustrel.hlp");
        fs::create_directories(folder / "Dustrel.hlp");
    } else if (what == "full install disk") {
        fs::create_directories(folder);
        // The folder must exist to be mounted over. What it held before is hidden during the run
        // and not lost.
        mounted = folder;
    } else if (what == "read-only configuration") {
        mounted = home_.ConfigHome();
        how = Mount::ReadOnly;
    } else if (what == "damaged machine hive") {
        fs::create_directories(Hive().parent_path());
        Write(Hive(), "Windows Registry Editor Version 5.00\n\nnot a registry line\n");
    } else if (what == "full data folder") {
        mounted = home_.DataHome();
        size = "8k";
    } else if (what == "plain file as the program group") {
        fs::remove_all(Group());
        fs::create_directories(Group().parent_path());
        Write(Group(), "a plain file in the group's place\n");
    } else if (what == "folder in the last entry's place") {
        fs::remove_all(Group() / "Uninstall Dustrel.desktop");
        fs::create_directories(Group() / "Uninstall Dustrel.desktop");
    }

    // Both snapshots are taken where the installation runs, mounts and all.
    const auto run = [&]() -> std::string {
        // Taken inside the run: the mount is visible only in the child, and a snapshot from
        // outside would show other contents for the mounted folder.
        const auto before = SystemSnapshot(home_.Root());
        std::string error = "no error";
        // Catches the common base class, because a failure in the program group comes as a
        // DesktopEntryError and one in a copy or the registry as an InstallationError.
        try {
            Install(folder);
        } catch (const std::exception& e) {
            error = e.what();
        }
        const auto after = SystemSnapshot(home_.Root());
        return error + "\n--\n" + Differences(before, after);
    };
    std::string outcome;
    if (mounted.empty()) {
        outcome = run();
    } else {
        const std::optional<std::string> got = WithMount(mounted, how, run, size);
        if (!got)
            GTEST_SKIP() << "no file system can be mounted here";
        outcome = *got;
    }
    // Takes apart what run has joined. The error may have several lines, so a line of two dashes
    // divides it from the differences; the 4 is the length of that separator with its line breaks.
    const std::string error = outcome.substr(0, outcome.find("\n--\n"));
    const std::string differences = outcome.substr(outcome.find("\n--\n") + 4);
    EXPECT_NE(error, "no error");
    // The list of differences is the message of this check, so it names each entry that was added,
    // changed or removed.
    EXPECT_EQ(differences, "") << error;
    // setup is not deleted when it ends either.
    platform::DeletePendingProgramFiles();
    EXPECT_TRUE(fs::exists(dist_ / "setup"));
    if (c.earlier) {
        // Index 3 is Dustrel.cnt, which must have its earlier text. Without this check, a snapshot
        // compared with itself in a child would be the sole evidence.
        EXPECT_EQ(Contents(folder / "Dustrel.cnt"), std::string("earlier ") + kSources[3].text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStep,
    ::testing::Values(FailurePoint{"medium without the help file", false},
                      FailurePoint{"unreadable help file on the medium", false},
                      FailurePoint{"folder in the third file's place", false},
                      FailurePoint{"folder in the third file's place", true}, FailurePoint{"full install disk", false},
                      FailurePoint{"read-only configuration", false}, FailurePoint{"damaged machine hive", false},
                      FailurePoint{"damaged machine hive", true}, FailurePoint{"full data folder", false},
                      FailurePoint{"plain file as the program group", false},
                      FailurePoint{"folder in the last entry's place", false},
                      FailurePoint{"folder in the last entry's place", true}),
    [](const ::testing::TestParamInfo<FailurePoint>& test) {
        std::string name;
        for (const char ch : std::string(test.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        // The same failure appears with and without an earlier installation, and test names must
        // differ, so the second kind gets this ending.
        return name + (test.param.earlier ? "_over_an_earlier_one" : "");
    });

// After a failure the user mends the cause and runs setup from the same
// medium once more: this time it installs.
TEST_F(Installation, CanBeTriedAgainAfterAFailedCopy)
{
    const fs::path folder = home_.Root() / "Dustrel";
    Write(folder, "a plain file in the way\n");
    EXPECT_THROW(Install(folder), setup::InstallationError);
    // If the failed run had marked something on the medium, it would disappear here and the second
    // run would fail for want of it.
    platform::DeletePendingProgramFiles();
    fs::remove(folder);

    Install(folder);
    ExpectInstalledFiles(folder);
    ExpectSourcesGone();
    ExpectGroup(folder);
}

// Whatever bits the medium's files carry (setuid, setgid, world-write, or
// none at all, as on a stick that lost them), the installation gives what
// `install -m` gives: 0755 for the program and 0644 for the rest, masked
// by the umask, and never a setuid, setgid or sticky bit.
TEST_F(Installation, ModesAreTheProgramsAndTheDocumentsMaskedByTheUmask)
{
    const unsigned media[] = {04755, 02755, 0777, 0666, 0400, 0000, 01777};
    const unsigned masks[] = {022, 077, 002};
    for (const unsigned medium : media) {
        for (const unsigned mask : masks) {
            SCOPED_TRACE("medium " + std::to_string(medium) + " umask " + std::to_string(mask));
            // Of the modes in the list, 0000 is the one without the owner's read bit. Root can
            // read such a file all the same, so for root that row runs.
            if (geteuid() != 0 && !(medium & 0400))
                continue; // an ordinary user cannot read such a medium at all
            // Each pass gets a folder of its own, so no mode can come from the pass before. The
            // numbers are printed in decimal: 0400 under 022 installs into Dustrel256-18.
            const fs::path folder = home_.Root() / ("Dustrel" + std::to_string(medium) + "-" + std::to_string(mask));
            for (const SourceFile& source : kSources) {
                // The pass before has removed the sources, so they are written again. The odd mode
                // comes last, because a file with mode 0000 could not be written by an ordinary
                // user.
                Write(dist_ / source.name, source.text, fs::perms(0644));
                ASSERT_EQ(chmod((dist_ / source.name).c_str(), medium), 0);
            }
            // The umask belongs to the process. It is changed for the installation alone, so the
            // files that the test writes itself are not affected.
            const mode_t before = umask(mask);
            Install(folder);
            umask(before);
            platform::DeletePendingProgramFiles();
            Write(dist_ / "setup", "setup program\n", fs::perms(0755));
            for (const SourceFile& source : kSources) {
                struct stat status {};
                ASSERT_EQ(stat((folder / source.installed).c_str(), &status), 0) << source.installed;
                // Under 077 the program gives 0755 & ~077, which is 0700, and a document 0600,
                // whichever mode the medium had.
                const unsigned expected = (std::string(source.name) == "Dustrel.ex_" ? 0755u : 0644u) & ~mask;
                EXPECT_EQ(status.st_mode & 07777, expected) << source.installed;
                EXPECT_EQ(Contents(folder / source.installed), source.text);
            }
        }
    }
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
    // A blank in the temporary folder would be in the install path as well, and the bare form
    // could not be expected.
    if (home_.Root().string().find(' ') != std::string::npos)
        GTEST_SKIP() << "the temporary folder holds a blank";
    const fs::path folder = home_.Root() / "Dustrel";
    Install(folder);
    ExpectUninstallEntry((folder / "Dustrel.exe").string() + " -u");
}

// The quoted path follows the Windows command-line rules: a quote inside
// it is \", and backslashes before a quote are doubled, so that the
// program starts with "-u" as its first argument and the right path.
TEST(UninstallCommandLine, EscapesAQuoteInsideTheQuotedPath)
{
    // A blank, a tab or a quote puts the path in quotes, and /q"/ shows that the quote alone is
    // enough. In /a\"b the backslash is doubled and the quote escaped, which makes three
    // backslashes and a quote. The backslash at the end of the last path is doubled too, because
    // the closing quote follows it.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/Dustrel/Dustrel.exe", "/opt/Dustrel/Dustrel.exe -u"},
        {"/My Programs/Dustrel.exe", "\"/My Programs/Dustrel.exe\" -u"},
        {"/it's \"q\"/Dustrel.exe", "\"/it's \\\"q\\\"/Dustrel.exe\" -u"},
        {"/q\"/Dustrel.exe", "\"/q\\\"/Dustrel.exe\" -u"},
        {"/a\\\"b/Dustrel.exe", "\"/a\\\\\\\"b/Dustrel.exe\" -u"},
        {"/tab\there\\", "\"/tab\there\\\\\" -u"},
    };
    for (const auto& [path, line] : cases)
        EXPECT_EQ(setup::UninstallCommandLine(path), line) << path;
}

TEST_F(Installation, FolderWithQuotesAndDollarsStartsTheRightFile)
{
    // These characters have a meaning in an Exec line: the dollar and the quote have to be escaped
    // inside quotes, and a percent sign starts a field code. ExpectGroup starts the program both
    // ways, so wrong escaping shows as a wrong path or a failed start.
    const fs::path folder = home_.Root() / "it's \"$HOME\" 100%";
    Install(folder);
    ExpectInstalledFiles(folder);
    ExpectGroup(folder);
}

// The ways the uninstall key cannot be made. The design's text comes first;
// below it the reason: the hive's file and line when it cannot be read (the
// hive is kept as it is), the system's message when it cannot be written.
// The steps after the registry are left out.
TEST_F(Installation, UninstallKeyThatCannotBeMadeStopsWithItsReason)
{
    const std::string damaged = "Windows Registry Editor Version 5.00\n\nnot a registry line\n";
    const fs::path registry = home_.ConfigHome() / "dustrel/registry";
    struct Case {
        const char* what;
        std::string reason;
    } const cases[] = {
        {"damaged hive", "The registry file \"" + Hive().string() + "\" is damaged at line 3"},
        {"plain file as registry folder", "Not a directory"},
        {"registry folder the user may not write", "Permission denied"},
        {"full disk", "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        // Each case starts from an empty configuration folder and a full medium, whatever the one
        // before has left there.
        fs::remove_all(home_.ConfigHome() / "dustrel");
        fs::create_directories(home_.ConfigHome() / "dustrel");
        for (const SourceFile& source : kSources)
            Write(dist_ / source.name, source.text, source.mode);
        if (what == "plain file as registry folder") {
            // A plain file where the folder should be makes the path below it invalid, which the
            // system reports as "Not a directory".
            Write(registry, "plain\n");
        } else if (what == "damaged hive") {
            fs::create_directories(registry);
            Write(Hive(), damaged);
        } else if (what == "registry folder the user may not write") {
            fs::create_directories(registry);
            fs::permissions(registry, fs::perms(0555));
        }
        // Gives the message as text, so the same code can run here or in the child process of the
        // full disk.
        const auto installing = [&] {
            try {
                Install(home_.Root() / "Dustrel");
            } catch (const setup::InstallationError& error) {
                return std::string(error.what());
            }
            return std::string("no error");
        };
        std::string text;
        if (what == "full disk") {
            const std::optional<std::string> got = WithFullDisk(home_.ConfigHome() / "dustrel", installing);
            if (!got) {
                std::cout << "no file system can be mounted here: full disk left out\n";
                // Leaves out this case alone. GTEST_SKIP would report the whole test as skipped,
                // although the other cases have run.
                continue;
            }
            text = *got;
        } else if (what == "registry folder the user may not write") {
            testsupport::WithoutFileCapabilities user;
            ASSERT_TRUE(user.Active()) << "the file capabilities cannot be dropped";
            text = installing();
        } else {
            text = installing();
        }
        const std::string first = "Failed to create key Dustrel\n";
        // The message has two lines: this fixed one and the reason. The search for the reason
        // starts behind the first line, and the checks below ask for a closing full stop and no
        // further line break.
        ASSERT_TRUE(text.starts_with(first)) << text;
        EXPECT_NE(text.find(c.reason, first.size()), std::string::npos) << text;
        EXPECT_EQ(text.back(), '.') << "the reason is a sentence of its own";
        EXPECT_EQ(text.find('\n', first.size()), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(Group()));
        EXPECT_FALSE(fs::exists(home_.DataHome() / "icons"));
        if (what != "full disk") {
            // The medium stays whole for another try; the full disk's
            // child process kept its own list of files to delete.
            for (const SourceFile& source : kSources)
                EXPECT_EQ(Contents(dist_ / source.name), source.text) << source.name;
            platform::DeletePendingProgramFiles();
            EXPECT_TRUE(fs::exists(dist_ / "setup"));
        }
        if (what == "damaged hive") {
            EXPECT_EQ(Contents(Hive()), damaged);
        }
        // Opened again so that the next case can clear the folder and the home can be deleted at
        // the end. The plain file of the second case is no directory and keeps its mode.
        fs::permissions(home_.ConfigHome() / "dustrel", fs::perms(0755));
        if (fs::is_directory(registry))
            fs::permissions(registry, fs::perms(0755));
    }
}

TEST_F(Installation, ValueThatCannotBeStoredStopsWithItsError)
{
    // A line break and a byte that is no UTF-8: no hive line can hold that text.
    const fs::path folder = home_.Root() / "line\nbreak\xff";
    // The copies and the key succeed before this value is refused, so the failure comes late and
    // the files already copied have to be undone.
    try {
        Install(folder);
        ADD_FAILURE() << "no error";
    } catch (const setup::InstallationError& error) {
        EXPECT_EQ(std::string(error.what()), "Failed to set data for 'UninstallString'\n"
                                             "A text with a line break in it must be valid UTF-8 to be stored.");
    }
    EXPECT_FALSE(fs::exists(folder)) << "the copies are taken back";
    EXPECT_FALSE(fs::exists(Group()));
}

TEST_F(Installation, UnwritableProgramGroupRaisesTheWritersError)
{
    fs::create_directories(Group().parent_path());
    Write(Group(), "a plain file in the group's place\n");
    // The entry writer's own exception reaches the caller unchanged, so code that calls Install
    // has to expect this type beside InstallationError.
    EXPECT_THROW(Install(home_.Root() / "Dustrel"), platform::DesktopEntryError);
    EXPECT_FALSE(fs::exists(home_.Root() / "Dustrel")) << "the copies are taken back";
    EXPECT_EQ(Listing(dist_).size(), std::size(kSources) + 1) << "the medium stays whole";
    platform::DeletePendingProgramFiles();
    EXPECT_TRUE(fs::exists(dist_ / "setup"));
}

// CreateFolderPath --------------------------------------------------------

struct FolderCase {
    const char* name;
    // Used with create_directories, so "A/B" also makes A.
    std::vector<std::string> existing; // folders made beforehand, below the root
    const char* plainFile;             // a plain file made beforehand, or null
    const char* asked;                 // below the root; may end with '/'
    std::vector<std::string> expected; // folders that exist afterwards
};

void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each row gets a new home, and the folders are made in a tree below it, so the listing contains
// nothing from elsewhere.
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

    // Joined as plain text, so that a closing or doubled separator reaches the function as it
    // stands in the row.
    setup::CreateFolderPath(root.string() + "/" + c.asked);

    // Collects folders and passes over plain files. The result is sorted, so the expected names in
    // the table must be in sorted order too.
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory())
            found.push_back(fs::relative(entry.path(), root).string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.expected);
    // The function returns without an error when a plain file is in the way, and must not replace
    // it. In the installation the first copy then fails with "Not a directory".
    if (c.plainFile) {
        EXPECT_EQ(Contents(root / c.plainFile), "plain\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateFolderPath,
    ::testing::Values(FolderCase{"SeveralLevels", {}, nullptr, "A/B/C", {"A", "A/B", "A/B/C"}},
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
    // An empty path has no part to make and must return like the root does, without going on to a
    // parent for ever.
    setup::CreateFolderPath("");
    EXPECT_TRUE(fs::is_directory("/"));
}

// CopyReplacing -----------------------------------------------------------

class CopyReplacing : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_); }
    testsupport::TestHome home_;
    // Its initializer uses home_, so it has to be declared after it.
    fs::path folder_ = home_.Root() / "copies";
};

TEST_F(CopyReplacing, GivesTheModeOfItsKindMaskedByTheUmask)
{
    // Three masks and six source modes show that the source's mode has no influence: 04755 under
    // 077 gives 0700 as a program and 0600 as a document.
    for (const unsigned mask : {022u, 077u, 002u}) {
        for (const unsigned mode : {04755u, 02755u, 0777u, 0666u, 0600u, 0444u}) {
            SCOPED_TRACE(std::to_string(mode) + " under " + std::to_string(mask));
            Write(folder_ / "source", "bytes", fs::perms(0644));
            ASSERT_EQ(chmod((folder_ / "source").c_str(), mode), 0);
            const mode_t before = umask(mask);
            const bool program = setup::CopyReplacing((folder_ / "source").string(), (folder_ / "program").string(),
                                                      setup::InstalledMode::Program);
            // Without the third argument the copy is treated as a document.
            const bool document = setup::CopyReplacing((folder_ / "source").string(), (folder_ / "document").string());
            // Put back before the checks, because a failed ASSERT leaves the test, and the changed
            // umask would stay in force for the tests after it.
            umask(before);
            ASSERT_TRUE(program && document);
            struct stat status {};
            ASSERT_EQ(stat((folder_ / "program").c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0755 & ~mask);
            ASSERT_EQ(stat((folder_ / "document").c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0644 & ~mask);
            EXPECT_EQ(Contents(folder_ / "program"), "bytes");
            // The source may be 0444 now, which an ordinary user could not write again in the next
            // pass.
            chmod((folder_ / "source").c_str(), 0644);
        }
    }
}

TEST_F(CopyReplacing, ReplacesTheFileOfARunningProgram)
{
    const fs::path target = folder_ / "Dustrel.exe";
    // A real binary is needed, because Linux refuses to open the file of a running program for
    // writing. The copy succeeds only if a new file takes over the name.
    fs::copy_file("/bin/sleep", target);
    fs::permissions(target, fs::perms(0755));
    pid_t child = 0;
    // posix_spawn wants pointers to changeable characters, so the arguments are held in strings
    // that outlive the call.
    std::string program = target.string();
    std::string seconds = "60";
    char* argv[] = {program.data(), seconds.data(), nullptr};
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);

    Write(folder_ / "new", "new program\n", fs::perms(0755));
    const bool replaced = setup::CopyReplacing((folder_ / "new").string(), target.string());
    // Ended and collected before the checks, so that no sleeping process is left behind whatever
    // their result.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    EXPECT_TRUE(replaced);
    EXPECT_EQ(Contents(target), "new program\n");
    // Two names show that the temporary file of the replacement has gone.
    EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"Dustrel.exe", "new"}));
}

TEST_F(CopyReplacing, FailureLeavesTheTargetAndNoTemporaryFile)
{
    Write(folder_ / "target", "kept");
    // The missing source has to be noticed before the target is touched.
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "missing").string(), (folder_ / "target").string()));
    EXPECT_EQ(Contents(folder_ / "target"), "kept");

    Write(folder_ / "source", "bytes");
    fs::create_directories(folder_ / "a folder");
    // In turn the target is a folder, the target's folder is missing, and the source is a folder.
    // Each must be refused with false and not with an exception.
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "source").string(), (folder_ / "a folder").string()));
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "source").string(), (folder_ / "no such/target").string()));
    EXPECT_FALSE(setup::CopyReplacing((folder_ / "a folder").string(), (folder_ / "other").string()));
    // The exact listing shows that neither "other" nor a temporary file was left by the refused
    // copies, and the next check that nothing was put into the folder.
    EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"a folder", "source", "target"}));
    EXPECT_EQ(Listing(folder_ / "a folder"), std::vector<std::string>{});
}

} // namespace
