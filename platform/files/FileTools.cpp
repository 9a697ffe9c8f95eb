/*
 * Small helpers over POSIX descriptors, and a file replacement built on them. ReplaceFile() fills
 * a temporary file, syncs it, renames it over the target and then syncs the folder, so that the
 * target's name leads to either the old content or the whole new one. Failures are reported
 * through errno, whose value is saved across the clean-up.
 */
#include "platform/files/FileTools.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// errno is kept because this also runs while a failure is being reported, where close() could
// overwrite the cause.
void UniqueFd::Reset(int fd)
{
    if (fd_ >= 0) {
        const int saved = errno;
        ::close(fd_);
        errno = saved;
    }
    fd_ = fd;
}

int UniqueFd::Release()
{
    return std::exchange(fd_, -1);
}

// The descriptor is given up before the result is known: Linux frees it even when close() reports
// an error, so it must not be closed twice.
int UniqueFd::Close()
{
    return ::close(Release());
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        // write() sets no errno for a count of zero, and trying again could loop without end.
        if (put == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool MakeFolders(const std::string& path, mode_t mode)
{
    if (path.empty()) {
        // Names no folder, as mkdir("") says.
        errno = ENOENT;
        return false;
    }
    // Starting at 1 skips a leading slash: for "/a/b" the folders made are "/a" and then "/a/b".
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        if (::mkdir(path.substr(0, at).c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Failed(ReplaceStep step, int error, ReplaceStep* failed)
{
    if (failed)
        *failed = step;
    errno = error;
    return false;
}

} // namespace

bool ReplaceFile(const std::string& target, const std::function<bool(int)>& fill, const ReplaceOptions& options,
                 ReplaceStep* failed, UniqueFd* kept)
{
    if (failed)
        *failed = ReplaceStep::None;
    std::string temporary = options.temporary;
    UniqueFd file;
    if (temporary.empty()) {
        const std::size_t slash = target.rfind('/');
        // Without a slash, npos + 1 wraps to 0 and the folder part is empty; "/a/b" gives
        // "/a/.b.XXXXXX". The target's own folder is used because rename() cannot cross file
        // systems.
        temporary = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
    }
    if (temporary.ends_with("XXXXXX")) {
        file.Reset(::mkostemp(temporary.data(), O_CLOEXEC));
    } else {
        // Never through a link planted under the temporary's name.
        file.Reset(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | options.openFlags, 0600));
    }
    if (!file.Valid())
        return Failed(ReplaceStep::Create, errno, failed);

    const auto giveUp = [&](ReplaceStep step) {
        const int error = errno;
        file.Reset();
        ::unlink(temporary.c_str());
        return Failed(step, error, failed);
    };
    // fill must leave errno set when it fails, since giveUp() reports it as the cause.
    if (!fill(file.Get()))
        return giveUp(ReplaceStep::Write);
    if (options.mode >= 0 && ::fchmod(file.Get(), static_cast<mode_t>(options.mode)) != 0)
        return giveUp(ReplaceStep::Write);
    // Synced before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (::fsync(file.Get()) != 0)
        return giveUp(ReplaceStep::Write);
    // Closing reports a write-back that the file system kept back.
    if (!options.keepOpen && file.Close() != 0)
        return giveUp(ReplaceStep::Write);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return giveUp(ReplaceStep::Rename);

    // The rename itself survives a crash only once the folder is on disk.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    if (kept)
        *kept = std::move(file);
    return true;
}

bool ReplaceFileWith(const std::string& target, std::string_view bytes, const ReplaceOptions& options,
                     ReplaceStep* failed, UniqueFd* kept)
{
    return ReplaceFile(
        target, [bytes](int fd) { return WriteAll(fd, bytes); }, options, failed, kept);
}

} // namespace platform
