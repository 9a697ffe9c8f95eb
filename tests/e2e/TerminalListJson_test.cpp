// The terminal list as a script reads it: --json read back by Python's own
// JSON reader and checked against the files themselves, and --at, which
// counts the ages to another day, on a tree of known times.

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the built program without a display and compares what --list reports with files the tests
// made themselves. WriteRules stores rules for the tree in the settings file under home_, and a
// test must call it before it runs the program. The JSON test hands the output to the kChecker
// script, which looks at the same files on disk; the --at tests take paths from Listed or match
// error texts exactly. All tests share the fixture's home_ and tree_.
const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

// No TZ is set here, so a test chooses the zone itself, either by adding it to a copy of these
// options or by setting it in its own process.
const testsupport::RunOptions kNoDisplay{.environment = {"LC_ALL=C.UTF-8"},
                                         .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

// The texts are written to the settings file as they stand and are also what the "why" of an
// object must repeat. Two blanks mean no criterion.
struct Rule {
    std::string spec, age, size;
};

// Puts a backslash before each backslash and quote, so a"b is stored as a\"b and the value does
// not end early. Other bytes pass unchanged, line breaks too.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Reads every object with Python's json module and checks it against the
// file it names: the bytes of its path, its size and time, its rule's
// texts, and the totals at the end. Prints what is wrong, or nothing.
constexpr const char* kChecker = R"PY(
import base64, datetime, json, os, sys
rules = json.loads(sys.argv[1])
expected = set(base64.b64decode(p) for p in json.loads(sys.argv[2]))
lines = sys.stdin.buffer.read().split(b"\n")
assert lines[-1] == b"", "the last line is not ended"
objects = [json.loads(line) for line in lines[:-1]]
*files, totals = objects
seen = set()
for f in files:
    keys = {"path", "size", "modified", "rule", "why"}
    if "path_bytes" in f:
        raw = base64.b64decode(f["path_bytes"], validate=True)
        try:
            raw.decode("utf-8")
            print("path_bytes for a valid name", f)
        except UnicodeDecodeError:
            pass
        if f["path"] != raw.decode("utf-8", "replace"):
            print("path is not the name with U+FFFD for its bad bytes", f)
        keys.add("path_bytes")
    else:
        raw = f["path"].encode("utf-8")
    if set(f) != keys:
        print("keys", sorted(f))
    st = os.stat(raw)
    if f["size"] != st.st_size:
        print("size", f, st.st_size)
    when = datetime.datetime.fromisoformat(f["modified"])
    if when.utcoffset() is None or when.timestamp() != int(st.st_mtime):
        print("modified", f, st.st_mtime)
    if f["why"] != rules[f["rule"] - 1]:
        print("why", f)
    seen.add(raw)
if seen != expected:
    print("files", sorted(seen ^ expected))
if totals != {"files": len(files), "bytes": sum(f["size"] for f in files)}:
    print("totals", totals)
)PY";

