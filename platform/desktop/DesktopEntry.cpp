/*
 * Turns a shortcut description into the text of a freedesktop .desktop file, writes it, and reads
 * such files and their command lines back. Writing runs from WriteDesktopEntry to
 * DesktopEntryText, which checks the fields before it joins their escaped values; command lines
 * are first quoted by QuoteArgument and then escaped by EscapeDesktopString. Reading undoes this
 * in reverse: ReadDesktopEntry returns the still escaped values of one group, and SplitDesktopExec
 * unescapes, unquotes and resolves the field codes of an Exec value. The two layers must keep that
 * order, or backslashes and percent signs come back changed. Failures are thrown as
 * DesktopEntryError with translated text, and the functions share no state.
 */
#include "platform/desktop/DesktopEntry.h"

#include "platform/files/FileTools.h"
#include "platform/wording/UserText.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Folds ASCII capitals of the text alone, so the suffix must be passed in lower case: ".LNK"
// matches ".lnk", but a suffix ".LNK" would match nothing.
bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

// Decodes each sequence to its code point, since the lead and continuation bits alone would let
// through values that UTF-8 forbids. Empty text passes.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        std::uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below reads
        // its continuation bytes.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82 and ends
            // as 0x20AC.
            code = code << 6 | (cc & 0x3f);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the sequence length. C0 AF decodes to 0x2F, below the 0x80 two
        // bytes must reach, and is refused as overlong; ED A0 80 gives the surrogate 0xD800.
        if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// A field's text must be representable in the entry: UTF-8, and no control
// characters beyond those the string escapes cover.
// `what` names the field, as marked for translation.
std::string FieldName(std::string_view what)
{
    return UserText("platform::DesktopEntry", std::string(what).c_str());
}

// Throws at the first offence, with the field's translated name in the message. Newline, tab and
// carriage return pass because EscapeDesktopString has escapes for them; an empty value passes
// too.
void CheckField(std::string_view what, std::string_view value)
{
    if (!IsUtf8(value))
        throw DesktopEntryError(
            UserText("platform::DesktopEntry",
                     QT_TRANSLATE_NOOP("platform::DesktopEntry", "The shortcut's %1 is not valid UTF-8 text"),
                     {FieldName(what)}));
    for (char c : value) {
        // Compared as unsigned: where char is signed, the bytes of a non-ASCII letter would be
        // negative and count as control characters below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t' && c != '\r') || u == 0x7f)
            throw DesktopEntryError(
                UserText("platform::DesktopEntry",
                         QT_TRANSLATE_NOOP("platform::DesktopEntry", "The shortcut's %1 holds a control character"),
                         {FieldName(what)}));
    }
}

// A locale of a localized key: lang, then _COUNTRY, .ENCODING and
// @MODIFIER, each of letters and digits.
bool IsKeyLocale(std::string_view locale)
{
    // The cast matters: the character functions are undefined for negative values other than EOF.
    if (locale.empty() || !std::isalpha(static_cast<unsigned char>(locale.front())))
        return false;
    // The locale is written unescaped between brackets, so characters such as ']', '=' or a
    // newline, which would break the key, must not get through.
    for (char c : locale)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '@' && c != '.' && c != '-')
            return false;
    return true;
}

// The localized values of one key, each checked as a field of its own.
std::string LocalizedLines(const char* key, const std::map<std::string, std::string>& values, std::string_view what)
{
    std::string lines;
    for (const auto& [locale, value] : values) {
        if (!IsKeyLocale(locale))
            throw DesktopEntryError(
                UserText("platform::DesktopEntry",
                         QT_TRANSLATE_NOOP("platform::DesktopEntry", "The shortcut's %1 has no valid locale"),
                         {FieldName(what)}));
        // Locale and value are checked even if the value is empty and leaves no line. The map is
        // ordered by locale, so the same values give the same lines in the same order.
        CheckField(what, value);
        if (!value.empty())
            lines += std::string(key) + "[" + locale + "]=" + EscapeDesktopString(value) + "\n";
    }
    return lines;
}

// An empty argument needs quotes as well, or it would vanish between the blanks around it.
bool NeedsQuoting(std::string_view argument)
{
    if (argument.empty())
        return true;
    static constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
    return argument.find_first_of(kReserved) != std::string_view::npos;
}

