/*
 * Maintains the list of places that sweeps must leave alone and decides whether one applies to a
 * walk or to a found row. Paths are compared as plain text, so KeptPathOf first brings them to one
 * spelling. KeptWalk sorts the places once, when built, into folders that are or hold the start
 * and names grouped by the folder they lie in. The walk then asks about its start and about names
 * in each folder, and a match by path still has to pass StillThePlace, which looks at the disk.
 */
#include "main_program/engine/KeptPlaces.h"

#include "main_program/engine/SweepRun.h"
#include "platform/files/Paths.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace dustrel {

namespace {

// Whether child lies below parent, both as KeptPathOf gives them.
bool Below(std::string_view child, std::string_view parent)
{
    // The root already ends in its separator, so the general test would fail here: for "/a" it
    // would look for a '/' at index 1 and find 'a'.
    if (parent == "/")
        return child.size() > 1 && child.front() == '/';
    // The separator test keeps "/tmp/ab" from counting as below "/tmp/a". The length test comes
    // first, so the index is in range and a path is never below itself.
    return child.size() > parent.size() + 1 && child.substr(0, parent.size()) == parent && child[parent.size()] == '/';
}

bool SamePlace(const KeptPlace& a, const KeptPlace& b)
{
    return a.Folder == b.Folder && a.Path == b.Path;
}

// A place whose identity is unknown is kept by its path alone; a place
// whose file cannot be looked at now is kept too.
bool StillThePlace(const platform::FileIdentity& kept, int folderFd, const char* name, int flags)
{
    if (!kept.Known())
        return true;
    struct statx sx {};
    if (platform::StatxIdentity(folderFd, name, flags, sx) != 0)
        return true;
    return platform::SameFile(platform::IdentityOf(sx), kept);
}

} // namespace

std::string KeptPathOf(std::string_view path)
{
    // Works component by component: "/tmp//./a/" becomes "/tmp/a", and the relative "./b" becomes
    // "b", since only an absolute path gets a separator before its first component.
    const bool absolute = path.empty() || path.front() == '/';
    std::string kept;
    kept.reserve(path.size() + 1);
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(at, end - at);
        if (!part.empty() && part != ".") {
            if (absolute || !kept.empty())
                kept.push_back('/');
            kept.append(part.data(), part.size());
        }
        // May step one past the end after the last component; the loop condition then stops before
        // the position is used.
        at = end + 1;
    }
    if (kept.empty())
        return absolute ? std::string(1, '/') : std::string(1, '.');
    return kept;
}

bool AddKeptPlace(std::vector<KeptPlace>& places, KeptPlace place)
{
    place.Path = KeptPathOf(place.Path);
    // Only the new path is normalized here. Those in the list are compared as they stand, so they
    // must already be in KeptPathOf's form.
    const auto same = std::find_if(places.begin(), places.end(),
                                   [&place](const KeptPlace& other) { return SamePlace(other, place); });
    if (same == places.end()) {
        places.push_back(std::move(place));
        return true;
    }
    if (same->Identity == place.Identity)
        return false;
    same->Identity = place.Identity;
    return true;
}

bool RemoveKeptPlace(std::vector<KeptPlace>& places, const KeptPlace& place)
{
    KeptPlace key = place;
    key.Path = KeptPathOf(place.Path);
    const auto gone =
        std::remove_if(places.begin(), places.end(), [&key](const KeptPlace& other) { return SamePlace(other, key); });
    const bool removed = gone != places.end();
    places.erase(gone, places.end());
    return removed;
}

KeptPlace KeptFileOf(const FoundFileRow& row)
{
    KeptPlace place{KeptPathOf(row.Path), false, row.Reach.identity};
    if (!place.Identity.Known()) {
        struct statx sx {};
        // If this look fails too, the identity stays unknown and the place is kept by its path
        // alone.
        if (platform::StatxIdentity(AT_FDCWD, row.Path.c_str(), AT_SYMLINK_NOFOLLOW, sx) == 0)
            place.Identity = platform::IdentityOf(sx);
    }
    return place;
}

