// The daily sweep's units: each program path, however odd, comes back from
// the ExecStart= line as the service manager reads it and starts that very
// file with the sweep's arguments; systemd-analyze accepts both units.

#include "platform/schedule/SweepTimer.h"

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The manager's reading of a command line: specifiers first ("%%" is '%'),
// then words split at blanks with quotes and C escapes undone; variables
// ("$$" is '$') are expanded in the arguments, argv[0] included, and never
// in the program's own name.
struct ExecCommand {
    std::string path;
    std::vector<std::string> argv;
};

ExecCommand ReadAsTheManagerDoes(const std::string& value)
{
    std::string line;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%') {
            EXPECT_TRUE(i + 1 < value.size() && value[i + 1] == '%') << "a specifier in " << value;
            ++i;
        }
        line += value[i];
    }
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string word;
        char quote = 0;
        for (; i < line.size() && (quote || line[i] != ' '); ++i) {
            const char c = line[i];
            if (!quote && (c == '"' || c == '\'')) {
                quote = c;
            } else if (quote && c == quote) {
                quote = 0;
            } else if (c == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                if (e == 'x' && i + 2 < line.size()) {
                    word += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else if (e == 'n') {
                    word += '\n';
                } else {
                    EXPECT_TRUE(e == '"' || e == '\'' || e == '\\') << "escape \\" << e << " in " << value;
                    word += e;
                }
            } else {
                word += c;
            }
        }
        EXPECT_EQ(quote, 0) << "unterminated quote in " << value;
        words.push_back(word);
    }
    ExecCommand command;
    if (words.empty())
        return command;
    command.path = words.front();
    for (const std::string& word : words) {
        std::string expanded;
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (word[k] == '$') {
                EXPECT_TRUE(k + 1 < word.size() && word[k + 1] == '$') << "a variable in " << value;
                ++k;
            }
            expanded += word[k];
        }
        command.argv.push_back(expanded);
    }
    return command;
}

std::string ExecStartOf(const std::string& serviceText)
{
    std::istringstream lines(serviceText);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ExecStart=", 0) == 0)
            return line.substr(10);
    return {};
}

class SweepTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime_ = home_.Root() / "runtime";
        fs::create_directories(runtime_);
        chmod(runtime_.c_str(), 0700);
    }

    testsupport::TestHome home_;
    fs::path runtime_;
};

TEST_F(SweepTimerTest, UnitsLiveInTheUsersUnitFolder)
{
    EXPECT_EQ(platform::SweepTimerPath(), (home_.ConfigHome() / "systemd/user/dustrel-sweep.timer").string());
    EXPECT_EQ(platform::SweepServicePath(), (home_.ConfigHome() / "systemd/user/dustrel-sweep.service").string());
    EXPECT_FALSE(platform::SweepTimerWritten());
    platform::WriteSweepUnits("/opt/Dustrel/Dustrel.exe");
    EXPECT_TRUE(platform::SweepTimerWritten());
    const std::string timer = testsupport::ReadFile(platform::SweepTimerPath());
    EXPECT_NE(timer.find("\n[Timer]\nOnCalendar=daily\nPersistent=true\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("\n[Install]\nWantedBy=timers.target\n"), std::string::npos) << timer;
    EXPECT_EQ(ExecStartOf(testsupport::ReadFile(platform::SweepServicePath())),
              "\"/opt/Dustrel/Dustrel.exe\" --sweep --trash --yes");
    // Nothing but the two units is left in the folder.
    EXPECT_EQ(testsupport::TreeOf(platform::UserUnitFolder()).size(), 2u);
    platform::RemoveSweepUnits();
    EXPECT_FALSE(fs::exists(platform::SweepTimerPath()));
    EXPECT_FALSE(fs::exists(platform::SweepServicePath()));
    platform::RemoveSweepUnits();
}

// Each path holds a program that writes what it was started as; the line
// read as the manager reads it must start it with the sweep's arguments.
TEST_F(SweepTimerTest, EveryProgramPathStartsThatFile)
{
    const std::vector<std::string> folders = {
        "plain",        "with blank",  "with \"quotes\"", "it's",        "100%",        "%n%h",      "$HOME",
        "cost $5 ${X}", "back\\slash", "semi;",           "caf\xc3\xa9", "raw\xe9\xff", "tab\there", "new\nline",
        "a=b",          "-dash",
    };
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const fs::path dir = home_.Root() / "programs" / folder;
        fs::create_directories(dir);
        const fs::path program = dir / "Dustrel";
        testsupport::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$SWEEP_OUT\"\n");
        chmod(program.c_str(), 0755);

        platform::WriteSweepUnits(program.string());
        const std::string exec = ExecStartOf(testsupport::ReadFile(platform::SweepServicePath()));
        const ExecCommand command = ReadAsTheManagerDoes(exec);
        ASSERT_FALSE(command.argv.empty()) << exec;

        const fs::path out = home_.Root() / "out";
        fs::remove(out);
        std::vector<std::string> argv = command.argv;
        argv.front() = command.path;
        const testsupport::ProgramRun run =
            testsupport::RunProgram(argv, {}, {.mergeStderr = true, .environment = {"SWEEP_OUT=" + out.string()}});
        EXPECT_EQ(run.status, 0) << exec << "\n" << run.output;
        EXPECT_EQ(testsupport::ReadFile(out), program.string() + "\n--sweep\n--trash\n--yes\n") << exec;

        // The independent reading: the manager's own checks of both units,
        // which for a program started directly include finding its file.
        const testsupport::ProgramRun which = testsupport::RunProgram({"sh", "-c", "command -v systemd-analyze"});
        if (which.status != 0)
            continue;
        const testsupport::ProgramRun verify = testsupport::RunProgram(
            {"systemd-analyze", "verify", "--user", platform::SweepTimerPath(), platform::SweepServicePath()}, {},
            {.mergeStderr = true, .environment = {"XDG_RUNTIME_DIR=" + runtime_.string(), "SYSTEMD_LOG_COLOR=0"}});
        EXPECT_EQ(verify.status, 0) << exec << "\n" << verify.output;
        EXPECT_EQ(verify.output, "") << exec;
    }
    if (testsupport::RunProgram({"sh", "-c", "command -v systemd-analyze"}).status != 0)
        GTEST_SKIP() << "systemd-analyze is not installed (scripts/install-deps.sh --tests installs it): "
                        "the units were read by the test alone";
}

// A folder that cannot be made fails with the file and the reason; nothing
// is left behind.
TEST_F(SweepTimerTest, AnUnwritableFolderIsReported)
{
    testsupport::WriteFile(home_.ConfigHome() / "systemd", "not a folder");
    try {
        platform::WriteSweepUnits("/opt/Dustrel/Dustrel.exe");
        FAIL() << "no error";
    } catch (const platform::SweepTimerError& error) {
        EXPECT_NE(std::string(error.what()).find(platform::SweepServicePath()), std::string::npos) << error.what();
    }
    EXPECT_FALSE(platform::SweepTimerWritten());
}

// The tests' environment has no user manager: neither a private socket in
// its runtime folder nor a bus.
TEST_F(SweepTimerTest, NoManagerWhereNoneRuns)
{
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (runtime_ / "no-bus").string()).c_str(), 1);
    EXPECT_FALSE(platform::UserManagerRuns());
}

} // namespace
