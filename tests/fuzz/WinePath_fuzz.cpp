// Any bytes as a shell link's target, looked up on a Wine prefix made once
// in the temporary folder: drive C: with folders and files in mixed case (a
// file and a folder whose names differ only in case among them), a D: whose
// link points nowhere, and no other letter. The answer is checked against
// the tree itself, not against a second copy of the lookup's reasoning:
// - the drive is whatever dosdevices/<letter>: is on the file system;
// - the dots and separators go as std::filesystem normalises a path under
//   a root, so ".." never climbs above the drive;
// - each name is looked for among what the file system lists in its folder:
//   the exact name when the file system has it, else the first in byte order
//   of the names that are written case for case the same, by a table of the
//   case partners of the letters this tree uses (its names use none whose
//   case partners lie outside it, as i, k and s do);
// - a name must be a folder, by stat, wherever more of the path follows.
// Nothing for a path with a NUL in it.

#include "platform/winpath/WinPath.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string gPrefix;

// Every name of the tree; none holds i, k or s.
const std::vector<std::pair<std::string, bool>> kTree = {
    {"Apple", true},
    {"Apple/Tower", true},
    {"Apple/Tower/note.EXE", false},
    {"Apple/door.ONE", false},
    {"Porch Door", true},
    {"Porch Door/Dune", true},
    {"Porch Door/Dune/Dune.exe", false},
    {"Porch Door/Dune/M\xC3\xBCll.txt", false},
    {"Porch Door/Dune/\xC3\x84rger", true},
    {"Yard", true},
    {"Yard/Cave", false},
    {"Yard/CAVE", true},
    {"Yard/CAVE/under.txt", false},
    {"Yard/Club", true},
    {"Yard/Club/\xE9t\xE9.txt", false},                                           // Latin-1, no UTF-8
    {"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", true},                                   // Ключ
    {"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87/\xC5\x81\xC3\xB3\x64\xC5\xBA.txt", false}, // Łódź.txt
    {"a.b", false},
};

// The case partners of the letters beyond ASCII that the tree's names use,
// both ways; an ASCII letter's partner is the other case of it.
const std::map<std::string, std::string> kPartners = {
    {"\xC3\xBC", "\xC3\x9C"}, {"\xC3\x9C", "\xC3\xBC"}, // ü Ü
    {"\xC3\x84", "\xC3\xA4"}, {"\xC3\xA4", "\xC3\x84"}, // Ä ä
    {"\xD0\x9A", "\xD0\xBA"}, {"\xD0\xBA", "\xD0\x9A"}, // К к
    {"\xD0\xBB", "\xD0\x9B"}, {"\xD0\x9B", "\xD0\xBB"}, // л Л
    {"\xD1\x8E", "\xD0\xAE"}, {"\xD0\xAE", "\xD1\x8E"}, // ю Ю
    {"\xD1\x87", "\xD0\xA7"}, {"\xD0\xA7", "\xD1\x87"}, // ч Ч
    {"\xC5\x81", "\xC5\x82"}, {"\xC5\x82", "\xC5\x81"}, // Ł ł
    {"\xC3\xB3", "\xC3\x93"}, {"\xC3\x93", "\xC3\xB3"}, // ó Ó
    {"\xC5\xBA", "\xC5\xB9"}, {"\xC5\xB9", "\xC5\xBA"}, // ź Ź
};

// Whether `wanted` writes the tree's `name` with each letter in either case.
// A letter of the tree is one byte or one of the two-byte letters above; any
// other byte (the Latin-1 é) stands only for itself.
bool SameButForCase(std::string_view wanted, std::string_view name)
{
    if (wanted.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size();) {
        if (i + 2 <= name.size()) {
            const auto partner = kPartners.find(std::string(name.substr(i, 2)));
            if (partner != kPartners.end()) {
                const std::string_view two = wanted.substr(i, 2);
                if (two != name.substr(i, 2) && two != partner->second)
                    return false;
                i += 2;
                continue;
            }
        }
        const unsigned char a = static_cast<unsigned char>(wanted[i]);
        const unsigned char b = static_cast<unsigned char>(name[i]);
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (a != b && !(letter && (a ^ 0x20) == b))
            return false;
        ++i;
    }
    return true;
}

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

std::vector<std::string> Listed(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

void MakePrefix()
{
    std::string pattern = (fs::temp_directory_path() / "dustrel-wine-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    gPrefix = pattern;
    fs::create_directories(gPrefix + "/drive_c");
    fs::create_directories(gPrefix + "/dosdevices");
    for (const auto& [path, folder] : kTree) {
        const fs::path place = gPrefix + "/drive_c/" + path;
        if (folder)
            fs::create_directories(place);
        else
            std::ofstream(place) << "x";
    }
    fs::create_directory_symlink("../drive_c", gPrefix + "/dosdevices/c:");
    fs::create_directory_symlink(gPrefix + "/nowhere", gPrefix + "/dosdevices/d:");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(gPrefix, ec);
    });
}

std::optional<std::string> FromTheTree(std::string_view target)
{
    if (target.size() < 2 || target[1] != ':' || target.find('\0') != std::string_view::npos)
        return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(target[0])));
    std::string path = gPrefix + "/dosdevices/" + letter + ':';
    // Only letters name drives; a folder "1:" would not make one.
    if (!std::isalpha(static_cast<unsigned char>(letter)) || !IsFolder(path))
        return std::nullopt;

    std::string rest(target.substr(2));
    std::replace(rest.begin(), rest.end(), '\\', '/');
    std::vector<std::string> names;
    for (const fs::path& part : fs::path("/" + rest).lexically_normal().relative_path()) {
        if (!part.empty() && part != ".")
            names.push_back(part.string());
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool needFolder = i + 1 < names.size();
        const auto fits = [&](const std::string& candidate) {
            return needFolder ? IsFolder(candidate) : Exists(candidate);
        };
        std::vector<std::string> listed = Listed(path);
        std::optional<std::string> chosen;
        if (std::find(listed.begin(), listed.end(), names[i]) != listed.end() && fits(path + "/" + names[i])) {
            chosen = names[i];
        } else {
            std::sort(listed.begin(), listed.end());
            for (const std::string& name : listed) {
                if (name != "." && name != ".." && SameButForCase(names[i], name) && fits(path + "/" + name)) {
                    chosen = name;
                    break;
                }
            }
        }
        if (!chosen)
            return std::nullopt;
        path += "/" + *chosen;
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakePrefix();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    // Native paths are the file system's own business; only Windows forms
    // are looked up here.
    if (!target.empty() && target[0] == '/')
        return 0;
    const std::optional<std::string> found = platform::FindNativePath(target, gPrefix);
    const std::optional<std::string> expected = FromTheTree(target);
    if (found != expected) {
        std::fprintf(stderr, "wine path: '%.*s' found '%s', the tree has '%s'\n", static_cast<int>(size), target.data(),
                     found ? found->c_str() : "(nothing)", expected ? expected->c_str() : "(nothing)");
        std::abort();
    }
    return 0;
}
