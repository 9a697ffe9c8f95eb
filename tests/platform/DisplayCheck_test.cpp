// Whether a program finds a display to start on, from its environment.

#include "platform/process/DisplayCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct DisplayCase {
    const char* what;
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    bool available;
};

TEST(DisplayCheck, NeedsTheDisplayOfThePluginThatWouldRun)
{
    const DisplayCase cases[] = {
        {"nothing set", {}, {}, false},
        {"an X display", {{"DISPLAY", ":0"}}, {}, true},
        {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {"an empty DISPLAY", {{"DISPLAY", ""}}, {}, false},
        {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {"xcb without DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        {"xcb with options", {{"QT_QPA_PLATFORM", "xcb:nomitshm"}, {"DISPLAY", ":1"}}, {}, true},
        {"wayland without its display", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, {}, false},
        {"a list falling back on xcb", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, {}, true},
        {"a list of two without a display", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, false},
        {"a platform argument", {}, {"-platform", "offscreen"}, true},
        {"an unrelated argument", {}, {"--help"}, false},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first word stands for the program's own name, as in main, so the case's arguments
        // begin at index 1. With "-platform", "offscreen" the count passed is 3.
        std::vector<std::string> words = {"setup"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        // The pointers lead into the strings of `words`, so `words` must be complete before this
        // and must not grow or be moved until the call has returned.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        // The closing null ends the array as main's does, and the count leaves it out, because it
        // is taken from `words`.
        argv.push_back(nullptr);
        // A variable that is not set reads as an empty string, so "nothing set" and "an empty
        // DISPLAY" look alike to the check. The test's own environment plays no part in this
        // lookup.
        const auto variable = [&c](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(platform::DisplayAvailable(variable, static_cast<int>(words.size()), argv.data()), c.available);
    }
}

} // namespace
