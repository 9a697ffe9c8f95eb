#include "main_program/removal/Uninstall.h"

#include "main_program/engine/LastDeletion.h"
#include "main_program/removal/PackagedProgram.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/MenuGroup.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "platform/schedule/SweepTimer.h"
#include "platform/xdg/XdgPaths.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

#include <fstream>
#include <iterator>
#include <optional>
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

// Whether `named` is the program file `program`: the same path, or the
// same file reached by another one (a link in the home folder's path).
bool SameProgram(const std::string& named, const std::string& program)
{
    if (named == program)
        return true;
    struct stat a {};
    struct stat b {};
    return ::stat(named.c_str(), &a) == 0 && ::stat(program.c_str(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

// Whether the desktop entry belongs to another copy of the program: it
// starts a program file, and not this one. An entry that cannot be read
// is taken for ours, by its name.
bool EntryOfAnotherCopy(const std::string& entry, const std::string& program)
{
    try {
        const auto keys = platform::ReadDesktopEntry(entry);
        const auto exec = keys.find("Exec");
        if (exec == keys.end())
            return false;
        bool namesAProgram = false;
        for (const std::string& word : platform::SplitDesktopExec(exec->second)) {
            if (word.empty() || word.front() != '/')
                continue;
            if (SameProgram(word, program))
                return false;
            namesAProgram = true;
        }
        return namesAProgram;
    } catch (const platform::DesktopEntryError&) {
        return false;
    }
}

const char* const kUninstallParent = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Whether the uninstall key names another copy's program file.
bool UninstallKeyOfAnotherCopy(const std::string& program)
{
    platform::RegistryError error;
    const platform::RegistryKey key =
        platform::RegistryKey::Open(platform::RegistryRoot::LocalMachine, std::string(kUninstallParent) + "\\Dustrel",
                                    platform::RegistryAccess::Read, false, error);
    if (!key.IsOpen())
        return false;
    const auto value = key.QueryValue("UninstallString");
    if (!value || value->Type != platform::RegistryType::Sz)
        return false;
    const std::string named = ProgramOfUninstallCommand(value->Text);
    return !named.empty() && named.front() == '/' && !SameProgram(named, program);
}

// The daily sweep of this copy goes with it: a timer left behind would start
// a program that is gone, every day. Another copy's timer stays, as its
// entries do.
void RemoveDailySweepOf(const std::string& programFile)
{
    std::ifstream in(platform::SweepServicePath(), std::ios::binary);
    if (programFile.empty() || !in)
        return;
    const std::string service((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (service != platform::SweepServiceText(programFile))
        return;
    const bool manager = platform::UserManagerRuns();
    if (manager)
        platform::RunUserSystemctl({"disable", "--now", platform::kSweepTimerUnit});
    platform::RemoveSweepUnits();
    if (manager)
        platform::RunUserSystemctl({"daemon-reload"});
}

void RemoveUndoRecord()
{
    const std::string record = LastDeletionRecordPath();
    DeleteQuietly(record);
    DeleteQuietly(record + ".damaged");
    DeleteQuietly(record + ".lock");
    RemoveIfEmpty(record.substr(0, record.rfind('/')));
}

} // namespace

bool AskToUninstall()
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("dustrel::Uninstall", "Remove Dustrel"),
                    QCoreApplication::translate("dustrel::Uninstall",
                                                "Continuing will remove Dustrel from your computer.  Do you want to "
                                                "do this?"),
                    QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    const QByteArray yes = QCoreApplication::translate("dustrel::Uninstall", "&Yes").toUtf8();
    const QByteArray no = QCoreApplication::translate("dustrel::Uninstall", "&No").toUtf8();
    platform::SetBoxButtons(box, {{QMessageBox::Yes, yes.constData()}, {QMessageBox::No, no.constData()}});
    // The buttons keep their names in every language.
    box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("Yes"));
    box.button(QMessageBox::No)->setObjectName(QStringLiteral("No"));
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

    // Entries and the key of another copy, installed later elsewhere, are
    // that copy's: they stay, and so do the icons they show.
    bool anotherCopyStays = false;
    platform::RegistryError ignored;
    platform::DeleteRegistryKeyTree(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", ignored);
    if (!programFile.empty() && UninstallKeyOfAnotherCopy(programFile))
        anotherCopyStays = true;
    else
        platform::DeleteRegistryKeyTree(platform::RegistryRoot::LocalMachine,
                                        std::string(kUninstallParent) + "\\Dustrel", ignored);
    RemoveEmptyRegistry();

    const std::string group = platform::DataHome() + "/applications/Dustrel";
    for (const char* shortcut : {"Dustrel.desktop", "Dustrel Help.desktop", "Uninstall Dustrel.desktop"}) {
        const std::string entry = group + "/" + shortcut;
        if (!programFile.empty() && EntryOfAnotherCopy(entry, programFile))
            anotherCopyStays = true;
        else
            DeleteQuietly(entry);
    }
    // Succeeds only when the folder is empty now: a user's own entry keeps it.
    ::rmdir(group.c_str());

    // The group, its menu files and the icons are shared by every copy that
    // writes entries there: they go with the last one.
    if (!anotherCopyStays) {
        platform::RemoveMenuGroup();
        RemoveThemeIcons();
    }
    RemoveUndoRecord();
    RemoveDailySweepOf(programFile);

    if (!programFile.empty())
        platform::DeleteFileWhenProgramEnds(programFile);
    // The program folder and the empty folders above it, once the program
    // file has gone; a file of the user's keeps them.
    if (!programFolder.empty())
        platform::RemoveEmptyFoldersWhenProgramEnds(programFolder, platform::HomeFolder());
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

std::string ProgramOfUninstallCommand(const std::string& commandLine)
{
    if (commandLine.empty() || commandLine.front() != '"') {
        const std::size_t blank = commandLine.find_first_of(" \t");
        return commandLine.substr(0, blank);
    }
    std::string program;
    std::size_t backslashes = 0;
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            program.append(backslashes / 2, '\\');
            if (backslashes % 2 == 0)
                return program;
            backslashes = 0;
            program += '"';
            continue;
        }
        program.append(backslashes, '\\');
        backslashes = 0;
        program += c;
    }
    // No closing quote: the line names no program.
    return {};
}

bool UninstalledWhileRunning()
{
    return platform::RunningProgramFileRemoved();
}

} // namespace dustrel
