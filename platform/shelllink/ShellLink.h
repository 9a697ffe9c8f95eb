#pragma once
// Windows shell link (.lnk) files, as [MS-SHLLINK] lays them out: the decoded
// fields of one link, and a reader that checks every size and offset against
// the bytes it holds. All text is UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The file is missing, unreadable or no shell link; the text names the file.
class ShellLinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace linkflags {
inline constexpr std::uint32_t HasLinkTargetIDList = 0x00000001;
inline constexpr std::uint32_t HasLinkInfo = 0x00000002;
inline constexpr std::uint32_t HasName = 0x00000004;
inline constexpr std::uint32_t HasRelativePath = 0x00000008;
inline constexpr std::uint32_t HasWorkingDir = 0x00000010;
inline constexpr std::uint32_t HasArguments = 0x00000020;
inline constexpr std::uint32_t HasIconLocation = 0x00000040;
inline constexpr std::uint32_t IsUnicode = 0x00000080;
inline constexpr std::uint32_t ForceNoLinkInfo = 0x00000100;
inline constexpr std::uint32_t HasExpString = 0x00000200;
inline constexpr std::uint32_t HasDarwinID = 0x00001000;
inline constexpr std::uint32_t HasExpIcon = 0x00004000;
} // namespace linkflags

// Show commands of the header.
inline constexpr std::uint32_t SW_SHOWNORMAL = 1;
inline constexpr std::uint32_t SW_SHOWMAXIMIZED = 3;
inline constexpr std::uint32_t SW_SHOWMINNOACTIVE = 7;

struct VolumeID {
    std::uint32_t driveType = 0;
    std::uint32_t driveSerialNumber = 0;
    std::string volumeLabel;
};

struct CommonNetworkRelativeLink {
    std::uint32_t flags = 0;
    std::uint32_t networkProviderType = 0;
    std::string netName;    // \\server\share
    std::string deviceName; // the mapped drive, "Z:", when recorded
};

struct LinkInfo {
    static constexpr std::uint32_t VolumeIDAndLocalBasePath = 0x1;
    static constexpr std::uint32_t CommonNetworkRelativeLinkAndPathSuffix = 0x2;

    std::uint32_t flags = 0;
    std::optional<VolumeID> volumeID;
    std::string localBasePath;
    std::optional<CommonNetworkRelativeLink> networkLink;
    std::string commonPathSuffix;
};

// A path stored in an extra data block, where the link has one.
struct FolderLocation {
    std::string folderID;     // GUID text in capitals, or the CSIDL number in decimal
    std::uint32_t offset = 0; // into the ID list
};

struct ShellLink {
    // Header.
    std::uint32_t linkFlags = 0;
    std::uint32_t fileAttributes = 0;
    std::uint64_t creationTime = 0; // FILETIME
    std::uint64_t accessTime = 0;
    std::uint64_t writeTime = 0;
    std::uint32_t fileSize = 0;
    std::int32_t iconIndex = 0;
    std::uint32_t showCommand = 0;
    std::uint16_t hotKey = 0; // low byte virtual key, high byte HOTKEYF_* modifiers

    // LinkTargetIDList: the items without their size fields.
    std::optional<std::vector<std::vector<std::uint8_t>>> idList;
    std::optional<LinkInfo> linkInfo;

    // StringData.
    std::string name; // the description
    std::string relativePath;
    std::string workingDir;
    std::string arguments;
    std::string iconLocation;

    // Extra data blocks that carry paths.
    std::string environmentTarget;     // EnvironmentVariableDataBlock
    std::string iconEnvironmentTarget; // IconEnvironmentDataBlock
    std::string darwinID;              // DarwinDataBlock
    std::optional<FolderLocation> knownFolder;
    std::optional<FolderLocation> specialFolder;

    // What the link points to, in Windows form ("C:\dir\file", "\\server\share\file"),
    // or empty when that is no file or folder, or when the link records nothing.
    std::string targetPath;
};

// Decodes one link from memory; `name` is the file name used in errors.
ShellLink ParseShellLink(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads shortcut files. Only reads: never resolves, never writes.
class ShellLinkReader {
public:
    // Throws ShellLinkError for a missing or unreadable file and for one that
    // is no shell link.
    ShellLink Read(const std::string& path) const;
};

// The path the items of an ID list lead to ("C:\dir\file"), or empty when they
// name something that is not on a drive of this computer.
std::string PathFromIDList(const std::vector<std::vector<std::uint8_t>>& items);

} // namespace platform
