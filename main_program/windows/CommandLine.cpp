/*
 * Runs the commands that need no window and prints what they find or do. RunTerminalCommand picks
 * the command from the first argument, installs the translations and hands over to one Run
 * function, whose result is the exit code. The listing and the sweep let a SweepSession work
 * through the stored rules and take its rows through a SweepReport of their own. The two commands
 * that edit rules share ChangeRules, which holds the settings key open from the read to the write.
 * Records go to the out stream, messages to err.
 */
#include "main_program/windows/CommandLine.h"

#include "main_program/engine/NameExceptions.h"
#include "main_program/engine/SweepSession.h"
#include "main_program/windows/FirstShow.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/SettingsStore.h"
#include "main_program/windows/SweepNotice.h"

#include "platform/files/Unicode.h"
#include "platform/files/UserFormat.h"
#include "platform/language/Translations.h"
#include "platform/registry/Registry.h"
#include "platform/wording/UserText.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace dustrel {

namespace {

constexpr std::string_view kNull = "--null";
constexpr std::string_view kJson = "--json";
constexpr std::string_view kAt = "--at";

// Index 0 is the program itself, so a command line of one entry or none gives an empty string,
// which matches no command.
std::string FirstArgument(const std::vector<std::string>& commandLine)
{
    return commandLine.size() > 1 ? commandLine[1] : std::string();
}

// True means that stdio took all the bytes, which may still lie in its buffer. A full disk can
// show as late as the flush, so callers that must know whether the output arrived also look at
// fflush() and ferror().
bool Write(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// A terminal text in the user's language, as UTF-8. %1 and %2 take the
// values in one pass, byte for byte: a name or an argument is bytes and may
// hold a '%' of its own, or bytes that are no UTF-8.
std::string Said(const char* text, const std::vector<std::string>& values = {})
{
    // The lookup key is the English text with its %1 and %2 still in place, so the values go in
    // after the translation; a text put together beforehand would find none.
    return platform::WithValues(QCoreApplication::translate("dustrel::CommandLine", text).toStdString(), values);
}

// How "--list" writes its rows.
struct ListOptions {
    // Turned to '\0' by --null. JSON lines do not use it, as JsonRecord ends its own line.
    char end = '\n';
    bool json = false;
    // Empty unless --at gave a date; RunList hands it to the session before the sweep starts.
    std::optional<std::time_t> ageMoment;
};

// The session's rows go straight out as each rule's are found, numbered by
// their rule; the session keeps none of them.
class ListPrinter : public SweepReport {
public:
    ListPrinter(std::FILE* out, const ListOptions& options, bool terminal, const std::vector<SweepRule>& rules)
        : out_(out),
          options_(options),
          terminal_(terminal),
          rules_(rules)
    {
    }

    // `rule` counts from 0 and indexes rules_; the record shows rule + 1, the same number that
    // --remove-rule takes.
    void RowsFound(std::size_t rule, const std::vector<FoundFileRow>& rows) override
    {
        // The size and time the open check saw, as the result list has them.
        for (const FoundFileRow& row : rows) {
            const auto lastWrite = static_cast<std::time_t>(row.LastWrite);
            std::string record;
            // JSON takes the raw path even on a terminal: JsonString escapes control characters
            // itself, and "path_bytes" has to hold the true bytes. The tabbed record escapes
            // nothing, so for a terminal the path goes through TerminalShownPath first.
            if (options_.json)
                record = JsonRecord(row.Path, row.Size, lastWrite, rule + 1, rules_[rule]);
            else
                record = ListRecord(terminal_ ? TerminalShownPath(row.Path) : row.Path, row.Size, lastWrite,
                                    options_.end);
            // A failed write is remembered and does not stop the sweep; RunList asks Failed() at
            // the end and turns it into the exit code.
            if (!Write(out_, record))
                failed_ = true;
            ++files_;
            // A negative size counts as 0. Cast straight to unsigned, a -1 would add almost 2^64
            // to the total.
            bytes_ += static_cast<std::uint64_t>(std::max<std::int64_t>(row.Size, 0));
        }
    }

    bool Failed() const { return failed_; }
    std::uint64_t Files() const { return files_; }
    std::uint64_t Bytes() const { return bytes_; }

private:
    std::FILE* out_;
    ListOptions options_;
    bool terminal_;
    // Kept by reference, so the vector has to outlive the printer and keep its order while the
    // sweep runs: RowsFound looks each rule up by its index.
    const std::vector<SweepRule>& rules_;
    bool failed_ = false;
    std::uint64_t files_ = 0;
    std::uint64_t bytes_ = 0;
};

// `text` arrives already translated and goes into the frame as a value. The exit code is returned
// so that a caller can print and leave in one statement.
int UsageError(std::FILE* err, const std::string& text)
{
    Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: %1 (see Dustrel --help)\n"), {text}));
    return kExitUsage;
}

// Anything thrown while reading or sweeping is held in `error` until the output has been flushed,
// so the records found before a failure reach the reader ahead of the message about it. A failed
// sweep decides the exit code before a failed write does.
int RunList(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* err)
{
    // The present time goes along because --at changes the day alone and keeps the time of day.
    const ListArguments arguments = ListArgumentsOf(commandLine, std::time(nullptr));
    if (arguments.Error)
        return UsageError(err, *arguments.Error);
    ListOptions options;
    options.end = arguments.End;
    options.json = arguments.Json;
    options.ageMoment = arguments.AgeMoment;
    platform::SetUserFormat(SystemUserFormat());
    std::exception_ptr error;
    bool outputFailed = false;
    std::vector<std::string> unreadShortcuts;
    try {
        // A person reads a terminal, which acts on some bytes of a name;
        // a pipe or a file gets the bytes themselves.
        const bool terminal = ::isatty(::fileno(out)) == 1;
        // Listing only reads: not even the empty product key is made.
        std::vector<KeptPlace> kept;
        // The rules, the printer and the session are declared in the order in which each refers to
        // the one before. Locals are destroyed in reverse, so no reference outlives its target.
        // `kept` is filled here and moved into the session below, after which it is not to be
        // read.
        const std::vector<SweepRule> rules = ReadSettings(SettingsAccess::ReadOnly, &kept).Rules;
        ListPrinter printer(out, options, terminal, rules);
        SweepSession session(printer);
        // Without kept rows the session has nothing to add up afterwards; the totals come from the
        // printer's own counts.
        session.SetKeepRows(false);
        session.SetKeptPlaces(std::move(kept));
        // Listed as found: the memory a listing takes does not grow with
        // the files it lists.
        session.SetExamineAsFound(kListedAtOnce);
        session.FileScan().AgeMoment = options.ageMoment;
        // The inner try lets a sweep with unreadable shortcuts go on to the totals and to
        // kExitDone. Any other exception is thrown on to the outer handler, which skips the totals
        // line.
        try {
            session.Sweep(rules);
        } catch (const UnreadableShortcuts& unread) {
            // Left out of the list, which is whole all the same.
            unreadShortcuts = unread.Reasons();
        } catch (...) {
            // What was found before the rule that failed has been listed.
            outputFailed = printer.Failed();
            throw;
        }
        // The totals come only with a whole list: their line tells a
        // reader that nothing stopped it.
        if (options.json && !Write(out, JsonTotals(printer.Files(), printer.Bytes())))
            outputFailed = true;
        outputFailed = outputFailed || printer.Failed();
    } catch (...) {
        error = std::current_exception();
    }
    // Done after an exception too. The flush brings out errors of bytes that were still buffered,
    // and ferror() tells of earlier ones.
    if (std::fflush(out) != 0 || std::ferror(out))
        outputFailed = true;
    // The reasons were copied out of the caught exception, which is gone by now. A new one is made
    // just for the wording of its what().
    if (!unreadShortcuts.empty())
        Write(err, std::string(UnreadableShortcuts(std::move(unreadShortcuts)).what()) + "\n");
    // Thrown again to get at its type: a std::exception has a message of its own, anything else
    // gets the general one. The return comes before outputFailed is looked at.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Write(err, std::string(e.what()) + "\n");
        } catch (...) {
            Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "An unexpected error occurred\n")));
        }
        return kExitRulesUnread;
    }
    if (outputFailed) {
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: the list could not be written\n")));
        return kExitUsage;
    }
    return kExitDone;
}

