/*
 * Classifies a rule's location by asking the file system, and derives the row's icon and hint from
 * the answer. Nothing is cached, so each call sees the disk as it is at that moment. The list's
 * hint callback goes by the icon already in the row and checks the disk again only for rows that
 * carry the warning sign.
 */
#include "main_program/windows/RuleLocation.h"

#include "platform/gui/ListModel.h"
#include "platform/gui/SystemImageList.h"

#include <sys/stat.h>

namespace dustrel {

LocationState CheckLocation(const std::string& location)
{
    struct stat info {};
    // Any failure of stat counts as missing, a folder on the way that may not be searched
    // included.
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

QString RuleLocationHint(const std::string& location)
{
    switch (CheckLocation(location)) {
    case LocationState::Folder: break;
    case LocationState::Missing:
        // A shell reads "~" as the home folder; a location is taken as written.
        if (location.starts_with('~'))
            return QStringLiteral("Location not found|This location does not exist (~ does not stand for the home "
                                  "folder here): the sweep passes over it");
        return QStringLiteral("Location not found|This location does not exist: the sweep passes over it");
    case LocationState::NotAFolder:
        return QStringLiteral("Not a folder|This location is not a folder: the sweep passes over it");
    }
    return {};
}

void SetRuleLocationHints(platform::ListModel& rules)
{
    rules.SetRowHint([](const platform::ListRow& row) {
        // Rows with another image return early, which spares them a file system call. If the
        // folder has appeared since the icon was set, RuleLocationHint gives an empty text and the
        // row has no hint.
        if (row.imageIndex != platform::SystemImageList::Instance().WarningIndex())
            return QString();
        return RuleLocationHint(row.texts.value(0).toStdString());
    });
}

} // namespace dustrel
