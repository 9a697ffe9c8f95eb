#pragma once
// Writes Windows shell link (.lnk) files that the Windows shell and other
// readers take: header, target ID list, LinkInfo, Unicode string data.
// Used by tests and by the Windows side of the platform layer.

#include "platform/shelllink/ShellLink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ShellLinkSpec {
    // "C:\dir\file.exe" (LinkInfo with a volume ID and local base path, and an
    // ID list), "\\server\share\dir\file" (LinkInfo with a network location),
    // any other text (recorded as the local base path, no ID list), or empty
    // (neither).
    std::string targetPath;
    bool targetIsFolder = false;
    std::string description;
    std::string relativePath;
    std::string workingDir;
    std::string arguments;
    std::string iconLocation;
    std::int32_t iconIndex = 0;
    std::uint32_t showCommand = SW_SHOWNORMAL;
    std::uint16_t hotKey = 0;
    std::uint32_t fileSize = 0;
    std::uint64_t creationTime = 0;
    std::uint64_t accessTime = 0;
    std::uint64_t writeTime = 0;
    // Replaces the ID list made from the target path (items without their
    // size fields), e.g. to point at a printer or a control-panel item.
    std::optional<std::vector<std::vector<std::uint8_t>>> idList;
    bool writeLinkInfo = true;
};

std::vector<std::uint8_t> EncodeShellLink(const ShellLinkSpec& spec);

// Writes through a temporary file and a rename; false when that fails.
bool WriteShellLink(const std::string& path, const ShellLinkSpec& spec);

// ID list items, without their size fields.
// A shell folder at the root by its class id, "20D04FE0-3AEA-1069-A2D8-08002B30309D"
// (My Computer); an empty item for a malformed id.
std::vector<std::uint8_t> RootFolderItem(std::string_view classID);
std::vector<std::uint8_t> DriveItem(char letter);
std::vector<std::uint8_t> FileEntryItem(const std::string& longName, bool isFolder);

} // namespace platform
