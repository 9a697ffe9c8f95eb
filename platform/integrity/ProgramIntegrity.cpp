/*
 * Writes and checks a fixed-size record at the very end of a program file. Checking and sealing
 * both start with ReadTail, and WellFormedTrailer then decides whether the file ends in a complete
 * record. From that boundary, checking hashes the bytes in front and compares digests, while
 * sealing hashes them and writes a new record there. Reads and writes name their offsets
 * explicitly, so the descriptor's own position plays no part and the steps need no seeking between
 * them.
 */
#include "platform/integrity/ProgramIntegrity.h"

#include "platform/files/FileTools.h"
#include "platform/integrity/Sha256.h"
#include "platform/process/ProgramFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kTrailerSize = 64;
constexpr std::uint32_t kVersion = 1;
constexpr std::array<std::uint8_t, 16> kMagic = {0x89, 'D', 'U', 'S', 'T', 'R',  'E',  'L',
                                                 '-',  'S', 'E', 'A', 'L', 0x0d, 0x0a, 0x1a};
// A trailer cut short keeps its magic for up to this many missing bytes; the
// check looks that far back so that such a file reads as altered, not as
// never sealed.
constexpr std::size_t kSearchBack = kTrailerSize - kMagic.size();

// Shifts rather than copies memory, so the file's bytes are the same on a machine of either byte
// order: 64 in 4 bytes becomes 40 00 00 00.
void PutLe(std::uint8_t* out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = std::uint8_t(value >> (8 * i));
}

std::uint64_t GetLe(const std::uint8_t* in, int bytes)
{
    std::uint64_t value = 0;
    // Starts at the highest byte, so each step pushes the earlier ones up: 40 00 00 00 gives 0, 0,
    // 0 and then 64.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

// Fills all of `out` or fails. pread may give fewer bytes than asked for, so the loop goes on from
// where it stopped. A size of 0 succeeds without reading, which an empty file relies on.
bool ReadAt(int fd, std::uint8_t* out, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t got = pread(fd, out, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the wanted bytes, for example because it shrank after
        // its size was taken.
        if (got <= 0)
            return false;
        out += got;
        size -= std::size_t(got);
        offset += got;
    }
    return true;
}

// The digest of the first `length` bytes, streamed in pieces.
bool HashPrefix(int fd, std::uint64_t length, Sha256::Digest& digest)
{
    std::vector<std::uint8_t> block(1 << 16);
    Sha256 sha;
    off_t offset = 0;
    while (std::uint64_t(offset) < length) {
        // The last piece is usually shorter: 100000 bytes are read as 65536 and then 34464. The
        // minimum is taken in 64 bits, before the value is narrowed.
        const std::size_t want = std::size_t(std::min<std::uint64_t>(block.size(), length - std::uint64_t(offset)));
        if (!ReadAt(fd, block.data(), want, offset))
            return false;
        sha.Update(block.data(), want);
        offset += off_t(want);
    }
    digest = sha.Final();
    return true;
}

struct Tail {
    bool readable = false;
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes; // the last bytes of the file
};

Tail ReadTail(int fd)
{
    Tail tail;
    struct stat st {};
    // Only a regular file has a size that says where its end is, so pipes, devices and folders
    // stay unreadable.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return tail;
    tail.size = std::uint64_t(st.st_size);
    // At most 64 + 48 = 112 bytes; a file of 20 bytes is taken whole, from offset 0.
    const std::size_t want = std::size_t(std::min<std::uint64_t>(tail.size, kTrailerSize + kSearchBack));
    tail.bytes.resize(want);
    tail.readable = ReadAt(fd, tail.bytes.data(), want, off_t(tail.size - want));
    return tail;
}

bool MagicAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return at + kMagic.size() <= bytes.size()
           && std::equal(kMagic.begin(), kMagic.end(), bytes.begin() + std::ptrdiff_t(at));
}

