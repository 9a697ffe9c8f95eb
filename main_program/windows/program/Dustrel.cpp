// The entry point of the main program Dustrel.

#include "main_program/windows/CommandLine.h"
#include "main_program/windows/EarlyStart.h"
#include "main_program/windows/Program.h"

#include "platform/gui/ErrorDisplay.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Taken before the application object removes Qt's own options: only
    // the first argument as given counts.
    const std::vector<std::string> commandLine(argv, argv + argc);
    // --help, --version and --list are for a terminal: they end before an
    // application object asks for a display.
    if (const std::optional<int> code = dustrel::RunTerminalCommand(commandLine, stdout, stderr))
        return *code;
    dustrel::EarlyStart early(platform::VerifyRunningProgramFile);
    platform::Application app(argc, argv);
    return dustrel::RunProgram(app, commandLine, early);
}
