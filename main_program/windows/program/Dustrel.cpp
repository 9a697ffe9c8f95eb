// The entry point of the main program Dustrel.

#include "main_program/windows/CommandLine.h"
#include "main_program/windows/EarlyStart.h"
#include "main_program/windows/Program.h"

#include "platform/gui/ErrorDisplay.h"
#include "platform/process/DisplayCheck.h"

#include <QtGlobal>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// While the application object connects to the display, the toolkit's
// messages wait here: a display that is named but cannot be reached ends
// in a fatal message and an abort, which becomes the one line a terminal
// gets without a display; otherwise they go on to the usual handler.
QtMessageHandler g_usualHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    const char* category; // the categories' names are static
    QString text;
};
std::vector<HeldMessage>* g_heldMessages = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        dustrel::WriteNoDisplay(stderr);
        ::_exit(dustrel::kExitNoDisplay);
    }
    if (g_heldMessages)
        g_heldMessages->push_back({type, context.category, message});
    else if (g_usualHandler)
        g_usualHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // Taken before the application object removes Qt's own options: only
    // the first argument as given counts.
    const std::vector<std::string> commandLine(argv, argv + argc);
    // The terminal commands end before an application object asks for a
    // display.
    if (const std::optional<int> code = dustrel::RunTerminalCommand(commandLine, stdout, stderr))
        return *code;
    if (!platform::DisplayAvailable(argc, argv))
        return dustrel::RunWithoutDisplay(commandLine, stderr);
    dustrel::EarlyStart early(platform::VerifyRunningProgramFile);
    std::vector<HeldMessage> held;
    g_heldMessages = &held;
    g_usualHandler = qInstallMessageHandler(HoldWhileConnecting);
    platform::Application app(argc, argv);
    qInstallMessageHandler(g_usualHandler);
    g_heldMessages = nullptr;
    for (const HeldMessage& message : held)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category), message.text);
    return dustrel::RunProgram(app, commandLine, early);
}
