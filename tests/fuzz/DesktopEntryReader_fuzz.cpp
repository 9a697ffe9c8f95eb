// Any bytes at all as a desktop entry file, an Exec value and a string value:
// the reader and the splitter either read them or throw their own error.
// The string escapes undo themselves for any text whatever.

#include "platform/desktop/DesktopEntry.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The reader takes a path; an in-memory file spares the disk a write per run.
const std::string& EntryFile(std::string_view bytes)
{
    static const int fd = memfd_create("desktop-entry", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0
        || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::perror("in-memory entry file");
        std::abort();
    }
    return path;
}

void Split(std::string_view exec)
{
    try {
        volatile std::size_t words = platform::SplitDesktopExec(exec).size();
        (void)words;
    } catch (const platform::DesktopEntryError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (platform::UnescapeDesktopString(platform::EscapeDesktopString(bytes)) != bytes) {
        std::fprintf(stderr, "escaping then unescaping changed the text\n");
        std::abort();
    }
    Split(bytes);

    try {
        for (const auto& [key, value] : platform::ReadDesktopEntry(EntryFile(bytes))) {
            volatile std::size_t length = platform::UnescapeDesktopString(value).size();
            (void)length;
            if (key == "Exec")
                Split(value);
        }
    } catch (const platform::DesktopEntryError&) {
    }
    return 0;
}
