/*
 * Decodes a Windows shell link and works out the path it points to. ShellLinkReader::Read loads a
 * regular file of limited size and passes its bytes to ParseShellLink, which runs one Parser over
 * them. The Parser walks the sections in file order, each step returning the offset where the next
 * one begins, because the format holds no table of positions. Lengths from the file are checked
 * against a Bytes view, and a section that does not fit ends in a ShellLinkError naming the file.
 * PathFromIDList rebuilds a path from the item list when the link information yields none.
 */
#include "platform/shelllink/ShellLink.h"

#include "platform/files/FileTools.h"
#include "platform/shelllink/LinkText.h"
#include "platform/wording/UserText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A reason in the user's language; %1 and %2 take the values.
std::string Said(const char* text, const std::vector<std::string>& values = {})
{
    return UserText("platform::ShellLink", text, values);
}

constexpr std::size_t kHeaderSize = 0x4C;
constexpr std::array<std::uint8_t, 16> kLinkClassID = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                       0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::array<std::uint8_t, 16> kMyComputer = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                                      0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};

// Shell links are a few kilobytes; a larger file is read only this far, so a
// huge file named .lnk cannot make a sweep allocate its whole size.
constexpr off_t kLargestLink = 16 * 1024 * 1024;

constexpr std::uint32_t kEnvironmentBlock = 0xA0000001;
constexpr std::uint32_t kSpecialFolderBlock = 0xA0000005;
constexpr std::uint32_t kDarwinBlock = 0xA0000006;
constexpr std::uint32_t kIconEnvironmentBlock = 0xA0000007;
constexpr std::uint32_t kKnownFolderBlock = 0xA000000B;
constexpr std::uint32_t kFileEntryExtension = 0xBEEF0004;

// A bounded view: every read names its offset, and nothing reads past the end.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Size() const { return data_.size(); }
    // Subtracts instead of adding offset and count, so a huge count from the file cannot wrap
    // round and pass. In a view of 100 bytes, offset 90 with count 11 fails because 11 > 10, while
    // offset 100 with count 0 passes.
    bool Has(std::size_t offset, std::size_t count) const
    {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    // The fixed-width reads and Sub do not test bounds themselves: the caller must first have
    // asked Has, for the single field or for the whole structure around it.
    std::uint8_t U8(std::size_t offset) const { return data_[offset]; }
    std::uint16_t U16(std::size_t offset) const
    {
        // Little-endian on any machine, and put together byte by byte so that `offset` needs no
        // alignment: the bytes 34 12 give 0x1234.
        return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }
    std::uint32_t U32(std::size_t offset) const
    {
        return static_cast<std::uint32_t>(U16(offset)) | (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
    }
    std::uint64_t U64(std::size_t offset) const
    {
        return static_cast<std::uint64_t>(U32(offset)) | (static_cast<std::uint64_t>(U32(offset + 4)) << 32);
    }
    Bytes Sub(std::size_t offset, std::size_t count) const { return Bytes(data_.subspan(offset, count)); }
    std::span<const std::uint8_t> Span() const { return data_; }

    // NUL-terminated ANSI text from `offset`; nullopt when no NUL comes before the end.
    std::optional<std::string> AnsiZ(std::size_t offset) const
    {
        // An offset past the end skips the loop and gives nullopt, the same answer as a missing
        // NUL, so callers need one test for both.
        for (std::size_t i = offset; i < data_.size(); ++i) {
            if (data_[i] == 0)
                return linktext::AnsiToUtf8(
                    std::string_view(reinterpret_cast<const char*>(data_.data()) + offset, i - offset));
        }
        return std::nullopt;
    }
    // NUL-terminated UTF-16LE text from `offset`.
    std::optional<std::string> UnicodeZ(std::size_t offset) const
    {
        std::u16string text;
        // Moves in whole units from `offset`, so an odd last byte is never read, and two zero
        // bytes that straddle two units do not end the text.
        for (std::size_t i = offset; Has(i, 2); i += 2) {
            const char16_t unit = U16(i);
            if (unit == 0)
                return linktext::Utf16ToUtf8(text);
            text += unit;
        }
        return std::nullopt;
    }
    // A fixed field of `count` bytes holding text that ends at its first NUL, if any.
    std::string AnsiField(std::size_t offset, std::size_t count) const
    {
        // The caller must have checked that the whole field lies inside the view. Without a NUL
        // the text takes all `count` bytes.
        std::size_t length = 0;
        while (length < count && data_[offset + length] != 0)
            ++length;
        return linktext::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(data_.data()) + offset, length));
    }
    std::string UnicodeField(std::size_t offset, std::size_t count) const
    {
        std::u16string text;
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            const char16_t unit = U16(offset + i);
            if (unit == 0)
                break;
            text += unit;
        }
        return linktext::Utf16ToUtf8(text);
    }

