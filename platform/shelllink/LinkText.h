#pragma once
// The two text encodings of shell links, converted to and from UTF-8:
// UTF-16LE, and the ANSI code page of the machine that wrote the link, taken
// as Windows-1252 (the file does not record which code page it was).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/Unicode.h"

namespace platform::linktext {

// Unicode strings are UTF-16LE.
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// Windows-1252, with the five unassigned bytes mapped to the C1 controls of
// the same value, as Windows itself converts them.
std::string AnsiToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'; `lossless` tells
// whether any did.
std::string Utf8ToAnsi(std::string_view text, bool* lossless = nullptr);

} // namespace platform::linktext
