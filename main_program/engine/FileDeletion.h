#pragma once
// Deleting one found file, into the trash or for good.

#include <string>

namespace dustrel {

// Deletes exactly this file (raw bytes path): into the trash when
// useRecycleBin, else for good. True exactly when the file is gone from its
// folder as asked. Shows nothing: an unattended sweep must never stop on a
// message, and the caller leaves a failed file's row in place.
bool DeleteFoundFile(const std::string& path, bool useRecycleBin);

} // namespace dustrel
