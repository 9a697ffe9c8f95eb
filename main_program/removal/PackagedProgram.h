#pragma once
// The uninstall command of a program that a package manager installed (its
// help files in the data folder of its prefix, none beside it): the package
// manager owns the program's files, and setup's installed set, if there is
// one, belongs to another copy. So only the user's settings go.

#include <string>

namespace dustrel {

// For a packaged programFile, removes the product key and gives true; for
// any other program does nothing and gives false.
bool RemoveSettingsOfPackagedProgram(const std::string& programFile);

} // namespace dustrel
