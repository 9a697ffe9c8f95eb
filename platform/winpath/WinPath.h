#pragma once
// Windows paths on the native file system. A drive letter is a link in the
// dosdevices/ folder of a Wine prefix (dosdevices/c: -> ../drive_c); below it
// every name is found without regard to case, as Windows compares names.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Wine prefix whose drives a file sees: the nearest folder at or above
// the file's folder that holds dosdevices/, else ~/.wine.
std::string WinePrefixFor(const std::string& file);

// The native path of an existing file or folder named by `windowsPath`:
// "C:\dir\file" through the prefix's drive letters, or a native path
// beginning with '/' taken as it is. Nothing for a path that does not exist,
// a letter that maps nowhere, a network path (\\server\share) or any other
// form. Existence follows symbolic links, as a stat does.
std::optional<std::string> FindNativePath(std::string_view windowsPath, const std::string& prefix);

// Names equal as Windows compares them: ignoring case in ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic. Bytes that are no UTF-8 compare as they are.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace platform