class TerminalListJson : public ::testing::Test {
protected:
    // Writes one Path, Spec, Age, Size and Sub value per rule, with the tree as the folder of each
    // and subfolders on. Age and size go in without Escaped, so they must hold no quote or
    // backslash.
    void WriteRules(const std::vector<Rule>& rules)
    {
        std::string text = "Windows Registry Editor Version 5.00\n\n";
        text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
        text += "\"Count\"=\"" + std::to_string(rules.size()) + "\"\n";
        for (std::size_t i = 0; i < rules.size(); ++i) {
            // Value names count from 1: rules[0] becomes Path1, Spec1 and so on. The checker takes
            // 1 off an object's rule number for the same reason.
            const std::string n = std::to_string(i + 1);
            text += "\"Path" + n + "\"=\"" + Escaped(tree_.string()) + "\"\n";
            text += "\"Spec" + n + "\"=\"" + Escaped(rules[i].spec) + "\"\n";
            text += "\"Age" + n + "\"=\"" + rules[i].age + "\"\n";
            text += "\"Size" + n + "\"=\"" + rules[i].size + "\"\n";
            text += "\"Sub" + n + "\"=\"Yes\"\n";
        }
        testsupport::WriteFile(home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg", text);
    }

    // The paths of a --list --null run.
    std::set<std::string> Listed(const std::vector<std::string>& arguments, int status = 0)
    {
        // Runs the listing with the extra arguments at the end, then cuts the output at its NUL
        // bytes. Bytes after the last NUL are dropped, and a path listed twice shows once in the
        // set.
        std::vector<std::string> argv = {kProgram, "--list", "--null"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const testsupport::ProgramRun run = testsupport::RunProgram(argv, {}, kNoDisplay);
        EXPECT_EQ(run.status, status);
        std::set<std::string> paths;
        std::size_t from = 0;
        for (std::size_t end; (end = run.output.find('\0', from)) != std::string::npos; from = end + 1) {
            const std::string record = run.output.substr(from, end - from);
            // The path is all that follows the second tab, so tabs within a name survive:
            // "5<tab>time<tab>/x<tab>y" gives "/x<tab>y". With fewer than two tabs, npos + 1 wraps
            // to 0 and the whole record goes in, which then matches no expected path.
            paths.insert(record.substr(record.find('\t', record.find('\t') + 1) + 1));
        }
        return paths;
    }

    // Must stand before tree_, whose initialiser calls home_.Root(); members are initialised in
    // the order of their declaration.
    testsupport::TestHome home_;
    fs::path tree_ = home_.Root() / "tree";
};

// The bytes go in on standard input and come back as plain ASCII, so a name that is not valid
// UTF-8 can stand in a JSON argument. -w0 keeps line breaks out, which would be illegal inside the
// JSON string.
std::string Base64Of(const std::string& bytes)
{
    return testsupport::RunProgram({"base64", "-w0"}, bytes).output;
}

TEST_F(TerminalListJson, ObjectsReadBackAsTheFilesAre)
{
    // The order counts: *.tmp files must report rule 1 and *.log files rule 2.
    const std::vector<Rule> rules = {{"*.tmp", "  ", "> 2 Bytes"}, {"*.log", "> 30 Days", "  "}};
    WriteRules(rules);
    // The first names with escapes are invalid UTF-8: bytes that occur in no sequence, a
    // three-byte sequence without its last byte, and an encoded surrogate. They need "path_bytes".
    // The quote, control and separator names are valid and must do without it; U+0085 and U+2028
    // must not break a line either, and the checker splits at LF alone.
    const std::vector<std::pair<std::string, std::string>> found = {
        {"plain.tmp", "abc"},
        {"sub/deeper.tmp", "abcdef"},
        {"\xff\xfe.tmp", "bad bytes"},
        {"cut\xe2\x82.tmp", "a sequence cut short"},
        {"mixed\xc3\xa9\xed\xa0\x80.tmp", "a surrogate"},
        {"q\"\\\t\x01\x1b.tmp", "quotes and controls"},
        {"c1\xc2\x85 \xe2\x80\xa8.tmp", "separators"},
        {"old.log", ""},
    };
    // Just outside the criteria: "ab" has 2 bytes, which is not more than 2, and new.log was
    // written a moment ago. If either is listed, the checker prints it as a difference.
    const std::vector<std::pair<std::string, std::string>> passedOver = {
        {"small.tmp", "ab"},
        {"new.log", "recent"},
    };
    std::string expected = "[";
    for (const auto& [name, content] : found) {
        testsupport::WriteFile(tree_ / name, content);
        // The text is longer than 1 only once an entry follows the opening bracket, so the first
        // entry gets no comma.
        expected += (expected.size() > 1 ? ", \"" : "\"") + Base64Of((tree_ / name).string()) + "\"";
    }
    expected += "]";
    for (const auto& [name, content] : passedOver)
        testsupport::WriteFile(tree_ / name, content);
    // 90 days in seconds, far enough beyond the 30 of the rule that an hour of summer time cannot
    // matter.
    ASSERT_TRUE(testsupport::SetModified(tree_ / "old.log", std::time(nullptr) - 90 * 86400));

    std::string rulesJson = "[";
    for (const Rule& rule : rules)
        rulesJson += std::string(rulesJson.size() > 1 ? ", " : "") + "{\"spec\": \"" + rule.spec + "\", \"age\": \""
                     + rule.age + "\", \"size\": \"" + rule.size + "\"}";
    rulesJson += "]";

    // A zone without offset, one of whole hours and one with a half hour. The checker wants an
    // offset in "modified" and the same instant as the file's time in each of them.
    for (const char* zone : {"UTC0", "Europe/Berlin", "America/St_Johns"}) {
        SCOPED_TRACE(zone);
        testsupport::RunOptions options = kNoDisplay;
        options.environment.push_back(std::string("TZ=") + zone);
        const testsupport::ProgramRun list = testsupport::RunProgram({kProgram, "--list", "--json"}, {}, options);
        ASSERT_EQ(list.status, 0);
        // Standard error is merged so that a Python traceback shows in the failure message. The
        // status catches a failed assert or unreadable JSON; findings are only printed and leave
        // it at 0, so the output must be empty as well.
        const testsupport::ProgramRun checked =
            testsupport::RunProgram({"python3", "-c", kChecker, rulesJson, expected}, list.output, {.mergeStderr = true});
        EXPECT_EQ(checked.status, 0) << checked.output << list.output;
        EXPECT_EQ(checked.output, "") << list.output;
    }
}

TEST_F(TerminalListJson, JsonAndNullDoNotGoTogether)
{
    WriteRules({{"*.tmp", "  ", "  "}});
    const testsupport::ProgramRun run =
        testsupport::RunProgram({kProgram, "--list", "--json", "--null"}, {}, {.mergeStderr = true, .unset = {"DISPLAY"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("--json and --null"), std::string::npos) << run.output;
}

// A day for --at, and the names within the tree that must be listed for it.
struct AtCase {
    const char* date;
    std::set<std::string> names;
};

// Ages count whole calendar days of local time to the day given, across a
// change to summer time on the way.
TEST_F(TerminalListJson, AtCountsAgesToThatDay)
{
    // Sets the zone for LocalTime in this process and for the program, since kNoDisplay names no
    // other.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    WriteRules({{"*.old", "> 30 Days", "  "}, {"*.new", "< 2 Days", "  "}});
    // a.old and b.old are an hour apart but on two dates, and c.old is at the end of the date
    // b.old begins. Summer time starts in Berlin on 31 March 2030, between these files and the
    // days asked for.
    const struct {
        const char* name;
        std::time_t when;
    } files[] = {
        {"a.old", testsupport::LocalTime(2030, 3, 15, 23, 30)},
        {"b.old", testsupport::LocalTime(2030, 3, 16, 0, 30)},
        {"c.old", testsupport::LocalTime(2030, 3, 16, 23, 59)},
        {"d.old", testsupport::LocalTime(2030, 4, 15, 10, 0)},
        {"e.new", testsupport::LocalTime(2030, 4, 14, 12, 0)},
        {"f.new", testsupport::LocalTime(2030, 4, 13, 12, 0)},
    };
    for (const auto& file : files) {
        testsupport::WriteFile(tree_ / file.name, "x");
        ASSERT_TRUE(testsupport::SetModified(tree_ / file.name, file.when));
    }
    // On 15 April a.old is 31 days old and b.old and c.old are 30, so "> 30 Days" takes a.old
    // alone. A day later c.old counts 31 too, though barely 30 times 24 hours have passed by that
    // midnight. For "< 2 Days", e.new is 1 day old on the 15th and f.new is 2, so only e.new is
    // listed.
    const AtCase cases[] = {
        {"2030-04-15", {"a.old", "e.new"}},
        {"2030-04-16", {"a.old", "b.old", "c.old"}},
        {"2030-04-14", {"e.new", "f.new"}},
        {"2030-05-16", {"a.old", "b.old", "c.old", "d.old"}},
    };
    for (const AtCase& c : cases) {
        SCOPED_TRACE(c.date);
        std::set<std::string> expected;
        for (const std::string& name : c.names)
            expected.insert((tree_ / name).string());
        EXPECT_EQ(Listed({"--at", c.date}), expected);
    }
    // Without it the files of 2030 lie ahead: no age above 30 days.
    for (const std::string& path : Listed({}))
        EXPECT_FALSE(path.ends_with(".old")) << path;
}

TEST_F(TerminalListJson, AtRefusesWhatIsNoDate)
{
    WriteRules({{"*", "  ", "  "}});
    // A leap day in a common year, a month of one digit, another notation, a month and a day out
    // of range, and an empty text.
    for (const char* date : {"2030-02-29", "2030-4-15", "15.04.2030", "2030-13-01", "2030-04-00", ""}) {
        SCOPED_TRACE(date);
        const testsupport::ProgramRun run = testsupport::RunProgram({kProgram, "--list", "--at", date}, {},
                                                                    {.mergeStderr = true, .unset = {"DISPLAY"}});
        EXPECT_EQ(run.status, 1);
        // The whole output is compared, so a listing printed beside the error would fail as well.
        EXPECT_EQ(run.output, std::string("Dustrel: '") + date
                                  + "' is no date; --at takes one as 2027-02-01 (see Dustrel --help)\n");
    }
    // No argument at all after --at has a message of its own; the empty text above is quoted as ''
    // like other bad dates.
    const testsupport::ProgramRun missing =
        testsupport::RunProgram({kProgram, "--list", "--at"}, {}, {.mergeStderr = true, .unset = {"DISPLAY"}});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "Dustrel: --at needs a date, such as 2027-02-01, (see Dustrel --help)\n");
}

} // namespace
