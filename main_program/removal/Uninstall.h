#pragma once
// The uninstall command ("-u"): one question, then the installed set goes:
// the documents and help files of the program folder, the product key, the
// uninstall entry, the program group with its three desktop entries and its
// menu files, the theme icons, and the running program file once the program
// has ended. A program that a package manager installed removes only the
// settings (see PackagedProgram.h).
// Folders that setup made and that are empty now go too: the theme's size
// folders, the registry folder once no key of either hive holds a value,
// and the program folder with the folders above it up to the home folder
// once the program file has gone. The undo record of the last deletion goes
// with its folder (the files it names stay in the trash, where a file
// manager can restore them). Another copy's uninstall key and program
// group entries stay: only what points at this program file is removed.
// Every failure along the way is passed over silently. Whatever the answer,
// the caller ends the program afterwards without loading or saving settings.

#include <string>

namespace dustrel {

// The question box "Remove Dustrel" (Yes, the default, and No). True on Yes.
bool AskToUninstall();

// The program folder of a program file: its path cut after the last '/'.
std::string ProgramFolderOf(const std::string& programFile);

// Removes the installed set of the program whose file is programFile, lying
// in programFolder (which ends with '/'; empty: no folder is touched). The
// program file itself is only marked for deletion when the program ends; an
// empty path marks nothing.
void RemoveInstalledSet(const std::string& programFolder, const std::string& programFile);

// Asks, and on Yes removes the installed set of programFile. Returns whether
// the user said Yes.
bool RunUninstallCommandFor(const std::string& programFile);

// The command as start-up runs it, for the running program file.
bool RunUninstallCommand();

// The program file an uninstall command line names, read by the Windows
// command-line rules (a quoted path may hold \" for a quote); empty when
// the line names none.
std::string ProgramOfUninstallCommand(const std::string& commandLine);

// An uninstall has taken the running program away since it started: it
// saves no settings any more, which would only bring them back.
bool UninstalledWhileRunning();

} // namespace dustrel