// Unlike UsageError this adds no pointer to --help and returns kExitRuleRefused. RunAddRule and
// RunRemoveRule use it for a wrong number of arguments as well, and put their own pointer in the
// text.
int Refused(std::FILE* err, const std::string& text)
{
    Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: %1\n"), {text}));
    return kExitRuleRefused;
}

// The settings' own error, with what the registry said on a line of its own.
int SettingsRefused(std::FILE* err, const std::exception& error)
{
    std::string text = error.what();
    // The cast gives null for an error of another type, which then prints its what() alone.
    if (const auto* write = dynamic_cast<const SettingsWriteError*>(&error); write && !write->Detail().empty())
        text += "\n" + write->Detail();
    Write(err, text + "\n");
    return kExitRuleRefused;
}

int RunRules(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* err)
{
    if (commandLine.size() > 2)
        return UsageError(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "unknown argument \"%1\" after --rules"),
                                    {commandLine[2]}));
    std::vector<SweepRule> rules;
    try {
        rules = ReadSettings(SettingsAccess::ReadOnly).Rules;
    } catch (const std::exception& e) {
        return SettingsRefused(err, e);
    }
    bool written = true;
    // Write stands left of the && so that the remaining lines are still tried after one has
    // failed, while the failure stays in `written`.
    for (const SweepRule& rule : rules)
        written = Write(out, RuleLine(rule)) && written;
    if (!written || std::fflush(out) != 0 || std::ferror(out)) {
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: the rule list could not be written\n")));
        return kExitUsage;
    }
    return kExitDone;
}

// Changes the stored rule list as a closing window saves it: under the
// hive's exclusive lock from the read to the write, so that no other
// program's change comes between. A damaged hive is never written over.
// `change` edits the rules, or says why it cannot (nothing is written).
int ChangeRules(const std::function<std::optional<std::string>(std::vector<SweepRule>&)>& change, bool create,
                std::FILE* err)
{
    // `create` is true for --add-rule, which may make the key on a first run, and false for
    // --remove-rule, which has no reason to make one.
    platform::RegistryError error;
    platform::RegistryKey held = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser, kProductKey,
                                                             platform::RegistryAccess::Write, create, error);
    // A missing key is let through: `change` then runs on whatever ReadSettings returns and can
    // word the refusal itself. Other errors, such as a key that cannot be opened for writing, end
    // the command before anything is read.
    if (!held.IsOpen() && error.Kind != platform::RegistryErrorKind::NotFound) {
        Write(err, error.Message + "\n");
        return kExitRuleRefused;
    }
    try {
        // Read in the held session: no other key is opened, nothing is made.
        StoredSettings settings = ReadSettings(SettingsAccess::ReadOnly);
        // `change` edits settings.Rules in place. A refusal returns ahead of WriteSettings, so
        // edits it may have begun are dropped with the local copy.
        if (const std::optional<std::string> refusal = change(settings.Rules))
            return Refused(err, *refusal);
        // The rule list and the options as read; the window's layout stays.
        WriteSettings(settings, false);
    } catch (const std::exception& e) {
        return SettingsRefused(err, e);
    }
    // Closing reports errors of its own, so success is told only after it. An error here means
    // kExitRuleRefused although WriteSettings returned normally.
    if (!held.Close(error)) {
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: the rule list could not be saved\n"))
                       + error.Message + "\n");
        return kExitRuleRefused;
    }
    return kExitDone;
}

// The folder against which a relative LOCATION is read; RuleFromTexts puts it in front.
std::string CurrentFolder()
{
    std::string folder(4096, '\0');
    // ERANGE says that the buffer is too small, so it doubles from 4096 to 8192 and on until the
    // path fits. Any other error, such as a current folder that has been removed, gives "/".
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            return "/";
        folder.resize(folder.size() * 2);
    }
    // getcwd() ends the path with a NUL and leaves the rest of the buffer as padding. Without this
    // cut the padding would end up inside the rule's location.
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return folder;
}

// Takes --except out of the texts, builds the rule from the others and appends it through
// ChangeRules. begin() + 2 stays within the vector because the command is chosen only when
// commandLine[1] exists.
int RunAddRule(const std::vector<std::string>& commandLine, std::FILE* err)
{
    // "--except PATTERNS" may stand anywhere among the texts.
    std::vector<std::string> texts(commandLine.begin() + 2, commandLine.end());
    std::optional<std::string> except;
    // The index moves only past texts that stay, as after an erase the next text stands at the
    // same place. With "/tmp", "--except", "*.keep", "*.log" the pair at 1 and 2 goes, and index 1
    // then holds "*.log".
    for (std::size_t i = 0; i < texts.size();) {
        if (texts[i] != "--except") {
            ++i;
            continue;
        }
        // Refuses a second --except and one with nothing after it; the second test also keeps
        // texts[i + 1] below inside the vector.
        if (except || i + 1 >= texts.size())
            return Refused(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "--except takes one text of name "
                                                                               "patterns separated by ';' (see "
                                                                               "Dustrel --help)")));
        except = texts[i + 1];
        texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i), texts.begin() + static_cast<std::ptrdiff_t>(i + 2));
    }
    // Counted once the exception is out: the location and the spec must be there, and age, size
    // and subfolders may follow.
    if (texts.size() < 2 || texts.size() > 5)
        return Refused(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
                                                   "--add-rule takes LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]] "
                                                   "[--except PATTERNS] (see Dustrel --help)")));
    platform::SetUserFormat(SystemUserFormat());
    SweepRule rule;
    try {
        // The whole rule is built and checked before the settings key is opened, so a text that
        // cannot be taken changes nothing and holds no lock.
        rule = RuleFromTexts(texts, CurrentFolder());
        if (except)
            rule.Except = ExceptFromText(*except);
    } catch (const std::exception& e) {
        return Refused(err, e.what());
    }
    const int code = ChangeRules(
        [&rule](std::vector<SweepRule>& rules) -> std::optional<std::string> {
            rules.push_back(rule);
            return std::nullopt;
        },
        true, err);
    // Added all the same, as the editor adds it; the warning the rule list
    // shows beside it is said here.
    const QString hint = RuleLocationHint(rule);
    // Said only for a rule that was stored. The hint comes in parts divided by '|': section(...,
    // 1) drops the first part and keeps all that follows, later '|' characters included.
    if (code == kExitDone && !hint.isEmpty())
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: %1\n"),
                        {hint.section(QLatin1Char('|'), 1).toStdString()}));
    return code;
}

// The number is parsed here but judged inside the change, because the refusal also says how many
// rules there are, which is known only once the list has been read.
int RunRemoveRule(const std::vector<std::string>& commandLine, std::FILE* err)
{
    if (commandLine.size() != 3)
        return Refused(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
                                                   "--remove-rule takes the number of one rule, from 1 (see Dustrel "
                                                   "--rules)")));
    const std::string& text = commandLine[2];
    std::size_t number = 0;
    // from_chars() takes digits alone: "+2", " 2" and "-1" fail, and a number too large for size_t
    // gives an error status. "2x" is read as 2 but stops before the end, which is why `readable`
    // also compares the end pointer.
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
    const bool readable = !text.empty() && status == std::errc() && end == text.data() + text.size();
    return ChangeRules(
        [&](std::vector<SweepRule>& rules) -> std::optional<std::string> {
            // With an empty list no number passes, as 1 is already above the size of 0.
            if (!readable || number < 1 || number > rules.size()) {
                const std::string count =
                    rules.empty()       ? Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "the rule list is empty"))
                    : rules.size() == 1 ? Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "there is only rule 1"))
                                        : Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "the rules are 1 to %1"),
                                               {std::to_string(rules.size())});
                return Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
                                              "there is no rule '%1': %2 (see Dustrel --rules)"),
                            {text, count});
            }
            // Rule 3 is element 2; the range test above keeps the iterator inside the list.
            rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(number - 1));
            return std::nullopt;
        },
        false, err);
}

