#pragma once
// A rule's location as the rule list shows it: the shell's icon for the
// folder, or, where there is no folder to search, a warning sign and a hint
// that says why the sweep passes over it.

#include "main_program/engine/SweepRule.h"

#include <QString>

#include <string>

namespace platform {
class ListModel;
}

namespace dustrel {

enum class LocationState {
    Folder,
    Missing,
    NotAFolder,
};

// What the file system has at the location now (links followed).
LocationState CheckLocation(const std::string& location);

// Whether the rule would take every file of the root folder, the home
// folder itself or a system folder (/usr, /etc, /boot, /bin, /sbin, /lib*,
// /var but /var/tmp, or any folder below them) with its subfolders: its
// pattern matches every name ("*", "*.*") and subfolders are on. The
// location counts as written and as its links lead; an empty one is walked
// as "/". Such a rule is most likely a slip, and the log-in sweep, which
// nobody watches, leaves it out.
bool SweepsAWholeSystemFolder(const SweepRule& rule);

// The rule row's image index: ShellIconIndex of the location, or the
// warning sign when it is no folder or the rule sweeps a whole system folder.
int RuleIconIndex(const std::string& location);
int RuleIconIndex(const SweepRule& rule);

// The hint of a rule row whose location is no folder ("short|status"), or
// empty when it is one.
QString RuleLocationHint(const std::string& location);
// The same for a whole rule: also the hint of one that sweeps a whole
// system folder.
QString RuleLocationHint(const SweepRule& rule);

// Gives the rule list's rows that carry the warning sign the hint of their
// location (its caption).
void SetRuleLocationHints(platform::ListModel& rules);

} // namespace dustrel
