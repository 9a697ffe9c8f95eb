// The real program started where there is no display: what needs a window
// says so in one line and ends with 2, an option that is not ours is named,
// and the terminal commands work as anywhere. No run aborts, and none of
// them writes a file into the home.

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";

const std::string kNoDisplayLine =
    "Dustrel: no display to open a window on; `Dustrel --help` lists what runs without one\n";

struct NoDisplayCase {
    std::vector<std::string> arguments;
    std::vector<std::string> environment; // beside the display variables, all unset
    int status;
    std::string output; // standard output and error together; empty: not compared
};

TEST(NoDisplay, WindowArgumentsEndWithALineAndTerminalOnesRun)
{
    const NoDisplayCase cases[] = {
        {{}, {}, 2, kNoDisplayLine},
        {{"-a"}, {}, 2, kNoDisplayLine},
        {{"/A"}, {}, 2, kNoDisplayLine},
        {{"-h"}, {}, 2, kNoDisplayLine},
        {{"-u"}, {}, 2, kNoDisplayLine},
        {{"a"}, {}, 2, kNoDisplayLine},
        {{"--x"}, {}, 2, "Dustrel: unknown option '--x'\n"},
        {{"-U"}, {}, 2, "Dustrel: unknown option '-U'\n"},
        {{"--swept", "--yes"}, {}, 2, "Dustrel: unknown option '--swept'\n"},
        // A display that is named but answers nobody.
        {{"-a"}, {"DISPLAY=:4711", "QT_QPA_PLATFORM=xcb"}, 2, kNoDisplayLine},
        {{"--help"}, {}, 0, ""},
        {{"--version"}, {}, 0, ""},
        {{"--list"}, {}, 0, ""},
        {{"--rules"}, {}, 0, ""},
        {{"--sweep", "--yes"}, {}, 0, "No files were found.\n"},
        {{"--undo"}, {}, 0, "Nothing to undo: no deletion into the trash is on record.\n"},
    };
    for (const NoDisplayCase& c : cases) {
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        SCOPED_TRACE(shown);
        testsupport::TestHome home;
        const std::set<std::filesystem::path> before = testsupport::TreeOf(home.Root());
        std::vector<std::string> argv = {kProgram};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        testsupport::RunOptions options{.mergeStderr = true,
                                        .environment = {"LC_ALL=C.UTF-8"},
                                        .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};
        options.environment.insert(options.environment.end(), c.environment.begin(), c.environment.end());
        const testsupport::ProgramRun run = testsupport::RunProgram(argv, {}, options);
        EXPECT_EQ(run.status, c.status) << run.output;
        if (!c.output.empty()) {
            EXPECT_EQ(run.output, c.output);
        }
        EXPECT_EQ(testsupport::TreeOf(home.Root()), before);
    }
}

} // namespace