// One argument by the quoting rules, before the string escapes; '%' is
// doubled everywhere since field codes are expanded after unquoting.
std::string QuoteArgument(std::string_view argument, bool always)
{
    // With quotes, a b$c becomes "a b\$c"; without them, 50% becomes 50%%. The four characters
    // that get a backslash are also in NeedsQuoting's set, so an argument left unquoted holds none
    // of them.
    std::string out;
    const bool quote = always || NeedsQuoting(argument);
    if (quote)
        out += '"';
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

std::string BaseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A bare file name yields "." and a file in the root "/", so that a slash and a name can be
// appended in each case.
std::string FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

// Takes the error number by value, since the calls that build the message may change errno.
[[noreturn]] void ThrowWriteError(const std::string& file, int error)
{
    throw DesktopEntryError(UserText("platform::DesktopEntry",
                                     QT_TRANSLATE_NOOP("platform::DesktopEntry", "Cannot write the shortcut '%1': %2"),
                                     {file, std::strerror(error)}));
}

// The result is a view into the text passed in and lives no longer than it. A carriage return is
// dropped at the end, so lines ending in CR LF read like those ending in LF.
std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsFieldCodeLetter(char c)
{
    return std::string_view("fFuUdDnNickvm").find(c) != std::string_view::npos;
}

} // namespace

// Swaps a ".lnk" ending of either case for ".desktop": "Sweep.LNK" becomes "Sweep.desktop", and
// "Sweep" gets the same name.
std::string DesktopEntryFileName(std::string_view shortcutName)
{
    if (EndsWithNoCase(shortcutName, ".lnk"))
        shortcutName.remove_suffix(4);
    return std::string(shortcutName) + ".desktop";
}

std::string EscapeDesktopString(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    // Readers drop blanks around '=', and some the blanks at the line's end.
    const std::size_t firstKept = value.find_first_not_of(' ');
    // Blanks outside firstKept and lastKept are written as \s and inner ones stay: " a b " becomes
    // \sa b\s. A value of blanks alone has no kept character, and each blank is escaped.
    const std::size_t lastKept = value.find_last_not_of(' ');
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ':
            if (i < firstKept || firstKept == std::string_view::npos || i > lastKept)
                out += "\\s";
            else
                out += ' ';
            break;
        default: out += c;
        }
    }
    return out;
}

// Goes through the text once, pair by pair, so that an escaped backslash followed by n yields a
// backslash and an n rather than a newline.
std::string UnescapeDesktopString(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A single backslash at the very end has no partner and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default:
            // Not a string escape: left for the quoting rules to read.
            out += value[i];
            out += value[i + 1];
        }
        // Steps over the second character of the pair, which must not be read as the start of
        // another escape.
        ++i;
    }
    return out;
}

// The argument a$b is quoted to "a\$b", and the string escape then doubles the backslash, so the
// file holds "a\\$b". The program is quoted even if it needs no quotes.
std::string DesktopExecValue(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string line = QuoteArgument(program, true);
    for (const std::string& argument : arguments) {
        line += ' ';
        line += QuoteArgument(argument, false);
    }
    // Escaped last and as a whole, because a reader undoes the string escapes before it looks at
    // the quotes.
    return EscapeDesktopString(line);
}

