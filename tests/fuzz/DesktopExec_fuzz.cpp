// Shortcuts made of fuzzer text: whatever the writer accepts (UTF-8 without
// control characters beyond \n \t \r, a target) must read back as written.
// The Exec value must split into the program and its arguments, one word
// each; the entry's other fields must unescape to the texts given.

#include "platform/desktop/DesktopEntry.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Mismatch(const char* what, const std::string& text)
{
    std::fprintf(stderr, "desktop entry round trip: %s\n--- entry ---\n%s--- end ---\n", what, text.c_str());
    std::abort();
}

const std::string& EntryFile(std::string_view bytes)
{
    static const int fd = memfd_create("desktop-entry", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0
        || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::perror("in-memory entry file");
        std::abort();
    }
    return path;
}

std::vector<std::string> Split(std::string_view exec, const std::string& text)
{
    try {
        return platform::SplitDesktopExec(exec);
    } catch (const platform::DesktopEntryError& e) {
        Mismatch(e.what(), text);
    }
}

// What a desktop starts for an Exec value that begins with env: with the
// show command, env sets the variable first; a program path holding '%'
// comes through env as well, since GLib looks the first word up as a
// program before it expands "%%". env runs the next word that is no
// assignment, so a program path holding '=' must come through a shell that
// takes it as "$0".
void ExpectEnvLine(const std::vector<std::string>& argv, const platform::DesktopShortcut& shortcut,
                   const std::string& text)
{
    const std::vector<std::string> viaShell = {"sh", "-c", "exec \"$0\" \"$@\""};
    std::size_t at = 1;
    if (argv.empty() || argv[0] != "env")
        Mismatch("the Exec value does not start with env", text);
    if (shortcut.showCommand != platform::kShowNormal) {
        if (argv.size() < 2 || argv[1] != "DUSTREL_SHOWCMD=" + std::to_string(shortcut.showCommand))
            Mismatch("the Exec value does not set the show command through env", text);
        at = 2;
    }
    if (argv.size() <= at)
        Mismatch("the Exec value does not start the program", text);
    if (argv[at].find('=') != std::string::npos)
        Mismatch("env would take the program for another variable", text);
    if (argv[at] != shortcut.targetPath) {
        const auto shell = argv.begin() + static_cast<std::ptrdiff_t>(at);
        if (argv.size() < at + 4 || !std::equal(viaShell.begin(), viaShell.end(), shell))
            Mismatch("the Exec value does not start the program", text);
        at += 3;
    }
    if (argv[at] != shortcut.targetPath)
        Mismatch("the Exec value does not start the program", text);
    const auto arguments = argv.begin() + static_cast<std::ptrdiff_t>(at) + 1;
    if (argv.size() != at + 1 + shortcut.arguments.size()
        || !std::equal(shortcut.arguments.begin(), shortcut.arguments.end(), arguments, argv.end()))
        Mismatch("the arguments do not come back one by one", text);
}

void ExpectField(const std::map<std::string, std::string>& keys, const std::string& key, const std::string& want,
                 const std::string& text)
{
    const auto it = keys.find(key);
    if (want.empty()) {
        if (it != keys.end())
            Mismatch(("an empty field is written: " + key).c_str(), text);
        return;
    }
    if (it == keys.end() || platform::UnescapeDesktopString(it->second) != want)
        Mismatch(("a field does not read back: " + key).c_str(), text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    platform::DesktopShortcut shortcut;
    shortcut.file = "fuzz.desktop";
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: shortcut.showCommand = platform::kShowNormal; break;
    case 1: shortcut.showCommand = platform::kShowMinNoActive; break;
    default: shortcut.showCommand = input.ConsumeIntegral<int>(); break;
    }
    shortcut.name = input.ConsumeRandomLengthString(32);
    shortcut.description = input.ConsumeRandomLengthString(32);
    shortcut.workingDirectory = input.ConsumeRandomLengthString(32);
    shortcut.iconName = input.ConsumeRandomLengthString(32);
    shortcut.targetPath = input.ConsumeRandomLengthString(64);
    const int count = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < count; ++i)
        shortcut.arguments.push_back(input.ConsumeRandomLengthString(48));

    std::string text;
    try {
        text = platform::DesktopEntryText(shortcut);
    } catch (const platform::DesktopEntryError&) {
        return 0; // a field the writer refuses: nothing to read back
    }

    const std::string exec = platform::DesktopExecValue(shortcut.targetPath, shortcut.arguments);
    std::vector<std::string> argv = Split(exec, exec + "\n");
    if (argv.empty() || argv[0] != shortcut.targetPath
        || !std::equal(shortcut.arguments.begin(), shortcut.arguments.end(), argv.begin() + 1, argv.end())
        || argv.size() != shortcut.arguments.size() + 1)
        Mismatch("the program and arguments do not come back from their Exec value", exec + "\n");

    const std::map<std::string, std::string> keys = platform::ReadDesktopEntry(EntryFile(text));
    ExpectField(keys, "Type", "Application", text);
    ExpectField(keys, "Name", shortcut.name.empty() ? "fuzz" : shortcut.name, text);
    ExpectField(keys, "Comment", shortcut.description, text);
    ExpectField(keys, "Path", shortcut.workingDirectory, text);
    ExpectField(keys, "Icon", shortcut.iconName, text);
    const auto entryExec = keys.find("Exec");
    if (entryExec == keys.end())
        Mismatch("the entry has no Exec key", text);
    argv = Split(entryExec->second, text);
    if (shortcut.showCommand == platform::kShowNormal && shortcut.targetPath.find('%') == std::string::npos) {
        if (argv.size() != shortcut.arguments.size() + 1 || argv[0] != shortcut.targetPath
            || !std::equal(shortcut.arguments.begin(), shortcut.arguments.end(), argv.begin() + 1))
            Mismatch("the entry's Exec value does not give the program and arguments", text);
    } else {
        ExpectEnvLine(argv, shortcut, text);
    }
    return 0;
}
