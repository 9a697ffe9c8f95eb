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

// Removes at once what DeleteFileWhenProgramEnds has collected; the exit
// handler calls it, tests may too.
void DeletePendingProgramFiles();

} // namespace platform