std::string DesktopEntryText(const DesktopShortcut& shortcut)
{
    if (shortcut.targetPath.empty())
        throw DesktopEntryError(UserText("platform::DesktopEntry",
                                         QT_TRANSLATE_NOOP("platform::DesktopEntry", "The shortcut '%1' has no target"),
                                         {shortcut.file}));
    // Without a name the file's own serves: "/x/Dustrel.desktop" gives "Dustrel", the 8 being the
    // length of ".desktop".
    std::string name = shortcut.name;
    if (name.empty()) {
        name = BaseName(shortcut.file);
        if (EndsWithNoCase(name, ".desktop"))
            name.resize(name.size() - 8);
    }
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "name"), name);
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "target path"), shortcut.targetPath);
    for (const std::string& argument : shortcut.arguments)
        CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "arguments"), argument);
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "description"), shortcut.description);
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "working directory"), shortcut.workingDirectory);
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "icon"), shortcut.iconName);
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "categories"), shortcut.categories);
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "window class"), shortcut.startupWmClass);
    CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "program to try"), shortcut.tryExec);
    // Tested after the fallback, which leaves nothing for a file called just ".desktop".
    if (name.empty())
        throw DesktopEntryError(UserText("platform::DesktopEntry",
                                         QT_TRANSLATE_NOOP("platform::DesktopEntry", "The shortcut '%1' has no name"),
                                         {shortcut.file}));
    const std::string localizedNames =
        LocalizedLines("Name", shortcut.localizedNames, QT_TRANSLATE_NOOP("platform::DesktopEntry", "name"));
    // These are checked even without a plain description, although the Comment lines are then left
    // out altogether.
    const std::string localizedDescriptions =
        LocalizedLines("Comment", shortcut.localizedDescriptions,
                       QT_TRANSLATE_NOOP("platform::DesktopEntry", "description"));

    // An id goes unescaped into the semicolon list and into a group heading, hence the narrow set
    // of characters.
    for (const DesktopAction& action : shortcut.actions) {
        if (action.id.empty()
            || action.id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-")
                   != std::string::npos)
            throw DesktopEntryError(
                UserText("platform::DesktopEntry",
                         QT_TRANSLATE_NOOP("platform::DesktopEntry", "The shortcut's action '%1' has no usable name"),
                         {action.id}));
        CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "action name"), action.name);
        for (const std::string& argument : action.arguments)
            CheckField(QT_TRANSLATE_NOOP("platform::DesktopEntry", "arguments"), argument);
    }

    // Builds the Exec value for the shortcut itself and for its actions, so both start the target
    // in the same way. Show command 7 with the argument -u gives: env DUSTREL_SHOWCMD=7
    // "/opt/Dustrel" -u.
    const auto execFor = [&shortcut](const std::vector<std::string>& arguments) {
        // A percent sign in the path also brings in env, which makes the path an argument of env
        // instead of the command's first word.
        const bool percent = shortcut.targetPath.find('%') != std::string::npos;
        if (shortcut.showCommand == kShowNormal && !percent)
            return DesktopExecValue(shortcut.targetPath, arguments);
        std::string lead = "env ";
        if (shortcut.showCommand != kShowNormal)
            lead += "DUSTREL_SHOWCMD=" + std::to_string(shortcut.showCommand) + " ";
        std::vector<std::string> rest;
        std::string program = shortcut.targetPath;
        if (program.find('=') != std::string::npos) {
            // env would take a program path holding '=' for one more
            // variable; sh hands "$0" over as a plain word instead.
            rest = {"-c", "exec \"$0\" \"$@\"", program};
            program = "sh";
        }
        // The arguments must follow the path: after -c and its script, sh takes the next word as
        // $0 and the rest as "$@".
        rest.insert(rest.end(), arguments.begin(), arguments.end());
        return lead + DesktopExecValue(program, rest);
    };
    const std::string exec = execFor(shortcut.arguments);

    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + EscapeDesktopString(name) + "\n" + localizedNames;
    if (!shortcut.description.empty())
        text += "Comment=" + EscapeDesktopString(shortcut.description) + "\n" + localizedDescriptions;
    if (!shortcut.tryExec.empty())
        text += "TryExec=" + EscapeDesktopString(shortcut.tryExec) + "\n";
    // The value was escaped by DesktopExecValue already; a second pass would double its
    // backslashes.
    text += "Exec=" + exec + "\n";
    if (!shortcut.workingDirectory.empty())
        text += "Path=" + EscapeDesktopString(shortcut.workingDirectory) + "\n";
    if (!shortcut.iconName.empty())
        text += "Icon=" + EscapeDesktopString(shortcut.iconName) + "\n";
    // Semicolons between categories pass through the escape unchanged, so the list is given
    // ready-made in one string.
    if (!shortcut.categories.empty())
        text += "Categories=" + EscapeDesktopString(shortcut.categories) + "\n";
    if (!shortcut.startupWmClass.empty())
        text += "StartupWMClass=" + EscapeDesktopString(shortcut.startupWmClass) + "\n";
    if (!shortcut.actions.empty()) {
        text += "Actions=";
        for (const DesktopAction& action : shortcut.actions)
            text += action.id + ";";
        text += "\n";
    }
    // The action groups come last, since a key belongs to the heading above it and a main key
    // written after this point would land in an action.
    for (const DesktopAction& action : shortcut.actions) {
        text += "\n[Desktop Action " + action.id + "]\n";
        text += "Name=" + EscapeDesktopString(action.name) + "\n";
        // The localized action names are checked here, late, but a throw still leaves nothing half
        // written: the text exists in memory alone.
        text +=
            LocalizedLines("Name", action.localizedNames, QT_TRANSLATE_NOOP("platform::DesktopEntry", "action name"));
        text += "Exec=" + execFor(action.arguments) + "\n";
    }
    return text;
}

