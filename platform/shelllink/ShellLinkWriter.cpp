#include "platform/shelllink/ShellLinkWriter.h"

#include "platform/files/FileTools.h"
#include "platform/files/Unicode.h"

#include "platform/shelllink/LinkText.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::uint32_t kFileAttributeDirectory = 0x10;
constexpr std::uint32_t kFileAttributeArchive = 0x20;
// Recorded for any local target; the real drive is not queried.
constexpr std::uint32_t kDriveFixed = 3;
// Marks the provider type field as filled in. The bit for a device name stays clear, which matches
// the zero device name offset written below.
constexpr std::uint32_t kValidNetType = 0x2;
constexpr std::uint32_t kNetLanman = 0x00020000;

// Offsets handed to Put16 and Put32 count from the start of this buffer, so each structure that
// stores offsets to itself is built in its own Out or subtracts its start.
class Out {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    // Low byte first whatever the host order: 0x1234 is stored as 34 12. U32 and U64 build on
    // this, low half first.
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Raw(const std::vector<std::uint8_t>& v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }
    void AnsiZ(const std::string& utf8)
    {
        for (const char c : linktext::Utf8ToAnsi(utf8))
            U8(static_cast<std::uint8_t>(c));
        U8(0);
    }
    void Utf16(const std::u16string& text)
    {
        for (const char16_t unit : text)
            U16(unit);
    }
    void UnicodeZ(const std::string& utf8)
    {
        Utf16(linktext::Utf8ToUtf16(utf8));
        U16(0);
    }
    // Pads to an even offset from the start of the buffer, so that UTF-16 text or a following
    // structure starts on a two-byte boundary.
    void Align2()
    {
        if (bytes_.size() % 2)
            U8(0);
    }
    // Overwrites four bytes already written and never grows the buffer, so the placeholder must
    // have been appended before this is called.
    void Put32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Put16(std::size_t at, std::uint16_t v)
    {
        bytes_[at] = static_cast<std::uint8_t>(v);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// True when the text survives conversion to the ANSI code page. If not, the LinkInfo builders add
// a UTF-16 copy beside the ANSI one.
bool IsAnsi(const std::string& text)
{
    bool lossless = true;
    linktext::Utf8ToAnsi(text, &lossless);
    return lossless;
}

// The backslash is required: "C:\" passes, while "C:" and "C:/dir" do not and so get no generated
// ID list.
bool IsDrivePath(const std::string& path)
{
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
}

bool IsNetworkPath(const std::string& path)
{
    return path.size() > 2 && path[0] == '\\' && path[1] == '\\';
}

// Empty components are dropped, so doubled and trailing backslashes add nothing: "dir\\sub\" gives
// "dir" and "sub", and an empty path gives no parts.
std::vector<std::string> SplitComponents(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// An 8.3 name for the item's primary name; the shell reads the long name
// from the extension block, so the short one need only be well formed.
std::string ShortName(const std::string& longName)
{
    // Admits only printable ASCII, so the short name converts to ANSI without loss. The range test
    // comes first because strchr would also match a zero byte.
    const auto valid = [](unsigned char c) { return c > 0x20 && c < 0x7F && !std::strchr("\"*+,./:;<=>?[\\]|", c); };
    const std::size_t dot = longName.rfind('.');
    const std::string base = dot == std::string::npos ? longName : longName.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : longName.substr(dot + 1);
    // Only the last dot separates the extension. An earlier one stays in the base, where it is not
    // valid, and so forces a made-up name: "a.b.txt" becomes "AB~1.TXT".
    bool fits = !base.empty() && base.size() <= 8 && ext.size() <= 3;
    for (const char c : base + ext)
        fits = fits && valid(static_cast<unsigned char>(c));
    if (fits)
        return longName;
    // Keeps up to six valid base characters, leaving two of the eight for "~1": "My Document.docx"
    // becomes "MYDOCU~1.DOC". A base with no valid character, as in ".gitignore", falls back to
    // "FILE", giving "FILE~1.GIT".
    std::string shortBase;
    std::string shortExt;
    for (const char c : base)
        if (valid(static_cast<unsigned char>(c)) && shortBase.size() < 6)
            shortBase += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char c : ext)
        if (valid(static_cast<unsigned char>(c)) && shortExt.size() < 3)
            shortExt += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (shortBase.empty())
        shortBase = "FILE";
    return shortBase + "~1" + (shortExt.empty() ? "" : "." + shortExt);
}

// Field positions used by the patches: 16 local base path, 24 suffix, and in the longer header 28
// and 32 for their UTF-16 copies. For "C:\a.txt" the header takes 28 bytes and the volume ID 17,
// so the path starts at 45, the empty suffix at 54, and padding brings the size to 56.
std::vector<std::uint8_t> LinkInfoForDrive(const std::string& basePath)
{
    const bool unicode = !IsAnsi(basePath);
    // The header size itself tells a reader whether the two UTF-16 offsets are present, so it must
    // agree with the extra fields written below.
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    Out out;
    out.U32(0); // size, set below
    out.U32(headerSize);
    out.U32(LinkInfo::VolumeIDAndLocalBasePath);
    out.U32(headerSize); // volume ID
    out.U32(0);          // local base path, set below
    out.U32(0);          // no network location
    out.U32(0);          // common path suffix, set below
    if (unicode) {
        out.U32(0);
        out.U32(0);
    }
    out.U32(0x11); // volume ID: size, drive type, serial, label offset, empty label
    out.U32(kDriveFixed);
    out.U32(0);
    out.U32(0x10);
    out.U8(0);
    out.Put32(16, static_cast<std::uint32_t>(out.Size()));
    out.AnsiZ(basePath);
    out.Put32(24, static_cast<std::uint32_t>(out.Size()));
    // The base path already holds the whole target, so the suffix is empty, but its offset must
    // still point at a terminator.
    out.AnsiZ("");
    if (unicode) {
        out.Align2();
        out.Put32(28, static_cast<std::uint32_t>(out.Size()));
        out.UnicodeZ(basePath);
        out.Put32(32, static_cast<std::uint32_t>(out.Size()));
        out.UnicodeZ("");
    }
    // Padding comes before the size is patched, so that the recorded size covers it and the next
    // section is found where the reader expects it.
    out.Align2();
    out.Put32(0, static_cast<std::uint32_t>(out.Size()));
    // Bytes returns a reference, so without the move the whole buffer would be copied.
    return std::move(out.Bytes());
}

std::vector<std::uint8_t> LinkInfoForNetwork(const std::string& path)
{
    // \\server\share is the net name; the rest is the common path suffix.
    const std::size_t serverEnd = path.find('\\', 2);
    // For "\\srv\share\dir\f.txt" the separators are found at 5 and 11, giving "\\srv\share" and
    // "dir\f.txt". With no separator after the share, the whole path is the net name and the
    // suffix is empty.
    const std::size_t shareEnd = serverEnd == std::string::npos ? std::string::npos : path.find('\\', serverEnd + 1);
    const std::string netName = path.substr(0, shareEnd);
    const std::string suffix = shareEnd == std::string::npos ? std::string() : path.substr(shareEnd + 1);
    // Decided on the whole path, so a single character outside the code page, even in the suffix,
    // selects the longer form of both headers.
    const bool unicode = !IsAnsi(path);
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;

    Out out;
    out.U32(0);
    out.U32(headerSize);
    out.U32(LinkInfo::CommonNetworkRelativeLinkAndPathSuffix);
    out.U32(0);
    out.U32(0);
    out.U32(headerSize); // network location
    out.U32(0);          // common path suffix, set below
    if (unicode) {
        out.U32(0);
        out.U32(0);
    }
    // Offsets inside the network structure count from its own start, hence the subtraction of this
    // value below; those in the LinkInfo header count from the start of the buffer.
    const std::size_t network = out.Size();
    const std::uint32_t networkHeader = unicode ? 0x1C : 0x14;
    out.U32(0);
    out.U32(kValidNetType);
    // A net name offset above 0x14 is what tells a reader that the two UTF-16 offsets follow.
    out.U32(networkHeader); // net name
    out.U32(0);             // no device name
    out.U32(kNetLanman);
    if (unicode) {
        out.U32(0);
        out.U32(0);
    }
    out.AnsiZ(netName);
    if (unicode) {
        out.Align2();
        out.Put32(network + 0x14, static_cast<std::uint32_t>(out.Size() - network));
        out.UnicodeZ(netName);
    }
    out.Put32(network, static_cast<std::uint32_t>(out.Size() - network));
    out.Put32(24, static_cast<std::uint32_t>(out.Size()));
    out.AnsiZ(suffix);
    if (unicode) {
        out.Align2();
        out.Put32(32, static_cast<std::uint32_t>(out.Size()));
        out.UnicodeZ(suffix);
    }
    out.Align2();
    out.Put32(0, static_cast<std::uint32_t>(out.Size()));
    return std::move(out.Bytes());
}

// The count is in UTF-16 units, not bytes or characters, and no terminator follows, so a reader
// depends on it to find the next string.
void WriteString(Out& out, const std::string& text)
{
    const std::u16string units = linktext::Utf8ToUtf16(text);
    // The count field holds 16 bits; longer text is cut rather than corrupting the file.
    const std::size_t count = std::min<std::size_t>(units.size(), 0xFFFF);
    out.U16(static_cast<std::uint16_t>(count));
    out.Utf16(units.substr(0, count));
}

} // namespace

std::vector<std::uint8_t> RootFolderItem(std::string_view classID)
{
    // Text order: 4-2-2-2-6 bytes; the first three groups are little-endian.
    std::vector<std::uint8_t> text;
    for (const char c : classID) {
        if (c != '-' && c != '{' && c != '}') {
            if (HexDigitValue(c) < 0)
                return {};
            text.push_back(static_cast<std::uint8_t>(HexDigitValue(c)));
        }
    }
    // Dashes and braces are skipped wherever they stand; what counts is exactly 32 hex digits.
    if (text.size() != 32)
        return {};
    std::array<std::uint8_t, 16> raw{};
    for (std::size_t i = 0; i < 16; ++i)
        raw[i] = static_cast<std::uint8_t>(text[2 * i] << 4 | text[2 * i + 1]);
    // Reverses the bytes within the first three groups: "20D04FE0" is stored as E0 4F D0 20, and
    // "3AEA" as EA 3A. The remaining eight bytes keep their text order.
    const std::array<int, 16> order = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::vector<std::uint8_t> item = {0x1F, 0x50};
    for (const int i : order)
        item.push_back(raw[i]);
    return item;
}

// The length is fixed at 23 bytes, with zeros after the root path, so "c" gives 2F 43 3A 5C and 19
// zeros. The letter is not checked here; EncodeShellLink passes one that IsDrivePath accepted.
std::vector<std::uint8_t> DriveItem(char letter)
{
    std::vector<std::uint8_t> item(23, 0);
    item[0] = 0x2F;
    item[1] = static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(letter)));
    item[2] = ':';
    item[3] = '\\';
    return item;
}

