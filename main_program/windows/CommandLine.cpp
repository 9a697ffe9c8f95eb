#include "main_program/windows/CommandLine.h"

#include "main_program/engine/SweepRun.h"
#include "main_program/windows/FirstShow.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/SettingsStore.h"

#include "platform/files/UserFormat.h"

#include <cstdlib>
#include <exception>
#include <string_view>

#include <unistd.h>

namespace dustrel {

namespace {

constexpr std::string_view kNull = "--null";

std::string FirstArgument(const std::vector<std::string>& commandLine)
{
    return commandLine.size() > 1 ? commandLine[1] : std::string();
}

bool Write(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// The list has no window: the rows go straight out, and the run's status
// texts are kept only because the run reads its panel back at the end.
class ListWindow : public SweepWindow {
public:
    ListWindow(std::vector<SweepRule> rules, std::FILE* out, char end, bool terminal)
        : rules_(std::move(rules)),
          out_(out),
          end_(end),
          terminal_(terminal)
    {
    }

    std::vector<SweepRule> RuleRows() const override { return rules_; }
    void ClearResults() override {}
    void AppendResults(std::vector<FoundFileRow> rows) override
    {
        // The size and time the open check saw, as the result list has them.
        for (const FoundFileRow& row : rows) {
            const std::string path = terminal_ ? TerminalShownPath(row.Path) : row.Path;
            if (!Write(out_, ListRecord(path, row.Size, static_cast<std::time_t>(row.LastWrite), end_)))
                failed_ = true;
        }
    }
    std::string StatusPanelText(int panel) const override { return panel == 1 ? status_ : std::string(); }
    void SetStatusPanelText(int panel, std::string_view text) override
    {
        if (panel == 1)
            status_ = std::string(text);
    }
    void SetStartEnabled(bool) override {}

    bool Failed() const { return failed_; }

private:
    std::vector<SweepRule> rules_;
    std::FILE* out_;
    char end_;
    bool terminal_;
    std::string status_;
    bool failed_ = false;
};

class NoProgress : public SweepProgress {
public:
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetActivity(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void RepaintProgress() override {}
    InfoLabel* EntryLabel() override { return nullptr; }
};

int RunList(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* err)
{
    const ListArguments arguments = ListArgumentsOf(commandLine);
    if (arguments.Unknown) {
        Write(err, "Dustrel: unknown argument \"" + *arguments.Unknown + "\" after --list (see Dustrel --help)\n");
        return kExitUsage;
    }
    const char end = arguments.End;
    platform::SetUserFormat(SystemUserFormat());
    std::exception_ptr error;
    bool outputFailed = false;
    std::string unreadShortcuts;
    try {
        // A person reads a terminal, which acts on some bytes of a name;
        // a pipe or a file gets the bytes themselves.
        const bool terminal = ::isatty(::fileno(out)) == 1;
        // Listing only reads: not even the empty product key is made.
        ListWindow window(SweepRulesOf(ReadSettings(SettingsAccess::ReadOnly).Rules), out, end, terminal);
        NoProgress progress;
        SweepRun run(window, progress, SweepServices{});
        try {
            run.RunSweep();
        } catch (const UnreadableShortcuts& unread) {
            // Left out of the list, which is whole all the same.
            unreadShortcuts = unread.what();
        } catch (...) {
            // What was found before the rule that failed has been listed.
            outputFailed = window.Failed();
            throw;
        }
        outputFailed = window.Failed();
    } catch (...) {
        error = std::current_exception();
    }
    if (std::fflush(out) != 0 || std::ferror(out))
        outputFailed = true;
    if (!unreadShortcuts.empty())
        Write(err, unreadShortcuts + "\n");
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Write(err, std::string(e.what()) + "\n");
        } catch (...) {
            Write(err, "An unexpected error occurred\n");
        }
        return kExitRulesUnread;
    }
    if (outputFailed) {
        Write(err, "Dustrel: the list could not be written\n");
        return kExitUsage;
    }
    return kExitDone;
}

} // namespace

TerminalCommand TerminalCommandOf(const std::vector<std::string>& commandLine)
{
    const std::string first = FirstArgument(commandLine);
    if (first == "--help")
        return TerminalCommand::Help;
    if (first == "--version")
        return TerminalCommand::Version;
    if (first == "--list")
        return TerminalCommand::List;
    return TerminalCommand::None;
}

ListArguments ListArgumentsOf(const std::vector<std::string>& commandLine)
{
    ListArguments arguments;
    for (std::size_t i = 2; i < commandLine.size(); ++i) {
        if (commandLine[i] != kNull) {
            arguments.Unknown = commandLine[i];
            break;
        }
        arguments.End = '\0';
    }
    return arguments;
}

std::string HelpText()
{
    return "Usage: Dustrel [-a | -h | -u | --list [--null] | --help | --version]\n"
           "\n"
           "Dustrel sweeps the folders of its rule list for files to delete.\n"
           "\n"
           "  (nothing)      open the main window\n"
           "  -a             sweep, delete what is found (asking once when Confirm\n"
           "                 Delete is on) and close; -A, /a and /A do the same\n"
           "  -h             open only the help\n"
           "  -u             uninstall Dustrel\n"
           "  --list         sweep without a window and print one line per file found:\n"
           "                 its size in bytes, its last-write time (ISO 8601, local\n"
           "                 time) and its path, separated by tabs, the path last: it\n"
           "                 is all that follows the second tab, tabs included; nothing\n"
           "                 is deleted. On a terminal a name shows as ls shows it\n"
           "                 there (quoted in its shell-escape style, so that control\n"
           "                 characters show as $'\\033'); into a pipe or a file the\n"
           "                 path goes as its bytes are\n"
           "  --list --null  the same, each record ended by NUL instead of a newline,\n"
           "                 for names that hold a newline:\n"
           "                   Dustrel --list --null | cut -z -f3- | xargs -0 ls -l\n"
           "  --help         show this text\n"
           "  --version      show the version\n"
           "\n"
           "Only the first argument counts (and --null after --list); any other first\n"
           "argument opens the main window.\n"
           "--list ends with 0 when done, 1 for an unknown argument or when the list\n"
           "could not be written, and 2 when a rule or the settings could not be read\n"
           "(the reason goes to standard error). --list, --help and --version write no\n"
           "file, not even the settings.\n"
           "More in the manual page dustrel(1), where it is installed.\n";
}

std::string VersionText()
{
    return std::string("Dustrel ") + DUSTREL_VERSION + "\n";
}

std::string ListRecord(const std::string& path, std::int64_t size, std::time_t lastWrite, char end)
{
    std::string record = std::to_string(size);
    record += '\t';
    std::tm local{};
    char stamp[40] = "";
    if (localtime_r(&lastWrite, &local)) {
        char offset[8] = "";
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
        std::strftime(offset, sizeof offset, "%z", &local);
        record += stamp;
        // "+0100" as ISO 8601 writes it in a full stamp: "+01:00".
        const std::string_view zone(offset);
        if (zone.size() == 5) {
            record.append(zone.substr(0, 3));
            record += ':';
            record.append(zone.substr(3));
        }
    }
    record += '\t';
    record += path;
    record += end;
    return record;
}

std::string TerminalShownPath(std::string_view path)
{
    struct Piece {
        std::size_t length; // bytes of the path it covers
        bool printable;
    };
    // One character at a time: a valid UTF-8 sequence of a printable
    // character, or a single byte that is not one.
    const auto next = [&path](std::size_t at) -> Piece {
        const auto byte = static_cast<unsigned char>(path[at]);
        if (byte < 0x80)
            return {1, byte >= 0x20 && byte < 0x7f};
        std::size_t length = 0;
        char32_t code = 0;
        if (byte >= 0xc2 && byte <= 0xdf) {
            length = 2;
            code = byte & 0x1f;
        } else if (byte >= 0xe0 && byte <= 0xef) {
            length = 3;
            code = byte & 0x0f;
        } else if (byte >= 0xf0 && byte <= 0xf4) {
            length = 4;
            code = byte & 0x07;
        } else {
            return {1, false};
        }
        if (at + length > path.size())
            return {1, false};
        for (std::size_t i = 1; i < length; ++i) {
            const auto more = static_cast<unsigned char>(path[at + i]);
            if ((more & 0xc0) != 0x80)
                return {1, false};
            code = (code << 6) | (more & 0x3f);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return {1, false};
        // The C1 controls, and the line and paragraph separators, which
        // break a line as a newline does.
        const bool control = code <= 0x9f || code == 0x2028 || code == 0x2029;
        return {length, !control};
    };

    // Whether the name needs quotes at all, and whether double quotes do:
    // they serve a name whose only trouble is a single quote.
    bool quote = false;
    bool anyControl = false;
    bool singleQuote = false;
    bool doubleQuotesServe = true;
    for (std::size_t at = 0; at < path.size();) {
        const Piece piece = next(at);
        const char c = path[at];
        if (!piece.printable) {
            quote = anyControl = true;
        } else if (piece.length == 1) {
            const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
                               || std::string_view("%+,-./:@]_").find(c) != std::string_view::npos;
            const bool first = at == 0 && (c == '#' || c == '~');
            const bool alone = path.size() == 1 && (c == '{' || c == '}');
            if (c == '\'') {
                quote = singleQuote = true;
            } else if (c == ' ' || first) {
                quote = true;
            } else if (alone || std::string_view("!\"$&()*;<=>?[\\^`|").find(c) != std::string_view::npos) {
                quote = true;
                doubleQuotesServe = false;
            } else if (!plain) {
                doubleQuotesServe = false;
            }
        }
        at += piece.length;
    }
    if (!quote)
        return std::string(path);
    if (singleQuote && doubleQuotesServe && !anyControl)
        return '"' + std::string(path) + '"';

    std::string shown = "'";
    bool reopen = false; // after an escape, the next text opens its quotes again
    for (std::size_t at = 0; at < path.size();) {
        const Piece piece = next(at);
        if (piece.printable) {
            if (reopen)
                shown += '\'';
            reopen = false;
            if (path[at] == '\'')
                shown += "'\\''";
            else
                shown.append(path.substr(at, piece.length));
            at += piece.length;
            continue;
        }
        // A run of such bytes shares one $'...' between the quoted text.
        shown += "'$'";
        for (; at < path.size() && !next(at).printable; ++at) {
            const auto byte = static_cast<unsigned char>(path[at]);
            const char* letter = nullptr;
            switch (byte) {
            case '\a': letter = "\\a"; break;
            case '\b': letter = "\\b"; break;
            case '\f': letter = "\\f"; break;
            case '\n': letter = "\\n"; break;
            case '\r': letter = "\\r"; break;
            case '\t': letter = "\\t"; break;
            case '\v': letter = "\\v"; break;
            default: break;
            }
            if (letter) {
                shown += letter;
            } else {
                shown += '\\';
                shown += static_cast<char>('0' + (byte >> 6));
                shown += static_cast<char>('0' + ((byte >> 3) & 7));
                shown += static_cast<char>('0' + (byte & 7));
            }
        }
        shown += '\'';
        reopen = true;
    }
    if (!reopen)
        shown += '\'';
    return shown;
}

std::optional<int> RunTerminalCommand(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* err)
{
    switch (TerminalCommandOf(commandLine)) {
    case TerminalCommand::None: return std::nullopt;
    case TerminalCommand::Help: return Write(out, HelpText()) && std::fflush(out) == 0 ? kExitDone : kExitUsage;
    case TerminalCommand::Version: return Write(out, VersionText()) && std::fflush(out) == 0 ? kExitDone : kExitUsage;
    case TerminalCommand::List: return RunList(commandLine, out, err);
    }
    return std::nullopt;
}

} // namespace dustrel
