/*
 * Finds a user folder by scanning the text of user-dirs.dirs line by line, turning each matching
 * assignment into a path. An empty result from that scan sends the lookup on to the environment
 * variable and then to the home folder. Nothing is kept between calls, and no folder is checked
 * for existence.
 */
#include "platform/xdg/UserDirs.h"

#include "platform/files/Paths.h"
#include "platform/xdg/XdgPaths.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace platform {

namespace {

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The folder a value stands for; none when it is no usable folder. The
// tool that writes the file puts the value in double quotes and escapes
// '"', '\\', '$' and '`' with a backslash; a bare value is read the same way.
std::optional<std::string> FolderOfValue(std::string_view value, std::string_view home)
{
    value = TrimBlanks(value);
    // The size check keeps a lone quote from counting as both ends; it falls to the next branch
    // and is refused, as are single quotes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    else if (value.find_first_of("\"'") != std::string_view::npos)
        return std::nullopt;
    std::string folder;
    constexpr std::string_view kHome = "$HOME";
    // The name must end here or be followed by '/', so "$HOMEDIR/x" is not taken for the home
    // folder.
    if (value.substr(0, kHome.size()) == kHome &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        folder = std::string(home);
        value.remove_prefix(kHome.size());
    } else if (value.empty() || value.front() != '/') {
        return std::nullopt;
    }
    // Only the rest of the value is unescaped, as home is already in the result and its own
    // backslashes must stay. For example, "/a\$b" gives "/a$b".
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size())
            c = value[++i];
        folder += c;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Reached when the value is just "$HOME" and home is empty; callers take an empty string as
    // not set.
    if (folder.empty())
        folder = "/";
    return folder;
}

} // namespace

std::string CacheHome()
{
    const char* value = std::getenv("XDG_CACHE_HOME");
    if (value && value[0] == '/')
        return value;
    return HomeFolder() + "/.cache";
}

std::string UserDirectoryIn(std::string_view fileText, std::string_view name, std::string_view home)
{
    const std::string key = "XDG_" + std::string(name) + "_DIR";
    std::string found;
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        std::string_view line = TrimBlanks(fileText.substr(0, end));
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        // The key must touch the '=', so a line with a blank before it does not match.
        if (equals == std::string_view::npos || line.substr(0, equals) != key)
            continue;
        // A later usable value replaces an earlier one, while an unusable one leaves it standing.
        if (const std::optional<std::string> folder = FolderOfValue(line.substr(equals + 1), home))
            found = *folder;
    }
    return found;
}

std::string UserDirectory(std::string_view name)
{
    const std::string home = ExcludeTrailingSeparator(HomeFolder());
    std::ifstream file(ConfigHome() + "/user-dirs.dirs", std::ios::binary);
    if (file) {
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (std::string folder = UserDirectoryIn(text, name, home); !folder.empty())
            return folder;
    }
    const std::string variable = "XDG_" + std::string(name) + "_DIR";
    if (const char* value = std::getenv(variable.c_str()); value && value[0] == '/')
        return ExcludeTrailingSeparator(value);
    return home;
}

} // namespace platform