// Flushed at once, so that a message on a buffered stream shows before the next step begins.
bool WriteLine(std::FILE* stream, const QString& text)
{
    const bool written = Write(stream, text.toStdString() + "\n");
    std::fflush(stream);
    return written;
}

// Whether a session bus may answer: the one named, or the user manager's
// socket, where the bus library looks when none is named.
bool SessionBusThere()
{
    // A variable that is set but empty counts as not set, and the search goes on to the runtime
    // folder.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    // The path must be a socket; a plain file named "bus" is not enough. Nothing is connected to,
    // so true means only that an attempt is worth making.
    struct stat status {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Reads the answer to a question asked on the terminal: yes only for a
// line that says so, in English or in the language the question was asked
// in ("j", "ja"; "o", "oui"), as the letter or word, its capital or the
// word in capitals.
bool AnsweredYes(std::FILE* in)
{
    // Reads up to the newline or the end of input, whichever comes first. Closed input gives an
    // empty answer and so counts as no.
    std::string line;
    // `c` is an int because EOF has to stay distinct from the byte 0xff.
    for (int c; (c = std::fgetc(in)) != EOF && c != '\n';)
        line += static_cast<char>(c);
    // Blanks at both ends and a carriage return do not count: " Yes \r" is read as "Yes". A line
    // of nothing else gives npos, which is tested before substr() would throw on it.
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::size_t last = line.find_last_not_of(" \t\r");
    const QString answer =
        QString::fromLocal8Bit(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
    const QString yes[] = {
        QStringLiteral("y"),
        QStringLiteral("yes"),
        //: The letter that answers the terminal's question with yes, as in its "[y/N]".
        QCoreApplication::translate("dustrel::CommandLine", "y"),
        //: The word that answers the terminal's question with yes.
        QCoreApplication::translate("dustrel::CommandLine", "yes"),
    };
    // For "yes" the forms "yes", "Yes" and "YES" are taken, but not "yEs". The isEmpty() test
    // keeps an empty translation from turning a bare Enter into a yes.
    for (const QString& word : yes) {
        const QString capital = word.left(1).toUpper() + word.mid(1);
        if (!word.isEmpty() && (answer == word || answer == capital || answer == word.toUpper()))
            return true;
    }
    return false;
}

// What "--sweep --json" needs to know of each file: the rule that found it
// (the rows come in the order the session keeps them) and, when it could
// not be deleted, why. Failures come in the rows' order too.
class SweepRecorder : public SweepReport {
public:
    // `rule` counts from 0. `error` stays empty for a file that was not reported as failed; a 0 in
    // it is a failure without a known reason.
    struct Found {
        FoundFileRow row;
        std::size_t rule = 0;
        std::optional<int> error;
    };

    // Rows are copied only after Record(true). Without --json nobody reads them back, so a plain
    // sweep is spared the second copy.
    void RowsFound(std::size_t rule, const std::vector<FoundFileRow>& rows) override
    {
        if (!record_)
            return;
        for (const FoundFileRow& row : rows)
            found_.push_back({row, rule, std::nullopt});
    }

    void FileNotDeleted(const FoundFileRow& row, int error) override
    {
        if (!record_)
            return;
        // Walks forward to the failed row. With a, b and c found and b failing, the cursor passes
        // a, marks b and stops at c, which keeps its empty error. This rests on failures coming in
        // the order of the rows: one out of order would run the cursor to the end.
        while (next_ < found_.size() && found_[next_].row.Path != row.Path)
            ++next_;
        if (next_ < found_.size())
            found_[next_++].error = error;
    }

    void Record(bool record) { record_ = record; }
    const std::vector<Found>& FoundFiles() const { return found_; }

private:
    bool record_ = false;
    std::vector<Found> found_;
    // The first row not yet passed by a failure. It does not go back, so matching all failures
    // takes one walk through found_ however many there are.
    std::size_t next_ = 0;
};

// The lines of "--sweep --json": each file as "--list --json" has it, with
// what became of it, and the totals.
bool WriteSweepJson(std::FILE* out, const SweepRecorder& recorder, const std::vector<SweepRule>& rules,
                    bool intoTrash)
{
    bool written = true;
    std::uint64_t bytes = 0;
    std::size_t failed = 0;
    // `rules` must be the list the sweep ran on, in the same order, as found.rule indexes it.
    // Files that could not be deleted are listed as well and count in both the number of files and
    // the bytes.
    for (const SweepRecorder::Found& found : recorder.FoundFiles()) {
        std::string record = JsonRecord(found.row.Path, found.row.Size, static_cast<std::time_t>(found.row.LastWrite),
                                        found.rule + 1, rules[found.rule]);
        // JsonRecord ends in "}}" and a newline. Cutting two characters leaves the brace that
        // closes "why" and reopens the outer object, so that the outcome can be added as a further
        // field. A change to that ending has to be made here too.
        record.resize(record.size() - 2); // "}\n"
        // An error code of 0 has no reason to look up and is written as "unknown".
        if (found.error) {
            ++failed;
            // Read by programs: in English whatever the user's language.
            const std::string reason =
                *found.error == 0 ? std::string("unknown") : EnglishFailureReason(*found.error).toStdString();
            record += ", \"outcome\": \"failed\", \"reason\": " + JsonString(reason) + "}\n";
        } else {
            record += intoTrash ? ", \"outcome\": \"trashed\"}\n" : ", \"outcome\": \"deleted\"}\n";
        }
        written = Write(out, record) && written;
        bytes += static_cast<std::uint64_t>(std::max<std::int64_t>(found.row.Size, 0));
    }
    std::string totals = JsonTotals(recorder.FoundFiles().size(), bytes);
    // The same cut on the totals: {"files": 2, "bytes": 30} loses its closing brace and newline
    // and becomes {"files": 2, "bytes": 30, "failed": 1}.
    totals.resize(totals.size() - 2);
    totals += ", \"failed\": " + std::to_string(failed) + "}\n";
    written = Write(out, totals) && written;
    // The flush stands first so that it is done even when an earlier write has failed.
    return std::fflush(out) == 0 && !std::ferror(out) && written;
}

// Nothing is deleted before DeleteAll, so each return ahead of it leaves the files found as they
// are. Once the deletion has run to its end, the exit code tells what it did, and a JSON list that
// could not be written changes only the messages.
int RunSweep(const std::vector<std::string>& commandLine, std::FILE* in, std::FILE* out, std::FILE* err)
{
    const SweepArguments arguments = SweepArgumentsOf(commandLine);
    if (arguments.Error)
        return UsageError(err, *arguments.Error);
    platform::SetUserFormat(SystemUserFormat());
    StoredSettings settings;
    std::vector<KeptPlace> kept;
    try {
        // The sweep itself makes nothing in the settings; the deletion
        // writes only the record of the last deletion.
        settings = ReadSettings(SettingsAccess::ReadOnly, &kept);
    } catch (const std::exception& e) {
        Write(err, std::string(e.what()) + "\n");
        return kExitRulesUnread;
    }
    // --trash or --for-good wins over the stored Recycle option. It is settled before the sweep
    // because the text for an empty result needs it too.
    const bool intoTrash = arguments.IntoTrash.value_or(settings.Recycle);
    SweepRecorder report;
    // Has to come before Sweep, since the recorder drops the rows it is given while recording is
    // off.
    report.Record(arguments.Json);
    SweepSession session(report);
    session.SetKeptPlaces(std::move(kept));
    std::vector<std::string> leftOut;
    // leftOut is handed over before the sweep and read after it, so it has to stay in place in
    // between. The rules it names are told on err, so that a short result is not taken for a whole
    // one.
    session.SetLeaveOut(LeaveOutWholeSystemFolders(leftOut));
    std::vector<std::string> unreadShortcuts;
    try {
        session.Sweep(settings.Rules);
    } catch (const UnreadableShortcuts& unread) {
        // Left out of what is deleted; the rest goes all the same.
        unreadShortcuts = unread.Reasons();
    } catch (const std::exception& e) {
        Write(err, std::string(e.what()) + "\n");
        return kExitRulesUnread;
    }
    if (!leftOut.empty()) {
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: %1\n"),
                        {LeftOutRulesText(leftOut).toStdString()}));
        std::fflush(err);
    }
    if (!unreadShortcuts.empty())
        Write(err, std::string(UnreadableShortcuts(std::move(unreadShortcuts)).what()) + "\n");
    // The session's total counts selected rows, so everything is selected first; the question
    // below then speaks of all that was found.
    session.SelectAll();
    const FileTotal found = session.SelectedTotal();
    // Finding nothing is a success and is told before any question is asked. With --json the
    // reader still gets the totals object, with 0 files.
    if (found.files == 0) {
        WriteLine(err, ConfirmDetailText(found, intoTrash));
        if (arguments.Json && !WriteSweepJson(out, report, settings.Rules, intoTrash)) {
            Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: the list could not be written\n")));
            return kExitUsage;
        }
        return kExitDone;
    }
    // Asked only when the Confirm option is on and --yes was not given; with the option off the
    // sweep goes straight to the deletion.
    if (settings.Confirm && !arguments.Yes) {
        // The input is tested and not the output, since that is where the answer would come from.
        // Without this test a piped line could be read as consent to the deletion.
        if (::isatty(::fileno(in)) != 1) {
            WriteLine(err, QCoreApplication::translate("dustrel::CommandLine",
                                                       "Dustrel: nothing was deleted: Confirm Delete is on and no "
                                                       "terminal is there to ask (--yes answers the question)"));
            return kExitSweepRefused;
        }
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Delete %1 found by Dustrel? [y/N] "),
                        {FilesAndSizeText(found).toStdString()}));
        std::fflush(err);
        // A no is a choice and not a failure, hence kExitDone. No JSON lines are written in this
        // case, as no file has an outcome to report.
        if (!AnsweredYes(in)) {
            WriteLine(err, QCoreApplication::translate("dustrel::CommandLine", "Nothing was deleted."));
            return kExitDone;
        }
    }
    DeletionSummary summary;
    try {
        // The files are handled one by one, so an exception here can leave a part of them deleted;
        // the code is therefore kExitSomeFailed and not one that says nothing was touched.
        summary = session.DeleteAll(intoTrash);
    } catch (const std::exception& e) {
        // The pass stopped part of the way: what went before it is gone.
        Write(err, std::string(e.what()) + "\n");
        return kExitSomeFailed;
    }
    // The summary goes to err, which leaves the out stream to the JSON lines alone.
    WriteLine(err, DeletionSummaryText(summary));
    // The files are gone all the same: the exit code says what the
    // deletion did, the line on standard error that the list is short.
    if (arguments.Json && !WriteSweepJson(out, report, settings.Rules, intoTrash))
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: the list could not be written\n")));
    // The desktop offers Undo for a sweep nobody watched, as after "-a".
    if (SessionBusThere())
        TellDesktopAfterSweep(summary);
    return summary.failed > 0 ? kExitSomeFailed : kExitDone;
}

