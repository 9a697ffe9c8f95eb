#pragma once
// The user's folders as the freedesktop.org base directory rules name them.
// Read afresh at every call, so a test that points HOME or XDG_* elsewhere
// is followed at once.

#include <string>

namespace platform {

// $HOME, else the password database's home folder. No closing separator.
std::string HomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string ConfigHome();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string DataHome();
// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
std::string StateHome();

} // namespace platform
