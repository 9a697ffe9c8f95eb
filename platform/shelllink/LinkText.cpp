/*
 * Converts between UTF-8 and Windows-1252 through one shared table, which AnsiToUtf8 indexes by
 * byte and Utf8ToAnsi searches for the character.
 */
#include "platform/shelllink/LinkText.h"

#include "platform/files/Unicode.h"

#include <array>

namespace platform::linktext {

namespace {

// Bytes 0x80..0x9F of Windows-1252; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::string AnsiToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // The cast to unsigned char above keeps the index right where char is signed. Byte 0x80
        // takes entry 0 and becomes U+20AC, while 0xE9 is outside the table and becomes U+00E9
        // directly.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t(b));
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view text, bool* lossless)
{
    std::string out;
    out.reserve(text.size());
    bool exact = true;
    // The loop has no step of its own: DecodeUtf8At has to move pos on, even over a malformed
    // sequence.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeUtf8At(text, pos).value_or(kReplacementCharacter);
        char byte = '?';
        bool found = false;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = static_cast<char>(c);
            found = true;
        } else {
            for (std::size_t i = 0; i < kHighControls.size(); ++i) {
                if (kHighControls[i] == c) {
                    byte = static_cast<char>(0x80 + i);
                    found = true;
                    break;
                }
            }
        }
        // A '?' that stands in the text itself counts as found, so only a substituted one clears
        // the flag.
        exact = exact && found;
        out += byte;
    }
    if (lossless)
        *lossless = exact;
    return out;
}

} // namespace platform::linktext