int RunUndo(const std::vector<std::string>& commandLine, std::FILE* err)
{
    if (commandLine.size() > 2)
        return UsageError(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "unknown argument \"%1\" after --undo"),
                                    {commandLine[2]}));
    // A session needs a report to talk to. The plain base class will do, as the undo takes its
    // result from the outcome that is returned.
    SweepReport report;
    SweepSession session(report);
    // The record is looked at before the undo so that a damaged one gets a message and an exit
    // code of its own and is not mistaken for having nothing to undo.
    const LastDeletion record = session.CheckLastDeletion();
    if (record.state == LastDeletion::State::Damaged) {
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
                                          "Dustrel: the record of the last deletion cannot be used (%1). It has been "
                                          "set aside; nothing in the trash was touched.\n"),
                        {record.error}));
        return kExitRulesUnread;
    }
    // The undo runs only on a record that was read. A record in any other state and an undo that
    // returns nothing both end in the same message and in kExitDone.
    const std::optional<UndoOutcome> outcome =
        record.state == LastDeletion::State::Read ? session.UndoLastDeletion() : std::nullopt;
    if (!outcome) {
        WriteLine(err, QCoreApplication::translate("dustrel::CommandLine",
                                                   "Nothing to undo: no deletion into the trash is on record."));
        return kExitDone;
    }
    WriteLine(err, RestoreSummaryText(outcome->restored, outcome->failed));
    return outcome->failed > 0 ? kExitSomeFailed : kExitDone;
}

// A byte's range as the second to fourth byte of a UTF-8 sequence that
// begins with lead; the lead's length is the number of them plus one.
struct Continuation {
    unsigned char low, high;
};

// Returns 0 for a byte that can begin no sequence: 0x80 to 0xc1 and 0xf5 to 0xff. `first` receives
// the range of the second byte, narrowed after four leads: 0xe0 and 0xf0 shut out overlong forms,
// 0xed the surrogates from U+D800 to U+DFFF, and 0xf4 whatever lies above U+10FFFF.
std::size_t SequenceLength(unsigned char lead, Continuation& first)
{
    first = {0x80, 0xbf};
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef) {
        if (lead == 0xe0)
            first = {0xa0, 0xbf};
        else if (lead == 0xed)
            first = {0x80, 0x9f};
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        if (lead == 0xf0)
            first = {0x90, 0xbf};
        else if (lead == 0xf4)
            first = {0x80, 0x8f};
        return 4;
    }
    return 0;
}

// The UTF-8 sequence at `at`, or the maximal ill-formed part there.
struct Utf8Part {
    std::size_t length;
    bool valid;
};

// `at` must lie inside the text. The length is at least 1, so callers that step by it get on with
// any bytes. For e2 82 41 it returns length 2, not valid: the third byte does not continue the
// sequence and begins the next part.
Utf8Part Utf8PartAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {1, true};
    Continuation range{};
    const std::size_t length = SequenceLength(lead, range);
    std::size_t taken = 1;
    while (length != 0 && taken < length && at + taken < text.size()) {
        const auto more = static_cast<unsigned char>(text[at + taken]);
        if (more < range.low || more > range.high)
            break;
        ++taken;
        // The narrowed range holds for the second byte alone; those after it may be anything from
        // 0x80 to 0xbf.
        range = {0x80, 0xbf};
    }
    return {taken, length != 0 && taken == length};
}

// True for an empty text too. Only the space counts as blank here; a tab does not.
bool Blank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The comparison a criterion text begins with, as a person reads it.
TFileCompType LeadingComparison(std::string_view text)
{
    // A text of blanks gives npos, which min() turns into its length, so the view becomes empty
    // and the result is fctNone.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    // The two-character signs are tried first, as ">=" also begins with ">".
    if (text.starts_with(">="))
        return TFileCompType::fctGreaterThanOrEqual;
    if (text.starts_with("<="))
        return TFileCompType::fctLessThanOrEqual;
    if (text.starts_with('>'))
        return TFileCompType::fctGreaterThan;
    if (text.starts_with('<'))
        return TFileCompType::fctLessThan;
    if (text.starts_with('='))
        return TFileCompType::fctEqual;
    return TFileCompType::fctNone;
}

} // namespace

