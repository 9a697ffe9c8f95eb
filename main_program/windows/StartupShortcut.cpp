#include "main_program/windows/StartupShortcut.h"

#include "platform/files/Paths.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "platform/xdg/XdgPaths.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace dustrel {

namespace {

// A missing key, a missing value and one that is not a string all give an empty text, which sends
// StartupFolder to the autostart folder.
std::string RegistryStartupFolder()
{
    platform::RegistryError error;
    const platform::RegistryKey key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser, kShellFoldersKey,
                                                                  platform::RegistryAccess::Read, false, error);
    if (!key.IsOpen())
        return {};
    const auto value = key.QueryValue("Startup");
    if (!value || value->Type != platform::RegistryType::Sz)
        return {};
    return value->Text;
}

std::string AutostartFolder()
{
    return platform::ConfigHome() + "/autostart";
}

} // namespace

std::string StartupFolder()
{
    if (std::string folder = RegistryStartupFolder(); !folder.empty())
        return platform::ExcludeTrailingSeparator(folder);
    return AutostartFolder();
}

std::string StartupShortcutPath()
{
    const std::string folder = StartupFolder();
    // The root already ends in a separator; adding another would give "//".
    return (folder == "/" ? folder : folder + "/") + platform::DesktopEntryFileName(kStartupShortcutName);
}

platform::DesktopShortcut StartupShortcutFields(const std::string& file, const std::string& programFile)
{
    platform::DesktopShortcut shortcut;
    shortcut.file = file;
    shortcut.targetPath = programFile;
    // An uninstall keeps this entry; desktops skip it once the program is gone.
    shortcut.tryExec = programFile;
    shortcut.arguments = {"-a"};
    shortcut.description = "Dustrel";
    shortcut.workingDirectory.clear();
    shortcut.showCommand = platform::kShowMinNoActive;
    // A desktop entry cannot take an icon out of the program file by index;
    // the program's icon 0 is installed as this theme icon.
    shortcut.iconName = "dustrel";
    return shortcut;
}

StartupShortcut::StartupShortcut() : path_(StartupShortcutPath())
{
}

bool StartupShortcut::Toggle(bool checked)
{
    if (checked) {
        // The result is ignored, so the mark goes off whether or not a file was deleted.
        unlink(path_.c_str());
        return false;
    }
    const std::string folder = StartupFolder();
    // Only the autostart folder is made on demand; another folder named by the registry has to
    // exist already.
    if (folder == AutostartFolder()) {
        // A failure is left to the writer, whose message names the file and
        // the reason.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    // Resolved again because the registry may have changed since, and stored before writing so
    // that the next deletion finds this file.
    path_ = StartupShortcutPath();
    platform::WriteDesktopEntry(StartupShortcutFields(path_, platform::RunningProgramFile()));
    return true;
}

} // namespace dustrel
