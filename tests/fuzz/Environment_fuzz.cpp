// The environment the program reads its folders and its show command from:
// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME and DUSTREL_SHOWCMD.
// The input's first byte says which of them are set (one bit each, in that
// order); the rest, split at NUL bytes, gives their values in that order.
// The folders must follow the base directory rules (a relative XDG value is
// ignored) and the settings file must lie in the configuration folder; the
// show command is a plain decimal number or 0.

#include "main_program/windows/FirstShow.h"
#include "platform/registry/Registry.h"
#include "platform/xdg/XdgPaths.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

constexpr std::array<const char*, 5> kNames = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                               "DUSTREL_SHOWCMD"};

[[noreturn]] void Mismatch(const char* what, const std::string& value)
{
    std::fprintf(stderr, "environment: %s (\"%s\")\n", what, value.c_str());
    std::abort();
}

void ExpectFolder(const char* name, const std::string& got, const std::string& fallback)
{
    const char* value = std::getenv(name);
    const std::string wanted = value && value[0] == '/' ? std::string(value) : fallback;
    if (got != wanted)
        Mismatch("a folder does not follow its variable", got);
}

// A value written as a plain decimal number within int: the number.
std::optional<int> PlainNumber(std::string_view value)
{
    std::string_view digits = value;
    if (!digits.empty() && digits[0] == '-')
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    return static_cast<int>(std::strtol(std::string(value).c_str(), nullptr, 10));
}

void Check()
{
    const std::string home = platform::HomeFolder();
    if (home.empty())
        Mismatch("the home folder is empty", home);
    const char* homeValue = std::getenv("HOME");
    if (homeValue && homeValue[0] != '\0' && home != homeValue)
        Mismatch("the home folder is not $HOME", home);
    ExpectFolder("XDG_CONFIG_HOME", platform::ConfigHome(), home + "/.config");
    ExpectFolder("XDG_DATA_HOME", platform::DataHome(), home + "/.local/share");
    ExpectFolder("XDG_STATE_HOME", platform::StateHome(), home + "/.local/state");
    if (platform::HiveFilePath(platform::RegistryRoot::CurrentUser)
        != platform::ConfigHome() + "/dustrel/registry/HKEY_CURRENT_USER.reg")
        Mismatch("the settings file is not in the configuration folder", platform::ConfigHome());

    const int command = dustrel::ShowCommandFromEnvironment();
    const char* showValue = std::getenv("DUSTREL_SHOWCMD");
    const std::string shown = showValue ? showValue : "";
    if (!showValue && command != 0)
        Mismatch("a show command without DUSTREL_SHOWCMD", shown);
    if (const std::optional<int> number = PlainNumber(shown); showValue && number && command != *number)
        Mismatch("a plain number is not the show command", shown);
    if (command != 0 && shown.find_first_of("123456789") == std::string::npos)
        Mismatch("a show command from a value without a digit", shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const unsigned set = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    bytes.remove_prefix(bytes.empty() ? 0 : 1);
    // An environment of the input's variables alone, in buffers of our own:
    // setenv would keep a copy of every value it was ever given, and the
    // fuzzer gives millions. The process's own comes back after the run.
    static std::array<std::string, kNames.size()> entries;
    std::array<char*, kNames.size() + 1> environment{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::size_t end = std::min(bytes.find('\0'), bytes.size());
        entries[i] = std::string(kNames[i]) + "=" + std::string(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (set & (1u << i))
            environment[count++] = entries[i].data();
    }
    char** const saved = environ;
    environ = environment.data();
    Check();
    environ = saved;
    return 0;
}
