#pragma once
// The installation: the install folder, the copies of the distribution
// files, their removal from the distribution folder, the deletion of the
// setup program file when it ends, the uninstall entry, the program group
// with its desktop entries, and the program's icons in the icon theme.

#include <stdexcept>
#include <string>
#include <vector>

namespace setup {

// The mode an installed file gets, as `install -m` gives it: never the
// medium's own bits, which may carry setuid or world-write (or have lost the
// execute bits on a FAT stick), always masked by the user's umask.
enum class InstalledMode {
    Document, // 0644
    Program,  // 0755
};

// The bits a file of that kind is installed with under the current umask.
unsigned InstalledModeBits(InstalledMode mode);

// One file of the distribution and the name it is installed under.
struct DistributionFile {
    const char* source;
    const char* installed;
    InstalledMode mode = InstalledMode::Document;
};

// In the order in which they are copied.
inline constexpr DistributionFile kDistributionFiles[] = {
    {"Dustrel.ex_", "Dustrel.exe", InstalledMode::Program},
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
// out for themselves. The folders it made are appended to *made, outermost
// first, when it is given.
void CreateFolderPath(const std::string& path, std::vector<std::string>* made = nullptr);

// Copies source over target through a temporary file in the target's folder
// and a rename, with the mode of its kind, so that a running program's file
// is replaced rather than written into. False when the target was not
// replaced; *error then holds the errno.
bool CopyReplacing(const std::string& source, const std::string& target,
                   InstalledMode mode = InstalledMode::Document, int* error = nullptr);

// The command line that uninstalls the program at programPath: the path,
// in double quotes when it holds a blank (or a quote, which is then written
// as \" by the Windows command-line rules, backslashes before it doubled),
// then " -u".
std::string UninstallCommandLine(const std::string& programPath);

// Installs into installFolder from the folder of setupProgramFile, which is
// deleted when the program ends. The whole medium is checked before the
// first change. Throws when a file cannot be copied, or when the uninstall
// entry or a desktop entry cannot be written; what this run had done by
// then is undone (files an earlier installation had put there are put back
// as they were), and the medium stays as it was (setup included) for
// another try.
void Install(const std::string& installFolder, const std::string& setupProgramFile);

} // namespace setup
