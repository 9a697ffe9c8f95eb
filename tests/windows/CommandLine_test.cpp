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
    // Compared only in rows whose terminal is None; in the others Interactive merely fills the
    // field.
    dustrel::StartCommand window; // what the window's start-up makes of it
};

class TerminalArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(TerminalArguments, OnlyTheExactFirstArgumentCounts)
{
    const ArgumentCase& c = GetParam();
    // TerminalCommandOf is given the program name in front, while CommandOf below gets the
    // arguments alone.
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
// Position decides: "--version", "-a" is Version, but "-a", "--list" is None and goes on as
// Unattended. Other case, a single dash or a trailing "=" also gives None.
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

// TZ belongs to the whole process, so each test's starting value is saved and put back for the
// tests after it.
class ListRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Remembered apart from the value, since an empty TZ does not mean the same as an unset
        // one.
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
        // localtime_r need not reread TZ by itself; tzset makes the C library take up the new
        // value.
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

TEST_F(ListRecords, PathBytesSizeAndLocalTimeWithItsOffset)
{
    Zone("UTC0");
    EXPECT_EQ(dustrel::ListRecord("/t/a.tmp", 0, 0, '\n'), "/t/a.tmp\t0\t1970-01-01T00:00:00+00:00\n");
    // POSIX TZ offsets count westward, so +3:30 lies behind UTC: 1700000000 is 22:13:20 UTC, hence
    // 18:43:20 with -03:30 in the record.
    Zone("XYZ+3:30");
    // The path holds a byte that is not valid UTF-8 and a control character, both expected
    // unchanged, and the size exceeds 32 bits. The closing NUL is appended as a char because a
    // string built from a literal stops at the first NUL.
    EXPECT_EQ(dustrel::ListRecord("/t/\xff\x01.tmp", 5000000000, 1700000000, '\0'),
              std::string("/t/\xff\x01.tmp\t5000000000\t2023-11-14T18:43:20-03:30") + '\0');
}

} // namespace