private:
    std::span<const std::uint8_t> data_;
};

// Needs 16 bytes from `offset`. The first three groups are little-endian numbers, so 01 02 03 04
// at the start prints as 04030201; the last eight bytes are printed in file order. The 36
// characters and their NUL fill `text` exactly.
std::string GuidText(Bytes bytes, std::size_t offset)
{
    char text[37];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes.U32(offset),
                  bytes.U16(offset + 4), bytes.U16(offset + 6), bytes.U8(offset + 8), bytes.U8(offset + 9),
                  bytes.U8(offset + 10), bytes.U8(offset + 11), bytes.U8(offset + 12), bytes.U8(offset + 13),
                  bytes.U8(offset + 14), bytes.U8(offset + 15));
    return text;
}

std::string JoinWindowsPath(const std::string& base, const std::string& rest)
{
    if (rest.empty())
        return base;
    // A drive root already ends in a backslash, so "C:\" and "Tools" give "C:\Tools", while
    // "C:\Tools" and "a.exe" need one put between them. An empty base returns `rest` without a
    // leading backslash.
    if (base.empty() || base.back() == '\\')
        return base + rest;
    return base + '\\' + rest;
}

// Good for one Parse call, which moves the result out of link_. It holds a view of the data and a
// reference to the name, not copies, so both must outlive it.
class Parser {
public:
    Parser(std::span<const std::uint8_t> data, const std::string& name) : bytes_(data), name_(name) {}

    ShellLink Parse()
    {
        // Has to come first: the flags in the header decide which of the later sections are
        // present.
        ReadHeader();
        std::size_t pos = kHeaderSize;
        if (link_.linkFlags & linkflags::HasLinkTargetIDList)
            pos = ReadIDList(pos);
        if (link_.linkFlags & linkflags::HasLinkInfo)
            pos = ReadLinkInfo(pos);
        // The strings carry no tags; only the flag bits and this fixed order tell them apart.
        // Leaving out or swapping a step would put the later texts into the wrong fields.
        pos = ReadString(pos, linkflags::HasName, link_.name, kNoLimit);
        pos = ReadString(pos, linkflags::HasRelativePath, link_.relativePath, kMaxPath);
        pos = ReadString(pos, linkflags::HasWorkingDir, link_.workingDir, kMaxPath);
        pos = ReadString(pos, linkflags::HasArguments, link_.arguments, kNoLimit);
        pos = ReadString(pos, linkflags::HasIconLocation, link_.iconLocation, kMaxPath);
        ReadExtraData(pos);
        link_.targetPath = TargetPath();
        return std::move(link_);
    }

private:
    [[noreturn]] void Fail(const std::string& why) const
    {
        throw ShellLinkError(
            Said(QT_TRANSLATE_NOOP("platform::ShellLink", "'%1' is not a valid shortcut: %2"), {name_, why}));
    }

