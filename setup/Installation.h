#pragma once
// The installation: the install folder, the copies of the distribution
// files, their removal from the distribution folder, the deletion of the
// setup program file when it ends, the uninstall entry, the program group
// with its desktop entries, and the program's icons in the icon theme.

#include <stdexcept>
#include <string>

namespace setup {

// What becomes of a file's mode bits when it is installed.
enum class InstalledMode {
    AsOnTheMedium,
    // The medium may have lost the execute bits (a FAT stick, an archive):
    // whoever may read the program may run it.
    Executable,
};

// One file of the distribution and the name it is installed under.
struct DistributionFile {
    const char* source;
    const char* installed;
    InstalledMode mode = InstalledMode::AsOnTheMedium;
};

// In the order in which they are copied.
inline constexpr DistributionFile kDistributionFiles[] = {
    {"Dustrel.ex_", "Dustrel.exe", InstalledMode::Executable},
    {"License.tx_", "License.txt"},
    {"Dustrel.hl_", "Dustrel.hlp"},
    {"Dustrel.cn_", "Dustrel.cnt"},
};

// A file that cannot be copied, or the uninstall entry that cannot be
// written; a desktop entry that cannot be written throws
// platform::DesktopEntryError. A second line, when there is one, gives the
// reason below the design's text.
class InstallationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// $XDG_DATA_HOME/applications/Dustrel. A folder there only names its
// entries ("Dustrel-Dustrel.desktop"); the menu group files of
// setup/MenuGroup.h make them one submenu.
std::string ProgramGroupFolder();

// The sizes in which the program's icons go into the icon theme, and the
// theme's folder for one size: $XDG_DATA_HOME/icons/hicolor/NxN/apps.
inline constexpr int kThemeIconSizes[] = {16, 32, 48, 256};
std::string ThemeIconFolder(int size);

// Creates the folder and every missing folder above it, outermost first,
// stopping at the root. Failures are passed over: the steps after it find
// out for themselves.
void CreateFolderPath(const std::string& path);

// Copies source over target through a temporary file in the target's folder
// and a rename, keeping the mode bits (or making the copy executable), so
// that a running program's file is replaced rather than written into. False
// when the target was not replaced; *error then holds the errno.
bool CopyReplacing(const std::string& source, const std::string& target,
                   InstalledMode mode = InstalledMode::AsOnTheMedium, int* error = nullptr);

// The command line that uninstalls the program at programPath: the path,
// in double quotes when it holds a blank, then " -u".
std::string UninstallCommandLine(const std::string& programPath);

// Installs into installFolder from the folder of setupProgramFile, which is
// deleted when the program ends. Throws when a file cannot be copied, or
// when the uninstall entry or a desktop entry cannot be written; the steps
// after it are then left out, and the medium stays as it was (setup
// included) for another try.
void Install(const std::string& installFolder, const std::string& setupProgramFile);

} // namespace setup
