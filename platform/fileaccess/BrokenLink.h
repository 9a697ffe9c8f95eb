#pragma once
// Symbolic links that lead nowhere: the Linux form of a shortcut whose
// target is gone. A link is broken when the kernel, following it as an open
// would, finds nothing: the target or a folder on its way is missing
// (ENOENT), a file stands where a folder on its way should be (ENOTDIR), or
// the links go round or on too long to end (ELOOP). A target the kernel
// will not say anything about (EACCES: a folder on the way the user may not
// search) is not known to be missing, so the link is not broken: as
// `find -xtype l` decides, which reports those links and lists none.
//
// Only the link itself is ever looked at or acted on: its folder is reached
// below the start without following a link (FolderReach), and the link is
// never opened.

#include "platform/fileaccess/FileReach.h"
#include "platform/fileaccess/OpenCheck.h"

#include <cstdint>
#include <string>

namespace platform {

// Whether the link `name` in the folder `folderFd` leads nowhere, as above.
// False for an entry that is no link, or whose target exists.
bool LinkLeadsNowhere(int folderFd, const char* name);

// The check a found link gets in place of the open check of a file, for
// the links of one examination in the order they were found.
class BrokenLinkChecker {
public:
    BrokenLinkChecker();
    BrokenLinkChecker(const BrokenLinkChecker&) = delete;
    BrokenLinkChecker& operator=(const BrokenLinkChecker&) = delete;

    // Passed when `path` (its folders below baseLength bytes reached as in
    // FileReach) is a link that leads nowhere and that the user may remove
    // from its folder; then identity, size and last-write time are the
    // link's own. NotRegularFile when it is no link, or its target exists.
    OpenCheckResult Check(const std::string& path, std::uint32_t baseLength);

private:
    uid_t user_;
    FolderReach reach_;
};

} // namespace platform
