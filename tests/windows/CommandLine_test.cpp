// Which first arguments are terminal commands, the records of --list and
// --json, the day of --at and the rule texts of --add-rule.

#include "main_program/windows/CommandLine.h"
#include "main_program/windows/FirstShow.h"
#include "tests/support/CasePrinting.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {
using testsupport::PrintTo;

using dustrel::TerminalCommand;

// The window value is compared only when terminal is None. In a row that names a terminal command
// it just fills the field, so its Interactive claims nothing about the window's start-up.
struct ArgumentCase {
    std::vector<std::string> arguments; // after the program name
    TerminalCommand terminal;
    dustrel::StartCommand window; // what the window's start-up makes of it
};

class TerminalArguments : public ::testing::TestWithParam<ArgumentCase> {};

// Runs each row through the terminal's parser and, if that finds no command, through the window's.
// Together they show that an argument is left to the window unless it is an exact terminal command
// in first place.
TEST_P(TerminalArguments, OnlyTheExactFirstArgumentCounts)
{
    const ArgumentCase& c = GetParam();
    // TerminalCommandOf takes the whole command line with the program name in front. CommandOf
    // below takes the arguments alone, so the name is added here and not to the table.
    std::vector<std::string> commandLine{"Dustrel"};
    commandLine.insert(commandLine.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(dustrel::TerminalCommandOf(commandLine), c.terminal);
    // A recognised terminal command ends the case here. CommandOf is not asked about it.
    if (c.terminal != TerminalCommand::None)
        return;
    // What is not ours goes on to the window's start-up as before.
    QStringList arguments;
    for (const std::string& a : c.arguments)
        arguments << QString::fromStdString(a);
    EXPECT_EQ(dustrel::CommandOf(arguments), c.window);
}

using SC = dustrel::StartCommand;
// The rows with None mark the edges. "-a --list" has the command in second place, so the window
// reads it as Unattended. "--HELP" differs in case, "-help" lacks a dash and "--list=" has one
// character too many, and none of them matches. What follows a recognised command does not change
// which command it is: "--version -a" is still Version.
INSTANTIATE_TEST_SUITE_P(Cases, TerminalArguments,
                         ::testing::Values(ArgumentCase{{"--help"}, TerminalCommand::Help, SC::Interactive},
                                           ArgumentCase{{"--version", "-a"}, TerminalCommand::Version, SC::Interactive},
                                           ArgumentCase{{"--list"}, TerminalCommand::List, SC::Interactive},
                                           ArgumentCase{{"--list", "--null"}, TerminalCommand::List, SC::Interactive},
                                           ArgumentCase{{}, TerminalCommand::None, SC::Interactive},
                                           ArgumentCase{{"-a", "--list"}, TerminalCommand::None, SC::Unattended},
                                           ArgumentCase{{"-h"}, TerminalCommand::None, SC::Help},
                                           ArgumentCase{{"-u", "--help"}, TerminalCommand::None, SC::Uninstall},
                                           ArgumentCase{{"--HELP"}, TerminalCommand::None, SC::Interactive},
                                           ArgumentCase{{"-help"}, TerminalCommand::None, SC::Interactive},
                                           ArgumentCase{{"--null", "--list"}, TerminalCommand::None, SC::Interactive},
                                           ArgumentCase{{"--list="}, TerminalCommand::None, SC::Interactive},
                                           ArgumentCase{{"--rules"}, TerminalCommand::Rules, SC::Interactive},
                                           ArgumentCase{{"--add-rule", "/tmp", "*"}, TerminalCommand::AddRule,
                                                        SC::Interactive},
                                           ArgumentCase{{"--remove-rule", "1"}, TerminalCommand::RemoveRule,
                                                        SC::Interactive},
                                           ArgumentCase{{"-a", "--rules"}, TerminalCommand::None, SC::Unattended},
                                           ArgumentCase{{"--sweep", "--yes"}, TerminalCommand::Sweep,
                                                        SC::Interactive},
                                           ArgumentCase{{"--undo"}, TerminalCommand::Undo, SC::Interactive},
                                           ArgumentCase{{"-a", "--sweep"}, TerminalCommand::None, SC::Unattended}));

// intoTrash has three states: empty when neither choice was given, true for "--trash" and false
// for "--for-good". With error set, intoTrash and yes are not compared, so their values in such a
// row mean nothing.
struct SweepArgumentCase {
    std::vector<std::string> arguments; // after "--sweep"
    std::optional<bool> intoTrash;
    bool yes;
    bool error;
};

class SweepArgumentsRead : public ::testing::TestWithParam<SweepArgumentCase> {};

// Checks for an error first, because the choices are compared only for arguments that were
// accepted.
TEST_P(SweepArgumentsRead, AsGiven)
{
    const SweepArgumentCase& c = GetParam();
    std::vector<std::string> commandLine{"Dustrel", "--sweep"};
    commandLine.insert(commandLine.end(), c.arguments.begin(), c.arguments.end());
    const dustrel::SweepArguments read = dustrel::SweepArgumentsOf(commandLine);
    EXPECT_EQ(read.Error.has_value(), c.error);
    if (c.error)
        return;
    EXPECT_EQ(read.IntoTrash, c.intoTrash);
    EXPECT_EQ(read.Yes, c.yes);
}

// The order of the arguments does not matter, and the same choice twice is accepted: "--trash
// --trash" gives true. "--trash --for-good" contradicts itself and is an error. "--json" is
// allowed and changes neither field, while "-y" and "--null" are refused, although "--null" may
// follow "--list".
INSTANTIATE_TEST_SUITE_P(Cases, SweepArgumentsRead,
                         ::testing::Values(SweepArgumentCase{{}, std::nullopt, false, false},
                                           SweepArgumentCase{{"--trash", "--yes"}, true, true, false},
                                           SweepArgumentCase{{"--yes", "--for-good"}, false, true, false},
                                           SweepArgumentCase{{"--trash", "--trash"}, true, false, false},
                                           SweepArgumentCase{{"--trash", "--for-good"}, {}, false, true},
                                           SweepArgumentCase{{"--json", "--yes"}, std::nullopt, true, false},
                                           SweepArgumentCase{{"-y"}, {}, false, true},
                                           SweepArgumentCase{{"--null"}, {}, false, true}));

// The time zone belongs to the whole process, so this fixture saves TZ before each test and puts
// it back afterwards. Tests that format local times call Zone first to get a fixed offset.
class ListRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // getenv returns a pointer into the environment, which a later setenv may invalidate. The
        // text is therefore copied into oldZone_ before a test changes the zone.
        const char* zone = std::getenv("TZ");
        hadZone_ = zone != nullptr;
        if (zone)
            oldZone_ = zone;
    }
    void TearDown() override
    {
        // An unset TZ and an empty one are different settings, so a variable that was not there is
        // removed again and not set to an empty text.
        if (hadZone_)
            setenv("TZ", oldZone_.c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the variable alone may leave the C library with the zone it read before. tzset
        // makes it read TZ again.
        tzset();
    }
    static void Zone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    // Tells an unset TZ from an empty one, which oldZone_ alone cannot do.
    bool hadZone_ = false;
    std::string oldZone_;
};