// A well-formed trailer at the very end: its place and its fields agree.
bool WellFormedTrailer(const Tail& tail)
{
    if (tail.bytes.size() < kTrailerSize)
        return false;
    const std::size_t at = tail.bytes.size() - kTrailerSize;
    const std::uint8_t* t = tail.bytes.data() + at;
    // The stored length ties the trailer to its place: in a file of 1064 bytes it must say 1000.
    // The digest is not compared here, so sealing also recognises a trailer whose content has
    // changed since.
    return MagicAt(tail.bytes, at) && GetLe(t + 16, 4) == kVersion && GetLe(t + 20, 4) == kTrailerSize
           && GetLe(t + 24, 8) == tail.size - kTrailerSize;
}

// Tries each position in the tail. With 10 bytes added behind a trailer, the magic is found at 38
// of the 112; with 48 bytes cut off, at 96.
bool AnyMagic(const Tail& tail)
{
    for (std::size_t at = 0; at + kMagic.size() <= tail.bytes.size(); ++at)
        if (MagicAt(tail.bytes, at))
            return true;
    return false;
}

} // namespace

ProgramFileState VerifyProgramFile(const std::string& path)
{
    UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        return ProgramFileState::Unreadable;
    const Tail tail = ReadTail(file.Get());
    if (!tail.readable)
        return ProgramFileState::Unreadable;
    if (!WellFormedTrailer(tail))
        return AnyMagic(tail) ? ProgramFileState::Altered : ProgramFileState::NoTrailer;

    Sha256::Digest digest{};
    if (!HashPrefix(file.Get(), tail.size - kTrailerSize, digest))
        return ProgramFileState::Unreadable;
    // The digest's place within the tail: 112 - 64 + 32 = 80 when the tail has its full length.
    const std::uint8_t* stored = tail.bytes.data() + tail.bytes.size() - kTrailerSize + 32;
    return std::equal(digest.begin(), digest.end(), stored) ? ProgramFileState::Intact : ProgramFileState::Altered;
}

ProgramFileState VerifyRunningProgramFile()
{
    const std::string path = RunningProgramFile();
    return path.empty() ? ProgramFileState::Unreadable : VerifyProgramFile(path);
}

bool SealProgramFile(const std::string& path, std::string& error)
{
    // Reads errno, so it must be called directly after the system call that failed. The failures
    // below that have no errno of their own set `error` themselves.
    const auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    UniqueFd file(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        return fail("cannot open the file");
    const Tail tail = ReadTail(file.Get());
    if (!tail.readable) {
        error = "not a regular file, or it cannot be read";
        return false;
    }
    // Where the new trailer will start. A file of 1064 bytes that ends in a well-formed trailer
    // gives 1000, so the old one is overwritten; without one it gives 1064 and the file grows.
    const std::uint64_t content = WellFormedTrailer(tail) ? tail.size - kTrailerSize : tail.size;

    std::array<std::uint8_t, kTrailerSize> trailer{};
    std::copy(kMagic.begin(), kMagic.end(), trailer.begin());
    PutLe(trailer.data() + 16, kVersion, 4);
    PutLe(trailer.data() + 20, kTrailerSize, 4);
    PutLe(trailer.data() + 24, content, 8);
    Sha256::Digest digest{};
    if (!HashPrefix(file.Get(), content, digest)) {
        error = "cannot read the file to its end";
        return false;
    }
    std::copy(digest.begin(), digest.end(), trailer.begin() + 32);

    std::size_t written = 0;
    // pwrite may take only part of the trailer, so the rest is written from where it stopped.
    while (written < trailer.size()) {
        const ssize_t put =
            pwrite(file.Get(), trailer.data() + written, trailer.size() - written, off_t(content + written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return fail("cannot write the trailer");
        written += std::size_t(put);
    }
    // Sets the end exactly 64 bytes behind the content, because WellFormedTrailer looks for the
    // trailer nowhere else.
    if (ftruncate(file.Get(), off_t(content + kTrailerSize)) != 0)
        return fail("cannot set the file's length");
    // Closed by hand so that an error reported only at closing still makes the sealing fail.
    if (file.Close() != 0)
        return fail("cannot close the file");
    return true;
}

} // namespace platform
