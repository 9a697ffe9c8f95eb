#include "main_program/removal/Uninstall.h"

#include "main_program/removal/PackagedProgram.h"
#include "platform/desktop/MenuGroup.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "platform/xdg/XdgPaths.h"

#include <QMessageBox>
#include <QString>

#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dustrel {

namespace {

// Removes `path` when it is a file; a missing one, or a failure, is no matter.
void DeleteQuietly(const std::string& path)
{
    ::unlink(path.c_str());
}

// Removes `folder` when it is empty; a folder holding anything stays.
void RemoveIfEmpty(const std::string& folder)
{
    ::rmdir(folder.c_str());
}

// setup installs the program's two icons into every size folder of the
// hicolor theme it fills, in whichever image format that folder takes, and
// makes the folders it needs for them: those go again once they are empty.
void RemoveThemeIcons()
{
    const std::string icons = platform::DataHome() + "/icons";
    const std::string theme = icons + "/hicolor/";
    DIR* folder = ::opendir(theme.c_str());
    if (!folder)
        return;
    std::vector<std::string> emptied;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string size = entry->d_name;
        if (size == "." || size == "..")
            continue;
        const std::string apps = theme + size + "/apps/";
        bool removed = false;
        for (const char* icon : {"dustrel", "dustrel-uninstall"})
            for (const char* extension : {".png", ".svg", ".svgz", ".xpm"})
                removed = ::unlink((apps + icon + extension).c_str()) == 0 || removed;
        if (removed)
            emptied.push_back(theme + size);
    }
    ::closedir(folder);
    for (const std::string& size : emptied) {
        RemoveIfEmpty(size + "/apps");
        RemoveIfEmpty(size);
    }
    if (!emptied.empty()) {
        RemoveIfEmpty(theme);
        RemoveIfEmpty(icons);
    }
}

// True when no key at or below `key` holds a value.
bool HoldsNoValue(const platform::RegistryKey& key)
{
    if (!key.ValueNames().empty())
        return false;
    for (const std::string& name : key.SubkeyNames()) {
        platform::RegistryError error;
        const platform::RegistryKey subkey = key.OpenSubkey(name, false, error);
        if (!subkey.IsOpen() || !HoldsNoValue(subkey))
            return false;
    }
    return true;
}

// Once no key of either hive holds a value, the hives keep nothing of
// anyone's: they go with their lock files, and the folders above them when
// those are empty. Each hive is held for writing meanwhile, so that no
// other program of ours writes a value in between; a damaged hive cannot be
// opened and keeps everything.
void RemoveEmptyRegistry()
{
    const platform::RegistryRoot roots[] = {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine};
    const std::string hive = platform::HiveFilePath(roots[0]);
    const std::string registry = hive.substr(0, hive.rfind('/'));
    struct stat status {};
    // Opening a hive for writing would make the folder.
    if (::stat(registry.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    std::vector<platform::RegistryKey> held;
    for (const platform::RegistryRoot root : roots) {
        platform::RegistryError error;
        platform::RegistryKey key =
            platform::RegistryKey::Open(root, "", platform::RegistryAccess::Write, false, error);
        if (!key.IsOpen() || !HoldsNoValue(key))
            return;
        held.push_back(std::move(key));
    }
    for (const platform::RegistryRoot root : roots) {
        const std::string file = platform::HiveFilePath(root);
        DeleteQuietly(file);
        DeleteQuietly(file + ".lock");
    }
    held.clear();
    RemoveIfEmpty(registry);
    RemoveIfEmpty(registry.substr(0, registry.rfind('/')));
}

} // namespace

bool AskToUninstall()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Remove Dustrel"),
                    QStringLiteral("Continuing will remove Dustrel from your computer.  Do you want to do this?"),
                    QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    platform::SetBoxButtons(box, {{QMessageBox::Yes, "&Yes"}, {QMessageBox::No, "&No"}});
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::string ProgramFolderOf(const std::string& programFile)
{
    const std::size_t sep = programFile.rfind('/');
    return sep == std::string::npos ? std::string() : programFile.substr(0, sep + 1);
}

void RemoveInstalledSet(const std::string& programFolder, const std::string& programFile)
{
    if (RemoveSettingsOfPackagedProgram(programFile))
        return;
    // Without a folder the names would be taken in the working folder.
    if (!programFolder.empty())
        for (const char* name : {"License.txt", "Dustrel.hlp", "Dustrel.cnt", "Dustrel.gid"})
            DeleteQuietly(programFolder + name);

    platform::RegistryError ignored;
    platform::DeleteRegistryKeyTree(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", ignored);
    platform::DeleteRegistryKeyTree(platform::RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel", ignored);
    RemoveEmptyRegistry();

    const std::string group = platform::DataHome() + "/applications/Dustrel";
    for (const char* shortcut : {"Dustrel.desktop", "Dustrel Help.desktop", "Uninstall Dustrel.desktop"})
        DeleteQuietly(group + "/" + shortcut);
    // Succeeds only when the folder is empty now: a user's own entry keeps it.
    ::rmdir(group.c_str());
    platform::RemoveMenuGroup();

    RemoveThemeIcons();

    if (!programFile.empty())
        platform::DeleteFileWhenProgramEnds(programFile);
}

bool RunUninstallCommandFor(const std::string& programFile)
{
    if (!AskToUninstall())
        return false;
    RemoveInstalledSet(ProgramFolderOf(programFile), programFile);
    return true;
}

bool RunUninstallCommand()
{
    return RunUninstallCommandFor(platform::RunningProgramFile());
}

} // namespace dustrel