    void ReadHeader()
    {
        // This one check covers all the fixed reads below: the last takes two bytes at 0x40 and
        // ends at 0x42, inside the 0x4C bytes.
        if (!bytes_.Has(0, kHeaderSize))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the file is shorter than a shell link header")));
        if (bytes_.U32(0) != kHeaderSize)
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the header size is not 76 bytes")));
        if (std::memcmp(bytes_.Span().data() + 4, kLinkClassID.data(), kLinkClassID.size()) != 0)
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the class identifier is not that of a shell link")));
        link_.linkFlags = bytes_.U32(0x14);
        link_.fileAttributes = bytes_.U32(0x18);
        link_.creationTime = bytes_.U64(0x1C);
        link_.accessTime = bytes_.U64(0x24);
        link_.writeTime = bytes_.U64(0x2C);
        link_.fileSize = bytes_.U32(0x34);
        // The icon index is signed: a stored 0xFFFFFFFF becomes -1.
        link_.iconIndex = static_cast<std::int32_t>(bytes_.U32(0x38));
        link_.showCommand = bytes_.U32(0x3C);
        link_.hotKey = bytes_.U16(0x40);
    }

    std::size_t ReadIDList(std::size_t pos)
    {
        if (!bytes_.Has(pos, 2))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the file ends before the target ID list")));
        const std::size_t listSize = bytes_.U16(pos);
        pos += 2;
        if (!bytes_.Has(pos, listSize))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the target ID list runs past the end of the file")));
        const Bytes list = bytes_.Sub(pos, listSize);
        std::vector<std::vector<std::uint8_t>> items;
        // An item's size counts its own two bytes, so a size of 20 means 18 bytes of data, and
        // only those are stored. The loop ends at a zero size or when fewer than two bytes are
        // left, so a list without its closing zero is accepted.
        for (std::size_t at = 0; list.Has(at, 2);) {
            const std::size_t itemSize = list.U16(at);
            if (itemSize == 0)
                break;
            // Zero has been dealt with above, so the first test catches only a size of 1, which
            // would make itemSize - 2 wrap round.
            if (itemSize < 2 || !list.Has(at, itemSize))
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink",
                                            "an item of the target ID list runs past the end of the list")));
            const auto item = list.Span().subspan(at + 2, itemSize - 2);
            items.emplace_back(item.begin(), item.end());
            at += itemSize;
        }
        link_.idList = std::move(items);
        // The next section follows the list's recorded size, even when a zero item ended the loop
        // earlier.
        return pos + listSize;
    }

    std::size_t ReadLinkInfo(std::size_t pos)
    {
        if (!bytes_.Has(pos, 8))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the file ends before the link information")));
        const std::size_t size = bytes_.U32(pos);
        const std::size_t headerSize = bytes_.U32(pos + 4);
        // The size is checked against the file and then the header against the size. The minimum
        // of 0x1C = 28 bytes covers the fixed reads below, the last of which takes four bytes at
        // 24.
        if (size < 0x1C || !bytes_.Has(pos, size))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the link information runs past the end of the file")));
        if (headerSize < 0x1C || headerSize > size)
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the link information header has an impossible size")));
        const Bytes info = bytes_.Sub(pos, size);
        LinkInfo result;
        result.flags = info.U32(8);
        const std::size_t volumeIDOffset = info.U32(12);
        std::size_t localBasePathOffset = info.U32(16);
        const std::size_t networkOffset = info.U32(20);
        std::size_t suffixOffset = info.U32(24);
        std::size_t localBasePathUnicodeOffset = 0;
        std::size_t suffixUnicodeOffset = 0;
        // The two Unicode offsets exist only in a header of at least 0x24 = 36 bytes. With a
        // shorter one they stay 0, which below means that the ANSI text is used.
        if (headerSize >= 0x24) {
            localBasePathUnicodeOffset = info.U32(28);
            suffixUnicodeOffset = info.U32(32);
        }

        // Offsets count from the start of the link information and may not point into its header.
        // `what` is a source text marked for translation, so it is translated here before it goes
        // into the message.
        const auto ansi = [&](std::size_t offset, const char* what) {
            if (offset < headerSize || offset >= size)
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink",
                                            "the offset of the %1 points outside the link information"),
                          {Said(what)}));
            auto text = info.AnsiZ(offset);
            if (!text)
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the %1 runs past the end of the link information"),
                          {Said(what)}));
            return *text;
        };
        const auto unicode = [&](std::size_t offset, const char* what) {
            if (offset < headerSize || offset >= size)
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink",
                                            "the offset of the %1 points outside the link information"),
                          {Said(what)}));
            auto text = info.UnicodeZ(offset);
            if (!text)
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the %1 runs past the end of the link information"),
                          {Said(what)}));
            return *text;
        };

        if (result.flags & LinkInfo::VolumeIDAndLocalBasePath) {
            result.volumeID = ReadVolumeID(info, volumeIDOffset, headerSize);
            // A Unicode offset wins when there is one, since the ANSI text can only be decoded on
            // an assumed code page. A bad Unicode offset fails the link; there is no falling back
            // to the ANSI form.
            result.localBasePath =
                localBasePathUnicodeOffset
                    ? unicode(localBasePathUnicodeOffset, QT_TRANSLATE_NOOP("platform::ShellLink", "local base path"))
                    : ansi(localBasePathOffset, QT_TRANSLATE_NOOP("platform::ShellLink", "local base path"));
        }
        if (result.flags & LinkInfo::CommonNetworkRelativeLinkAndPathSuffix)
            result.networkLink = ReadNetworkLink(info, networkOffset, headerSize);
        // Read whatever the two flags say, because TargetPath appends the suffix to a local base
        // path and to a network name alike.
        if (suffixUnicodeOffset)
            result.commonPathSuffix =
                unicode(suffixUnicodeOffset, QT_TRANSLATE_NOOP("platform::ShellLink", "common path suffix"));
        else if (suffixOffset)
            result.commonPathSuffix =
                ansi(suffixOffset, QT_TRANSLATE_NOOP("platform::ShellLink", "common path suffix"));
        link_.linkInfo = std::move(result);
        return pos + size;
    }

    VolumeID ReadVolumeID(Bytes info, std::size_t offset, std::size_t headerSize) const
    {
        if (offset < headerSize || !info.Has(offset, 0x10))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the volume ID points outside the link information")));
        const std::size_t size = info.U32(offset);
        if (size < 0x10 || !info.Has(offset, size))
            Fail(Said(
                QT_TRANSLATE_NOOP("platform::ShellLink", "the volume ID runs past the end of the link information")));
        const Bytes volume = info.Sub(offset, size);
        VolumeID result;
        result.driveType = volume.U32(4);
        result.driveSerialNumber = volume.U32(8);
        std::size_t labelOffset = volume.U32(12);
        std::optional<std::string> label;
        // An offset of 0x14 here is a marker, not a position: the label is then UTF-16 and its
        // real offset stands at 0x10. Any other value is itself the offset of an ANSI label,
        // counted from the start of the volume ID.
        if (labelOffset == 0x14) {
            if (!volume.Has(0x10, 4))
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink",
                                            "the volume ID is too short for its Unicode label offset")));
            labelOffset = volume.U32(0x10);
            label = labelOffset < size ? volume.UnicodeZ(labelOffset) : std::nullopt;
        } else {
            label = labelOffset < size ? volume.AnsiZ(labelOffset) : std::nullopt;
        }
        if (!label)
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the volume label runs past the end of the volume ID")));
        result.volumeLabel = std::move(*label);
        return result;
    }

    CommonNetworkRelativeLink ReadNetworkLink(Bytes info, std::size_t offset, std::size_t headerSize) const
    {
        if (offset < headerSize || !info.Has(offset, 0x14))
            Fail(Said(
                QT_TRANSLATE_NOOP("platform::ShellLink", "the network location points outside the link information")));
        const std::size_t size = info.U32(offset);
        // The minimum of 0x14 = 20 bytes holds the five 32-bit fields read below.
        if (size < 0x14 || !info.Has(offset, size))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink",
                                        "the network location runs past the end of the link information")));
        const Bytes network = info.Sub(offset, size);
        CommonNetworkRelativeLink result;
        result.flags = network.U32(4);
        const std::size_t netNameOffset = network.U32(8);
        const std::size_t deviceNameOffset = network.U32(12);
        result.networkProviderType = network.U32(16);
        const auto text = [&](std::size_t at, bool isUnicode) {
            auto value = at < size ? (isUnicode ? network.UnicodeZ(at) : network.AnsiZ(at)) : std::nullopt;
            if (!value)
                Fail(
                    Said(QT_TRANSLATE_NOOP("platform::ShellLink", "a name of the network location runs past its end")));
            return *value;
        };
        // A name offset above 0x14 shows a longer header with two more offsets, at 0x14 and 0x18,
        // so 0x1C bytes are needed and the names are read as UTF-16. At exactly 0x14 the ANSI name
        // begins right after the short header.
        if (netNameOffset > 0x14) {
            if (!network.Has(0x14, 8))
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink",
                                            "the network location is too short for its Unicode offsets")));
            result.netName = text(network.U32(0x14), true);
            // The device name is read only when this bit is set; otherwise its offset is not
            // looked at and the name stays empty.
            if (result.flags & 0x1)
                result.deviceName = text(network.U32(0x18), true);
        } else {
            result.netName = text(netNameOffset, false);
            if (result.flags & 0x1)
                result.deviceName = text(deviceNameOffset, false);
        }
        return result;
    }

    // Windows reads the path strings into MAX_PATH buffers: of a longer
    // count it takes 260 characters and goes on reading right after them.
    // Links made to show other readers a different command line rely on it.
    static constexpr std::size_t kMaxPath = 260;
    // The stored count has 16 bits, so this limit never shortens a string.
    static constexpr std::size_t kNoLimit = 0xFFFF;

    std::size_t ReadString(std::size_t pos, std::uint32_t flag, std::string& out, std::size_t maxCount) const
    {
        if (!(link_.linkFlags & flag))
            return pos;
        if (!bytes_.Has(pos, 2))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the file ends before its string data")));
        // A path counted as 300 characters in a Unicode link is cut to 260, so 520 bytes are taken
        // and the next string is read right after them, not after the full 600.
        const std::size_t count = std::min<std::size_t>(bytes_.U16(pos), maxCount);
        pos += 2;
        const bool isUnicode = link_.linkFlags & linkflags::IsUnicode;
        const std::size_t length = isUnicode ? count * 2 : count;
        if (!bytes_.Has(pos, length))
            Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "a string runs past the end of the file")));
        // Wine and older shells count a closing NUL; the text ends at the first one.
        out = isUnicode ? bytes_.UnicodeField(pos, length) : bytes_.AnsiField(pos, length);
        return pos + length;
    }

    void ReadExtraData(std::size_t pos)
    {
        // A link may end right after its strings, without the terminal block.
        while (pos < bytes_.Size()) {
            if (!bytes_.Has(pos, 4))
                Fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "the file ends inside an extra data block")));
            const std::size_t size = bytes_.U32(pos);
            // A size below 4 is the terminal block; whatever follows it is ignored.
            if (size < 4)
                return;
            // The size counts itself and the signature, 4 + 4 = 8 bytes, so ReadExtraBlock can
            // read the signature without a check of its own.
            if (size < 8)
                Fail(Said(
                    QT_TRANSLATE_NOOP("platform::ShellLink", "an extra data block is too small for its signature")));
            if (!bytes_.Has(pos, size))
                Fail(Said(
                    QT_TRANSLATE_NOOP("platform::ShellLink", "an extra data block runs past the end of the file")));
            ReadExtraBlock(bytes_.Sub(pos, size));
            pos += size;
        }
    }

    void ReadExtraBlock(Bytes block)
    {
        const std::uint32_t signature = block.U32(4);
        const std::size_t size = block.Size();
        switch (signature) {
        case kEnvironmentBlock:
        case kIconEnvironmentBlock:
        case kDarwinBlock: {
            // 0x314 = 788 bytes: 8 of size and signature, 260 of ANSI text and 520 of UTF-16 text,
            // so both fields below lie inside the block. A shorter block is skipped and does not
            // fail the link.
            if (size < 0x314)
                return;
            std::string target = block.UnicodeField(268, 520);
            if (target.empty())
                target = block.AnsiField(8, 260);
            (signature == kEnvironmentBlock       ? link_.environmentTarget
             : signature == kIconEnvironmentBlock ? link_.iconEnvironmentTarget
                                                  : link_.darwinID) = std::move(target);
            return;
        }
        case kKnownFolderBlock:
            // 0x1C = 28 bytes: 8 of size and signature, 16 of identifier and 4 of offset.
            if (size >= 0x1C)
                link_.knownFolder = FolderLocation{GuidText(block, 8), block.U32(24)};
            return;
        case kSpecialFolderBlock:
            if (size >= 0x10)
                link_.specialFolder = FolderLocation{std::to_string(block.U32(8)), block.U32(12)};
            return;
        default: return; // other blocks carry no path
        }
    }

    std::string TargetPath() const
    {
        // The link information comes before the ID list. With a base of C:\Share and a suffix of
        // a\b.txt the result is C:\Share\a\b.txt. An empty local base falls through to the network
        // name, and an empty network name to the ID list.
        if (link_.linkInfo && !(link_.linkFlags & linkflags::ForceNoLinkInfo)) {
            const LinkInfo& info = *link_.linkInfo;
            // A local file in a shared folder records both forms; the local one
            // is where the file is.
            if ((info.flags & LinkInfo::VolumeIDAndLocalBasePath) && !info.localBasePath.empty())
                return JoinWindowsPath(info.localBasePath, info.commonPathSuffix);
            if (info.networkLink && !info.networkLink->netName.empty())
                return JoinWindowsPath(info.networkLink->netName, info.commonPathSuffix);
        }
        if (link_.idList)
            return PathFromIDList(*link_.idList);
        // An empty path is no error: the link has been decoded, but it records no path in these
        // two places.
        return {};
    }

    Bytes bytes_;
    const std::string& name_;
    ShellLink link_;
};

