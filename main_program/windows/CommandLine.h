#pragma once
// The arguments that make Dustrel a terminal program: "--help", "--version",
// "--list", the rule commands "--rules", "--add-rule" and "--remove-rule",
// "--sweep" and "--undo". They run before any window or display is needed and end
// the program; every other first argument goes on to the window's start-up
// ("-a", "-h", "-u", or interactive use), which without a display ends at
// once with a line on standard error (RunWithoutDisplay).

#include "main_program/engine/SweepRule.h"
#include "main_program/windows/SettingsStore.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QCoreApplication;

namespace dustrel {

// The user's language for the terminal's texts, while it lives: makes the
// application object the translations need when there is none yet (it asks
// for no display) and installs the translations.
class TerminalLanguage {
public:
    TerminalLanguage();
    ~TerminalLanguage();
    TerminalLanguage(const TerminalLanguage&) = delete;
    TerminalLanguage& operator=(const TerminalLanguage&) = delete;

private:
    std::unique_ptr<QCoreApplication> application_;
};

enum class TerminalCommand {
    None,    // not ours: the window's start-up decides
    Help,    // "--help"
    Version, // "--version"
    List,       // "--list" with "--null", "--json" or "--at DATE"
    Rules,      // "--rules"
    AddRule,    // "--add-rule LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]]"
    RemoveRule, // "--remove-rule N"
    Sweep,      // "--sweep" with "--trash" or "--for-good", "--yes", "--json"
    Undo,       // "--undo"
};
TerminalCommand TerminalCommandOf(const std::vector<std::string>& commandLine);

// The arguments after "--list": how each record ends ('\n', or NUL after
// "--null"), JSON lines ("--json"), the moment ages count to ("--at DATE",
// read against `now`), or the usage error's text when they cannot be taken.
struct ListArguments {
    char End = '\n';
    bool Json = false;
    std::optional<std::time_t> AgeMoment;
    std::optional<std::string> Error;
};
ListArguments ListArgumentsOf(const std::vector<std::string>& commandLine, std::time_t now);

// The arguments after "--sweep": into the trash (true) or for good (false)
// when one is given, else as the settings say; the question answered; JSON
// lines of what became of each file ("--json"); or the usage error's text.
struct SweepArguments {
    std::optional<bool> IntoTrash;
    bool Yes = false;
    bool Json = false;
    std::optional<std::string> Error;
};
SweepArguments SweepArgumentsOf(const std::vector<std::string>& commandLine);

// Exit codes of the terminal commands.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;       // an argument "--list" does not know, or output failed
inline constexpr int kExitRulesUnread = 2; // a rule or the settings could not be read
// The rule commands: a text, a number or the settings refused; nothing changed.
inline constexpr int kExitRuleRefused = 2;
// "--sweep": Confirm Delete is on and nobody can be asked; nothing deleted.
inline constexpr int kExitSweepRefused = 2;
// "--sweep" and "--undo": some files could not be deleted or restored.
inline constexpr int kExitSomeFailed = 3;
// Without a display: a window was asked for, or the option is unknown.
inline constexpr int kExitNoDisplay = 2;

std::string HelpText();
std::string VersionText();

// One record of "--list": the size in bytes, a tab, the last-write time in
// ISO 8601 local time with its offset, a tab, the path, and the end (a
// newline, or NUL for "--null"). The path comes last because it may hold
// tabs itself: everything after the second tab is the path.
std::string ListRecord(const std::string& path, std::int64_t size, std::time_t lastWrite, char end);

// A moment in ISO 8601 local time with its offset: "2027-02-01T09:30:00+01:00".
std::string IsoLocalTime(std::time_t moment);

// The text as valid UTF-8: each maximal ill-formed part of it (as the
// Unicode standard delimits them, and as Python's "replace" does) becomes
// one U+FFFD.
std::string ReplaceBadUtf8(std::string_view text);

// A JSON string of UTF-8 text (ReplaceBadUtf8 first): quotes, backslashes
// and every control character escaped, the C1 controls and the line and
// paragraph separators too, so that a record cannot work a terminal.
std::string JsonString(std::string_view text);

std::string Base64(std::string_view bytes);

// One object of "--list --json", a line: the path (with "path_bytes" in
// base64 when the path is no valid UTF-8), size, last-write time, the
// rule's number from 1, and why: the rule's own spec, age and size texts,
// and its exception when it has one.
std::string JsonRecord(const std::string& path, std::int64_t size, std::time_t lastWrite, std::size_t ruleNumber,
                       const SweepRule& rule);
// The line that ends a whole "--list --json".
std::string JsonTotals(std::uint64_t files, std::uint64_t bytes);

// The moment "--at DATE" counts ages to: that day (YYYY-MM-DD) at the time
// of day of `now`, local time. Ages are whole calendar days, so only the
// day decides what is found. Nothing for a text that is no such date.
std::optional<std::time_t> MomentOfDay(std::string_view date, std::time_t now);

// A rule text given on the command line that no rule can hold; the message
// is the one printed.
class RuleTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rule "--add-rule" adds: the texts read as the rule editor reads a
// row's texts, then written as its OK writes them. Missing texts are the
// editor's defaults for a new rule (no age, no size, subfolders included);
// blanks, "" or "None" for an age or size mean no criterion. A relative
// location is taken from the current folder. Throws EConvertError (an
// unreadable number, the editor's own error) or RuleTextError.
SweepRule RuleFromTexts(const std::vector<std::string>& texts, const std::string& currentFolder);

// The exception "--add-rule ... --except" stores: the text as given, or
// RuleTextError for a pattern that holds a "/" (names never do, so it could
// except nothing).
std::string ExceptFromText(const std::string& text);

// A line of "--rules": the five stored texts, tab-separated, as the rule
// list shows them, and the exception as a sixth only for a rule with one; a
// backslash, a tab or any other control character in a text shows as a C
// escape (\\, \t, \n, \033), so that every rule is one line of five fields
// (six with an exception).
std::string RuleLine(const SweepRule& rule);

// The path as ls shows a name on a terminal (its default there, the
// shell-escape quoting): as it is when nothing in it needs quoting, else in
// single quotes (double ones for a name whose only trouble is a quote), and
// every byte that is no printable character, invalid UTF-8 included, as a
// $'\t' or $'\033' escape. Nothing a name holds can then work the terminal.
std::string TerminalShownPath(std::string_view path);

// The exit code when the first argument is a terminal command; nothing when
// it is not (the command line is the program's, its name first). A
// question is read from `in`, and asked only when it is a terminal.
std::optional<int> RunTerminalCommand(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* err,
                                      std::FILE* in = stdin);

// The line a window start without a display prints.
inline constexpr std::string_view kNoDisplayText =
    "Dustrel: no display to open a window on; `Dustrel --help` lists what runs without one\n";
void WriteNoDisplay(std::FILE* err);

// What a first argument that needs a window does without a display: the
// line above for "-a" (and its other spellings), "-h", "-u", a word that
// is no option and no argument; "Dustrel: unknown option '--x'" for an
// option that is not ours. The exit code.
int RunWithoutDisplay(const std::vector<std::string>& commandLine, std::FILE* err);

} // namespace dustrel
