#include "main_program/engine/BrokenShortcut.h"

#include "platform/shelllink/ShellLink.h"
#include "platform/winpath/WinPath.h"

#include <cctype>

namespace dustrel {

namespace {

// "X:" in capitals for a drive path, "\\SERVER\SHARE" for a network path,
// otherwise empty.
std::string DrivePart(const std::string& target)
{
    std::string part;
    if (target.size() >= 2 && std::isalpha(static_cast<unsigned char>(target[0])) && target[1] == ':') {
        part = target.substr(0, 2);
    } else if (target.size() > 2 && target[0] == '\\' && target[1] == '\\') {
        const std::size_t serverEnd = target.find('\\', 2);
        if (serverEnd != std::string::npos && serverEnd > 2) {
            const std::size_t shareEnd = target.find('\\', serverEnd + 1);
            part = target.substr(0, shareEnd);
        }
    }
    for (char& c : part)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return part;
}

} // namespace

bool IsBrokenShortcut(const std::string& path)
{
    // A reader of its own: nothing shared with the shortcuts the windows keep.
    const platform::ShellLinkReader reader;
    const std::string target = reader.Read(path).targetPath;
    if (target.empty())
        return false;
    if (platform::FindNativePath(target, platform::WinePrefixFor(path)))
        return false;
    const std::string drive = DrivePart(target);
    return drive != "A:" && drive != "B:";
}

} // namespace dustrel
