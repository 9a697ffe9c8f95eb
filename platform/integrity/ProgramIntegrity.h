#pragma once
// The program file's own integrity check. The build appends a trailer to
// each program file (the seal tool, dustrel_seal_program in CMake); at start
// the program compares the trailer with the bytes before it.
//
// Trailer: the last 64 bytes of the file, all integers little-endian.
//   offset  0, 16 bytes: magic  89 'D' 'U' 'S' 'T' 'R' 'E' 'L' '-' 'S' 'E' 'A' 'L' 0D 0A 1A
//   offset 16,  4 bytes: format version, 1
//   offset 20,  4 bytes: size of the trailer, 64
//   offset 24,  8 bytes: number of bytes before the trailer (the file size less 64)
//   offset 32, 32 bytes: SHA-256 of the bytes before the trailer
// ELF loaders ignore bytes behind the last segment, so a sealed program runs
// as before.

#include <string>

namespace platform {

enum class ProgramFileState {
    NoTrailer,  // never sealed: not checked
    Intact,     // the digest matches
    Altered,    // the digest differs, or the trailer itself is damaged
    Unreadable, // the file cannot be opened or read to its end
};

// Reads the file once from start to end, in pieces, whatever its size.
ProgramFileState VerifyProgramFile(const std::string& path);

// VerifyProgramFile of the running program file.
ProgramFileState VerifyRunningProgramFile();

// Appends a trailer for the file's present bytes; a trailer already there is
// replaced rather than stacked. On failure gives false and the reason.
bool SealProgramFile(const std::string& path, std::string& error);

} // namespace platform
