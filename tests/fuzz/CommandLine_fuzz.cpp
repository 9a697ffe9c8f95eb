// The command line as the program reads it: the input, split at NUL bytes,
// is the arguments after the program's name. The terminal commands, the
// arguments of "--list" and the window's start-up command are compared
// with the rules they follow: only the first argument counts, compared
// exactly; after "--list" only "--null", "--json" and "--at DATE" are
// known, and "--null" and "--json" do not go together.

#include "main_program/windows/CommandLine.h"
#include "main_program/windows/FirstShow.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Mismatch(const char* what)
{
    std::fprintf(stderr, "command line: %s\n", what);
    std::abort();
}

std::vector<std::string> Arguments(std::string_view bytes)
{
    std::vector<std::string> arguments{"Dustrel"};
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\0'), bytes.size());
        arguments.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> commandLine = Arguments({reinterpret_cast<const char*>(data), size});
    const std::string first = commandLine.size() > 1 ? commandLine[1] : std::string();

    using dustrel::TerminalCommand;
    const TerminalCommand terminal = dustrel::TerminalCommandOf(commandLine);
    const TerminalCommand expected = first == "--help"          ? TerminalCommand::Help
                                     : first == "--version"     ? TerminalCommand::Version
                                     : first == "--list"        ? TerminalCommand::List
                                     : first == "--rules"       ? TerminalCommand::Rules
                                     : first == "--add-rule"    ? TerminalCommand::AddRule
                                     : first == "--remove-rule" ? TerminalCommand::RemoveRule
                                     : first == "--sweep"       ? TerminalCommand::Sweep
                                     : first == "--undo"        ? TerminalCommand::Undo
                                                                : TerminalCommand::None;
    if (terminal != expected)
        Mismatch("the terminal command is not the first argument's");

    // A fixed "now", so that a date's reading does not depend on the clock.
    const std::time_t now = 1'800'000'000;
    const dustrel::ListArguments list = dustrel::ListArgumentsOf(commandLine, now);
    bool null = false;
    bool json = false;
    bool refused = false;
    for (std::size_t i = 2; i < commandLine.size() && !refused; ++i) {
        if (commandLine[i] == "--null")
            null = true;
        else if (commandLine[i] == "--json")
            json = true;
        else if (commandLine[i] == "--at")
            refused = ++i >= commandLine.size() || !dustrel::MomentOfDay(commandLine[i], now);
        else
            refused = true;
    }
    refused = refused || (null && json);
    if (list.Error.has_value() != refused)
        Mismatch("the arguments after --list are refused otherwise than their rules say");
    if (!refused && (list.End != (null ? '\0' : '\n') || list.Json != json))
        Mismatch("the record end or the JSON form does not follow the arguments");

    // The window's start-up sees the arguments without the program's name,
    // as Qt hands them on (in UTF-8, each byte that is none replaced).
    QStringList arguments;
    for (std::size_t i = 1; i < commandLine.size(); ++i)
        arguments << QString::fromUtf8(commandLine[i].data(), static_cast<qsizetype>(commandLine[i].size()));
    using dustrel::StartCommand;
    const StartCommand start = dustrel::CommandOf(arguments);
    const StartCommand wanted = first == "-u"   ? StartCommand::Uninstall
                                : first == "-h" ? StartCommand::Help
                                : first == "-a" || first == "-A" || first == "/a" || first == "/A"
                                    ? StartCommand::Unattended
                                    : StartCommand::Interactive;
    if (start != wanted)
        Mismatch("the start-up command is not the first argument's");
    return 0;
}
