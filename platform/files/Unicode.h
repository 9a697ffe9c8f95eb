#pragma once
// UTF-8 and UTF-16 code points, for the file formats that carry text in
// either (shell links, registry hives) and for names checked before writing.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

void AppendUtf8(std::string& out, char32_t codePoint);

// The code point at `pos`, strictly decoded (no overlong forms, no
// surrogates, nothing above U+10FFFF), and `pos` moved past it; nullopt for
// a malformed sequence, with `pos` moved past its first byte only.
std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& pos);

bool IsValidUtf8(std::string_view text);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Malformed UTF-8 bytes become U+FFFD, one for each byte.
std::u16string Utf8ToUtf16(std::string_view text);

// Unicode's simple case folding for Basic Latin, Latin-1, Latin Extended-A,
// Greek and Coptic, and Cyrillic, as names that ignore case compare them:
// a capital becomes its small letter, the final sigma and the Greek letter
// variants fold with their letters (ς with σ, ϐ with β), the long s with s
// and the micro sign with mu. Letters that fold only in full folding (ß,
// İ, ŉ) and every other code point stay as they are.
char32_t FoldCase(char32_t c);

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
int HexDigitValue(char c);

} // namespace platform