std::vector<std::uint8_t> FileEntryItem(const std::string& longName, bool isFolder)
{
    // Offsets below count from the item's size field, which the list adds.
    Out out;
    out.U8(isFolder ? 0x31 : 0x32);
    out.U8(0);
    out.U32(0); // file size
    out.U32(0); // modification time
    out.U16(static_cast<std::uint16_t>(isFolder ? kFileAttributeDirectory : kFileAttributeArchive));
    out.AnsiZ(ShortName(longName));
    out.Align2();
    // The Windows XP form of the extension block: version 3.
    const std::size_t block = out.Size();
    out.U16(0); // size, set below
    out.U16(3);
    out.U32(0xBEEF0004);
    out.U32(0); // creation time
    out.U32(0); // access time
    out.U16(0x14);
    out.U16(0); // no localized name
    out.UnicodeZ(longName);
    // The item ends with the offset of its extension block, plus 2 for the size field in front.
    // For "a.txt" 12 fixed bytes and a 6-byte short name put the block at 18, so 20 is stored.
    // This must precede the patch below, as the block's size includes these two bytes.
    out.U16(static_cast<std::uint16_t>(block + 2));
    out.Put16(block, static_cast<std::uint16_t>(out.Size() - block));
    return std::move(out.Bytes());
}

