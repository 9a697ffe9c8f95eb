#pragma once
// The scanner's content test: whether a file holds a text.

#include "main_program/engine/Tscnfile.h"
#include "main_program/engine/UiHooks.h"

#include <memory>
#include <string_view>

namespace dustrel {

// The content test on the file dirfd/name (dirfd may be AT_FDCWD). The file
// is read in blocks of 30,000 bytes, and a text never matches across a block
// boundary or a NUL byte. pump is given a turn per block, which a large file
// needs to keep the window alive. block is the caller's buffer, made on
// first use and kept for the next file.
ContentTestResult ContentTest(int dirfd, const char* name, std::string_view text, bool caseSense, ThrottledPump& pump,
                              std::unique_ptr<unsigned char[]>& block);

} // namespace dustrel