// A record is the size, the local time and the path, parted by tabs and closed by the given end
// character. The path comes last, so a reader that splits at the first two tabs gets it whole.
TEST_F(ListRecords, SizeLocalTimeWithItsOffsetAndThePathBytesLast)
{
    Zone("UTC0");
    EXPECT_EQ(dustrel::ListRecord("/t/a.tmp", 0, 0, '\n'), "0\t1970-01-01T00:00:00+00:00\t/t/a.tmp\n");
    // The sign in a POSIX TZ text counts westward, so "+3:30" lies behind UTC and prints as
    // -03:30. The moment 1700000000 is 22:13:20 UTC, hence 18:43:20 here.
    Zone("XYZ+3:30");
    // The size is past 32 bits, and the path holds a byte that is not UTF-8 and a control
    // character, both of which must come out unchanged. The expected NUL is appended as a
    // character, because a string built from a literal stops at the first NUL.
    EXPECT_EQ(dustrel::ListRecord("/t/\xff\x01.tmp", 5000000000, 1700000000, '\0'),
              std::string("5000000000\t2023-11-14T18:43:20-03:30\t/t/\xff\x01.tmp") + '\0');
    // A tab of the name stays in the last field.
    EXPECT_EQ(dustrel::ListRecord("/t/notes\tkeep.tmp", 1, 0, '\0'),
              std::string("1\t1969-12-31T20:30:00-03:30\t/t/notes\tkeep.tmp") + '\0');
}

