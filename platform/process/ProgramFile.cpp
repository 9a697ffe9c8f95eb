#include "platform/process/ProgramFile.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::vector<std::string>& Pending()
{
    static std::vector<std::string> paths;
    return paths;
}

// Folders with the folder above which their removal stops.
std::vector<std::pair<std::string, std::string>>& PendingFolders()
{
    static std::vector<std::pair<std::string, std::string>> folders;
    return folders;
}

void RegisterExitHandler()
{
    static std::once_flag registered;
    // Made before the exit handler is registered, so destroyed only after it has run.
    Pending();
    PendingFolders();
    std::call_once(registered, [] { std::atexit(DeletePendingProgramFiles); });
}

std::string WithoutClosingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void RemoveEmptyFolders(const std::string& start, const std::string& stopAt)
{
    std::string folder = WithoutClosingSeparators(start);
    const std::string top = WithoutClosingSeparators(stopAt);
    if (folder.empty() || folder == top || rmdir(folder.c_str()) != 0)
        return;
    const std::string below = top == "/" ? top : top + "/";
    for (;;) {
        const std::size_t slash = folder.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return;
        folder.resize(slash);
        if (folder == top || folder.rfind(below, 0) != 0 || rmdir(folder.c_str()) != 0)
            return;
    }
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
    RegisterExitHandler();
    for (const std::string& known : Pending())
        if (known == path)
            return;
    Pending().push_back(path);
}

void RemoveEmptyFoldersWhenProgramEnds(const std::string& folder, const std::string& stopAt)
{
    RegisterExitHandler();
    PendingFolders().emplace_back(folder, stopAt);
}

void DeletePendingProgramFiles()
{
    for (const std::string& path : Pending())
        unlink(path.c_str());
    Pending().clear();
    for (const auto& [folder, stopAt] : PendingFolders())
        RemoveEmptyFolders(folder, stopAt);
    PendingFolders().clear();
}

bool RunningProgramFileRemoved()
{
    struct stat self {};
    if (stat("/proc/self/exe", &self) != 0 || self.st_nlink > 0)
        return false;
    std::string path = RunningProgramFile();
    static constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted))
        path.resize(path.size() - kDeleted.size());
    struct stat there {};
    return !path.empty() && lstat(path.c_str(), &there) != 0 && errno == ENOENT;
}

} // namespace platform
