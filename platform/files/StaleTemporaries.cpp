/*
 * Deletes the files in one folder whose names carry the id of a process that no longer exists.
 */
#include "platform/files/StaleTemporaries.h"

#include <cerrno>
#include <charconv>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

void RemoveStaleTemporaries(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // At least one character must lie between prefix and suffix, which also keeps the length
        // passed to substr from wrapping below zero.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        pid_t pid = 0;
        const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The whole middle must be a positive number, so "12x" is skipped.
        if (status != std::errc() || end != digits.data() + digits.size() || pid <= 0 || pid == self)
            continue;
        // Signal 0 only probes; EPERM means the process exists, so its file stays.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace platform
