#include "platform/process/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool DisplayAvailable(const std::function<std::string(const char*)>& variable, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform" || argument == "-display"
            || argument == "--display")
            return true;
    }
    const bool x11 = !variable("DISPLAY").empty();
    const bool wayland = !variable("WAYLAND_DISPLAY").empty();
    const std::string plugins = variable("QT_QPA_PLATFORM");
    if (plugins.empty())
        return x11 || wayland;
    // A list such as "wayland;xcb" is tried in order: one that can run will.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = plugins.find(';', start);
        std::string_view plugin = std::string_view(plugins).substr(start, end - start);
        plugin = plugin.substr(0, plugin.find(':'));
        if (plugin == "xcb") {
            if (x11)
                return true;
        } else if (plugin.starts_with("wayland")) {
            if (wayland)
                return true;
        } else if (!plugin.empty()) {
            return true;
        }
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

bool DisplayAvailable(int argc, char** argv)
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return DisplayAvailable(variable, argc, argv);
}

} // namespace platform
