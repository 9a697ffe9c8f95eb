#pragma once
// Where a program finds its help files. A copy that setup installed, or the
// build's bin/ folder, has them beside the program file; an installation by
// the install rules or the Debian package puts the program into bin/ and the
// help files into share/dustrel/ of the same prefix. The program tells the
// two apart by where the help file is, so any prefix works.

#include <string>

namespace platform {

// The folder of the installed data files for programFile:
// <program's folder>/../share/dustrel (as the build's install rules set it).
std::string PackagedDataFolderOf(const std::string& programFile);

// The path of the help file named bareName for programFile: beside it when
// there is one, else in the installed data folder when there is one there,
// else beside it (so that a missing file is reported where setup puts it).
std::string HelpFilePathFor(const std::string& programFile, const std::string& bareName);

// True for a program installed with its help files in the data folder and
// none beside it: a package manager owns its files, and the uninstall
// command leaves them (and setup's installed set) alone.
bool IsPackagedProgram(const std::string& programFile);

} // namespace platform
