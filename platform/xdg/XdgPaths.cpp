/*
 * Finds the user's base folders from the environment; the three XDG functions share
 * FromEnvironment, which falls back to a path below HomeFolder.
 */
#include "platform/xdg/XdgPaths.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

std::string FromEnvironment(const char* name, const char* fallbackBelowHome)
{
    const char* value = std::getenv(name);
    // Relative values are invalid by the base directory rules and ignored.
    if (value && value[0] == '/')
        return value;
    return HomeFolder() + fallbackBelowHome;
}

} // namespace

std::string HomeFolder()
{
    // An empty HOME counts as unset. The password entry is asked next, and / is left when that has
    // no folder either.
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string ConfigHome()
{
    return FromEnvironment("XDG_CONFIG_HOME", "/.config");
}

std::string DataHome()
{
    return FromEnvironment("XDG_DATA_HOME", "/.local/share");
}

std::string StateHome()
{
    return FromEnvironment("XDG_STATE_HOME", "/.local/state");
}

} // namespace platform
