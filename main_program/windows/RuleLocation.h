#pragma once
// A rule's location as the rule list shows it: the shell's icon for the
// folder, or, where there is no folder to search, a warning sign and a hint
// that says why the sweep passes over it.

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

// The rule row's image index: ShellIconIndex of the location, or the
// warning sign when it is no folder.
int RuleIconIndex(const std::string& location);

// The hint of a rule row whose location is no folder ("short|status"), or
// empty when it is one.
QString RuleLocationHint(const std::string& location);

// Gives the rule list's rows that carry the warning sign the hint of their
// location (its caption).
void SetRuleLocationHints(platform::ListModel& rules);

} // namespace dustrel
