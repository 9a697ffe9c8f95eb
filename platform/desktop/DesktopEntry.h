#pragma once
// The shortcut writer of this system: a freedesktop.org desktop entry
// (format version 1.5) in place of a Windows shell link. The fields are
// those of a shell link; the show command, which a desktop entry has no key
// for, travels in the environment variable DUSTREL_SHOWCMD.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Show commands of a shell link (the Windows SW_ values).
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinNoActive = 7;

// A failure to write a shortcut; what() is the text to show the user.
class DesktopEntryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A desktop action: an entry of the program's menu entry of its own (in a
// menu's or a dock's context menu), which starts the same program with
// other arguments.
struct DesktopAction {
    std::string id;   // [Desktop Action <id>]: letters, digits and '-'
    std::string name; // Name=
    std::vector<std::string> arguments;
    std::map<std::string, std::string> localizedNames; // Name[<locale>]=, by locale
};

struct DesktopShortcut {
    std::string file;                   // the .desktop file to write, full path
    std::string name;                   // Name=; empty: the file's base name
    std::string targetPath;             // the program to start
    std::vector<std::string> arguments; // passed to the program one by one
    std::string description;            // Comment=
    std::string workingDirectory;       // Path=, left out when empty
    int showCommand = kShowNormal;
    std::string iconName;       // Icon=, a theme icon name or a path; left out when empty
    std::string categories;     // Categories=, e.g. "Utility;"; left out when empty
    std::string startupWmClass; // StartupWMClass=, the window class; left out when empty
    // TryExec=, a program file whose absence makes desktops skip the
    // entry (an entry left behind by a removed program); left out when empty
    std::string tryExec;
    // Name[<locale>]= and Comment[<locale>]=: the name and the description
    // in other languages, by locale ("de", "fr_CA"); the desktop shows the
    // one for its language and the plain key otherwise.
    std::map<std::string, std::string> localizedNames;
    std::map<std::string, std::string> localizedDescriptions;
    // Listed in Actions=, each in a group of its own after the entry's.
    std::vector<DesktopAction> actions;
};

// "Dustrel.lnk" -> "Dustrel.desktop": the shortcut keeps its base name; a
// name without ".lnk" (compared without regard to case) just gains the new
// extension. Works on a bare name or a path alike.
std::string DesktopEntryFileName(std::string_view shortcutName);

// The text of the entry. A program path holding '%' is started through
// env: GLib looks the program up before it turns "%%" into "%", and would
// not find it. Throws DesktopEntryError for fields that no entry
// can hold (text that is not UTF-8, control characters, an empty target, a
// locale that is not lang[_COUNTRY][@MODIFIER]).
std::string DesktopEntryText(const DesktopShortcut& shortcut);

// Writes the entry to shortcut.file, replacing a file of that name at once
// (temporary file in the same folder, then a rename), so that a reader sees
// the old entry or the new one, never a part. The folder must exist.
// Throws DesktopEntryError with a message naming the file and the reason.
void WriteDesktopEntry(const DesktopShortcut& shortcut);

// The string escapes of a desktop entry value (\s \n \t \r \\).
std::string EscapeDesktopString(std::string_view value);
std::string UnescapeDesktopString(std::string_view value);

// The Exec value for a program and its arguments: each quoted where the
// quoting rules require it, then string-escaped.
std::string DesktopExecValue(const std::string& program, const std::vector<std::string>& arguments);

// Splits a raw Exec value as a desktop does before starting it: undoes the
// string escapes, then the quoting, then turns "%%" into "%" (other field
// codes are dropped). Throws DesktopEntryError for an unterminated quote.
std::vector<std::string> SplitDesktopExec(std::string_view rawExec);

// The keys of one group ([Desktop Entry] unless named) with their raw
// (still escaped) values; enough of a reader for checking what the writer
// wrote. Throws DesktopEntryError when the file cannot be read.
std::map<std::string, std::string> ReadDesktopEntry(const std::string& path,
                                                    const std::string& group = "Desktop Entry");

} // namespace platform