struct ShownCase {
    std::string path;
    std::string shown;
};

class TerminalPaths : public ::testing::TestWithParam<ShownCase> {};

// What ls --quoting-style=shell-escape (its default on a terminal) prints
// for the same names in a UTF-8 locale.
TEST_P(TerminalPaths, ShowNamesAsLsDoesOnATerminal)
{
    // Only the text is compared, so the names need not exist on disk.
    EXPECT_EQ(dustrel::TerminalShownPath(GetParam().path), GetParam().shown);
}

// A name is quoted only if a shell would misread it: "#h" is, "a#h" is not. An apostrophe alone
// gets double quotes, but "it's $x" also holds a dollar sign, which double quotes would expand, so
// it is written in single quotes with '\'' between. Control characters and ill-formed bytes go
// into $'...' parts in octal or as short escapes such as \t. Two literals are split before "c1"
// and "del", since those letters are hex digits and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalPaths,
    ::testing::Values(ShownCase{"/t/plain.tmp", "/t/plain.tmp"}, ShownCase{"/t/a b.tmp", "'/t/a b.tmp'"},
                      ShownCase{"it's", "\"it's\""}, ShownCase{"it's $x", R"('it'\''s $x')"},
                      ShownCase{"x\x1b]0;owned\x07\x1b[2J.tmp", R"('x'$'\033'']0;owned'$'\a\033''[2J.tmp')"},
                      ShownCase{"\x1blead", R"(''$'\033''lead')"}, ShownCase{"tab\there", R"('tab'$'\t''here')"},
                      ShownCase{"nl\nx", R"('nl'$'\n''x')"}, ShownCase{"\xff\xfe.tmp", R"(''$'\377\376''.tmp')"},
                      ShownCase{"'\x1b", R"(''\'''$'\033')"}, ShownCase{"q?x", "'q?x'"}, ShownCase{"#h", "'#h'"},
                      ShownCase{"a#h", "a#h"}, ShownCase{"~t", "'~t'"}, ShownCase{"a~", "a~"}, ShownCase{"{", "'{'"},
                      ShownCase{"a{", "a{"}, ShownCase{"x=y", "'x=y'"}, ShownCase{R"(a\b)", R"('a\b')"},
                      ShownCase{"\xc3\xa9.tmp", "\xc3\xa9.tmp"},
                      ShownCase{"\xc2\x85"
                                "c1",
                                R"(''$'\302\205''c1')"},
                      ShownCase{"\x7f"
                                "del",
                                R"(''$'\177''del')"},
                      ShownCase{"a,b+c%:@]", "a,b+c%:@]"}, ShownCase{"it's#", R"('it'\''s#')"},
                      ShownCase{"#it's", "\"#it's\""}, ShownCase{"it's \xc3\xa9", "\"it's \xc3\xa9\""},
                      ShownCase{"\xe2\x80\xa8ls", R"(''$'\342\200\250''ls')"},
                      ShownCase{"\xed\xa0\x80sur", R"(''$'\355\240\200''sur')"},
                      ShownCase{"\xc0\xafover", R"(''$'\300\257''over')"}, ShownCase{"\xe2\x80", R"(''$'\342\200')"}));

