#include "setup/MenuGroup.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/MenuGroup.h"
#include "setup/Installation.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::string temporary = file.substr(0, slash + 1) + "." + file.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    bool written = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0)
        ::unlink(temporary.c_str());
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
