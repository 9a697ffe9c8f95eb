// The reader on damaged links, on both text encodings, and on files that are
// no links at all. Damage is done to links from our writer, whose layout the
// helpers below find from the bytes themselves.

#include "platform/shelllink/ShellLink.h"
#include "platform/shelllink/ShellLinkWriter.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Class identifier of the My Computer folder. Each list below that holds a drive starts with this
// root and puts the drive right after it.
constexpr const char* kMyComputer = "20D04FE0-3AEA-1069-A2D8-08002B30309D";

// Reads four bytes, lowest first. The top byte is cast before its shift because a byte promotes to
// int, where 0x80 << 24 does not fit. There is no bounds check, so at + 3 must lie inside b.
std::uint32_t Get32(const Bytes& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Get16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// Overwrites four bytes in place, lowest first, so 0x4D becomes 4D 00 00 00. The vector keeps its
// length, which leaves offsets taken earlier valid.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Where the parts of a written link start.
struct Layout {
    // The fixed header takes 0x4C bytes, and the ID list follows it directly.
    std::size_t idList = 0x4C; // its size field
    std::size_t linkInfo = 0;
    std::size_t strings = 0;
};

// Goes from part to part by the sizes stored in the link, so it needs undamaged bytes that hold
// both an ID list and link information. If either were absent, the next offset would be computed
// from unrelated bytes.
Layout LayoutOf(const Bytes& b)
{
    Layout l;
    // The list's size leaves out its own two-byte field, hence the + 2: a size of 0x50 puts the
    // link information at 0x4C + 2 + 0x50 = 0x9E.
    l.linkInfo = l.idList + 2 + Get16(b, l.idList);
    // This size counts its own four bytes, so nothing is added.
    l.strings = l.linkInfo + Get32(b, l.linkInfo);
    return l;
}

// The base for truncation and damage. The target gives it the parts that LayoutOf walks, and the
// description puts a counted string right at Layout::strings for the string_count case to spoil.
Bytes ReferenceLink()
{
    platform::ShellLinkSpec spec;
    spec.targetPath = R"(C:\Dir\file.txt)";
    spec.description = "description";
    spec.arguments = "-a";
    return platform::EncodeShellLink(spec);
}

// Turns the outcome into text that the tests can search. The fallback contains none of the
// expected messages, so a link that wrongly parses fails the test. An exception of another type is
// not caught here and fails the test by itself.
std::string ParseError(const Bytes& bytes)
{
    try {
        platform::ParseShellLink(bytes, "damaged.lnk");
    } catch (const platform::ShellLinkError& e) {
        return e.what();
    }
    return "<no error>";
}

// The later tests can put an error down to the damage only if the untouched link reads correctly.
TEST(ShellLinkReaderTest, ReadsTheReferenceLink)
{
    const platform::ShellLink link = platform::ParseShellLink(ReferenceLink(), "reference.lnk");
    EXPECT_EQ(link.targetPath, R"(C:\Dir\file.txt)");
    EXPECT_EQ(link.name, "description");
    EXPECT_EQ(link.arguments, "-a");
}

// A link cut anywhere fails, except where only its closing block is gone.
TEST(ShellLinkReaderTest, EveryTruncationFails)
{
    const Bytes whole = ReferenceLink();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        // The last four bytes are the closing block, a bare size field. Cutting all four leaves
        // the strings whole and the link still reads; cuts at size - 3 to size - 1 leave a piece
        // of that field and must fail.
        if (cut == whole.size() - 4) {
            EXPECT_EQ(platform::ParseShellLink(part, "cut.lnk").targetPath, R"(C:\Dir\file.txt)");
            continue;
        }
        EXPECT_NE(ParseError(part).find("'damaged.lnk' is not a valid shortcut: "), std::string::npos)
            << "cut at " << cut;
    }
}

// One way to spoil the reference link, with the words that show the right check caught it.
struct Damage {
    // Also the name of the test, so it must be unique and made of letters, digits and underscores.
    const char* what;
    std::function<void(Bytes&, const Layout&)> apply;
    const char* reason; // part of the message
};

class ShellLinkDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(ShellLinkDamageTest, FailsNamingTheFileAndTheFault)
{
    Bytes bytes = ReferenceLink();
    // The layout is worked out before the edit, while the size fields can still be followed.
    GetParam().apply(bytes, LayoutOf(bytes));
    const std::string error = ParseError(bytes);
    // With 0 as the start position rfind tries only the beginning, so the message has to open with
    // the file's name.
    EXPECT_EQ(error.rfind("'damaged.lnk' is not a valid shortcut: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The edits are small so that the reader gets as far as the named check. The header size is one
// more than 0x4C; byte 19 is the last of the 16-byte class identifier at offset 4; an item size of
// 1 is less than the two bytes of the size field itself. Offsets stored in the link information
// count from its start.
INSTANTIATE_TEST_SUITE_P(
    Damages, ShellLinkDamageTest,
    testing::Values(
        Damage{"header_size", [](Bytes& b, const Layout&) { Put32(b, 0, 0x4D); }, "header size"},
        Damage{"class_id", [](Bytes& b, const Layout&) { b[19] ^= 1; }, "class identifier"},
        Damage{"id_list_size", [](Bytes& b, const Layout& l) { Put16(b, l.idList, 0xFFFF); },
               "target ID list runs past"},
        Damage{"id_item_too_long",
               [](Bytes& b, const Layout& l) {
                   // The first item claims eight bytes more than the entire list holds, while the
                   // list's own size stays right: in a list of 0x50 bytes the item says 0x58.
                   Put16(b, l.idList + 2, static_cast<std::uint16_t>(Get16(b, l.idList) + 8));
               },
               "item of the target ID list"},
        Damage{"id_item_of_one_byte", [](Bytes& b, const Layout& l) { Put16(b, l.idList + 2, 1); },
               "item of the target ID list"},
        Damage{"link_info_size", [](Bytes& b, const Layout& l) { Put32(b, l.linkInfo, 0x7FFFFFFF); },
               "link information runs past"},
        Damage{"link_info_too_small", [](Bytes& b, const Layout& l) { Put32(b, l.linkInfo, 8); },
               "link information runs past"},
        Damage{"link_info_header",
               [](Bytes& b, const Layout& l) { Put32(b, l.linkInfo + 4, Get32(b, l.linkInfo) + 1); },
               "impossible size"},
        Damage{"base_path_offset", [](Bytes& b, const Layout& l) { Put32(b, l.linkInfo + 16, 0x10000); },
               "local base path points outside"},
        Damage{"base_path_offset_into_header", [](Bytes& b, const Layout& l) { Put32(b, l.linkInfo + 16, 4); },
               "local base path points outside"},
        Damage{"base_path_without_end",
               [](Bytes& b, const Layout& l) {
                   // Fills everything from the base path to the end of the link information, the
                   // closing NUL included, so a search for the end of the path finds none in its
                   // part.
                   for (std::size_t i = l.linkInfo + Get32(b, l.linkInfo + 16); i < l.strings; ++i)
                       b[i] = 'x';
               },
               "local base path runs past"},
        Damage{"volume_id_size",
               [](Bytes& b, const Layout& l) { Put32(b, l.linkInfo + Get32(b, l.linkInfo + 12), 0xFFFF); },
               "volume ID runs past"},
        Damage{"volume_id_offset", [](Bytes& b, const Layout& l) { Put32(b, l.linkInfo + 12, 0xFFFFFF); },
               "volume ID points outside"},
        Damage{"string_count", [](Bytes& b, const Layout& l) { Put16(b, l.strings, 0xFFFF); }, "string runs past"},
        Damage{"extra_block_size", [](Bytes& b, const Layout&) { Put32(b, b.size() - 4, 0x100); },
               "extra data block runs past"},
        Damage{"extra_block_without_signature",
               [](Bytes& b, const Layout&) {
                   // The closing block becomes a block of six bytes: four of size and two more,
                   // too few for a four-byte signature. Of the six zeros added, two fill that
                   // block and four make a new closing block. The size goes in first, because
                   // b.size() - 4 finds the field only before the vector grows.
                   Put32(b, b.size() - 4, 6);
                   for (int i = 0; i < 6; ++i)
                       b.push_back(0);
               },
               "too small for its signature"},
        Damage{"extra_block_cut", [](Bytes& b, const Layout&) { b.erase(b.end() - 2, b.end()); },
               "ends inside an extra data block"}),
    [](const testing::TestParamInfo<Damage>& test) { return std::string(test.param.what); });

// Strings of a link without IsUnicode are in the Windows-1252 code page; a
// count that includes a closing NUL (Wine, older shells) loses the NUL.
TEST(ShellLinkReaderTest, DecodesAnsiAndUnicodeStrings)
{
    // Makes a link of header and strings alone. The flags tell the reader which strings follow,
    // and the strings must come in file order: name, working folder, arguments, whatever the order
    // of the flags in the call.
    const auto link = [](std::uint32_t flags, const std::vector<Bytes>& strings) {
        Bytes b = platform::EncodeShellLink({});
        b.erase(b.end() - 4, b.end()); // the closing block
        Put32(b, 0x14, flags);
        for (const Bytes& s : strings)
            b.insert(b.end(), s.begin(), s.end());
        return b;
    };
    using namespace platform::linkflags;
    // The count is in bytes here: 7 for C, a, f, 0xE9, space, 0x80 and 0x81. 0xE9 becomes U+00E9,
    // 0x80 the euro sign U+20AC, and 0x81, unassigned in the code page, U+0081.
    const platform::ShellLink ansi = platform::ParseShellLink(
        link(HasName | HasArguments, {{7, 0, 'C', 'a', 'f', 0xE9, ' ', 0x80, 0x81}, {3, 0, '-', 'a', 0}}), "ansi.lnk");
    EXPECT_EQ(ansi.name, "Caf\xc3\xa9 \xe2\x82\xac\xc2\x81");
    EXPECT_EQ(ansi.arguments, "-a");

    // With IsUnicode the count is in 16-bit units, low byte first, so 3 covers a, b and the NUL.
    // 0xD800 before an x has no partner and turns into U+FFFD.
    const platform::ShellLink unicode = platform::ParseShellLink(
        link(HasName | HasArguments | HasWorkingDir | IsUnicode,
             {{3, 0, 'a', 0, 'b', 0, 0, 0}, {2, 0, 0x00, 0xD8, 'x', 0}, {2, 0, 0x3D, 0xD8, 0xDD, 0xDC}}),
        "unicode.lnk");
    EXPECT_EQ(unicode.name, "ab");
    EXPECT_EQ(unicode.workingDir, "\xef\xbf\xbdx");   // a lone surrogate
    EXPECT_EQ(unicode.arguments, "\xf0\x9f\x93\x9d"); // U+1F4DD from its surrogate pair
}

// 0x1F4DD - 0x10000 is 0xF4DD; its upper ten bits, 0x3D, are added to 0xD800 and its lower ten,
// 0xDD, to 0xDC00.
TEST(ShellLinkReaderTest, WritesCharactersBeyondSixteenBitsAsSurrogatePairs)
{
    platform::ShellLinkSpec spec;
    spec.description = "\xf0\x9f\x93\x9d";
    const Bytes b = platform::EncodeShellLink(spec);
    // Header, the count, then the two code units.
    ASSERT_GE(b.size(), 0x4Cu + 6);
    EXPECT_EQ(Get16(b, 0x4C), 2);
    EXPECT_EQ(Get16(b, 0x4E), 0xD83D);
    EXPECT_EQ(Get16(b, 0x50), 0xDCDD);
}

// Each item starts at its type byte, without the size field it has in a file. An empty target
// means that the list yields no path.
struct IDListCase {
    const char* what;
    std::vector<Bytes> items;
    const char* target;
};

// Cuts a file entry after its short name, so that no long name is left and the path has to use the
// short one. The item must hold a NUL at or after offset 12, as the search has no other stop.
Bytes WithoutExtension(Bytes item)
{
    // Type, flags, size, time, attributes, then the NUL-terminated short name.
    std::size_t end = 12;
    while (item[end] != 0)
        ++end;
    item.resize(end + 1);
    return item;
}

class ShellLinkIDListTest : public testing::TestWithParam<IDListCase> {};

// Calls the walk without a file around it. Lists that yield no path, even one with a cut-off item,
// have to return an empty string and not throw.
TEST_P(ShellLinkIDListTest, WalksTheItems)
{
    EXPECT_EQ(platform::PathFromIDList(GetParam().items), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ShellLinkIDListTest,
    testing::Values(
        IDListCase{"long_names",
                   {platform::RootFolderItem(kMyComputer), platform::DriveItem('C'),
                    platform::FileEntryItem("Program Files", true), platform::FileEntryItem("Read me.txt", false)},
                   R"(C:\Program Files\Read me.txt)"},
        IDListCase{"short_name_without_extension_block",
                   {platform::RootFolderItem(kMyComputer), platform::DriveItem('D'),
                    WithoutExtension(platform::FileEntryItem("Long Name.txt", false))},
                   R"(D:\LONGNA~1.TXT)"},
        IDListCase{"drive_only", {platform::RootFolderItem(kMyComputer), platform::DriveItem('E')}, R"(E:\)"},
        IDListCase{"my_computer_only", {platform::RootFolderItem(kMyComputer)}, ""},
        IDListCase{"printers", {platform::RootFolderItem("2227A280-3AEA-1069-A2DE-08002B30309D")}, ""},
        IDListCase{"file_without_drive",
                   {platform::RootFolderItem(kMyComputer), platform::FileEntryItem("x.txt", false)},
                   ""},
        IDListCase{"empty_item", {platform::RootFolderItem(kMyComputer), {}}, ""},
        IDListCase{"truncated_file_entry",
                   {platform::RootFolderItem(kMyComputer), platform::DriveItem('C'), Bytes{0x32, 0, 1, 2}},
                   ""},
        IDListCase{"empty_list", {}, ""}),
    [](const testing::TestParamInfo<IDListCase>& test) { return std::string(test.param.what); });

TEST(ShellLinkReaderTest, ForceNoLinkInfoTakesTheIDList)
{
    platform::ShellLinkSpec spec;
    spec.targetPath = R"(C:\from-link-info.txt)";
    // The two sources name different drives and files, so the path shows which one was used.
    spec.idList = {{platform::RootFolderItem(kMyComputer), platform::DriveItem('D'),
                    platform::FileEntryItem("from-id-list.txt", false)}};
    Bytes b = platform::EncodeShellLink(spec);
    EXPECT_EQ(platform::ParseShellLink(b, "x.lnk").targetPath, R"(C:\from-link-info.txt)");
    // Adds one bit to the flags at 0x14 and keeps the others, since the reader still has to see
    // that an ID list is present.
    Put32(b, 0x14, Get32(b, 0x14) | platform::linkflags::ForceNoLinkInfo);
    EXPECT_EQ(platform::ParseShellLink(b, "x.lnk").targetPath, R"(D:\from-id-list.txt)");
}

TEST(ShellLinkReaderTest, FilesThatAreNoLinksFail)
{
    testsupport::TestHome home;
    const fs::path folder = home.Root() / "folder.lnk";
    fs::create_directories(folder);
    const fs::path fifo = home.Root() / "fifo.lnk";
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: no disk space, but far larger than any link.
    const fs::path huge = home.Root() / "huge.lnk";
    // resize_file needs a file that exists, so an empty one is made first.
    std::ofstream(huge).close();
    fs::resize_file(huge, 64 * 1024 * 1024);
    const fs::path missing = home.Root() / "missing.lnk";

    const std::pair<fs::path, const char*> cases[] = {{folder, "folder"},
                                                      {fifo, "not a regular file"},
                                                      {huge, "too large"},
                                                      {missing, "No such file"}};
    for (const auto& [path, reason] : cases) {
        try {
            platform::ShellLinkReader().Read(path.string());
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << path << " was read";
        } catch (const platform::ShellLinkError& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.rfind("'" + path.string() + "'", 0), 0u) << text;
            EXPECT_NE(text.find(reason), std::string::npos) << text;
        }
    }
}

} // namespace
