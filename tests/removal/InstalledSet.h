/*
 * Lays out an installed program in a test home: program files, registry values, desktop entries,
 * icons and an undo record. Constructing InstalledSet does all the writing, and its path members
 * then tell a test where to look. The locations come from the given home and from the platform's
 * data, config and state folders, so the test home has to exist first. KeyExists and Snapshot read
 * the state back, so that a test can compare it before and after a removal.
 */
#pragma once
// A whole installed set inside a test home, laid out as setup leaves it, plus
// the things of the user's that the uninstall command must leave alone.

#include "platform/desktop/DesktopEntry.h"
#include "platform/registry/Registry.h"
#include "platform/xdg/XdgPaths.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace removaltest {

namespace fs = std::filesystem;

// Makes the folders above the file first.
using testsupport::WriteFile;

inline const char* const kProductKey = "Software\\Vorlane\\Dustrel";
inline const char* const kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dustrel";

// Throws on failure, so a half-built set stops the test instead of misleading it. If setting the
// value fails, Close is not called and the message is the one from the failed call.
inline void SetValue(platform::RegistryRoot root, const std::string& key, const std::string& name,
                     const std::string& text)
{
    platform::RegistryError error;
    platform::RegistryKey opened = platform::RegistryKey::Open(root, key, platform::RegistryAccess::Write, true, error);
    if (!opened.SetStringValue(name, text, error) || !opened.Close(error))
        throw std::runtime_error(error.Message);
}

inline bool KeyExists(platform::RegistryRoot root, const std::string& key)
{
    platform::RegistryError error;
    // A failure to open for any reason counts as absent. The flag that SetValue passes as true is
    // false here, so that asking does not create the key.
    return platform::RegistryKey::Open(root, key, platform::RegistryAccess::Read, false, error).IsOpen();
}

// Every file (with its bytes) and folder below `root`: two equal snapshots
// mean nothing was touched.
inline std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    // Sorted by relative path, so the order in which the file system lists entries does not affect
    // a comparison.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            // The trailing slash keeps an empty folder apart from an empty file: "a/" and "a" both
            // map to empty text but are different keys.
            entries[name + "/"] = {};
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    }
    return entries;
}

struct InstalledSet {
    // The paths are set before the body runs, which matters because WriteEntry reads ProgramFile
    // and ProgramFolder.
    explicit InstalledSet(const testsupport::TestHome& home)
        : ProgramFolder(home.Home() / ".local/opt/Dustrel"),
          ProgramFile(ProgramFolder / "Dustrel.exe"),
          Group(fs::path(platform::DataHome()) / "applications/Dustrel"),
          Theme(fs::path(platform::DataHome()) / "icons/hicolor"),
          Autostart(fs::path(platform::ConfigHome()) / "autostart/Dustrel.desktop"),
          UndoRecord(fs::path(platform::StateHome()) / "dustrel/last-deletion")
    {
        WriteFile(ProgramFile, "the program");
        // Each file holds its own name, so a snapshot also shows when contents have been swapped.
        for (const char* name : kProgramFiles)
            WriteFile(ProgramFolder / name, name);

        // Sits in the parent of the product's key, so removing the whole parent would lose it.
        SetValue(platform::RegistryRoot::CurrentUser, "Software\\Vorlane", "Other", "kept");
        // This value and the next lie in subkeys, so removing the product's key has to deal with
        // what is below it.
        SetValue(platform::RegistryRoot::CurrentUser, std::string(kProductKey) + "\\Settings", "Recycle", "1");
        SetValue(platform::RegistryRoot::CurrentUser, std::string(kProductKey) + "\\Files", "Count", "0");
        SetValue(platform::RegistryRoot::LocalMachine, kUninstallKey, "DisplayName", "Dustrel");
        SetValue(platform::RegistryRoot::LocalMachine, kUninstallKey, "UninstallString", ProgramFile.string() + " -u");
        // A neighbour of the product's own uninstall key, there to show that the removal takes one
        // entry and not the whole list.
        SetValue(platform::RegistryRoot::LocalMachine,
                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Another Program", "DisplayName", "Another");

        fs::create_directories(Group);
        for (const char* entry : kGroupEntries)
            WriteEntry(Group / entry, {"-h"});
        WriteEntry(Autostart, {"-a"});

        for (const fs::path& icon : Icons())
            WriteFile(icon, "icon");
        // The undo record of a deletion into the trash.
        WriteFile(UndoRecord, "record");
    }

    // Makes the parent folder itself, which the autostart entry needs because nothing else here
    // creates that folder. The entry starts ProgramFile with the given arguments, from
    // ProgramFolder.
    void WriteEntry(const fs::path& file, std::vector<std::string> arguments) const
    {
        platform::DesktopShortcut shortcut;
        shortcut.file = file.string();
        shortcut.targetPath = ProgramFile.string();
        shortcut.arguments = std::move(arguments);
        shortcut.workingDirectory = ProgramFolder.string();
        shortcut.iconName = "dustrel";
        fs::create_directories(file.parent_path());
        platform::WriteDesktopEntry(shortcut);
    }

    // Both icons in a few size folders, in the formats those folders take.
    std::vector<fs::path> Icons() const
    {
        // The constructor writes this same list, so tests can ask for it again. The endings are
        // mixed on purpose: a removal that looked for .png alone would leave three of the six
        // behind.
        return {Theme / "16x16/apps/dustrel.png",    Theme / "16x16/apps/dustrel-uninstall.png",
                Theme / "32x32/apps/dustrel.png",    Theme / "32x32/apps/dustrel-uninstall.xpm",
                Theme / "scalable/apps/dustrel.svg", Theme / "scalable/apps/dustrel-uninstall.svgz"};
    }

    // Names relative to ProgramFolder. The program itself is not listed, as the constructor writes
    // it separately.
    static constexpr const char* kProgramFiles[] = {"License.txt", "Dustrel.hlp", "Dustrel.cnt", "Dustrel.gid"};
    static constexpr const char* kGroupEntries[] = {"Dustrel.desktop", "Dustrel Help.desktop",
                                                    "Uninstall Dustrel.desktop"};

    // Members are initialised in the order declared here, whatever the constructor's list says.
    // ProgramFolder must stay above ProgramFile, which is built from it.
    fs::path ProgramFolder;
    fs::path ProgramFile;
    fs::path Group;
    fs::path Theme;
    fs::path Autostart;
    fs::path UndoRecord;
};

} // namespace removaltest
