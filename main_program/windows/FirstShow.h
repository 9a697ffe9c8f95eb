#pragma once
// Start-up's part of the main window: the command line, the first-show
// steps that run before the window becomes visible, and the unattended
// sweep.

#include "main_program/engine/SweepRule.h"

#include "platform/files/UserFormat.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace dustrel {

class TForm1;
struct StartUpOptions;

// What the first argument asks for. Only the first argument counts, and it
// is compared exactly.
enum class StartCommand {
    Interactive,
    Uninstall,  // "-u"
    Help,       // "-h": the help viewer alone
    Unattended, // "-a", "-A", "/a", "/A"
};
StartCommand CommandOf(const QStringList& arguments);

// DUSTREL_SHOWCMD, which the desktop entry of the startup folder sets: 7
// starts the window minimized without taking the focus.
inline constexpr int kShowMinimizedNoActivate = 7;
int ShowCommandFromEnvironment();

// The user's number and date formats, from the system locale.
platform::UserFormat SystemUserFormat();

enum class FirstShowResult {
    ShowWindow,
    Restore,    // the unattended sweep was declined: show the window normally
    HelpOnly,   // the help viewer is the program's window
    EndProgram, // nothing to show: the uninstall command ran, or the window closed
};

// The first-show steps: "-u" runs the uninstall command; "-h" opens the help
// viewer; otherwise the settings are loaded and applied and, for the
// unattended arguments, the unattended sweep runs. An error on the way is
// shown and the window opens as usual.
FirstShowResult RunFirstShowSteps(TForm1& form, const StartUpOptions& options);

// A sweep nobody watches passes over a rule that would take every file of
// a system folder or of the home folder; each such location (the root for
// an empty one) is added to leftOut once, as the sweep passes over it.
std::function<bool(const SweepRule&)> LeaveOutWholeSystemFolders(std::vector<std::string>& leftOut);
// "The rule for /usr was left out: it would take every file there."
QString LeftOutRulesText(const std::vector<std::string>& locations);

// Sweep, select every row, ask once when ConfirmDelete is on, delete, close.
// Throws what the sweep throws.
FirstShowResult RunUnattendedSweep(TForm1& form);

} // namespace dustrel
