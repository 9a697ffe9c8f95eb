#include "main_program/engine/FileDeletion.h"

#include "platform/trash/Trash.h"

#include <unistd.h>

namespace dustrel {

bool DeleteFoundFile(const std::string& path, bool useRecycleBin)
{
    if (useRecycleBin)
        return platform::MoveToTrash(path).trashed;
    return ::unlink(path.c_str()) == 0;
}

} // namespace dustrel
