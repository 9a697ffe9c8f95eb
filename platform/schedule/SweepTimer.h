#pragma once
// The daily sweep as a timer of the user's service manager (systemd): a
// timer unit that fires once a day, catching up a day missed while the
// machine was off, and the service unit it starts, which runs this program
// with "--sweep --trash --yes". Both live in the user's own unit folder,
// $XDG_CONFIG_HOME/systemd/user.

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

inline constexpr char kSweepTimerUnit[] = "dustrel-sweep.timer";
inline constexpr char kSweepServiceUnit[] = "dustrel-sweep.service";

// A unit that could not be written, or a service manager that refused it;
// what() is the text to show the user.
class SweepTimerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// $XDG_CONFIG_HOME/systemd/user and the two files in it.
std::string UserUnitFolder();
std::string SweepTimerPath();
std::string SweepServicePath();

// The ExecStart= value that starts `program` with `arguments`, as the
// service manager splits and expands it: quotes and C escapes undone,
// "%%" a percent sign, "$$" a dollar sign in the arguments. The manager
// refuses quotes, backslashes and control characters in the program's own
// name and expands no variables there, while it does in argv[0]; such a
// program, or one with '$' in its name, is started through /bin/sh, which
// hands its path on as a plain word.
std::string SystemdExecValue(const std::string& program, const std::vector<std::string>& arguments);

std::string SweepServiceText(const std::string& program);
std::string SweepTimerText();

// Writes both units for `program`, each replacing its file at once
// (temporary file, then a rename); the folder is made when missing.
// Throws SweepTimerError naming the file and the reason.
void WriteSweepUnits(const std::string& program);
// Removes both files; a missing one is no error.
void RemoveSweepUnits();
bool SweepTimerWritten();

// `systemctl --user ARGUMENTS...`, its exit status (-1 when it could not be
// started) and what it wrote to its standard error.
struct SystemctlRun {
    int status = -1;
    std::string errors;
};
SystemctlRun RunUserSystemctl(const std::vector<std::string>& arguments);

// Whether the user's service manager answers (no manager where the
// session has none, or where systemctl is missing).
bool UserManagerRuns();

} // namespace platform
