#pragma once
// Reads a folder's entries in the order the file system keeps them, through
// getdents64 on the folder's descriptor, with each entry's type taken from
// d_type where the file system supplies it. Everything else is done relative
// to the descriptor (openat, fstatat), so no path is walked twice and a
// folder renamed during the walk is still the one being read.

#include <cstddef>
#include <memory>
#include <string_view>

#include <sys/stat.h>

namespace platform {

enum class EntryType : unsigned char { Regular, Directory, Symlink, Other, Unknown };

// The type that a dirent's d_type names; Unknown for DT_UNKNOWN.
EntryType TypeFromDirent(unsigned char dType);
// The type of dirfd/name: from d_type, or from fstatat (links not followed)
// when d_type is DT_UNKNOWN. Unknown when even the stat fails (the entry
// vanished meanwhile).
EntryType ResolveType(int dirfd, const char* name, unsigned char dType);
EntryType TypeFromMode(mode_t mode);

// lstat of dirfd/name.
bool StatAt(int dirfd, const char* name, struct stat& st);

struct DirEntry {
    // Valid until the next call of Next(); name.data() is NUL-terminated.
    std::string_view name;
    EntryType type = EntryType::Unknown;
};

class DirReader {
public:
    DirReader();
    ~DirReader();
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    // Opens path as a folder. Links in the path are followed: the caller
    // names this folder on purpose.
    bool Open(const char* path);
    // Opens the subfolder name of dirfd; a link there is never followed.
    bool OpenAt(int dirfd, const char* name);
    // Takes over an open folder descriptor.
    void Attach(int fd);
    void Close();
    // Gives up the descriptor without closing it; the reader is closed.
    int Release();

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // errno of the failed open or read, 0 when none failed.
    int Error() const { return error_; }

    // The next entry, "." and ".." left out. False at the end and on a read
    // error (Error() tells them apart); a vanished folder simply ends.
    bool Next(DirEntry& entry);

    // Opens a subfolder with the flags the walk uses: a folder, no link,
    // close on exec. -1 with errno set on failure.
    static int OpenFolderAt(int dirfd, const char* name);

private:
    bool Fill();

    static constexpr std::size_t kBufferSize = 64 * 1024;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    int fd_ = -1;
    int error_ = 0;
    bool atEnd_ = false;
};

} // namespace platform
