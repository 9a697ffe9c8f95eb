#include "setup/MenuGroup.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/MenuGroup.h"
#include "platform/files/FileTools.h"
#include "setup/Installation.h"

#include <string>

namespace setup {

namespace {

// The group's entries by the names they are written under.
constexpr const char* kGroupShortcutNames[] = {"Dustrel.lnk", "Dustrel Help.lnk", "Uninstall Dustrel.lnk"};

// Through a temporary file and a rename: a desktop that reads the menu while
// it is written sees the old file or the new one.
void ReplaceText(const std::string& file, const std::string& text)
{
    const std::size_t slash = file.rfind('/');
    CreateFolderPath(file.substr(0, slash));
    platform::ReplaceOptions options;
    options.mode = 0644;
    platform::ReplaceFileWith(file, text, options);
}

} // namespace

void WriteMenuGroup()
{
    // A desktop file id is the entry's path below applications/ with '-'
    // for each '/'.
    const std::string group = ProgramGroupFolder();
    const std::string prefix = group.substr(group.rfind('/') + 1) + "-";
    std::string ids[3];
    for (std::size_t i = 0; i < 3; ++i)
        ids[i] = prefix + platform::DesktopEntryFileName(kGroupShortcutNames[i]);
    const std::string directory = platform::MenuGroupDirectoryFile();
    ReplaceText(directory, platform::MenuGroupDirectoryText("dustrel"));
    ReplaceText(platform::MenuGroupMenuFile(),
                platform::MenuGroupMenuText(directory.substr(directory.rfind('/') + 1), ids));
}

} // namespace setup
