// Any bytes as a shell link's target, looked up on a fake Wine prefix made
// once in the temporary folder: drive C: with folders and files in mixed
// case (two names that differ only in case among them), a D: whose link
// points nowhere, and no other letter. The answer must be the one a model of
// that tree gives: each name found exactly or else as the first in byte
// order that equals it ignoring case, a folder wherever more of the path
// follows, ".." never above the drive; nothing for any other letter or form,
// nor for a path with a NUL in it.

#include "platform/winpath/WinPath.h"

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

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Node {
    bool folder = false;
    std::map<std::string, Node> children; // byte order, as the lookup sorts
};

Node gDriveC;
std::string gPrefix;

void Add(const std::string& path, bool folder)
{
    Node* node = &gDriveC;
    std::string part;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = &node->children[part];
        if (slash == std::string::npos)
            break;
        node->folder = true;
        start = slash + 1;
    }
    node->folder = folder;
}

void MakePrefix()
{
    std::string pattern = (fs::temp_directory_path() / "dustrel-wine-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    gPrefix = pattern;
    const std::vector<std::pair<std::string, bool>> tree = {
        {"Windows", true},
        {"Windows/System32", true},
        {"Windows/System32/notepad.EXE", false},
        {"Windows/win.ini", false},
        {"Program Files", true},
        {"Program Files/Dustrel", true},
        {"Program Files/Dustrel/Dustrel.exe", false},
        {"Program Files/Dustrel/M\xC3\xBCll.txt", false},
        {"Program Files/Dustrel/\xC3\x84rger", true},
        {"users", true},
        {"users/Case", false},
        {"users/CASE", true},
        {"users/CASE/inner.txt", false},
        {"users/Public", true},
        {"users/Public/\xE9t\xE9.txt", false}, // Latin-1, no UTF-8
        {"a.b", false},
    };
    fs::create_directories(gPrefix + "/drive_c");
    fs::create_directories(gPrefix + "/dosdevices");
    for (const auto& [path, folder] : tree) {
        const fs::path place = gPrefix + "/drive_c/" + path;
        if (folder)
            fs::create_directories(place);
        else
            std::ofstream(place) << "x";
        Add(path, folder);
    }
    fs::create_directory_symlink("../drive_c", gPrefix + "/dosdevices/c:");
    fs::create_directory_symlink(gPrefix + "/nowhere", gPrefix + "/dosdevices/d:");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(gPrefix, ec);
    });
}

std::vector<std::string> Components(std::string_view path)
{
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (part == "..") {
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

std::optional<std::string> Model(std::string_view target)
{
    // No name holds a NUL.
    if (target.size() < 2 || target[1] != ':' || (target[0] != 'c' && target[0] != 'C')
        || target.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string path = gPrefix + "/dosdevices/c:";
    const Node* node = &gDriveC;
    const std::vector<std::string> parts = Components(target.substr(2));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool needFolder = i + 1 < parts.size();
        const auto fits = [&](const Node& child) { return !needFolder || child.folder; };
        const Node* next = nullptr;
        std::string name;
        if (auto exact = node->children.find(parts[i]); exact != node->children.end() && fits(exact->second)) {
            next = &exact->second;
            name = exact->first;
        } else {
            for (const auto& [childName, child] : node->children) {
                if (platform::SameNameIgnoringCase(childName, parts[i]) && fits(child)) {
                    next = &child;
                    name = childName;
                    break;
                }
            }
        }
        if (!next)
            return std::nullopt;
        path += "/" + name;
        node = next;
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
    const std::optional<std::string> expected = Model(target);
    if (found != expected) {
        std::fprintf(stderr, "wine path: '%.*s' found '%s', the tree has '%s'\n", static_cast<int>(size), target.data(),
                     found ? found->c_str() : "(nothing)", expected ? expected->c_str() : "(nothing)");
        std::abort();
    }
    return 0;
}