// The first argument has to match as a whole: "--List" or "--sweep=x" gives None, which lets
// start-up go on to its other ways.
TerminalCommand TerminalCommandOf(const std::vector<std::string>& commandLine)
{
    const std::string first = FirstArgument(commandLine);
    if (first == "--help")
        return TerminalCommand::Help;
    if (first == "--version")
        return TerminalCommand::Version;
    if (first == "--list")
        return TerminalCommand::List;
    if (first == "--rules")
        return TerminalCommand::Rules;
    if (first == "--add-rule")
        return TerminalCommand::AddRule;
    if (first == "--remove-rule")
        return TerminalCommand::RemoveRule;
    if (first == "--sweep")
        return TerminalCommand::Sweep;
    if (first == "--undo")
        return TerminalCommand::Undo;
    return TerminalCommand::None;
}

// Arguments are read from index 2, after the program and "--list". The loop ends at the first
// error, so the message names the earliest argument that is wrong. Options may be repeated, and
// the last --at counts.
ListArguments ListArgumentsOf(const std::vector<std::string>& commandLine, std::time_t now)
{
    ListArguments arguments;
    for (std::size_t i = 2; i < commandLine.size() && !arguments.Error; ++i) {
        const std::string& argument = commandLine[i];
        if (argument == kNull) {
            arguments.End = '\0';
        } else if (argument == kJson) {
            arguments.Json = true;
        } else if (argument == kAt) {
            if (i + 1 >= commandLine.size()) {
                arguments.Error =
                    Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "--at needs a date, such as 2027-02-01,"));
                break;
            }
            // Steps over the date, which the loop would otherwise take for an unknown argument.
            // MomentOfDay returns nothing for a text that is no date.
            const std::string& date = commandLine[++i];
            arguments.AgeMoment = MomentOfDay(date, now);
            if (!arguments.AgeMoment)
                arguments.Error =
                    Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "'%1' is no date; --at takes one as 2027-02-01"),
                         {date});
        } else {
            arguments.Error =
                Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "unknown argument \"%1\" after --list"), {argument});
        }
    }
    // Tested after the loop because the two options may come in either order; an error found
    // earlier keeps its place.
    if (!arguments.Error && arguments.End == '\0' && arguments.Json)
        arguments.Error = Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
                                                 "--json and --null do not go together: a JSON line holds any name"));
    return arguments;
}

SweepArguments SweepArgumentsOf(const std::vector<std::string>& commandLine)
{
    SweepArguments arguments;
    for (std::size_t i = 2; i < commandLine.size(); ++i) {
        const std::string& argument = commandLine[i];
        const bool trash = argument == "--trash";
        if (trash || argument == "--for-good") {
            // IntoTrash is empty until an option sets it. That lets --trash stand twice, refuses
            // it together with --for-good in either order, and leaves the value empty without
            // either, so that RunSweep falls back on the stored setting.
            if (arguments.IntoTrash && *arguments.IntoTrash != trash) {
                arguments.Error =
                    Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "--trash and --for-good do not go together"));
                break;
            }
            arguments.IntoTrash = trash;
        } else if (argument == "--yes") {
            arguments.Yes = true;
        } else if (argument == kJson) {
            arguments.Json = true;
        } else {
            arguments.Error =
                Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "unknown argument \"%1\" after --sweep"), {argument});
            break;
        }
    }
    return arguments;
}

// The whole text is one lookup key: changing a single word of the English makes a translation of
// the old text go unfound until it is brought up to date. What it says of options and exit codes
// has to follow the parsers and the Run functions of this program.
std::string HelpText()
{
    return Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
           "Usage: Dustrel [-a | -h | -u | --list [--null | --json] [--at DATE] | --rules\n"
           "               | --add-rule LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]]\n"
           "                 [--except PATTERNS]\n"
           "               | --sweep [--trash | --for-good] [--yes] [--json] | --undo\n"
           "               | --remove-rule N | --help | --version]\n"
           "\n"
           "Dustrel sweeps the folders of its rule list for files to delete. No sweep\n"
           "lists or deletes a file, or enters a folder, kept with File > Never Sweep\n"
           "This (Options > Kept Files... shows them and lets them go).\n"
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
           "  --list --json  the same as JSON Lines, one object per file: \"path\",\n"
           "                 \"path_bytes\" (base64, only for a name that is no valid\n"
           "                 UTF-8; \"path\" then shows each bad part as U+FFFD), \"size\",\n"
           "                 \"modified\", \"rule\" (its number, from 1) and \"why\" (the\n"
           "                 rule's \"spec\", \"age\" and \"size\" texts, and \"except\" for\n"
           "                 a rule with an exception); a last object {\"files\": N,\n"
           "                 \"bytes\": B} ends a whole list\n"
           "  --list --at DATE\n"
           "                 list what a sweep would find on DATE (as 2027-02-01): ages\n"
           "                 are counted to that day, at this time of day; only the day\n"
           "                 matters, as ages are whole calendar days\n"
           "  --rules        print the rule list, one rule a line: location, specs,\n"
           "                 age, size and subfolders as the rule list shows them,\n"
           "                 separated by tabs (a tab, a newline or a backslash in a\n"
           "                 text shows as \\t, \\n or \\\\); a rule with an exception has\n"
           "                 it as a sixth field\n"
           "  --add-rule LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]]\n"
           "                 add a rule at the end of the list, its texts as the rule\n"
           "                 list shows them: AGE as \"> 30 Days\", SIZE as \"> 100 KBytes\"\n"
           "                 or \"< 1,000 Bytes\" (\"> \", \"< \" and \"= \" with their blank,\n"
           "                 \">=\" and \"<=\" without one), both \"None\" (the default) for\n"
           "                 no criterion, SUBFOLDERS \"Yes\" (the default) or \"No\"; a\n"
           "                 relative LOCATION is taken from the current folder\n"
           "  --add-rule ... --except PATTERNS\n"
           "                 the rule's exception: name patterns separated by ';', as\n"
           "                 \"*.keep;important*\"; a file whose name matches one is not\n"
           "                 listed, a folder whose name matches one is not entered\n"
           "  --remove-rule N\n"
           "                 remove rule N, counted from 1 as --rules prints them\n"
           "  --sweep        sweep without a window and delete what is found (the files\n"
           "                 --list prints), into the trash or for good as the Recycle\n"
           "                 option says; with Confirm Delete on it asks first on the\n"
           "                 terminal, and deletes nothing where it cannot ask. What it\n"
           "                 did goes to standard error; File > Undo Delete and --undo\n"
           "                 put back what went into the trash. Rules that would take\n"
           "                 every file of a system folder are left out, as after -a\n"
           "  --sweep --trash, --sweep --for-good\n"
           "                 into the trash, or for good, whatever the Recycle option\n"
           "  --sweep --yes  answer the question with yes (for a timer or a script)\n"
           "  --sweep --json print the --list --json lines of the files found, each with\n"
           "                 its \"outcome\": \"trashed\", \"deleted\" or \"failed\" (with\n"
           "                 a \"reason\"); the last object also counts those \"failed\"\n"
           "  --undo         put back the files of the last deletion into the trash,\n"
           "                 as File > Undo Delete does\n"
           "  --help         show this text\n"
           "  --version      show the version\n"
           "\n"
           "Only the first argument counts (and the options above after it); any other\n"
           "first argument opens the main window. Without a display, -a, -h, -u and a\n"
           "start without arguments end with 2, and so does an unknown option.\n"
           "--list and --rules end with 0 when done, 1 for an unknown argument or when\n"
           "the list could not be written, and 2 when a rule or the settings could not\n"
           "be read (the reason goes to standard error). --list, --rules, --help and\n"
           "--version write no file, not even the settings. --add-rule and --remove-rule\n"
           "change the settings under their lock, as a closing main window does, and\n"
           "end with 2, changing nothing, for a text, a number or settings they cannot\n"
           "take; a main window open meanwhile writes its own rule list when it closes.\n"
           "--sweep ends with 0 when done (also when nothing was found or the question\n"
           "was answered no), 1 for an unknown argument, 2 when a rule or the settings\n"
           "could not be read or nobody could be asked (nothing is deleted then), and 3\n"
           "when some files could not be deleted (the rest were). --undo ends with 0\n"
           "(also with nothing to undo), 2 for a record it cannot read, and 3 when some\n"
           "files could not be restored.\n"
           "More in the manual page dustrel(1), where it is installed.\n"));
}