void WriteDesktopEntry(const DesktopShortcut& shortcut)
{
    if (shortcut.file.empty())
        throw DesktopEntryError(UserText("platform::DesktopEntry",
                                         QT_TRANSLATE_NOOP("platform::DesktopEntry", "The shortcut has no file name")));
    // The text is complete before the file is touched, so a field that fails its check leaves an
    // existing shortcut as it was.
    const std::string text = DesktopEntryText(shortcut);

    ReplaceOptions options;
    // For "/x/a.desktop" this gives "/x/.a.desktop.XXXXXX", a hidden name in the same folder.
    options.temporary = FolderOf(shortcut.file) + "/." + BaseName(shortcut.file) + ".XXXXXX";
    options.mode = 0644;
    // errno must still be that of the failed replacement, so no other call may come in between.
    if (!ReplaceFileWith(shortcut.file, text, options))
        ThrowWriteError(shortcut.file, errno);
}

// Unescapes, splits into words, then resolves field codes: "/opt/a b" %f 50%% yields the two words
// /opt/a b and 50%.
std::vector<std::string> SplitDesktopExec(std::string_view rawExec)
{
    const std::string line = UnescapeDesktopString(rawExec);
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's text so that a pair of quotes with nothing inside still counts as
    // an empty argument.
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else if (c == '"') {
            inWord = true;
            // Uses the outer index and stops on the closing quote, which the outer loop then steps
            // over. The word goes on after it: a"b c"d is the one word ab cd.
            for (++i;; ++i) {
                if (i >= line.size())
                    throw DesktopEntryError(UserText("platform::DesktopEntry",
                                                     QT_TRANSLATE_NOOP("platform::DesktopEntry",
                                                                       "The command line has an unterminated quote")));
                if (line[i] == '"')
                    break;
                // Inside quotes a backslash disappears before these four characters alone; before
                // others it stays in the word.
                if (line[i] == '\\' && i + 1 < line.size()
                    && std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos)
                    ++i;
                word += line[i];
            }
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));

    // Field codes: "%%" is a percent sign; the others stand for files and
    // the like that a plain start does not supply.
    std::vector<std::string> argv;
    for (const std::string& w : words) {
        std::string expanded;
        // Tells a word made up of dropped codes from one with text of its own: %f vanishes,
        // --file=%f remains as --file=, and an empty quoted word is kept because it starts as
        // false.
        bool onlyCode = !w.empty();
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (w[i] == '%' && i + 1 < w.size()) {
                if (w[i + 1] == '%') {
                    expanded += '%';
                    onlyCode = false;
                } else if (!IsFieldCodeLetter(w[i + 1])) {
                    // An unknown code is kept with both its characters.
                    expanded += w[i];
                    expanded += w[i + 1];
                    onlyCode = false;
                }
                ++i;
            } else {
                // A percent sign that ends the word lands here and is kept.
                expanded += w[i];
                onlyCode = false;
            }
        }
        if (!onlyCode)
            argv.push_back(std::move(expanded));
    }
    return argv;
}

// Values come back still escaped, so a caller unescapes them, or hands Exec to SplitDesktopExec,
// which does so itself. A group that is not found gives an empty map.
std::map<std::string, std::string> ReadDesktopEntry(const std::string& path, const std::string& group)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DesktopEntryError(UserText("platform::DesktopEntry",
                                         QT_TRANSLATE_NOOP("platform::DesktopEntry", "Cannot read the shortcut '%1'"),
                                         {path}));
    std::map<std::string, std::string> keys;
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#')
            continue;
        if (text.front() == '[') {
            // Another heading ends the group; should the same heading come again, its keys are
            // added to the map.
            inGroup = text == "[" + group + "]";
            continue;
        }
        // Splits at the first equals sign, so a value such as env DUSTREL_SHOWCMD=7 stays whole.
        const std::size_t equals = text.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        // A repeated key takes the later value, and a localized key such as Name[de] is an entry
        // of its own. Edge blanks written as \s survive the trimming.
        keys[std::string(Trim(text.substr(0, equals)))] = std::string(Trim(text.substr(equals + 1)));
    }
    return keys;
}

} // namespace platform