KeptPlace KeptFolderOf(const FoundFileRow& row)
{
    struct statx sx {};
    int error = 0;
    {
        platform::FolderReach reach;
        std::string_view name;
        const int fd = reach.OpenFolderOf(row.Path, row.Reach.baseLength, name, row.Reach.location);
        // The empty name with AT_EMPTY_PATH asks about the folder already open, so the path is not
        // resolved a second time. ENOENT stands in for a missing errno because 0 means success
        // below.
        if (fd < 0 || platform::StatxIdentity(fd, "", AT_EMPTY_PATH, sx) != 0)
            error = errno != 0 ? errno : ENOENT;
    }
    // Told after the reach has closed its folders, which may touch errno.
    if (error != 0) {
        errno = error;
        return {};
    }
    return {KeptPathOf(row.Location()), true, platform::IdentityOf(sx)};
}

bool KeptPlaceCovers(const KeptPlace& place, const FoundFileRow& row)
{
    const std::string path = KeptPathOf(row.Path);
    const std::string kept = KeptPathOf(place.Path);
    // A folder is matched by path alone, as the row's identity is that of the file and says
    // nothing about the folder.
    if (place.Folder)
        return Below(path, kept);
    return path == kept
           && (!place.Identity.Known() || !row.Reach.identity.Known()
               || platform::SameFile(place.Identity, row.Reach.identity));
}

KeptWalk::KeptWalk(const std::vector<KeptPlace>& places, std::string_view start)
{
    if (places.empty())
        return;
    const std::string startText = platform::IncludeTrailingSeparator(start);
    const std::string startPath = KeptPathOf(start);
    // Where the part below the start begins: 5 for "/tmp", so "/tmp/a/b" leaves "a/b"; 1 for "/",
    // which has no further separator to skip.
    const std::size_t belowAt = startPath == "/" ? 1 : startPath.size() + 1;
    for (const KeptPlace& place : places) {
        const std::string path = KeptPathOf(place.Path);
        if (place.Folder && (path == startPath || Below(startPath, path))) {
            starts_.push_back({path == startPath ? std::string() : path, place.Identity});
            continue;
        }
        if (!Below(path, startPath))
            continue;
        const std::string_view below = std::string_view(path).substr(belowAt);
        const std::size_t slash = below.rfind('/');
        // Built on the start as the walk spells it, not on the normalized path, because In looks
        // folders up by the walk's own text. With start "/tmp", "/tmp/a/b" is filed under
        // "/tmp/a/" as "b".
        std::string folder = startText;
        if (slash != std::string_view::npos)
            folder.append(below.substr(0, slash + 1));
        const std::string_view name = slash == std::string_view::npos ? below : below.substr(slash + 1);
        // A file place and a folder place may share a name, so one entry holds both, each with its
        // own identity.
        Entry& entry = folders_[folder][std::string(name)];
        if (place.Folder) {
            entry.folder = true;
            entry.folderIdentity = place.Identity;
        } else {
            entry.file = true;
            entry.fileIdentity = place.Identity;
        }
    }
}

bool KeptWalk::KeepsStart(int startFd) const
{
    for (const Start& start : starts_) {
        // The start is judged by its open descriptor, a folder above it by its path with links
        // followed. One match is enough.
        if (start.path.empty() ? StillThePlace(start.identity, startFd, "", AT_EMPTY_PATH)
                               : StillThePlace(start.identity, AT_FDCWD, start.path.c_str(), 0))
            return true;
    }
    return false;
}

bool KeptWalk::KeepsFile(const Names& here, int folderFd, std::string_view name)
{
    const auto found = here.find(name);
    // The name goes on as a C string, so the caller's view must end at a NUL byte.
    return found != here.end() && found->second.file
           && StillThePlace(found->second.fileIdentity, folderFd, name.data(), AT_SYMLINK_NOFOLLOW);
}

bool KeptWalk::KeepsFolder(const Names& here, int folderFd, std::string_view name)
{
    const auto found = here.find(name);
    return found != here.end() && found->second.folder
           && StillThePlace(found->second.folderIdentity, folderFd, name.data(), AT_SYMLINK_NOFOLLOW);
}

} // namespace dustrel
