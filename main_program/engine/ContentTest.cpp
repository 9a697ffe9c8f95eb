/*
 * Opens a file relative to a folder descriptor, reads it block by block, cuts each block into runs
 * at its NUL bytes and searches each run for the text. A hit, a read error or a block left short
 * by the end of the file ends the loop, and the one descriptor is closed on every way out after a
 * successful open.
 */
#include "main_program/engine/ContentTest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dustrel {

namespace {

constexpr std::size_t kBlockSize = 30000;
// O_NONBLOCK keeps the open from waiting on a FIFO without a writer; O_NOFOLLOW makes it fail on a
// symbolic link.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

constexpr unsigned char FoldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool RunHolds(const unsigned char* run, std::size_t size, std::string_view text, bool caseSense)
{
    if (text.size() > size)
        return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    // The last start where the text still fits: 10 bytes and a text of 3 give 7. The size check
    // above keeps this unsigned subtraction from wrapping.
    const std::size_t last = size - text.size();
    if (caseSense)
        return std::search(run, run + size, t, t + text.size()) != run + size;
    const unsigned char first = FoldAscii(t[0]);
    for (std::size_t i = 0; i <= last; ++i) {
        if (FoldAscii(run[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < text.size() && FoldAscii(run[i + k]) == FoldAscii(t[k]))
            ++k;
        if (k == text.size())
            return true;
    }
    return false;
}

} // namespace

ContentTestResult ContentTest(int dirfd, const char* name, std::string_view text, bool caseSense, ThrottledPump& pump,
                              std::unique_ptr<unsigned char[]>& block)
{
    const int fd = openat(dirfd, name, kFileFlags);
    if (fd < 0)
        return ContentTestResult::Error;
    struct stat st {};
    // Asked of the open descriptor, so the answer concerns the very file that is read next.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ContentTestResult::Error;
    }
    if (!block)
        block = std::make_unique<unsigned char[]>(kBlockSize);
    ContentTestResult result = ContentTestResult::NotFound;
    for (;;) {
        // A block is filled as far as the file goes, as one read of the
        // whole block size would: short reads must not move its boundaries.
        std::size_t filled = 0;
        bool failed = false;
        while (filled < kBlockSize) {
            const ssize_t got = read(fd, block.get() + filled, kBlockSize - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        if (failed) {
            result = ContentTestResult::Error;
            break;
        }
        bool found = false;
        std::size_t start = 0;
        while (start < filled && !found) {
            const void* zero = std::memchr(block.get() + start, 0, filled - start);
            const std::size_t end =
                zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - block.get()) : filled;
            if (end > start)
                found = RunHolds(block.get() + start, end - start, text, caseSense);
            // Steps over the NUL: "ab", NUL, "cd" gives the runs 0..2 and 3..5, then start is 6
            // and the loop ends.
            start = end + 1;
        }
        if (found) {
            result = ContentTestResult::Found;
            break;
        }
        // A file of exactly 30000 bytes goes round once more and stops here on an empty block.
        if (filled < kBlockSize)
            break;
        pump.Yield();
    }
    close(fd);
    return result;
}

} // namespace dustrel
