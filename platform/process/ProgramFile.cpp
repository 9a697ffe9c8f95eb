/*
 * Finds the running program's file through /proc and keeps a list, without duplicates, of files
 * that one exit handler removes.
 */
#include "platform/process/ProgramFile.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include <limits.h>
#include <unistd.h>

namespace platform {

namespace {

std::vector<std::string>& Pending()
{
    static std::vector<std::string> paths;
    return paths;
}

} // namespace

std::string RunningProgramFile()
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // Failure gives an empty path, which callers must test for. readlink adds no closing NUL, so
    // the length it returns sets the size.
    if (length <= 0)
        return {};
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

void DeleteFileWhenProgramEnds(const std::string& path)
{
    static std::once_flag registered;
    Pending(); // made before the exit handler is registered, so destroyed only after it has run
    std::call_once(registered, [] { std::atexit(DeletePendingProgramFiles); });
    for (const std::string& known : Pending())
        if (known == path)
            return;
    Pending().push_back(path);
}

void DeletePendingProgramFiles()
{
    for (const std::string& path : Pending())
        unlink(path.c_str());
    // Emptied so that the exit handler does not remove the same paths again after an early call.
    Pending().clear();
}

} // namespace platform
