/*
 * Turns a Windows path into the native path of something that exists on disk. WinePrefixFor picks
 * the prefix folder; FindNativePath takes that prefix, enters the drive's folder below dosdevices
 * and descends one name at a time through FindEntry. Names are compared as sequences of folded
 * code points, and SameNameIgnoringCase offers the same comparison to callers. No state is kept
 * between calls, so an answer reflects the disk at that moment.
 */
#include "platform/winpath/WinPath.h"

#include "platform/files/Unicode.h"
#include "platform/xdg/XdgPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Code points of valid UTF-8; any other byte stands for itself, shifted out
// of the code point range so it never equals a character.
std::vector<char32_t> FoldedName(std::string_view name)
{
    std::vector<char32_t> out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The length test comes first and the loop stops at the first bad byte, so nothing past
        // the end of the name is read. Example: C3 A9 starts with 3, then (3 << 6) | 0x29 = 0xE9.
        bool valid = length > 0 && i + length <= name.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        if (!valid) {
            // Only this one byte is skipped, so the bytes after a broken sequence are decoded
            // again on their own.
            out.push_back(0x110000 + lead);
            ++i;
            continue;
        }
        out.push_back(FoldCase(c));
        i += length;
    }
    return out;
}

std::vector<std::string> Components(std::string_view path)
{
    std::vector<std::string> parts;
    std::string part;
    // The extra turn at i == size stores the last name, which no separator follows.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (part == "..") {
                // Removed by text alone, without asking the disk. At the top there is nothing left
                // to remove, so \..\a is just a.
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += path[i];
        }
    }
    return parts;
}

// The entry of `folder` named `name`: the exact name first, else the first
// (in byte order) that differs only in case. A folder is required where more
// of the path follows.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& name, bool needFolder)
{
    const auto fits = [&](const std::string& path) { return needFolder ? IsFolder(path) : Exists(path); };
    if (const std::string exact = folder + "/" + name; fits(exact))
        return exact;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> matches;
    const std::vector<char32_t> wanted = FoldedName(name);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != ".." && FoldedName(entryName) == wanted)
            matches.emplace_back(entryName);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the same entry win each time.
    std::sort(matches.begin(), matches.end());
    for (const std::string& match : matches) {
        // A match of the wrong kind is passed over: with a file Dir and a folder dir, C:\DIR\x
        // goes on through dir.
        if (const std::string path = folder + "/" + match; fits(path))
            return path;
    }
    return std::nullopt;
}

} // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return FoldedName(a) == FoldedName(b);
}

std::string WinePrefixFor(const std::string& file)
{
    std::error_code ec;
    // Made absolute and free of .. first, so that parent_path drops one name per turn. On an error
    // the loop is not entered and ~/.wine is the answer.
    std::filesystem::path folder = std::filesystem::absolute(file, ec).lexically_normal().parent_path();
    while (!ec && !folder.empty()) {
        if (IsFolder((folder / "dosdevices").string()))
            return folder.string();
        // The root is its own parent, so without this break the loop would never end.
        if (folder == folder.root_path())
            break;
        folder = folder.parent_path();
    }
    return HomeFolder() + "/.wine";
}

std::optional<std::string> FindNativePath(std::string_view windowsPath, const std::string& prefix)
{
    // No file name holds a NUL; the system calls would stop reading there
    // and find a shorter path instead.
    if (windowsPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (!windowsPath.empty() && windowsPath[0] == '/') {
        std::string native(windowsPath);
        return Exists(native) ? std::optional(native) : std::nullopt;
    }
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return std::nullopt;
    // The drive folder is tested by its exact name, without FindEntry, so the letter must be lower
    // case here.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    std::string path = prefix + "/dosdevices/" + letter + ':';
    if (!IsFolder(path))
        return std::nullopt;
    const std::vector<std::string> parts = Components(windowsPath.substr(2));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto next = FindEntry(path, parts[i], i + 1 < parts.size());
        if (!next)
            return std::nullopt;
        path = std::move(*next);
    }
    return path;
}

} // namespace platform