std::string VersionText()
{
    return std::string("Dustrel ") + DUSTREL_VERSION + "\n";
}

// Joins size, time, path and end sign and escapes nothing. The path goes last because it may hold
// tabs itself; a caller writing to a terminal passes it through TerminalShownPath beforehand.
std::string ListRecord(const std::string& path, std::int64_t size, std::time_t lastWrite, char end)
{
    std::string record = std::to_string(size);
    record += '\t';
    record += IsoLocalTime(lastWrite);
    record += '\t';
    record += path;
    record += end;
    return record;
}

std::string IsoLocalTime(std::time_t moment)
{
    std::tm local{};
    // A moment whose year does not fit a tm gives an empty text, which leaves the field empty and
    // the rest of the record in place.
    if (!localtime_r(&moment, &local))
        return {};
    char stamp[40] = "";
    char offset[8] = "";
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(offset, sizeof offset, "%z", &local);
    std::string text = stamp;
    // "+0100" as ISO 8601 writes it in a full stamp: "+01:00".
    const std::string_view zone(offset);
    // "+0100" gives "+01", the colon and "00". An offset of another length is left out, and the
    // stamp then stands without one.
    if (zone.size() == 5) {
        text.append(zone.substr(0, 3));
        text += ':';
        text.append(zone.substr(3));
    }
    return text;
}

// Steps through the text by the parts that Utf8PartAt finds. A broken sequence of several bytes
// becomes one replacement character: 61 e2 82 7a turns into "a", U+FFFD, "z".
std::string ReplaceBadUtf8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Part part = Utf8PartAt(text, at);
        if (part.valid)
            valid.append(text.substr(at, part.length));
        else
            valid += "\xef\xbf\xbd"; // U+FFFD for the maximal part that went wrong
        at += part.length;
    }
    return valid;
}

std::string JsonString(std::string_view text)
{
    // Made valid first, as a JSON text must be. The loop below can then match byte pairs and
    // triples without meeting half a sequence.
    const std::string valid = ReplaceBadUtf8(text);
    std::string json = "\"";
    // Six characters and the closing NUL fit the buffer, since the codes passed in have at most
    // four hexadecimal digits.
    const auto escape = [&json](unsigned code) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "\\u%04x", code);
        json += digits;
    };
    for (std::size_t at = 0; at < valid.size(); ++at) {
        const auto byte = static_cast<unsigned char>(valid[at]);
        // The `continue` in these cases belongs to the for loop and skips the tests below the
        // switch; other bytes break out and go on to them.
        switch (byte) {
        case '"': json += "\\\""; continue;
        case '\\': json += "\\\\"; continue;
        case '\n': json += "\\n"; continue;
        case '\t': json += "\\t"; continue;
        case '\r': json += "\\r"; continue;
        default: break;
        }
        // JSON demands escapes below 0x20. DEL and the characters of the next two branches are
        // escaped as well, because a terminal or a line reader could act on them.
        if (byte < 0x20 || byte == 0x7f) {
            escape(byte);
        } else if (byte == 0xc2 && at + 1 < valid.size() && static_cast<unsigned char>(valid[at + 1]) <= 0x9f) {
            escape(static_cast<unsigned char>(valid[++at])); // a C1 control
        } else if (byte == 0xe2 && at + 2 < valid.size() && static_cast<unsigned char>(valid[at + 1]) == 0x80
                   && (static_cast<unsigned char>(valid[at + 2]) == 0xa8
                       || static_cast<unsigned char>(valid[at + 2]) == 0xa9)) {
            // The last byte gives the code: e2 80 a8 is 0x2000 + 0xa8 - 0x80 = 0x2028. Two more
            // bytes are then skipped, and the loop steps over the third.
            escape(0x2000u + static_cast<unsigned char>(valid[at + 2]) - 0x80u);
            at += 2;
        } else {
            json += static_cast<char>(byte);
        }
    }
    json += '"';
    return json;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Four characters for each group of three bytes, a begun one included: 4 bytes give (4 + 2) /
    // 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        // A last group that is short is filled up with zero bits, so that the digits are cut from
        // the same 24-bit places as in a full one.
        for (std::size_t i = 0; i < 3; ++i)
            group = (group << 8) | (i < left ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // One byte left fills two digits and two bytes fill three; '=' makes up the four. The
        // single byte "A" (0x41) gives the group 0x410000, whose first two digits are both 16,
        // hence "QQ==".
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= left ? kDigits[(group >> (18 - 6 * i)) & 0x3f] : '=';
    }
    return text;
}

// The outer "size" is the file's number of bytes, while the one inside "why" is the text of the
// rule's criterion. WriteSweepJson cuts this line's last two characters to add fields, so it has
// to end in the outer brace and a newline.
std::string JsonRecord(const std::string& path, std::int64_t size, std::time_t lastWrite, std::size_t ruleNumber,
                       const SweepRule& rule)
{
    std::string record = "{\"path\": " + JsonString(path);
    // JsonString replaces bytes that are no UTF-8, which cannot be turned back. The true bytes are
    // therefore added for such a name, and only then.
    if (!platform::IsValidUtf8(path))
        record += ", \"path_bytes\": \"" + Base64(path) + "\"";
    record += ", \"size\": " + std::to_string(size);
    record += ", \"modified\": \"" + IsoLocalTime(lastWrite) + "\"";
    record += ", \"rule\": " + std::to_string(ruleNumber);
    record += ", \"why\": {\"spec\": " + JsonString(rule.FileSpecs);
    record += ", \"age\": " + JsonString(rule.AgeText);
    record += ", \"size\": " + JsonString(rule.SizeText);
    if (!rule.Except.empty())
        record += ", \"except\": " + JsonString(rule.Except);
    record += "}}\n";
    return record;
}

// The closing brace and the newline have to stay the last two characters, as WriteSweepJson cuts
// them off to add its count of failures.
std::string JsonTotals(std::uint64_t files, std::uint64_t bytes)
{
    return "{\"files\": " + std::to_string(files) + ", \"bytes\": " + std::to_string(bytes) + "}\n";
}

