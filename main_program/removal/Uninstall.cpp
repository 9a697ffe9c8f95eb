#include "main_program/removal/Uninstall.h"

#include "platform/gui/MessageBoxes.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "platform/xdg/XdgPaths.h"

#include <QMessageBox>
#include <QString>

#include <dirent.h>
#include <unistd.h>

namespace dustrel {

namespace {

// Removes `path` when it is a file; a missing one, or a failure, is no matter.
void DeleteQuietly(const std::string& path) { ::unlink(path.c_str()); }

// setup installs the program's two icons into every size folder of the
// hicolor theme it fills, in whichever image format that folder takes.
void RemoveThemeIcons()
{
    const std::string theme = platform::DataHome() + "/icons/hicolor/";
    DIR* folder = ::opendir(theme.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string size = entry->d_name;
        if (size == "." || size == "..")
            continue;
        const std::string apps = theme + size + "/apps/";
        for (const char* icon : {"dustrel", "dustrel-uninstall"})
            for (const char* extension : {".png", ".svg", ".svgz", ".xpm"})
                DeleteQuietly(apps + icon + extension);
    }
    ::closedir(folder);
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
    // Without a folder the names would be taken in the working folder.
    if (!programFolder.empty())
        for (const char* name : {"License.txt", "Dustrel.hlp", "Dustrel.cnt", "Dustrel.gid"})
            DeleteQuietly(programFolder + name);

    platform::RegistryError ignored;
    platform::DeleteRegistryKeyTree(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", ignored);
    platform::DeleteRegistryKeyTree(platform::RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel", ignored);

    const std::string group = platform::DataHome() + "/applications/Dustrel";
    for (const char* shortcut : {"Dustrel.desktop", "Dustrel Help.desktop", "Uninstall Dustrel.desktop"})
        DeleteQuietly(group + "/" + shortcut);
    // Succeeds only when the folder is empty now: a user's own entry keeps it.
    ::rmdir(group.c_str());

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

bool RunUninstallCommand() { return RunUninstallCommandFor(platform::RunningProgramFile()); }

} // namespace dustrel
