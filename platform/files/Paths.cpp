/*
 * Cuts and joins paths purely as strings, without asking the file system; the Extract functions
 * return views into the caller's string, the others new strings.
 */
#include "platform/files/Paths.h"

namespace platform {

std::string IncludeTrailingSeparator(std::string_view path)
{
    std::string out(path);
    if (!HasTrailingSeparator(out))
        out += kPathSeparator;
    return out;
}

std::string ExcludeTrailingSeparator(std::string_view path)
{
    while (path.size() > 1 && path.back() == kPathSeparator)
        path.remove_suffix(1);
    return std::string(path);
}

std::string_view ExtractFileName(std::string_view path)
{
    const std::size_t slash = path.rfind(kPathSeparator);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// With ExtractFileName() this splits a path without loss: "/a/b" gives "/a/" and "b".
std::string_view ExtractFilePath(std::string_view path)
{
    const std::size_t slash = path.rfind(kPathSeparator);
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string out;
    out.reserve(folder.size() + 1 + name.size());
    out += folder;
    // A separator after an empty folder would turn a relative name into an absolute one. "/" and
    // "etc" give "/etc".
    if (!folder.empty() && !HasTrailingSeparator(folder))
        out += kPathSeparator;
    out += name;
    return out;
}

} // namespace platform
