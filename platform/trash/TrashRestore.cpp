#include "platform/trash/TrashRestore.h"

#include "platform/files/FileTools.h"
#include "platform/files/Unicode.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An info file is a few hundred bytes; a larger one is none of ours.
constexpr std::size_t kMaxInfoSize = 64 * 1024;

std::string_view BaseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return {};
    return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

} // namespace

std::optional<std::string> TrashInfoPath(std::string_view text)
{
    std::size_t at = 0;
    bool inSection = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('['))
            inSection = line == "[Trash Info]";
        else if (inSection && line.starts_with("Path="))
            return PercentDecodePath(line.substr(5));
        at = end + 1;
    }
    return std::nullopt;
}

namespace {

bool ReadInfo(int infoFolder, const std::string& infoName, std::string& text)
{
    UniqueFd file(::openat(infoFolder, infoName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid())
        return false;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxInfoSize) {
        errno = EINVAL;
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxInfoSize) {
            errno = EINVAL;
            return false;
        }
    }
}

// The folder that a volume trash's relative Path= values start from: the
// parent of $topdir/.Trash-$UID, or of $topdir/.Trash for $topdir/.Trash/$UID.
// Empty for the home trash, whose values are absolute.
std::string TopDirectoryOf(std::string_view trashFolder)
{
    while (trashFolder.size() > 1 && trashFolder.back() == '/')
        trashFolder.remove_suffix(1);
    const std::string_view parent = FolderOf(trashFolder);
    if (BaseName(trashFolder).starts_with(".Trash-"))
        return std::string(parent);
    if (BaseName(parent) == ".Trash")
        return std::string(FolderOf(parent));
    return {};
}

// Whether `target`, the place the info file names, is where `expected`
// was: the same text, or the same name in the folder that `expected`'s
// folder really is. Only compared: nothing is reached through it.
bool SamePlace(const std::string& target, const std::string& expected)
{
    if (target == expected)
        return true;
    if (BaseName(target) != BaseName(expected))
        return false;
    const std::string folder(FolderOf(expected));
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
    return real && FolderOf(target) == real.get();
}

} // namespace

std::optional<std::string> PercentDecodePath(std::string_view encoded)
{
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            out += encoded[i];
            continue;
        }
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = HexDigitValue(encoded[i + 1]);
        const int low = HexDigitValue(encoded[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

RestoreResult RestoreFromTrash(const std::string& trashFolder, const std::string& name, const std::string& expected,
                               FileIdentity identity)
{
    TrashRestorer restorer;
    return restorer.Restore(trashFolder, name, expected, identity);
}

TrashRestorer::~TrashRestorer()
{
    Close();
}

void TrashRestorer::Close()
{
    for (int* fd : {&files_, &info_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

RestoreResult TrashRestorer::Restore(const std::string& trashFolder, const std::string& name,
                                     const std::string& expected, FileIdentity identity)
{
    RestoreResult result;
    auto fail = [&result](int error) {
        result.error = error;
        return result;
    };
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return fail(EINVAL);
    if (trashFolder != trashFolder_ || files_ < 0 || info_ < 0) {
        Close();
        trashFolder_ = trashFolder;
        UniqueFd trash(::open(trashFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!trash.Valid())
            return fail(errno);
        files_ = ::openat(trash.Get(), "files", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (files_ < 0)
            return fail(errno);
        info_ = ::openat(trash.Get(), "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (info_ < 0)
            return fail(errno);
    }

    struct statx entry {};
    if (StatxIdentity(files_, name.c_str(), AT_SYMLINK_NOFOLLOW, entry) != 0)
        return fail(errno);
    if (S_ISDIR(entry.stx_mode))
        return fail(EINVAL);
    const bool otherEntry = identity.Known() && !SameFile(IdentityOf(entry), identity);
    const std::string infoName = name + ".trashinfo";
    std::string infoText;
    if (!ReadInfo(info_, infoName, infoText))
        return fail(errno);
    std::optional<std::string> path = TrashInfoPath(infoText);
    if (!path || path->empty())
        return fail(EINVAL);
    result.inTrash = true;
    if (otherEntry)
        return fail(ENXIO);
    std::string target = std::move(*path);
    if (target.front() != '/') {
        const std::string top = TopDirectoryOf(trashFolder);
        if (top.empty())
            return fail(EINVAL);
        target = top == "/" ? "/" + target : top + "/" + target;
    }
    if (!SamePlace(target, expected))
        return fail(ESTALE);

    const std::string_view baseName = BaseName(target);
    if (baseName.empty() || baseName == "." || baseName == "..")
        return fail(EINVAL);
    // The deletion's own way of reaching a folder: from "/", no link followed.
    std::string_view below = FolderOf(target);
    while (below.starts_with('/'))
        below.remove_prefix(1);
    const int folder = folders_.Open("/", below);
    if (folder < 0)
        return fail(errno);
    const std::string placeName(baseName);
    // Never over an entry at the place. Where the file system cannot
    // rename without replacing, a hard link does the same: it fails on any
    // entry there.
    if (::renameat2(files_, name.c_str(), folder, placeName.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return fail(errno);
        if (::linkat(files_, name.c_str(), folder, placeName.c_str(), 0) != 0)
            return fail(errno);
        ::unlinkat(files_, name.c_str(), 0);
    }
    if (identity.Known()) {
        // Swapped between the look and the rename: what came out goes back
        // in, under its own name, and keeps its info file.
        struct statx back {};
        if (StatxIdentity(folder, placeName.c_str(), AT_SYMLINK_NOFOLLOW, back) == 0
            && !SameFile(IdentityOf(back), identity)) {
            if (::renameat2(folder, placeName.c_str(), files_, name.c_str(), RENAME_NOREPLACE) == 0)
                return fail(ENXIO);
            result.inTrash = false;
            return fail(ENXIO);
        }
    }
    // The file is back, and only now may its info file go: an info file
    // left behind would only list it twice.
    ::unlinkat(info_, infoName.c_str(), 0);
    result.restored = true;
    result.inTrash = false;
    return result;
}

} // namespace platform
