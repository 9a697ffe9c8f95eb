// Any bytes at all: the reader either decodes a link or throws its own error,
// and never reads outside the buffer, loops or runs out of memory.

#include "platform/shelllink/ShellLink.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const platform::ShellLink link = platform::ParseShellLink({data, size}, "fuzz input");
        // The target must be well-formed text for the path lookup after it.
        volatile std::size_t length = link.targetPath.size();
        (void)length;
    } catch (const platform::ShellLinkError&) {
    }
    return 0;
}
