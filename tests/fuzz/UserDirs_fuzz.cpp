// Any bytes as user-dirs.dirs: the folder read is nothing or an absolute
// path without a closing separator and without a line break, and a good
// line appended after the text is the one that counts, as the shell would
// have it.

#include "platform/xdg/UserDirs.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Mismatch(const char* what, std::string_view text, std::string_view folder)
{
    std::fprintf(stderr, "user-dirs: %s: '%.*s'\n--- input ---\n%.*s\n--- end ---\n", what,
                 static_cast<int>(folder.size()), folder.data(), static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kHome = "/h/me";
    const std::string folder = platform::UserDirectoryIn(text, "DOWNLOAD", kHome);
    if (!folder.empty()) {
        if (folder.front() != '/')
            Mismatch("not an absolute path", text, folder);
        if (folder.size() > 1 && folder.back() == '/')
            Mismatch("a closing separator", text, folder);
        if (folder.find('\n') != std::string::npos)
            Mismatch("a line break", text, folder);
    }
    const std::string appended = std::string(text) + "\nXDG_DOWNLOAD_DIR=\"$HOME/Last\"\n";
    if (platform::UserDirectoryIn(appended, "DOWNLOAD", kHome) != "/h/me/Last")
        Mismatch("the last line does not count", appended, folder);
    return 0;
}
