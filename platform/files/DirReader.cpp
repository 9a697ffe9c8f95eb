/*
 * Lists a folder in batches: Fill() has the kernel write as many records as fit into buffer_, and
 * Next() steps through them from pos_ to end_, refilling when they are used up. Each way of
 * opening ends in Attach(), which resets this state, and the reader owns the descriptor until
 * Close() or Release(). The type helpers spare a stat call per entry wherever the record already
 * names the type.
 */
#include "platform/files/DirReader.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The kernel's record; glibc 2.36 has getdents64() but no header type for it.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// O_NOFOLLOW is left out because Open() follows links; OpenFolderAt() adds it.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC;

} // namespace

// Only DT_UNKNOWN may become Unknown, since that makes ResolveType() call stat. Sockets, pipes and
// devices become Other without one.
EntryType TypeFromDirent(unsigned char dType)
{
    switch (dType) {
    case DT_REG: return EntryType::Regular;
    case DT_DIR: return EntryType::Directory;
    case DT_LNK: return EntryType::Symlink;
    case DT_UNKNOWN: return EntryType::Unknown;
    default: return EntryType::Other;
    }
}

EntryType TypeFromMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryType::Regular;
    if (S_ISDIR(mode))
        return EntryType::Directory;
    if (S_ISLNK(mode))
        return EntryType::Symlink;
    return EntryType::Other;
}

bool StatAt(int dirfd, const char* name, struct stat& st)
{
    return fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

EntryType ResolveType(int dirfd, const char* name, unsigned char dType)
{
    const EntryType type = TypeFromDirent(dType);
    if (type != EntryType::Unknown)
        return type;
    struct stat st {};
    return StatAt(dirfd, name, st) ? TypeFromMode(st.st_mode) : EntryType::Unknown;
}

DirReader::DirReader() = default;

DirReader::~DirReader()
{
    Close();
}

int DirReader::OpenFolderAt(int dirfd, const char* name)
{
    return openat(dirfd, name, kFolderFlags | O_NOFOLLOW);
}

bool DirReader::Open(const char* path)
{
    Close();
    const int fd = open(path, kFolderFlags);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    Attach(fd);
    return true;
}

// dirfd must not be this reader's own Fd(), which is closed before the subfolder is opened.
bool DirReader::OpenAt(int dirfd, const char* name)
{
    Close();
    const int fd = OpenFolderAt(dirfd, name);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    Attach(fd);
    return true;
}

// Close() comes first because it sets atEnd_, which has to be false again for Fill() to read. The
// buffer is kept from folder to folder.
void DirReader::Attach(int fd)
{
    Close();
    fd_ = fd;
    error_ = 0;
    pos_ = end_ = 0;
    atEnd_ = false;
}

void DirReader::Close()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
    atEnd_ = true;
}

int DirReader::Release()
{
    const int fd = fd_;
    // Cleared before Close(), which would otherwise close the descriptor being handed out.
    fd_ = -1;
    Close();
    return fd;
}

bool DirReader::Fill()
{
    if (atEnd_ || fd_ < 0)
        return false;
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferSize);
    for (;;) {
        const ssize_t got = getdents64(fd_, buffer_.get(), kBufferSize);
        if (got > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // A folder removed while open reads as empty (ENOENT on some file
        // systems): it simply has no more entries.
        if (got < 0 && errno != ENOENT)
            error_ = errno;
        // Set after an error too, so that further calls of Next() return false without reading
        // again and error_ keeps its value.
        atEnd_ = true;
        return false;
    }
}

bool DirReader::Next(DirEntry& entry)
{
    for (;;) {
        if (pos_ >= end_ && !Fill())
            return false;
        const char* record = buffer_.get() + pos_;
        unsigned short reclen = 0;
        // Copied out by bytes, as the buffer holds plain chars and no LinuxDirent64 object.
        std::memcpy(&reclen, record + offsetof(LinuxDirent64, d_reclen), sizeof reclen);
        const unsigned char dType = static_cast<unsigned char>(record[offsetof(LinuxDirent64, d_type)]);
        const char* name = record + offsetof(LinuxDirent64, d_name);
        // Moved on before the test for "." and "..", or the loop would meet the same record for
        // ever. A name such as "..a" passes that test, its third character not being the NUL.
        pos_ += reclen;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        entry.name = std::string_view(name);
        entry.type = ResolveType(fd_, name, dType);
        return true;
    }
}

} // namespace platform