std::vector<std::uint8_t> EncodeShellLink(const ShellLinkSpec& spec)
{
    // A plain vector and a flag: gcc 12 misjudges an optional vector here.
    const bool hasIDList = spec.idList.has_value() || IsDrivePath(spec.targetPath);
    std::vector<std::vector<std::uint8_t>> idList;
    // A supplied list wins over the target path, even when it holds no items; the link then
    // carries a list made up of its terminator alone.
    if (spec.idList) {
        idList = *spec.idList;
    } else if (hasIDList) {
        const std::vector<std::string> parts = SplitComponents(spec.targetPath.substr(3));
        idList.push_back(RootFolderItem("20D04FE0-3AEA-1069-A2D8-08002B30309D"));
        idList.push_back(DriveItem(spec.targetPath[0]));
        // All components but the last must be folders; the last follows targetIsFolder. "C:\" has
        // no components and yields just the root and drive items.
        for (std::size_t i = 0; i < parts.size(); ++i)
            idList.push_back(FileEntryItem(parts[i], i + 1 < parts.size() || spec.targetIsFolder));
    }
    std::vector<std::uint8_t> linkInfo;
    if (spec.writeLinkInfo && !spec.targetPath.empty())
        linkInfo =
            IsNetworkPath(spec.targetPath) ? LinkInfoForNetwork(spec.targetPath) : LinkInfoForDrive(spec.targetPath);

    // Readers locate the sections by these flags alone, so each bit must match exactly what is
    // written below.
    std::uint32_t flags = linkflags::IsUnicode;
    if (hasIDList)
        flags |= linkflags::HasLinkTargetIDList;
    if (!linkInfo.empty())
        flags |= linkflags::HasLinkInfo;
    // One table drives both the flags and the writing. Its order is the order the format demands
    // for the strings, so entries must not be rearranged.
    const std::pair<const std::string*, std::uint32_t> strings[] = {{&spec.description, linkflags::HasName},
                                                                    {&spec.relativePath, linkflags::HasRelativePath},
                                                                    {&spec.workingDir, linkflags::HasWorkingDir},
                                                                    {&spec.arguments, linkflags::HasArguments},
                                                                    {&spec.iconLocation, linkflags::HasIconLocation}};
    for (const auto& [text, flag] : strings)
        if (!text->empty())
            flags |= flag;

    Out out;
    // The header's own length, 76 bytes, which the fields down to the reserved zeros must add up
    // to.
    out.U32(0x4C);
    out.Raw({0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
    out.U32(flags);
    out.U32(spec.targetPath.empty() ? 0 : spec.targetIsFolder ? kFileAttributeDirectory : kFileAttributeArchive);
    out.U64(spec.creationTime);
    out.U64(spec.accessTime);
    out.U64(spec.writeTime);
    out.U32(spec.fileSize);
    out.U32(static_cast<std::uint32_t>(spec.iconIndex));
    out.U32(spec.showCommand);
    out.U16(spec.hotKey);
    out.U16(0);
    out.U32(0);
    out.U32(0);
    if (hasIDList) {
        // Counts the two-byte terminator and a size field per item, but not the list size field
        // itself. For "C:\a.txt" the items take 18, 23 and 52 bytes, giving 20 + 25 + 54 + 2 =
        // 101.
        std::size_t listSize = 2;
        for (const auto& item : idList)
            listSize += item.size() + 2;
        out.U16(static_cast<std::uint16_t>(listSize));
        for (const auto& item : idList) {
            out.U16(static_cast<std::uint16_t>(item.size() + 2));
            out.Raw(item);
        }
        out.U16(0);
    }
    out.Raw(linkInfo);
    for (const auto& [text, flag] : strings)
        if (!text->empty())
            WriteString(out, *text);
    out.U32(0); // terminal block
    return std::move(out.Bytes());
}

bool WriteShellLink(const std::string& path, const ShellLinkSpec& spec)
{
    const std::vector<std::uint8_t> bytes = EncodeShellLink(spec);
    // The mode a plain creation would give, in place of the temporary's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ReplaceOptions options;
    options.temporary = path + ".XXXXXX";
    options.mode = static_cast<int>(0666 & ~mask);
    return ReplaceFileWith(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), options);
}

} // namespace platform
