#pragma once
// Makes a file or folder refuse changes for as long as the object lives: its
// write bits taken away and, where the process may set it, the immutable
// flag, which binds root as well. Binds() says whether a change is really
// refused here (a test that needs it skips otherwise).

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class WriteProtect {
public:
    explicit WriteProtect(std::filesystem::path path) : path_(std::move(path))
    {
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0)
            return;
        mode_ = st.st_mode & 07777;
        folder_ = S_ISDIR(st.st_mode);
        ::chmod(path_.c_str(), mode_ & ~(S_IWUSR | S_IWGRP | S_IWOTH));
        immutable_ = SetImmutable(true);
        binds_ = CheckBinds();
    }
    ~WriteProtect()
    {
        if (immutable_)
            SetImmutable(false);
        if (mode_)
            ::chmod(path_.c_str(), mode_);
    }
    WriteProtect(const WriteProtect&) = delete;
    WriteProtect& operator=(const WriteProtect&) = delete;

    bool Binds() const { return binds_; }

private:
    bool SetImmutable(bool on)
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (folder_ ? O_DIRECTORY : 0));
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    bool CheckBinds() const
    {
        if (folder_) {
            const std::string probe = (path_ / ".write-probe").string();
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return true;
            ::close(fd);
            ::unlink(probe.c_str());
            return false;
        }
        const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return true;
        ::close(fd);
        return false;
    }

    std::filesystem::path path_;
    mode_t mode_ = 0;
    bool folder_ = false;
    bool immutable_ = false;
    bool binds_ = false;
};

} // namespace testsupport
