#pragma once
// The user's cache folder and the well-known folders of user-dirs.dirs
// (Download, Documents, ...), as xdg-user-dir finds them, read by ourselves
// rather than by running a command. Read afresh at every call.

#include <string>
#include <string_view>

namespace platform {

// $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
std::string CacheHome();

// The value of XDG_<name>_DIR (name as "DOWNLOAD") in
// $XDG_CONFIG_HOME/user-dirs.dirs, the file being read as the shell would
// source it: the last assignment counts, "$HOME" at the start stands for
// the home folder, and a value that is neither below "$HOME" nor absolute
// is passed over. When the file does not set it, the environment's
// XDG_<name>_DIR (when absolute); else the home folder, as xdg-user-dir
// gives it. No closing separator, unless the folder is "/".
std::string UserDirectory(std::string_view name);

// The same, from the text of a user-dirs.dirs file; empty when the text
// does not set the name.
std::string UserDirectoryIn(std::string_view fileText, std::string_view name, std::string_view home);

} // namespace platform
