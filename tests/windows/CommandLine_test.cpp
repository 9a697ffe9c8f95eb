// Which first arguments are terminal commands, and the records of --list.

#include "main_program/windows/CommandLine.h"
#include "main_program/windows/FirstShow.h"
#include "tests/support/CasePrinting.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {
using testsupport::PrintTo;

using dustrel::TerminalCommand;

struct ArgumentCase {
    std::vector<std::string> arguments; // after the program name
    TerminalCommand terminal;
    dustrel::StartCommand window; // what the window's start-up makes of it
};

class TerminalArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(TerminalArguments, OnlyTheExactFirstArgumentCounts)
{
    const ArgumentCase& c = GetParam();
    std::vector<std::string> commandLine{"Dustrel"};
    commandLine.insert(commandLine.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(dustrel::TerminalCommandOf(commandLine), c.terminal);
    if (c.terminal != TerminalCommand::None)
        return;
    // What is not ours goes on to the window's start-up as before.
    QStringList arguments;
    for (const std::string& a : c.arguments)
        arguments << QString::fromStdString(a);
    EXPECT_EQ(dustrel::CommandOf(arguments), c.window);
}

using SC = dustrel::StartCommand;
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
                                           ArgumentCase{{"--list="}, TerminalCommand::None, SC::Interactive}));

class ListRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        hadZone_ = zone != nullptr;
        if (zone)
            oldZone_ = zone;
    }
    void TearDown() override
    {
        if (hadZone_)
            setenv("TZ", oldZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void Zone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

TEST_F(ListRecords, SizeLocalTimeWithItsOffsetAndThePathBytesLast)
{
    Zone("UTC0");
    EXPECT_EQ(dustrel::ListRecord("/t/a.tmp", 0, 0, '\n'), "0\t1970-01-01T00:00:00+00:00\t/t/a.tmp\n");
    Zone("XYZ+3:30");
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
    EXPECT_EQ(dustrel::TerminalShownPath(GetParam().path), GetParam().shown);
}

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

} // namespace