std::optional<std::time_t> MomentOfDay(std::string_view date, std::time_t now)
{
    // The length and both dashes are settled first, so the digit positions used below are known to
    // exist.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return std::nullopt;
    // A character that is no digit gives -1, which the range test on year, month and day refuses
    // along with 0.
    const auto number = [&date](std::size_t from, std::size_t length) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            if (date[i] < '0' || date[i] > '9')
                return -1;
            value = value * 10 + (date[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // Read after the month is known to be 1 to 12, which keeps the index in range. February gets
    // its 29th in leap years: 2000 has one, 1900 has not.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // The given day is joined to the time of day of `now`, in local time.
    std::tm clock{};
    if (!localtime_r(&now, &clock))
        return std::nullopt;
    std::tm moment{};
    // A tm counts years from 1900 and months from 0, so 2027-02-01 becomes 127, 1 and 1.
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = clock.tm_hour;
    moment.tm_min = clock.tm_min;
    moment.tm_sec = clock.tm_sec;
    // Lets mktime() find out whether summer time holds on that day. The flag of `now` could be
    // wrong for another season and shift the result by an hour.
    moment.tm_isdst = -1;
    const std::time_t at = std::mktime(&moment);
    // mktime() gives -1 when it fails, so that value is taken as no date.
    if (at == static_cast<std::time_t>(-1))
        return std::nullopt;
    return at;
}

// `texts` holds the location, the spec, the age, the size and the subfolders, in this order; those
// missing at the end take their defaults. The criteria are parsed and formatted anew, so the rule
// stores the program's own wording and not the text as typed. A text that cannot be taken throws
// RuleTextError.
SweepRule RuleFromTexts(const std::vector<std::string>& texts, const std::string& currentFolder)
{
    const auto text = [&texts](std::size_t i) -> std::optional<std::string> {
        return i < texts.size() ? std::optional<std::string>(texts[i]) : std::nullopt;
    };
    SweepRule rule;
    // As the editor's OK: an empty location is the root.
    rule.Location = text(0).value_or("");
    // Comes before the relative path is joined, as "~/logs" would otherwise become a folder named
    // "~" below the current one.
    if (rule.Location.starts_with('~'))
        throw RuleTextError(Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
                                                   "the location '%1' begins with ~, which a shell reads as the home "
                                                   "folder but a rule does not; write the folder's path"),
                                 {rule.Location}));
    // A relative location is joined with a single slash: "logs" in "/srv" gives "/srv/logs", and
    // in "/" it gives "/logs".
    if (rule.Location.empty())
        rule.Location = "/";
    else if (rule.Location[0] != '/')
        rule.Location = currentFolder + (currentFolder.ends_with('/') ? "" : "/") + rule.Location;
    rule.FileSpecs = text(1).value_or("");

    // A criterion whose comparison reads otherwise than it is written (a
    // ">= 7" reads as "= 7", a ">30" as none at all) or that has none would
    // not be the rule meant, and one meant for old files would take every
    // file: refused instead of stored.
    const auto noCriterion = [](const std::optional<std::string>& given) {
        return !given || Blank(*given) || *given == "None";
    };
    // The texts for the age and for the size: each language words them
    // as a whole.
    struct CheckTexts {
        const char* noComparison;
        const char* readsAsNone;
        const char* readsAs;
    };
    // QT_TRANSLATE_NOOP only marks these texts for translation; the lookup happens in Said when
    // `check` throws, in the language then installed.
    static constexpr CheckTexts kAgeTexts{
        QT_TRANSLATE_NOOP("dustrel::CommandLine",
                          "the age '%1' has no comparison; write it as the rule list shows it, such as '%2'"),
        QT_TRANSLATE_NOOP("dustrel::CommandLine",
                          "the age '%1' would read as no criterion; the rule list writes the comparison as '> ', "
                          "'< ', '= ', '>=' or '<=' before the number"),
        QT_TRANSLATE_NOOP("dustrel::CommandLine",
                          "the age '%1' would read as '%2'; the rule list writes the comparison as '> ', '< ', '= ', "
                          "'>=' or '<=' before the number")};
    static constexpr CheckTexts kSizeTexts{
        QT_TRANSLATE_NOOP("dustrel::CommandLine",
                          "the size '%1' has no comparison; write it as the rule list shows it, such as '%2'"),
        QT_TRANSLATE_NOOP("dustrel::CommandLine",
                          "the size '%1' would read as no criterion; the rule list writes the comparison as '> ', "
                          "'< ', '= ', '>=' or '<=' before the number"),
        QT_TRANSLATE_NOOP("dustrel::CommandLine",
                          "the size '%1' would read as '%2'; the rule list writes the comparison as '> ', '< ', '= ', "
                          "'>=' or '<=' before the number")};
    // Compares the sign a person reads at the start of the text with the one the parser took. No
    // sign at all is refused first, with an example to follow; a difference is refused with what
    // the rule would have become.
    const auto check = [](const CheckTexts& said, const std::string& given, TFileCompType read,
                          const std::string& readText, const char* example) {
        const TFileCompType meant = LeadingComparison(given);
        if (meant == TFileCompType::fctNone)
            throw RuleTextError(Said(said.noComparison, {given, example}));
        if (read != meant)
            throw RuleTextError(read == TFileCompType::fctNone ? Said(said.readsAsNone, {given})
                                                               : Said(said.readsAs, {given, readText}));
    };
    const std::optional<std::string> ageText = text(2);
    if (noCriterion(ageText)) {
        rule.AgeText = FormatAgeText(TFileCompType::fctNone, 0);
    } else {
        const AgeCriterion age = ParseAgeText(*ageText);
        // The comparison is checked before the amount, so a text that has gone wrong as a whole is
        // not reported as merely below 0.
        check(kAgeTexts, *ageText, age.comp, FormatAgeText(age.comp, age.days), "> 30 Days");
        if (age.days < 0)
            throw RuleTextError(
                Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "the age '%1' is below 0 days"), {*ageText}));
        rule.AgeText = FormatAgeText(age.comp, age.days);
    }
    const std::optional<std::string> sizeText = text(3);
    if (noCriterion(sizeText)) {
        rule.SizeText = FormatSizeText(TFileCompType::fctNone, 0, TSizeUnit::suBytes);
    } else {
        const SizeCriterion size = ParseSizeText(*sizeText);
        check(kSizeTexts, *sizeText, size.comp, FormatSizeText(size.comp, size.amount, size.unit), "> 100 KBytes");
        if (size.amount < 0)
            throw RuleTextError(
                Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "the size '%1' is below 0"), {*sizeText}));
        rule.SizeText = FormatSizeText(size.comp, size.amount, size.unit);
    }
    // A missing text means Yes, as does "Yes" itself, while an empty or blank one means No. The
    // words are matched exactly, so "yes" is refused.
    const std::optional<std::string> subText = text(4);
    if (!subText || *subText == "Yes")
        rule.SubDirText = FormatSubDirText(true);
    else if (Blank(*subText) || *subText == "No")
        rule.SubDirText = FormatSubDirText(false);
    else
        throw RuleTextError(
            Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "subfolders are 'Yes' or 'No', not '%1'"), {*subText}));
    return WithCriteria(std::move(rule));
}

// Splits the text only to look for a '/' in each pattern and returns it as it was given, so the
// rule keeps the wording of the user.
std::string ExceptFromText(const std::string& text)
{
    for (const std::string& pattern : ExceptionPatterns(text))
        if (pattern.find('/') != std::string::npos)
            throw RuleTextError(Said(QT_TRANSLATE_NOOP("dustrel::CommandLine",
                                                       "the exception '%1' holds a '/', but an exception is matched "
                                                       "against names, not paths; give name patterns separated by "
                                                       "';', such as '*.keep;important*'"),
                                     {pattern}));
    return text;
}

std::string RuleLine(const SweepRule& rule)
{
    std::string line;
    // Three digits for each byte, so an escape character shows as \033. The cast to unsigned char
    // keeps bytes from 0x80 up from being printed as negative numbers.
    const auto octal = [&line](std::string_view bytes) {
        for (const char c : bytes) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
            line += escaped;
        }
    };
    // Bytes that are no character, and the C1 controls, could work a
    // terminal as well as the C0 ones: all are shown as octal escapes.
    const auto field = [&](std::string_view text) {
        for (std::size_t at = 0; at < text.size();) {
            const Utf8Part part = Utf8PartAt(text, at);
            const std::string_view piece = text.substr(at, part.length);
            at += part.length;
            const auto byte = static_cast<unsigned char>(piece[0]);
            // piece[1] may be read here because a valid sequence that begins with 0xc2 has two
            // bytes.
            const bool c1 = part.valid && byte == 0xc2 && static_cast<unsigned char>(piece[1]) <= 0x9f;
            if (!part.valid || c1 || byte < 0x20 || byte == 0x7f) {
                if (piece == "\t")
                    line += "\\t";
                else if (piece == "\n")
                    line += "\\n";
                else
                    octal(piece);
            } else if (piece == "\\") {
                // Doubled so that the escapes stay readable without doubt: a backslash followed by
                // a "t" in the text shows as \\t, a real tab as \t.
                line += "\\\\";
            } else {
                line += piece;
            }
        }
    };
    field(rule.Location);
    // This order is the one in which --add-rule takes its texts. The tabs between the fields are
    // the only raw ones, as `field` escapes those inside a text.
    for (const std::string* text : {&rule.FileSpecs, &rule.AgeText, &rule.SizeText, &rule.SubDirText}) {
        line += '\t';
        field(*text);
    }
    // The sixth field only for a rule with an exception: the lines of a
    // list without any stay the five fields they always were.
    if (!rule.Except.empty()) {
        line += '\t';
        field(rule.Except);
    }
    line += '\n';
    return line;
}