// The long name of a file entry item (its size field removed) from the
// 0xBEEF0004 extension block, else the short name it starts with.
std::string FileEntryName(Bytes item)
{
    constexpr std::size_t kNameOffset = 12;
    if (!item.Has(kNameOffset, 1))
        return {};
    const bool unicodeName = item.U8(0) & 0x04;
    std::size_t nameEnd = kNameOffset;
    std::optional<std::string> shortName;
    // The end of the short name is counted in stored bytes, because the decoded UTF-8 text can
    // have another length. It comes to rest just past the NUL, where the search for the extension
    // block starts.
    if (unicodeName) {
        shortName = item.UnicodeZ(kNameOffset);
        while (item.Has(nameEnd, 2) && item.U16(nameEnd) != 0)
            nameEnd += 2;
        nameEnd += 2;
    } else {
        shortName = item.AnsiZ(kNameOffset);
        while (nameEnd < item.Size() && item.U8(nameEnd) != 0)
            ++nameEnd;
        ++nameEnd;
    }
    if (!shortName)
        return {};
    // Offsets inside the item count from its size field, two bytes before it.
    const auto longName = [&](std::size_t blockStart) -> std::optional<std::string> {
        if (!item.Has(blockStart, 8) || item.U32(blockStart + 4) != kFileEntryExtension)
            return std::nullopt;
        const std::size_t blockSize = item.U16(blockStart);
        const std::size_t version = item.U16(blockStart + 2);
        if (version < 3 || blockSize < 8 || !item.Has(blockStart, blockSize))
            return std::nullopt;
        // The long name sits further into the block in later versions. An offset outside the block
        // gives nullopt, and the caller falls back.
        const std::size_t nameOffset = version >= 9 ? 46 : version >= 8 ? 42 : version >= 7 ? 38 : 20;
        if (nameOffset >= blockSize)
            return std::nullopt;
        auto name = item.Sub(blockStart, blockSize).UnicodeZ(nameOffset);
        if (name && name->empty())
            return std::nullopt;
        return name;
    };
    // The block starts at an even offset. An ANSI name "AB.TXT" at 12 has its NUL at 18, so
    // nameEnd is 19 and the block is looked for at 20.
    std::optional<std::string> name = longName(nameEnd + (nameEnd % 2));
    if (!name && item.Size() >= 2) {
        // A second chance: the last two bytes of the item may record where the block starts. A
        // recorded 22 means 20 here, and a value below 2 would wrap round. A number that only
        // looks like an offset is turned down by the signature test in longName.
        const std::size_t recorded = item.U16(item.Size() - 2);
        if (recorded >= 2)
            name = longName(recorded - 2);
    }
    return name ? *name : *shortName;
}

} // namespace

