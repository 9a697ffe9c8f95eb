#include "main_program/windows/CommandLine.h"

#include "main_program/engine/SweepRun.h"
#include "main_program/windows/FirstShow.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/SettingsStore.h"

#include "platform/files/UserFormat.h"

#include <cstdlib>
#include <exception>
#include <string_view>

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
    ListWindow(std::vector<SweepRule> rules, std::FILE* out, char end) : rules_(std::move(rules)), out_(out), end_(end)
    {
    }

    std::vector<SweepRule> RuleRows() const override { return rules_; }
    void ClearResults() override {}
    void AppendResults(std::vector<FoundFileRow> rows) override
    {
        // The size and time the open check saw, as the result list has them.
        for (const FoundFileRow& row : rows)
            if (!Write(out_, ListRecord(row.Path, row.Size, static_cast<std::time_t>(row.LastWrite), end_)))
                failed_ = true;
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
    try {
        ListWindow window(SweepRulesOf(ReadSettings().Rules), out, end);
        NoProgress progress;
        SweepRun run(window, progress, SweepServices{});
        try {
            run.RunSweep();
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
           "                 its path, its size in bytes and its last-write time\n"
           "                 (ISO 8601, local time), separated by tabs; nothing is\n"
           "                 deleted\n"
           "  --list --null  the same, each record ended by NUL instead of a newline:\n"
           "                   Dustrel --list --null | cut -z -f1 | xargs -0 ls -l\n"
           "  --help         show this text\n"
           "  --version      show the version\n"
           "\n"
           "Only the first argument counts (and --null after --list); any other first\n"
           "argument opens the main window.\n"
           "--list ends with 0 when done, 1 for an unknown argument or when the list\n"
           "could not be written, and 2 when a rule or the settings could not be read\n"
           "(the reason goes to standard error).\n";
}

std::string VersionText()
{
    return std::string("Dustrel ") + DUSTREL_VERSION + "\n";
}

std::string ListRecord(const std::string& path, std::int64_t size, std::time_t lastWrite, char end)
{
    std::string record = path;
    record += '\t';
    record += std::to_string(size);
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
    record += end;
    return record;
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