// Quotes a path for a terminal in two passes: the first decides which quotes are needed, the
// second writes them. A name of plain characters comes back unchanged. `next` serves both passes,
// so that they agree on what is printable.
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
        // A sequence cut off by the end of the path makes its first byte a piece of its own; the
        // bytes after it are then judged one by one.
        if (at + length > path.size())
            return {1, false};
        for (std::size_t i = 1; i < length; ++i) {
            const auto more = static_cast<unsigned char>(path[at + i]);
            if ((more & 0xc0) != 0x80)
                return {1, false};
            code = (code << 6) | (more & 0x3f);
        }
        // Decoding alone would accept forms that UTF-8 forbids: e0 80 80 comes out as 0 though it
        // takes three bytes. Such forms, the surrogates and codes above U+10FFFF are shown as
        // single bad bytes.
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
            // These two have a meaning for a shell only at the start of a word, as a comment sign
            // and as the home folder, and need quotes only there.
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
                // Characters such as '{' inside a longer name ask for no quotes themselves, but
                // they rule out the double ones should a single quote call for them.
                doubleQuotesServe = false;
            }
        }
        at += piece.length;
    }
    if (!quote)
        return std::string(path);
    // "it's" is written in double quotes. A name that also holds a '$' takes the longer way below,
    // as a shell would still act on that sign between double quotes.
    if (singleQuote && doubleQuotesServe && !anyControl)
        return '"' + std::string(path) + '"';

    // A name of "a", a newline and "b" comes out as 'a'$'\n''b': the quotes close before the
    // escape, and `reopen` opens them again only when more text follows.
    std::string shown = "'";
    bool reopen = false; // after an escape, the next text opens its quotes again
    for (std::size_t at = 0; at < path.size();) {
        const Piece piece = next(at);
        if (piece.printable) {
            if (reopen)
                shown += '\'';
            reopen = false;
            // A single quote cannot stand inside single quotes, so they are closed, an escaped
            // quote is written and they are opened again.
            if (path[at] == '\'')
                shown += "'\\''";
            else
                shown.append(path.substr(at, piece.length));
            at += piece.length;
            continue;
        }
        // A run of such bytes shares one $'...' between the quoted text.
        shown += "'$'";
        // Goes byte by byte even through a control of several bytes. After c2 of U+0085 the byte
        // 85 begins no sequence, so `next` calls it unprintable too and both are escaped.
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
                // Octal with all three digits, so that a digit following in the name is not read
                // as part of the escape: 0x1b gives 0, 3 and 3.
                shown += '\\';
                shown += static_cast<char>('0' + (byte >> 6));
                shown += static_cast<char>('0' + ((byte >> 3) & 7));
                shown += static_cast<char>('0' + (byte & 7));
            }
        }
        shown += '\'';
        reopen = true;
    }
    // After a run of escapes at the end of the name no quote is open, so none is closed.
    if (!reopen)
        shown += '\'';
    return shown;
}

// Has to live as long as texts are being translated: an application object made here goes with it.
// One that exists already is used and stays with its owner.
TerminalLanguage::TerminalLanguage()
{
    // The translations need an application object; the terminal's work
    // needs no more than that one, without a display.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv, so both are static and outlast the
        // object.
        static int argc = 1;
        static char name[] = "Dustrel";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    platform::InstallTranslations();
}

TerminalLanguage::~TerminalLanguage() = default;

// The line as the translations know it: the same text as the header's.
constexpr char kNoDisplayTranslatable[] =
    QT_TRANSLATE_NOOP("dustrel::CommandLine",
                      "Dustrel: no display to open a window on; `Dustrel --help` lists what runs without one\n");
// The text stands twice because the translation tools need a literal inside the macro. This stops
// the build when the two differ, as the lookup below would then use another key than the header's
// line.
static_assert(std::string_view(kNoDisplayTranslatable) == kNoDisplayText);

void WriteNoDisplay(std::FILE* err)
{
    // Also said while the application object is being made, when a named
    // display cannot be reached, before any translation is installed: the
    // language is chosen here as the loader chooses it.
    std::string line = kNoDisplayTranslatable;
    // The English line stays in place for the C locale and for a language without a translation of
    // it.
    if (!platform::MessagesLocaleIsC()) {
        const QString language = platform::ChosenLanguage(QLocale::system().uiLanguages());
        const std::map<std::string, std::string> lines =
            platform::TextInEveryLanguage("dustrel::CommandLine", kNoDisplayTranslatable);
        if (const auto found = lines.find(language.toStdString()); found != lines.end())
            line = found->second;
    }
    Write(err, line);
    std::fflush(err);
}

// Both ways end with kExitNoDisplay and differ in the message alone: "-x" is called an unknown
// option, while "-u", a word such as "notes" or no argument at all gets the line about the missing
// display.
int RunWithoutDisplay(const std::vector<std::string>& commandLine, std::FILE* err)
{
    const TerminalLanguage language;
    const std::string first = FirstArgument(commandLine);
    // Ours, each asks for a window; a word that is no option opens the
    // main window where there is a display.
    constexpr std::string_view kWindowArguments[] = {"-a", "-A", "/a", "/A", "-h", "-u"};
    const bool ours = std::find(std::begin(kWindowArguments), std::end(kWindowArguments), first)
                      != std::end(kWindowArguments);
    if (!ours && first.starts_with('-')) {
        Write(err, Said(QT_TRANSLATE_NOOP("dustrel::CommandLine", "Dustrel: unknown option '%1'\n"), {first}));
        std::fflush(err);
        return kExitNoDisplay;
    }
    WriteNoDisplay(err);
    return kExitNoDisplay;
}

// An empty result means that the first argument names no terminal command and the caller has to go
// on itself; otherwise the value is the exit code to end with.
std::optional<int> RunTerminalCommand(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* err,
                                      std::FILE* in)
{
    const TerminalCommand command = TerminalCommandOf(commandLine);
    if (command == TerminalCommand::None)
        return std::nullopt;
    // Made only once a terminal command is certain, as it may create an application object that a
    // start with windows must not find in its way. It stays alive until the command has returned.
    const TerminalLanguage language;
    switch (command) {
    case TerminalCommand::None: return std::nullopt;
    // The flush counts as part of the writing, so a help text that got stuck in the buffer ends
    // with kExitUsage and not with kExitDone.
    case TerminalCommand::Help: return Write(out, HelpText()) && std::fflush(out) == 0 ? kExitDone : kExitUsage;
    case TerminalCommand::Version: return Write(out, VersionText()) && std::fflush(out) == 0 ? kExitDone : kExitUsage;
    case TerminalCommand::List: return RunList(commandLine, out, err);
    case TerminalCommand::Rules: return RunRules(commandLine, out, err);
    case TerminalCommand::AddRule: return RunAddRule(commandLine, err);
    case TerminalCommand::RemoveRule: return RunRemoveRule(commandLine, err);
    case TerminalCommand::Sweep: return RunSweep(commandLine, in, out, err);
    case TerminalCommand::Undo: return RunUndo(commandLine, err);
    }
    return std::nullopt;
}

} // namespace dustrel
