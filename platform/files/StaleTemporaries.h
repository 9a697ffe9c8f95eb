#pragma once
// Temporary files left by writers that were killed before their rename.

#include <string>
#include <string_view>

namespace platform {

// Removes the entries of `folder` named prefix + PID + suffix whose process
// is gone (never this process's own). Meant to be called under the lock
// that the writers of those files hold while they make one, so none of a
// live writer is in use; that its process is gone is checked all the same.
void RemoveStaleTemporaries(const std::string& folder, std::string_view prefix, std::string_view suffix);

} // namespace platform
