// Any text as a trash info file, and any Path= value: the reader finds a
// path or none, never more than the text holds; whatever the decoder reads,
// the encoder writes in a form that decodes to the same bytes, and every
// byte string survives encoding and decoding.

#include "platform/trash/Trash.h"
#include "platform/trash/TrashRestore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Mismatch(const char* what, std::string_view text)
{
    std::fprintf(stderr, "trash info: %s\ninput: '%.*s'\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string> path = platform::TrashInfoPath(text);
    if (path && path->size() > text.size())
        Mismatch("a path longer than its info file", text);

    const std::optional<std::string> decoded = platform::PercentDecodePath(text);
    if (decoded) {
        if (decoded->size() > text.size())
            Mismatch("decoding made the text longer", text);
        const std::optional<std::string> again = platform::PercentDecodePath(platform::PercentEncodePath(*decoded));
        if (!again || *again != *decoded)
            Mismatch("decoded bytes do not survive encoding", text);
    }
    const std::string encoded = platform::PercentEncodePath(text);
    for (const char c : encoded)
        if (c == '\n' || c == '\r' || c == ' ' || c == '\0' || c == '=' || c == '[')
            Mismatch("the encoding holds a byte that ends or splits a line", text);
    const std::optional<std::string> back = platform::PercentDecodePath(encoded);
    if (!back || *back != text)
        Mismatch("bytes do not survive encoding", text);
    // As an info file of its own, the encoded path is what the reader finds.
    const std::optional<std::string> read =
        platform::TrashInfoPath("[Trash Info]\nPath=" + encoded + "\nDeletionDate=2020-01-01T00:00:00\n");
    if (!read || *read != text)
        Mismatch("an info file of the encoded path reads back another path", text);
    return 0;
}
