#pragma once
// Path helpers. Paths are byte strings exactly as the file system gives
// them: nothing here assumes UTF-8 or any other encoding.

#include <string>
#include <string_view>

namespace platform {

inline constexpr char kPathSeparator = '/';

// Whether the path ends with the separator; the empty path does not.
constexpr bool HasTrailingSeparator(std::string_view path)
{
    return !path.empty() && path.back() == kPathSeparator;
}

// The path with a closing separator; the empty path becomes "/".
std::string IncludeTrailingSeparator(std::string_view path);

// The path without its closing separators; "/" (and "//") stays "/".
std::string ExcludeTrailingSeparator(std::string_view path);

// What follows the last separator ("" when the path ends with one).
std::string_view ExtractFileName(std::string_view path);

// Everything up to and including the last separator ("" when there is none).
std::string_view ExtractFilePath(std::string_view path);

// folder and name with exactly the one separator between them that folder
// lacks; an empty folder gives the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace platform
