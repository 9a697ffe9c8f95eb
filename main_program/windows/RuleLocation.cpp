/*
 * Judges a rule's location from its text and from the file system, and turns the verdict into a
 * row's icon and hint. CheckLocation sorts a path into folder, missing or not a folder, while
 * SweepsAWholeSystemFolder compares the location, both as written and with its links followed,
 * with the system folders and the home folder. The icon and hint functions for a whole rule build
 * on those for a bare location and add the system folder case. Nothing is cached, so an answer
 * holds only for the moment of the call.
 */
#include "main_program/windows/RuleLocation.h"

#include "main_program/windows/MainSweepWindow.h"

#include "platform/gui/ListModel.h"
#include "platform/gui/SystemImageList.h"
#include "platform/xdg/XdgPaths.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace dustrel {

namespace {

// The folder as its text names it: "." and empty steps dropped, ".."
// taking the step before back, no closing separator ("/" for the root).
std::string LexicalFolder(std::string_view location)
{
    // The steps are views into the caller's text, which must outlive the call; the result is a
    // copy. "/usr/../etc/" pushes usr, drops it at "..", pushes etc and gives "/etc".
    std::vector<std::string_view> steps;
    while (!location.empty()) {
        const std::size_t end = std::min(location.find('/'), location.size());
        const std::string_view step = location.substr(0, end);
        // The last step has no separator after it, so the cut is capped at what is left.
        location.remove_prefix(std::min(end + 1, location.size()));
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            // A ".." at the root stays at the root.
            if (!steps.empty())
                steps.pop_back();
            continue;
        }
        steps.push_back(step);
    }
    std::string folder;
    for (const std::string_view step : steps)
        folder.append("/").append(step);
    return folder.empty() ? std::string("/") : folder;
}

// Where the folder's links lead; empty where it cannot be found.
std::string ResolvedFolder(const std::string& location)
{
    // Given no buffer, realpath allocates one with malloc, so it has to go back through free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(location.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// A star is required: "?" alone takes only names of one character, and empty specs give false.
bool MatchesEveryName(std::string_view specs)
{
    // Names are never empty, so a "?" among stars takes any name too.
    return specs == "*.*"
           || (specs.find('*') != std::string_view::npos && specs.find_first_not_of("*?") == std::string_view::npos);
}

// The separator check keeps "/usr2" out of "/usr". `top` must come without a closing separator.
bool IsWithin(std::string_view folder, std::string_view top)
{
    return folder == top || (folder.starts_with(top) && folder.size() > top.size() && folder[top.size()] == '/');
}

bool IsSystemOrHomeFolder(const std::string& folder, const std::string& home)
{
    // Home counts only as itself; folders below it are ordinary ones.
    if (folder == "/" || folder == home)
        return true;
    if (IsWithin(folder, "/var"))
        return !IsWithin(folder, "/var/tmp");
    for (const std::string_view top : {"/usr", "/etc", "/boot", "/bin", "/sbin"})
        if (IsWithin(folder, top))
            return true;
    // /lib, /lib32, /lib64, /libx32 and whatever else a system names so.
    return folder.starts_with("/lib");
}

} // namespace

bool SweepsAWholeSystemFolder(const SweepRule& rule)
{
    if (!ParseSubDirText(rule.SubDirText) || !MatchesEveryName(rule.FileSpecs))
        return false;
    const std::string home = LexicalFolder(platform::HomeFolder());
    const std::string written = rule.Location.empty() ? std::string("/") : rule.Location;
    if (IsSystemOrHomeFolder(LexicalFolder(written), home))
        return true;
    // The text as written is resolved, not its lexical form: after a link, ".." leads to the
    // parent of the link's target, which the text alone cannot show.
    const std::string resolved = ResolvedFolder(written);
    if (resolved.empty())
        return false;
    // Home may itself be reached through a link, so it is resolved too before the two are
    // compared.
    const std::string resolvedHome = ResolvedFolder(home);
    return IsSystemOrHomeFolder(resolved, resolvedHome.empty() ? home : resolvedHome);
}

LocationState CheckLocation(const std::string& location)
{
    // stat follows links, so a dangling link is Missing, as is a path that may not be looked up.
    struct stat info {};
    if (location.empty() || ::stat(location.c_str(), &info) != 0)
        return LocationState::Missing;
    return S_ISDIR(info.st_mode) ? LocationState::Folder : LocationState::NotAFolder;
}

int RuleIconIndex(const std::string& location)
{
    if (CheckLocation(location) != LocationState::Folder)
        return platform::SystemImageList::Instance().WarningIndex();
    return platform::ShellIconIndex(location);
}

int RuleIconIndex(const SweepRule& rule)
{
    if (CheckLocation(rule.Location) == LocationState::Folder && SweepsAWholeSystemFolder(rule))
        return platform::SystemImageList::Instance().WarningIndex();
    return RuleIconIndex(rule.Location);
}

QString RuleLocationHint(const SweepRule& rule)
{
    const QString hint = RuleLocationHint(rule.Location);
    // A location that is no folder is reported first.
    if (!hint.isEmpty() || !SweepsAWholeSystemFolder(rule))
        return hint;
    return QCoreApplication::translate(
        "dustrel::RuleLocation",
        "Every file of a system folder|This rule takes every file of a system folder or of the "
        "home folder: the log-in sweep (-a) leaves it out");
}

QString RuleLocationHint(const std::string& location)
{
    switch (CheckLocation(location)) {
    case LocationState::Folder: break;
    case LocationState::Missing:
        // A shell reads "~" as the home folder; a location is taken as written.
        if (location.starts_with('~'))
            return QCoreApplication::translate(
                "dustrel::RuleLocation",
                "Location not found|This location does not exist (~ does not stand for the home "
                "folder here): the sweep passes over it");
        return QCoreApplication::translate("dustrel::RuleLocation",
                                           "Location not found|This location does not exist: the sweep passes over it");
    case LocationState::NotAFolder:
        return QCoreApplication::translate("dustrel::RuleLocation",
                                           "Not a folder|This location is not a folder: the sweep passes over it");
    }
    return {};
}

void SetRuleLocationHints(platform::ListModel& rules)
{
    rules.SetRowHint([](const platform::ListRow& row) {
        // The row's icon decides, which spares ordinary rows the file system calls; a row whose
        // icon is out of date gets no hint.
        if (row.imageIndex != platform::SystemImageList::Instance().WarningIndex())
            return QString();
        return RuleLocationHint(RuleOfRow(row));
    });
}

} // namespace dustrel
