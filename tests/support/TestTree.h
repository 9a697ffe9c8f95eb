#pragma once
// Files and folders for tests, made on the real file system, and a few named
// standard trees that many tests share.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Files.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

// A regular file of size bytes (filled with 'x') or with the given content.
inline void MakeFile(const fs::path& path, std::uintmax_t size = 0)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string chunk(4096, 'x');
    while (size > 0) {
        const std::size_t n = size < chunk.size() ? static_cast<std::size_t>(size) : chunk.size();
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        size -= n;
    }
}

// A file whose size holds no data blocks: sizes beyond 4 GiB cost nothing.
inline bool MakeSparseFile(const fs::path& path, off_t size)
{
    fs::create_directories(path.parent_path());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ftruncate(fd, size) == 0;
    close(fd);
    return ok;
}

// Sets the last-write time (and access time) of path, not following a link.
inline bool SetModified(const fs::path& path, std::time_t when)
{
    const timespec times[2] = {{when, 0}, {when, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Local midnight plus the given hours, days from today (negative: past).
inline std::time_t LocalDayAt(int daysFromToday, int hour, std::time_t now = std::time(nullptr))
{
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_mday += daysFromToday;
    parts.tm_hour = hour;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// A local date and time, seconds at 0.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// A folder of depth levels, each named name, below root; returns the deepest.
inline fs::path MakeDeepChain(const fs::path& root, int depth, const std::string& name = "d")
{
    // Relative steps: the full path soon exceeds PATH_MAX.
    fs::create_directories(root);
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fs::path deepest = root;
    for (int i = 0; i < depth && fd >= 0; ++i) {
        mkdirat(fd, name.c_str(), 0755);
        const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
        deepest /= name;
    }
    if (fd >= 0)
        close(fd);
    return deepest;
}

// Makes every folder from tree up to / searchable for other users, so that a
// child process running as another user reaches the tree. False when a folder
// cannot be read or changed.
inline bool OpenTreeTo(const fs::path& tree)
{
    for (fs::path p = tree; p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (stat(p.c_str(), &st) != 0)
            return false;
        if ((st.st_mode & S_IXOTH) == 0 && chmod(p.c_str(), st.st_mode | S_IXOTH) != 0)
            return false;
    }
    return true;
}

// While alive, the calling thread works without the capabilities that let
// root pass over permission bits, so an unreadable folder is unreadable even
// when the tests run as root. Active() is false when they cannot be dropped.
class WithoutFileCapabilities {
public:
    WithoutFileCapabilities()
    {
        if (geteuid() != 0) {
            active_ = true; // nothing to drop
            return;
        }
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        const unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        reduced[0].effective &= ~drop;
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
        dropped_ = active_;
    }
    ~WithoutFileCapabilities()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
    }
    WithoutFileCapabilities(const WithoutFileCapabilities&) = delete;
    WithoutFileCapabilities& operator=(const WithoutFileCapabilities&) = delete;

    bool Active() const { return active_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
    bool dropped_ = false;
};

// The named standard trees, made below root.
namespace trees {

// Files at two levels, a hidden file, a hidden folder, a folder with a dot
// in its name, a folder whose name matches "*.tmp", and an empty folder.
inline void Basic(const fs::path& root)
{
    MakeFile(root / "a.tmp", 10);
    MakeFile(root / "B.TMP", 20);
    MakeFile(root / "c.txt", 30);
    MakeFile(root / ".hidden.tmp", 40);
    MakeFile(root / "sub" / "b.tmp", 50);
    MakeFile(root / "sub" / "deeper" / "d.tmp", 60);
    MakeFile(root / ".hid" / "e.tmp", 70);
    MakeFile(root / "old.files" / "f.tmp", 80);
    fs::create_directories(root / "X.TMP");
    MakeFile(root / "X.TMP" / "g.txt", 90);
    fs::create_directories(root / "empty");
}

// A read-only file, a writable one, and a folder nobody may read.
inline void Permissions(const fs::path& root)
{
    MakeFile(root / "ro.tmp", 1);
    fs::permissions(root / "ro.tmp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    MakeFile(root / "rw.tmp", 1);
    MakeFile(root / "locked" / "inside.tmp", 1);
    MakeFile(root / "open" / "visible.tmp", 1);
    fs::permissions(root / "locked", fs::perms::none);
}

// Links of every kind beside one real file: to a file, to a folder, dangling,
// and a loop; plus a FIFO that matches the pattern.
inline void Links(const fs::path& root)
{
    MakeFile(root / "real.tmp", 5);
    MakeFile(root / "target" / "inner.tmp", 5);
    fs::create_symlink(root / "real.tmp", root / "tofile.tmp");
    fs::create_directory_symlink(root / "target", root / "tofolder");
    fs::create_symlink(root / "missing.tmp", root / "dangling.tmp");
    fs::create_directory_symlink(root, root / "loop");
    mkfifo((root / "pipe.tmp").c_str(), 0644);
}

} // namespace trees

// A fresh empty folder under the temp folder, removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "tree-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        RemoveDeep(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }

private:
    // remove_all builds full paths, which a very deep tree makes too long;
    // remove relative to each folder instead.
    static void RemoveDeep(const fs::path& path)
    {
        std::error_code ec;
        fs::remove_all(path, ec);
        if (!ec)
            return;
        const pid_t child = fork();
        if (child == 0) {
            execlp("rm", "rm", "-rf", "--", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child > 0)
            waitpid(child, nullptr, 0);
    }
    fs::path path_;
};

} // namespace testsupport
