// Preloaded into a program under test (LD_PRELOAD): ends it with SIGKILL,
// or stops it with SIGSTOP, at the Nth call of one file system function
// whose path holds a given text, just before or just after the call. So a
// test can end a real process at each step of its work.
//
//   KILL_AT="<renameat2|rename|linkat|unlinkat|write> <N> <before|after> <kill|stop>"
//   KILL_AT_PATH="<text the call's path must hold>"
//
// A path given relative to a folder descriptor is read as that folder's
// path (from /proc/self/fd) and the name.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

struct Plan {
    char function[32] = {};
    long nth = 0;
    bool after = false;
    int signal = SIGKILL;
    std::string path;
    bool active = false;
};

const Plan& ThePlan()
{
    static const Plan plan = [] {
        Plan p;
        const char* at = std::getenv("KILL_AT");
        const char* path = std::getenv("KILL_AT_PATH");
        char when[16] = {};
        char action[16] = {};
        if (at && std::sscanf(at, "%31s %ld %15s %15s", p.function, &p.nth, when, action) == 4) {
            p.after = std::strcmp(when, "after") == 0;
            p.signal = std::strcmp(action, "stop") == 0 ? SIGSTOP : SIGKILL;
            p.path = path ? path : "";
            p.active = p.nth > 0;
        }
        return p;
    }();
    return plan;
}

std::atomic<long> calls{0};

std::string FolderOf(int fd)
{
    if (fd == AT_FDCWD)
        return {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

std::string PathOf(int dirfd, const char* name)
{
    const std::string folder = FolderOf(dirfd);
    return folder.empty() ? std::string(name ? name : "") : folder + "/" + (name ? name : "");
}

// Whether this call is the planned one; counts it when it matches.
bool Planned(const char* function, const std::string& a, const std::string& b)
{
    const Plan& plan = ThePlan();
    if (!plan.active || std::strcmp(plan.function, function) != 0)
        return false;
    if (!plan.path.empty() && a.find(plan.path) == std::string::npos && b.find(plan.path) == std::string::npos)
        return false;
    return ++calls == plan.nth;
}

void Act()
{
    ::raise(ThePlan().signal);
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const bool planned = Planned("renameat2", PathOf(olddirfd, oldpath), PathOf(newdirfd, newpath));
    if (planned && !ThePlan().after)
        Act();
    const int result = next(olddirfd, oldpath, newdirfd, newpath, flags);
    if (planned && ThePlan().after)
        Act();
    return result;
}

int rename(const char* oldpath, const char* newpath)
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    const bool planned = Planned("rename", oldpath, newpath);
    if (planned && !ThePlan().after)
        Act();
    const int result = next(oldpath, newpath);
    if (planned && ThePlan().after)
        Act();
    return result;
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    const bool planned = Planned("linkat", PathOf(newdirfd, newpath), {});
    if (planned && !ThePlan().after)
        Act();
    const int result = next(olddirfd, oldpath, newdirfd, newpath, flags);
    if (planned && ThePlan().after)
        Act();
    return result;
}

int unlinkat(int dirfd, const char* path, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    const bool planned = Planned("unlinkat", PathOf(dirfd, path), {});
    if (planned && !ThePlan().after)
        Act();
    const int result = next(dirfd, path, flags);
    if (planned && ThePlan().after)
        Act();
    return result;
}

ssize_t write(int fd, const void* buffer, size_t size)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    const bool planned = std::strcmp(ThePlan().function, "write") == 0 && Planned("write", FolderOf(fd), {});
    if (planned && !ThePlan().after)
        Act();
    const ssize_t result = next(fd, buffer, size);
    if (planned && ThePlan().after)
        Act();
    return result;
}

} // extern "C"
