/*
 * Builds the paths and texts of a menu file and a directory entry, and deletes both files again.
 * The texts are only returned; writing them is left to the caller. Removal asks the same path
 * functions, so a changed location applies to it as well. The menu text names its directory entry
 * by the caller's argument, which must match the file name in MenuGroupDirectoryFile.
 */
#include "platform/desktop/MenuGroup.h"

#include "platform/xdg/XdgPaths.h"

#include <unistd.h>

namespace platform {

namespace {

std::string MergedMenusFolder()
{
    return ConfigHome() + "/menus/applications-merged";
}

std::string DirectoriesFolder()
{
    return DataHome() + "/desktop-directories";
}

// Menu files are XML: the ids are setup's own names, but a name may hold
// anything a file name can.
std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    // Each character is looked at once, so the "&" of an added entity is not escaped again:
    // "a&b<c" gives "a&amp;b&lt;c".
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string MenuGroupMenuFile()
{
    return MergedMenusFolder() + "/" + kMenuGroupName + ".menu";
}

std::string MenuGroupDirectoryFile()
{
    return DirectoriesFolder() + "/" + kMenuGroupName + ".directory";
}

// The array reference accepts exactly three ids; another count does not compile.
std::string MenuGroupMenuText(const std::string& directoryFileName, const std::string (&desktopIds)[3])
{
    std::string text =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" + EscapeXml(kMenuGroupName) + "</Name>\n"
        "    <Directory>" + EscapeXml(directoryFileName) + "</Directory>\n"
        "    <Include>\n";
    for (const std::string& id : desktopIds)
        text += "      <Filename>" + EscapeXml(id) + "</Filename>\n";
    text += "    </Include>\n"
            "  </Menu>\n"
            "</Menu>\n";
    return text;
}

std::string MenuGroupDirectoryText(const std::string& iconName)
{
    // The std::string wrapper is needed because two character arrays cannot be joined with +.
    return std::string("[Desktop Entry]\n"
                       "Type=Directory\n"
                       "Name=") + kMenuGroupName + "\n"
           "Icon=" + iconName + "\n";
}

// Files go before folders and applications-merged before menus, since rmdir refuses a folder that
// still holds something. Results are ignored, so a failed step neither stops the rest nor is
// reported.
void RemoveMenuGroup()
{
    ::unlink(MenuGroupMenuFile().c_str());
    ::unlink(MenuGroupDirectoryFile().c_str());
    // Only folders that are empty now go; another program's files keep them.
    ::rmdir(MergedMenusFolder().c_str());
    ::rmdir((ConfigHome() + "/menus").c_str());
    ::rmdir(DirectoriesFolder().c_str());
}

} // namespace platform