struct Utf8Case {
    std::string bytes;
    std::string valid; // as Python's decode(errors="replace") gives it
};

// The number of replacement characters depends on where a sequence stops being possible, not on
// its intended length.
TEST(JsonText, EachIllFormedPartBecomesOneReplacementCharacter)
{
    const std::string r = "\xef\xbf\xbd";
    // In the fifth row E2 82 could still begin a character, but the next E2 cannot continue it.
    // The two bytes become one replacement, and reading resumes at that E2, which starts a
    // complete character. In ED A0 80 the A0 is already impossible after ED, so each of the three
    // bytes is replaced by itself.
    const Utf8Case cases[] = {
        {"plain", "plain"},
        {"\xc3\xa9", "\xc3\xa9"},
        {"\xff", r},
        {"a\xe2\x82z", "a" + r + "z"},        // cut short: one for the part
        {"\xe2\x82\xe2\x82\xac", r + "\xe2\x82\xac"},
        {"\xed\xa0\x80", r + r + r},          // a surrogate: each byte
        {"\xc0\xaf", r + r},                  // overlong
        {"\xf4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
        {"\xf0\x9f\x98", r},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(dustrel::ReplaceBadUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(JsonText, StringsEscapeWhatCouldWorkATerminal)
{
    // Beyond the quotes, backslashes and control characters below 0x20 that JSON requires, DEL,
    // the C1 control U+0085 and the separators U+2028 and U+2029 are escaped. Other characters
    // stay as UTF-8, the no-break space among them, and an ill-formed byte becomes the replacement
    // character.
    const std::pair<std::string, std::string> cases[] = {
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\t\n\r\x01\x1b\x7f", R"("\t\n\r\u0001\u001b\u007f")"},
        {"c1\xc2\x85", R"("c1\u0085")"},
        {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},
        {"\xc2\xa0\xc3\xa9", "\"\xc2\xa0\xc3\xa9\""},
        {"\xff", "\"\xef\xbf\xbd\""},
    };
    for (const auto& [text, json] : cases)
        EXPECT_EQ(dustrel::JsonString(text), json) << text;
    EXPECT_EQ(dustrel::Base64(""), "");
    // One byte left over gives two padding signs, two bytes give one, and three bytes give none.
    EXPECT_EQ(dustrel::Base64("f"), "Zg==");
    EXPECT_EQ(dustrel::Base64("fo"), "Zm8=");
    EXPECT_EQ(dustrel::Base64("foo"), "Zm9v");
    // Bytes above 0x7F must not be sign-extended. The result also shows the standard alphabet with
    // '/'. Three bytes make "//79", and the fourth makes "/A==".
    EXPECT_EQ(dustrel::Base64("\xff\xfe\xfd\xfc"), "//79/A==");
}

TEST(AtDate, TheDayAtTheTimeOfDayOfNow)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    std::tm winter{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 3 January 2027.
    winter.tm_year = 127;
    winter.tm_mon = 0;
    winter.tm_mday = 3;
    winter.tm_hour = 9;
    winter.tm_min = 41;
    winter.tm_sec = 7;
    // A negative value lets mktime find out from the zone whether summer time applies.
    winter.tm_isdst = -1;
    const std::time_t now = std::mktime(&winter);
    // The clock time is kept, not a multiple of 24 hours. From 09:41:07+01:00 in January, adding
    // whole days of 86400 seconds would show 10:41:07 in July.
    const std::optional<std::time_t> summer = dustrel::MomentOfDay("2027-07-01", now);
    // An assertion that stops the test, because the next line dereferences the result.
    ASSERT_TRUE(summer);
    EXPECT_EQ(dustrel::IsoLocalTime(*summer), "2027-07-01T09:41:07+02:00");
    EXPECT_EQ(dustrel::IsoLocalTime(*dustrel::MomentOfDay("2028-02-29", now)), "2028-02-29T09:41:07+01:00");
    // 2027 is no leap year, and 2100 is none either, being divisible by 100 but not by 400. The
    // other texts fail on the strict form of four, two and two digits with dashes and nothing
    // around them, or on a year, month or day that does not exist.
    for (const char* bad : {"2027-02-29", "2100-02-29", "27-01-01", "2027-01-1", "2027/01/01", "2027-01-01x",
                            "0000-01-01", "2027-00-10", "2027-04-31", " 2027-04-30"})
        EXPECT_FALSE(dustrel::MomentOfDay(bad, now)) << bad;
}

TEST(AddedRuleTexts, ARelativeLocationIsTakenFromTheCurrentFolder)
{
    // The location is joined to the folder as text, without tidying: "./a b" keeps its dot. An
    // empty location becomes the root, not the current folder.
    const std::pair<std::string, std::string> cases[] = {
        {"logs", "/home/u/logs"},
        {"./a b", "/home/u/./a b"},
        {"/var/tmp", "/var/tmp"},
        {"", "/"},
    };
    for (const auto& [given, stored] : cases)
        EXPECT_EQ(dustrel::RuleFromTexts({given, "*.tmp"}, "/home/u").Location, stored) << given;
    // The root already ends in a slash, so joining must not add a second one.
    EXPECT_EQ(dustrel::RuleFromTexts({"x", "*"}, "/").Location, "/x");
    // Quoted, "~" reached the program unexpanded: no folder of that name is meant.
    EXPECT_THROW(dustrel::RuleFromTexts({"~/Downloads", "*"}, "/home/u"), dustrel::RuleTextError);
}

// The sixth field and the "except" of the JSON come only with an exception,
// so the lines of a rule without one are the five fields they were.
TEST(RuleException, ASixthFieldAndAJsonTextOnlyForARuleThatHasOne)
{
    dustrel::SweepRule rule{"/tmp", "*.tmp", "  ", "  ", "Yes"};
    EXPECT_EQ(dustrel::RuleLine(rule), "/tmp\t*.tmp\t  \t  \tYes\n");
    const std::string plain = dustrel::JsonRecord("/tmp/a.tmp", 1, 0, 1, rule);
    EXPECT_EQ(plain.find("except"), std::string::npos) << plain;
    // The text holds a real tab and a backslash. In the rule line they must come out as \t and \\,
    // or the tab would look like the start of another field.
    rule.Except = "*.keep;\tx\\";
    EXPECT_EQ(dustrel::RuleLine(rule), "/tmp\t*.tmp\t  \t  \tYes\t*.keep;\\tx\\\\\n");
    const std::string excepting = dustrel::JsonRecord("/tmp/a.tmp", 1, 0, 1, rule);
    EXPECT_NE(excepting.find(", \"why\": {\"spec\": \"*.tmp\", \"age\": \"  \", \"size\": \"  \", "
                             "\"except\": \"*.keep;\\tx\\\\\"}}\n"),
              std::string::npos)
        << excepting;
}

TEST(RuleException, TakenAsGivenUnlessAPatternHoldsASlash)
{
    // Empty patterns, surrounding spaces and backslashes are all returned unchanged.
    for (const char* given : {"", ";", "*.keep;important*", " a ; b ", "a\\b"})
        EXPECT_EQ(dustrel::ExceptFromText(given), given);
    // One slash in any pattern refuses the whole text, even after empty patterns as in ";;x/".
    for (const char* refused : {"/", "a/b", "*.keep;cache/*", ";;x/"})
        EXPECT_THROW(dustrel::ExceptFromText(refused), dustrel::RuleTextError) << refused;
}

} // namespace
