#pragma once
// The running program's own file.

#include <string>

namespace platform {

// The full path of the running program file, as the kernel knows it.
std::string RunningProgramFile();

// Linux lets a running program's file be removed; the removal waits for the
// program to end all the same, so that the program may still read its own
// file (the integrity check, help files beside it) until then. Failures are
// silent: the caller has nothing left to do about them.
void DeleteFileWhenProgramEnds(const std::string& path);

// Once the files above are gone, removes folder if it is empty, and then
// each folder above it that is empty, as long as it lies below stopAt
// (stopAt itself stays; a folder not below it goes alone).
void RemoveEmptyFoldersWhenProgramEnds(const std::string& folder, const std::string& stopAt);

// Removes at once what DeleteFileWhenProgramEnds and
// RemoveEmptyFoldersWhenProgramEnds have collected; the exit handler calls
// it, tests may too.
void DeletePendingProgramFiles();

// True when the running program's file has been deleted and nothing has
// taken its place (an uninstall, not an update that replaced it).
bool RunningProgramFileRemoved();

} // namespace platform
