#pragma once
// The arguments that make Dustrel a terminal program: "--help", "--version"
// and "--list". They run before any window or display is needed and end the
// program; every other first argument goes on to the window's start-up
// ("-a", "-h", "-u", or interactive use).

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dustrel {

enum class TerminalCommand {
    None,    // not ours: the window's start-up decides
    Help,    // "--help"
    Version, // "--version"
    List,    // "--list", "--list --null"
};
TerminalCommand TerminalCommandOf(const std::vector<std::string>& commandLine);

// The arguments after "--list": how each record ends ('\n', or NUL after
// "--null"), or the first argument that "--list" does not know.
struct ListArguments {
    char End = '\n';
    std::optional<std::string> Unknown;
};
ListArguments ListArgumentsOf(const std::vector<std::string>& commandLine);

// Exit codes of the terminal commands.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;       // an argument "--list" does not know, or output failed
inline constexpr int kExitRulesUnread = 2; // a rule or the settings could not be read

std::string HelpText();
std::string VersionText();

// One record of "--list": the size in bytes, a tab, the last-write time in
// ISO 8601 local time with its offset, a tab, the path, and the end (a
// newline, or NUL for "--null"). The path comes last because it may hold
// tabs itself: everything after the second tab is the path.
std::string ListRecord(const std::string& path, std::int64_t size, std::time_t lastWrite, char end);

// The path as ls shows a name on a terminal (its default there, the
// shell-escape quoting): as it is when nothing in it needs quoting, else in
// single quotes (double ones for a name whose only trouble is a quote), and
// every byte that is no printable character, invalid UTF-8 included, as a
// $'\t' or $'\033' escape. Nothing a name holds can then work the terminal.
std::string TerminalShownPath(std::string_view path);

// The exit code when the first argument is a terminal command; nothing when
// it is not (the command line is the program's, its name first).
std::optional<int> RunTerminalCommand(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* err);

} // namespace dustrel
