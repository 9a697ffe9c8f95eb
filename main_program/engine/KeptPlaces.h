#pragma once
// Kept places: files and folders the user has said never to sweep. A kept
// file is never listed, a kept folder never entered, by any sweep.
//
// A place is known by its path and by which file it was: the path as the
// walk spells it below a rule's location, and its device, inode and birth.
// Both must agree for a place to be kept, so a kept file renamed away is
// not kept under its new name, and another file put at its path is not
// kept either. A place whose identity is unknown is kept by its path alone:
// where in doubt, nothing is swept.

#include "platform/fileaccess/FileReach.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dustrel {

struct FoundFileRow;

struct KeptPlace {
    // Absolute, as a row's path; a folder without its closing separator.
    std::string Path;
    bool Folder = false;
    platform::FileIdentity Identity;

    friend bool operator==(const KeptPlace&, const KeptPlace&) = default;
};

// The path as places are compared: separators not doubled, no "."
// component, no closing separator; the empty path and "/" are "/". A ".."
// stays as it is: resolving it needs the file system, and the identity
// tells a wrong folder in any case.
std::string KeptPathOf(std::string_view path);

// Adds the place, or, where one of the same path and kind is there,
// replaces that one's identity. True when the list changed.
bool AddKeptPlace(std::vector<KeptPlace>& places, KeptPlace place);
// Removes the place of the same path and kind; true when there was one.
bool RemoveKeptPlace(std::vector<KeptPlace>& places, const KeptPlace& place);

// The file of a found row as a kept place: the identity the sweep saw.
KeptPlace KeptFileOf(const FoundFileRow& row);
// The folder of a found row as a kept place, reached as the deletion
// reaches it (below the rule's location, without following a link) and
// known by what is there now. Empty Path when it cannot be reached; errno
// says why.
KeptPlace KeptFolderOf(const FoundFileRow& row);

// Whether the place takes in the file of the row: the file itself, or a
// file anywhere below the folder. By the paths, and for a file by the
// identity where both know it.
bool KeptPlaceCovers(const KeptPlace& place, const FoundFileRow& row);

// The places one walk meets, from the start folder as the walk spells it:
// looked up by the walk folder by folder, so a walk costs nothing more
// where no place lies, and nothing at all without places.
class KeptWalk {
public:
    // What lies directly in one folder, by name.
    struct Entry {
        bool file = false;
        bool folder = false;
        platform::FileIdentity fileIdentity;
        platform::FileIdentity folderIdentity;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Names = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

    KeptWalk(const std::vector<KeptPlace>& places, std::string_view start);

    bool Empty() const { return folders_.empty() && starts_.empty(); }
    // Whether the start folder, open at startFd, is kept or lies in a kept
    // folder: then nothing of the walk is listed.
    bool KeepsStart(int startFd) const;
    // The places directly in the folder of this text (closing separator
    // included, as the walk spells it); null where there are none.
    const Names* In(std::string_view folderText) const
    {
        const auto found = folders_.find(folderText);
        return found == folders_.end() ? nullptr : &found->second;
    }
    // Whether `name` in the folder open at folderFd, of those places, is a
    // kept file, or a kept folder: by name and by what it is now.
    static bool KeepsFile(const Names& here, int folderFd, std::string_view name);
    static bool KeepsFolder(const Names& here, int folderFd, std::string_view name);

private:
    struct Start {
        std::string path; // "" for the start itself
        platform::FileIdentity identity;
    };
    std::unordered_map<std::string, Names, Hash, std::equal_to<>> folders_;
    // Kept folders that are the start or hold it.
    std::vector<Start> starts_;
};

} // namespace dustrel
