// The entry point of the main program Dustrel.

#include "main_program/windows/Program.h"

#include "platform/gui/ErrorDisplay.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Taken before the application object removes Qt's own options: only
    // the first argument as given counts.
    const std::vector<std::string> commandLine(argv, argv + argc);
    platform::Application app(argc, argv);
    return dustrel::RunProgram(app, commandLine);
}
