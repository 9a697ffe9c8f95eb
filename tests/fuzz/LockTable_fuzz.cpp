// Any bytes as /proc/locks: the reader takes the whole table or nothing. What
// it takes is sorted without repeats, holds no more files than the table has
// lines, and each file written back as a lock line of the kernel's form reads
// as itself.

#include "platform/fileaccess/LockTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Mismatch(const char* what, std::string_view text)
{
    std::fprintf(stderr, "lock table: %s\n--- input ---\n%.*s\n--- end ---\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

std::string Hex(unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02x", value);
    return buffer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto files = platform::ParseLockTable(text);
    if (!files)
        return 0;
    if (!std::is_sorted(files->begin(), files->end())
        || std::adjacent_find(files->begin(), files->end()) != files->end())
        Mismatch("the files are not sorted and unique", text);
    if (files->size() > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
        Mismatch("more files than lines", text);

    std::string table;
    std::size_t id = 1;
    for (const platform::LockedFile& file : *files)
        table += std::to_string(id++) + ": FLOCK  ADVISORY  WRITE 4242 " + Hex(file.major) + ":" + Hex(file.minor) + ":"
                 + std::to_string(file.inode) + " 0 EOF\n";
    const auto again = platform::ParseLockTable(table);
    if (!again || *again != *files)
        Mismatch("the files written back read differently", text);
    return 0;
}