// Accepts items in one order only: My Computer, a drive, then files and folders. An item out of
// that order gives an empty path instead of a shortened one, which would name a different place.
// An empty list, or My Computer alone, also gives an empty path.
std::string PathFromIDList(const std::vector<std::vector<std::uint8_t>>& items)
{
    std::string path;
    bool underMyComputer = false;
    for (const auto& data : items) {
        const Bytes item(data);
        // An item stored with a size of 2 has no data, and so no type byte to read.
        if (item.Size() == 0)
            return {};
        const std::uint8_t type = item.U8(0);
        if (type == 0x1F && path.empty() && !underMyComputer) {
            if (!item.Has(2, 16) || std::memcmp(data.data() + 2, kMyComputer.data(), kMyComputer.size()) != 0)
                return {}; // the control panel, printers, the network and other shell folders
            underMyComputer = true;
        } else if ((type & 0x70) == 0x20 && underMyComputer && path.empty()) {
            // The mask ignores the top bit and the low four, so 0x23 and 0x2F both count as a
            // drive. Its text must be exactly a letter, a colon and a backslash, such as "C:\".
            auto drive = item.AnsiZ(1);
            if (!drive || drive->size() != 3 || !std::isalpha(static_cast<unsigned char>((*drive)[0]))
                || (*drive)[1] != ':' || (*drive)[2] != '\\')
                return {}; // a volume without a letter: a phone, a camera
            path = *drive;
        } else if ((type & 0x70) == 0x30 && !path.empty()) {
            // Types such as 0x31, 0x32 and 0xB1 all pass the mask. Each name extends the path by
            // one level, and an item without a readable name gives up the whole path.
            const std::string name = FileEntryName(item);
            if (name.empty())
                return {};
            path = JoinWindowsPath(path, name);
        } else {
            return {};
        }
    }
    return path;
}

