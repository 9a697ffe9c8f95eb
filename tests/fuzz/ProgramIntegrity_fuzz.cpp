// The program file's self-check on any file: the input is the file. Its
// verdict is compared with the trailer's rules read independently (a
// well-formed trailer at the end: Intact exactly when the digest of the
// bytes before it matches; else Altered when the trailer's magic is near the
// end, NoTrailer when not). Then the file is sealed: it must verify Intact,
// keep the bytes it had before any trailer, give the same bytes when sealed
// again, and verify Altered once one byte before the trailer changes.

#include "platform/integrity/ProgramIntegrity.h"
#include "platform/integrity/Sha256.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using platform::ProgramFileState;

constexpr std::size_t kTrailer = 64;
constexpr std::array<std::uint8_t, 16> kMagic = {0x89, 'D', 'U', 'S', 'T', 'R',  'E',  'L',
                                                 '-',  'S', 'E', 'A', 'L', 0x0d, 0x0a, 0x1a};

[[noreturn]] void Mismatch(const char* what)
{
    std::fprintf(stderr, "program file check: %s\n", what);
    std::abort();
}

std::uint64_t Le(std::string_view bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool MagicAt(std::string_view bytes, std::size_t at)
{
    return at + kMagic.size() <= bytes.size()
           && std::equal(kMagic.begin(), kMagic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         [](std::uint8_t m, char c) { return m == static_cast<unsigned char>(c); });
}

bool WellFormed(std::string_view bytes)
{
    if (bytes.size() < kTrailer)
        return false;
    const std::size_t at = bytes.size() - kTrailer;
    return MagicAt(bytes, at) && Le(bytes, at + 16, 4) == 1 && Le(bytes, at + 20, 4) == kTrailer
           && Le(bytes, at + 24, 8) == at;
}

ProgramFileState Expected(std::string_view bytes)
{
    if (WellFormed(bytes)) {
        const std::size_t at = bytes.size() - kTrailer;
        const platform::Sha256::Digest digest =
            platform::Sha256::Of(bytes.substr(0, at), platform::Sha256::Rounds::Portable);
        return std::equal(digest.begin(), digest.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 32),
                          [](std::uint8_t d, char c) { return d == static_cast<unsigned char>(c); })
                   ? ProgramFileState::Intact
                   : ProgramFileState::Altered;
    }
    // A trailer cut short still shows its magic within the last 112 bytes.
    const std::size_t from =
        bytes.size() > 2 * kTrailer - kMagic.size() ? bytes.size() - (2 * kTrailer - kMagic.size()) : 0;
    for (std::size_t at = from; at + kMagic.size() <= bytes.size(); ++at)
        if (MagicAt(bytes, at))
            return ProgramFileState::Altered;
    return ProgramFileState::NoTrailer;
}

// A file in memory, named by a path the checker opens as any other.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("program", MFD_CLOEXEC))
    {
        if (fd_ < 0)
            std::abort();
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    void Put(std::string_view bytes)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
            std::abort();
    }
    std::string Get() const
    {
        std::string bytes(static_cast<std::size_t>(lseek(fd_, 0, SEEK_END)), '\0');
        if (pread(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        return bytes;
    }

private:
    int fd_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static MemoryFile file;
    file.Put(input);
    if (platform::VerifyProgramFile(file.Path()) != Expected(input))
        Mismatch("the verdict differs from the trailer's rules");
    if (platform::Sha256::Of(input) != platform::Sha256::Of(input, platform::Sha256::Rounds::Portable))
        Mismatch("the processor's rounds and the portable ones give other digests");

    std::string error;
    if (!platform::SealProgramFile(file.Path(), error))
        Mismatch(("sealing failed: " + error).c_str());
    const std::string sealed = file.Get();
    const std::string_view content = WellFormed(input) ? input.substr(0, input.size() - kTrailer) : input;
    if (sealed.size() != content.size() + kTrailer || std::string_view(sealed).substr(0, content.size()) != content)
        Mismatch("sealing changed the bytes before the trailer");
    if (platform::VerifyProgramFile(file.Path()) != ProgramFileState::Intact)
        Mismatch("a sealed file is not intact");
    if (!platform::SealProgramFile(file.Path(), error) || file.Get() != sealed)
        Mismatch("sealing again stacked or changed the trailer");
    if (!content.empty()) {
        std::string altered = sealed;
        altered[static_cast<std::size_t>(data[0]) % content.size()] ^= 0x01;
        file.Put(altered);
        if (platform::VerifyProgramFile(file.Path()) != ProgramFileState::Altered)
            Mismatch("a changed byte before the trailer goes unnoticed");
    }
    return 0;
}
