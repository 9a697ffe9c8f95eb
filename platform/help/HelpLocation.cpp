/*
 * Joins file names to the program file's folder as plain strings and asks stat which of the
 * resulting paths is a regular file. Nothing is cached, and a relative program path gives results
 * relative to the working folder.
 */
#include "platform/help/HelpLocation.h"

#include <sys/stat.h>

#ifndef DUSTREL_DATA_FROM_BINDIR
#define DUSTREL_DATA_FROM_BINDIR "../share/dustrel"
#endif

namespace platform {

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string FolderOf(const std::string& file)
{
    // "/usr/bin/dustrel" gives "/usr/bin", a name without a slash gives ".", and "/dustrel" gives
    // an empty string, which still makes "/name" once a caller adds its slash.
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

constexpr char kHelpFileName[] = "Dustrel.hlp";

} // namespace

std::string PackagedDataFolderOf(const std::string& programFile)
{
    return FolderOf(programFile) + "/" + DUSTREL_DATA_FROM_BINDIR;
}

std::string HelpFilePathFor(const std::string& programFile, const std::string& bareName)
{
    const std::string beside = FolderOf(programFile) + "/" + bareName;
    if (IsRegularFile(beside))
        return beside;
    const std::string packaged = PackagedDataFolderOf(programFile) + "/" + bareName;
    return IsRegularFile(packaged) ? packaged : beside;
}

bool IsPackagedProgram(const std::string& programFile)
{
    // A bare name would be looked up in the working folder.
    if (programFile.find('/') == std::string::npos)
        return false;
    return !IsRegularFile(FolderOf(programFile) + "/" + kHelpFileName)
        && IsRegularFile(PackagedDataFolderOf(programFile) + "/" + kHelpFileName);
}

} // namespace platform
