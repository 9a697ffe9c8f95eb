#pragma once
// The small tools every writer of files needs: a descriptor that closes
// itself, a write that puts every byte, mkdir -p, and the replace of a file
// by a whole new one. Each reports a failure through errno, as the system
// calls do, so that callers keep their own wording for it.

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Owns one descriptor and closes it when it goes out of scope.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes the one held (its result unread) and takes `fd` instead.
    void Reset(int fd = -1);
    // Gives the descriptor up without closing it.
    int Release();
    // Closes now and returns close()'s result: for a file just written,
    // close can report a write-back that failed. The errno of a failed
    // close is kept.
    int Close();

private:
    int fd_ = -1;
};

// Writes all of `bytes`, going on after a short write and an interrupted
// one. False with errno set when a write fails; a write that puts nothing
// and names no error counts as EIO.
bool WriteAll(int fd, std::string_view bytes);

// mkdir -p: makes each missing folder of `path` with `mode` (under the
// umask). An entry that is there already is taken as it is. False with
// errno set at the first folder that cannot be made; the empty path names
// no folder (ENOENT).
bool MakeFolders(const std::string& path, mode_t mode = 0700);

// How ReplaceFile names and makes the new file.
struct ReplaceOptions {
    // The temporary file's path, which the caller makes unique to its
    // process (with its process id, say) and beside the target, so that the
    // rename stays on one file system; or a template ending in XXXXXX,
    // which mkostemp makes unique to the call. Empty: the template
    // ".NAME.XXXXXX" beside the target.
    std::string temporary;
    // Flags added to the open of a temporary file named in full (O_APPEND, say).
    int openFlags = 0;
    // The mode the file gets before the rename; -1 leaves it as it was made
    // (0600 under the umask).
    int mode = -1;
    // Keeps the new file open after the rename, and hands its descriptor to
    // the caller through ReplaceFile's `kept`.
    bool keepOpen = false;
};

// Which step of a replace failed.
enum class ReplaceStep { None, Create, Write, Rename };

// Replaces `target` by a whole new file, so that a reader (or a program
// running from the old file) sees the old one or the new one, never a part:
// the new text goes into a temporary file, which is synced, closed and
// renamed over the target; the folder is then synced so that the rename
// survives a crash too. `fill` writes the content into the descriptor it is
// given, returning false with errno set when it cannot. On failure the
// temporary file is gone, the target is as it was, errno names the reason
// of the step that failed, and `failed`, when given, names the step.
bool ReplaceFile(const std::string& target, const std::function<bool(int)>& fill, const ReplaceOptions& options = {},
                 ReplaceStep* failed = nullptr, UniqueFd* kept = nullptr);

// The same with the whole content at hand.
bool ReplaceFileWith(const std::string& target, std::string_view bytes, const ReplaceOptions& options = {},
                     ReplaceStep* failed = nullptr, UniqueFd* kept = nullptr);

} // namespace platform
