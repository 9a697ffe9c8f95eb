// Any text as the record of the last deletion: it is read as a record or
// refused with a reason, never both; whatever is read, written again and
// read once more, names the same files with the same identities.

#include "main_program/engine/LastDeletion.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Mismatch(const char* what, const std::string& text)
{
    std::fprintf(stderr, "undo record: %s\ninput: '%s'\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<dustrel::TrashedFile> files;
    std::string error;
    if (!dustrel::ParseLastDeletion(text, files, error)) {
        if (error.empty() || !files.empty())
            Mismatch("refused without a reason, or with files", text);
        return 0;
    }
    for (const dustrel::TrashedFile& file : files)
        if (file.trashFolder.empty() || file.trashFolder[0] != '/' || file.name.empty()
            || file.name.find('/') != std::string::npos || file.original.empty() || file.original[0] != '/')
            Mismatch("a file that names no trash entry", text);
    const std::string written = dustrel::LastDeletionText(files, 0x0123456789abcdefULL);
    std::vector<dustrel::TrashedFile> again;
    if (!dustrel::ParseLastDeletion(written, again, error))
        Mismatch("the written record is refused", written);
    if (again != files)
        Mismatch("the written record names other files", written);
    if (dustrel::LastDeletionText(again, 0x0123456789abcdefULL) != written)
        Mismatch("the record is written differently the second time", written);
    return 0;
}