ShellLink ParseShellLink(std::span<const std::uint8_t> bytes, const std::string& name)
{
    return Parser(bytes, name).Parse();
}

ShellLink ShellLinkReader::Read(const std::string& path) const
{
    // Never returns: the result type is there only so that callers can write `return fail(...)`.
    const auto fail = [&](const std::string& why) -> ShellLink {
        throw ShellLinkError(
            Said(QT_TRANSLATE_NOOP("platform::ShellLink", "'%1' cannot be read as a shortcut: %2"), {path, why}));
    };
    // O_NONBLOCK: a FIFO named .lnk must not hang the sweep.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(std::strerror(errno));
    const UniqueFd closer(fd);
    struct stat st {};
    // Asked of the open descriptor, not of the path, so the type and size belong to the very file
    // that is read below.
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "it is a folder")));
    if (!S_ISREG(st.st_mode))
        return fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "it is not a regular file")));
    // Tested before the buffer is allocated. A file of exactly 16 * 1024 * 1024 = 16777216 bytes
    // still passes.
    if (st.st_size > kLargestLink)
        return fail(Said(QT_TRANSLATE_NOOP("platform::ShellLink", "it is far too large for a shortcut")));
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
    std::size_t filled = 0;
    while (filled < data.size()) {
        const ssize_t got = ::read(fd, data.data() + filled, data.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(std::strerror(errno));
        if (got == 0)
            break; // shrunk since fstat: decode what is there
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the zero bytes left by a file that shrank, which the parser would otherwise take
    // for part of the link.
    data.resize(filled);
    return ParseShellLink(data, path);
}

} // namespace platform
