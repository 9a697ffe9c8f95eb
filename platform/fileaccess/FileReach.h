#pragma once
// Reaching a found file again, later, without being led elsewhere.
//
// A found file is known by the folder its walk started from (as the user
// gave it: it may itself be a link the user chose) and the names below it.
// Every folder below that start is opened relative to it without following
// a link anywhere on the way (openat2, in one call), so a folder swapped for
// a link since the walk leads nowhere; and the file itself is acted on only
// while it is still the one that was found (same device and inode, still a
// regular file). Paths of any length work the same way: where the names
// below the start are too long for one call, or the kernel has no openat2,
// they are opened one at a time, each relative to its parent.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace platform {

// Which file it is: its device and inode as fstat gave them, and when it
// was made where the file system keeps that: a file removed and made anew
// at once often gets the freed inode number back.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t birth = 0; // nanoseconds since the epoch; 0 unknown

    bool Known() const { return device != 0 || inode != 0; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const struct stat& st);
FileIdentity IdentityOf(const struct statx& sx);
// Same device and inode, and the same birth where both know it.
bool SameFile(const FileIdentity& a, const FileIdentity& b);
// statx of what `name` in `folderFd` names ("" with AT_EMPTY_PATH: the
// descriptor itself), with the birth time asked for.
int StatxIdentity(int folderFd, const char* name, int flags, struct statx& sx);

// How a found file is reached: `path` is the start folder as given,
// followed by the names below it; baseLength says where the start folder's
// text ends in the path (0: the path's own folder is the start). location
// is the start folder as the walk opened it: a start that names another
// folder by now (moved, and a link or a new folder in its place) is not
// acted in; unknown, the start is not checked. With link, the found entry
// is a symbolic link that led nowhere: the link itself is what is acted on,
// while it is still that link, and never anything it points to.
struct FileReach {
    FileReach() = default;
    FileReach(FileIdentity file, std::uint32_t base, FileIdentity start = {}, bool isLink = false)
        : identity(file),
          baseLength(base),
          link(isLink),
          location(start)
    {
    }

    FileIdentity identity;
    std::uint32_t baseLength = 0;
    bool link = false; // beside baseLength, where the row had room to spare
    FileIdentity location;

    friend bool operator==(const FileReach&, const FileReach&) = default;
};

// A path taken apart as a FileReach reads it: the start folder, the
// folders below it ("a/b", empty for none) and the file's name.
struct ReachParts {
    std::string_view base;
    std::string_view below;
    std::string_view name;
};
ReachParts SplitReach(std::string_view path, std::size_t baseLength);

// Opens folders below a start folder, never through a link: in one call
// where the kernel can, else one name at a time, keeping the descriptors
// of the last folder's ancestors so that the next folder near it costs only
// the names that differ. Meant for one pass over many files, in the order
// they were found.
class FolderReach {
public:
    FolderReach() = default;
    // keepFolders: the folders last reached also stay open, up to a share
    // of the process's descriptor limit, so that a pass whose files take
    // turns between folders (a list sorted by name) opens each folder once.
    // Reaches used side by side share that part: `shares` of them.
    explicit FolderReach(bool keepFolders, unsigned shares = 1);
    ~FolderReach();
    FolderReach(const FolderReach&) = delete;
    FolderReach& operator=(const FolderReach&) = delete;

    // A descriptor (O_PATH) of the folder `below` (names separated by "/",
    // empty: the start itself) under the start folder `base`. The start is
    // opened as given, links followed; below it nothing is. The descriptor
    // stays the reach's: valid until the next Open or the reach's end.
    // -1 with errno set when some folder on the way is missing, no folder,
    // or a link; ESTALE when `location` is known and the start is another
    // folder than that.
    int Open(std::string_view base, std::string_view below, FileIdentity location = {});

    // The descriptor Open would give for the folder of `path` as `reach`
    // reads it; the file's name in it goes to `name`.
    int OpenFolderOf(const std::string& path, std::uint32_t baseLength, std::string_view& name,
                     FileIdentity location = {});

    // Closes every descriptor held.
    void Close();

private:
    struct Level {
        std::string name;
        int fd = -1; // -1: closed to save descriptors, reopened when needed
    };
    int Descend(std::size_t from, std::string_view below, std::size_t at);
    // A folder opened in one call: kept, or held until the next Open.
    void Hold(std::string_view below, int fd);

    std::string base_;
    bool baseKnown_ = false;
    int baseFd_ = -1;
    int baseError_ = 0;
    FileIdentity baseIdentity_;
    std::vector<Level> levels_;
    // Folders reached before, by their names below the start; they own
    // their descriptors. Emptied when full.
    std::map<std::string, int, std::less<>> kept_;
    std::size_t keepAtMost_ = 0;
    int single_ = -1;
};

// Whether `name` in the folder `folderFd` is still the regular file
// `identity`, looked at without following a link. 0 when it is; otherwise
// the reason: ENOENT gone, ELOOP a link, EISDIR a folder, EINVAL another
// kind of file, ESTALE another file in its place, or the errno of statx.
// With link, it must be the symbolic link `identity` instead (a regular
// file there is EINVAL).
int CheckSameFile(int folderFd, const char* name, FileIdentity identity, bool link = false);

// Removes an entry only while it is the regular file `identity`, with no
// moment between the check and the unlink in which another entry could
// take its name: the entry is first renamed, without replacing anything,
// to a fresh name in the same folder that no other program can predict,
// checked there and unlinked under that name; whatever else it turns out
// to be is renamed back. A program that swaps names beside it (as an
// atomic save does) cannot have its file removed in the listed one's
// place. Three system calls a file. One remover serves a pass, on one
// thread.
class SameFileRemover {
public:
    SameFileRemover() = default;
    SameFileRemover(const SameFileRemover&) = delete;
    SameFileRemover& operator=(const SameFileRemover&) = delete;

    // 0 when `name` in `folderFd` was the file and is gone; otherwise the
    // reason, as CheckSameFile gives it, or the errno of the failed call.
    // What is not the file keeps its name (unless another entry took that
    // name in the meantime: then it keeps the fresh one). With link, the
    // entry is the symbolic link `identity` (CheckSameFile).
    int Remove(int folderFd, const char* name, FileIdentity identity, bool link = false);

private:
    // ".dustrel-" and 16 hexadecimal digits of the kernel's random bytes,
    // drawn a block at a time.
    const char* NextAsideName();

    unsigned char random_[512];
    std::size_t used_ = sizeof random_;
    char aside_[32];
};

} // namespace platform
