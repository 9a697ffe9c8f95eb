/*
 * Runs the registry code against real hive files: it opens, changes, closes and deletes keys and
 * checks both what is read back and the bytes left on disk. Most tests plant a hive file or write
 * one through an open key, close the key so that the file is saved and the lock is free, and then
 * reopen it or read the raw text. A few work on ParseHive, FormatHive and HiveKey alone, with no
 * file between. Shared rules run through them all: names match without regard to case, a damaged
 * hive fails to open and keeps its bytes, and a refused or empty change leaves the folder as it
 * was. Child processes and separately opened lock descriptors stand in for other programs.
 */
#include "platform/registry/HiveFile.h"
#include "platform/registry/Registry.h"

#include "platform/files/Unicode.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "tests/support/WriteProtect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using platform::Hive;
using platform::HiveFilePath;
using platform::HiveParseError;
using platform::ParseHive;
using platform::RegistryAccess;
using platform::RegistryError;
using platform::RegistryErrorKind;
using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryType;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The root name given to ParseHive; a section that starts with another root is a parse error, as
// the OtherRoot case below shows.
const std::string kCurrentUser = "HKEY_CURRENT_USER";

// UTF-8 to UTF-16LE with its byte-order mark, as the registry editor exports.
std::string Utf16File(const std::string& utf8)
{
    // The byte-order mark goes first because it is what marks the file as UTF-16LE; all units
    // after it are low byte first as well.
    std::string out = "\xFF\xFE";
    auto unit = [&out](unsigned u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    // Each round takes one whole character: the lead byte alone decides how many bytes follow, so
    // the input must be complete, valid UTF-8. For ü (C3 BC) the lead gives 3 with one byte to
    // follow, then (3 << 6) | 0x3C = 0xFC, written as FC 00.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        unsigned cp = b;
        std::size_t extra = 0;
        if (b >= 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        }
        for (std::size_t k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += extra + 1;
        // Code points past 0xFFFF need a surrogate pair. For 😀, U+1F600, the rest is 0xF600: its
        // upper bits give 0xD83D and its lower ten bits, 0x200, give 0xDE00, so the bytes are 3D
        // D8 00 DE.
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// Built by appending: gcc 12 warns falsely on "literal" + std::string.
std::string Numbered(const char* prefix, std::size_t n)
{
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

// Fixture for the tests that go through files. OpenForWrite is for sessions that change the hive;
// Read opens the key afresh on each call, so a test that has closed its own keys sees what was
// saved.
class RegistryTest : public ::testing::Test {
protected:
    fs::path CurrentUserHive() const { return HiveFilePath(RegistryRoot::CurrentUser); }

    // Creates the key unless told otherwise. The check is an EXPECT because ASSERT macros can only
    // be used in functions that return void, so a failed open is reported and the closed key is
    // still handed back to the test.
    RegistryKey OpenForWrite(std::string_view path, bool create = true)
    {
        RegistryError error;
        RegistryKey key = RegistryKey::Open(RegistryRoot::CurrentUser, path, RegistryAccess::Write, create, error);
        EXPECT_TRUE(key.IsOpen()) << error.Message;
        return key;
    }

    // Opens without creating, so a lookup leaves no key behind. The key lives only until the
    // return, which means a Read holds nothing open for the next step of a test; a missing value
    // comes back as nullopt.
    std::optional<platform::RegistryValue> Read(std::string_view path, std::string_view name)
    {
        RegistryError error;
        RegistryKey key = RegistryKey::Open(RegistryRoot::CurrentUser, path, RegistryAccess::Read, false, error);
        return key.QueryValue(name);
    }

    // Lives as long as the test object, since the hive paths lie under its ConfigHome from the
    // first line of a test to the last.
    testsupport::TestHome home_;
};

TEST_F(RegistryTest, HiveLivesInTheConfigFolderWithItsLockFileBeside)
{
    EXPECT_EQ(CurrentUserHive(), home_.ConfigHome() / "dustrel/registry/HKEY_CURRENT_USER.reg");
    EXPECT_EQ(fs::path(HiveFilePath(RegistryRoot::LocalMachine)),
              home_.ConfigHome() / "dustrel/registry/HKEY_LOCAL_MACHINE.reg");

    RegistryKey key = OpenForWrite("Software\\Vorlane\\Dustrel");
    RegistryError error;
    ASSERT_TRUE(key.SetStringValue("Count", "0", error)) << error.Message;

    // While the key is open its lock is held; another open file description
    // (as another program would have) cannot take it.
    const fs::path lockFile = CurrentUserHive().string() + ".lock";
    // flock ties a lock to the open file description, not to the process, so a second open
    // conflicts with the key's lock even from inside this one process.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the call fail at once with EWOULDBLOCK; a plain LOCK_EX would block the test
    // for as long as the key is open.
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ASSERT_TRUE(key.Close(error)) << error.Message;
    // The key object is still in scope here, so this shows that Close itself gives the lock up,
    // not only the destructor.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(CurrentUserHive().parent_path()))
        names.insert(entry.path().filename().string());
    // Comparing the whole set also catches a temporary file left by the save, which a check for
    // the two expected names would miss.
    EXPECT_EQ(names, (std::set<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));

    const std::string text = ReadFile(CurrentUserHive());
    EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\n")) << text;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel]\n\"Count\"=\"0\"\n"), std::string::npos)
        << text;
}

TEST_F(RegistryTest, ReadsAHandWrittenHiveWithItsTypes)
{
    // Uses CRLF line ends, a comment, the unnamed value @, escapes and a byte list carried over a
    // line end, none of which the plain string values written by the other tests would bring in.
    WriteFile(CurrentUserHive(), "Windows Registry Editor Version 5.00\r\n"
                                 "\r\n"
                                 "; written by hand\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Vorlane]\r\n"
                                 "@=\"default\"\r\n"
                                 "\"Path\"=\"C:\\\\Temp \\\"old\\\"\"\r\n"
                                 "\"Number\"=dword:0000002a\r\n"
                                 "\"Blob\"=hex:01,ff,\\\r\n"
                                 "  10\r\n"
                                 "\"Expand\"=hex(2):25,00,41,00,00,00\r\n"
                                 "\"Wide\"=hex(1):48,00,69,00,00,00\r\n"
                                 "\"Empty\"=\"\"\r\n");
    const auto def = Read("Software\\Vorlane", "");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->Text, "default");
    EXPECT_EQ(Read("Software\\Vorlane", "Path")->Text, "C:\\Temp \"old\"");
    const auto number = Read("Software\\Vorlane", "Number");
    EXPECT_EQ(number->Type, RegistryType::Dword);
    // A dword is spelt with its highest digit first but held as little-endian bytes: 0000002a
    // becomes 2a 00 00 00.
    EXPECT_EQ(number->Data, (std::vector<std::uint8_t>{0x2a, 0, 0, 0}));
    const auto blob = Read("Software\\Vorlane", "Blob");
    EXPECT_EQ(blob->Type, RegistryType::Binary);
    // The backslash after "01,ff," joins the next line to the list and the blanks before 10 are
    // skipped, giving three bytes in one value.
    EXPECT_EQ(blob->Data, (std::vector<std::uint8_t>{0x01, 0xff, 0x10}));
    EXPECT_EQ(Read("Software\\Vorlane", "Expand")->Type, RegistryType::ExpandSz);
    const auto wide = Read("Software\\Vorlane", "Wide");
    EXPECT_EQ(wide->Type, RegistryType::Sz);
    // hex(1) is a string given as UTF-16LE bytes: 48 00 is H, 69 00 is i, and the closing 00 00 is
    // a terminator that must not show up in Text.
    EXPECT_EQ(wide->Text, "Hi");
    const auto empty = Read("Software\\Vorlane", "Empty");
    // An empty text and a missing value must stay apart: this one has to be found and hold "",
    // while "Missing" below gives no value at all.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Text, "");
    EXPECT_FALSE(Read("Software\\Vorlane", "Missing"));
    // A key is there when a key below it is.
    EXPECT_TRUE(Read("Software", "x") == std::nullopt);
    RegistryError error;
    EXPECT_TRUE(RegistryKey::Open(RegistryRoot::CurrentUser, "Software", RegistryAccess::Read, false, error).IsOpen());
}

TEST_F(RegistryTest, ValuesOfOtherTypesAndTheirSpellingSurviveARewrite)
{
    // The byte list is broken after two bytes, though it would fit on one line, so a writer that
    // formatted it anew would change the text and fail the search below.
    const std::string kept =
        "\"Blob\"=hex:01,02,\\\n  03,04\n\"Number\"=dword:ffffffff\n\"Multi\"=hex(7):41,00,00,00,00,00\n";
    WriteFile(CurrentUserHive(),
              "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\MixedCase]\n" + kept);
    {
        RegistryKey key = OpenForWrite("software\\mixedcase", false);
        // Opened in lower case with create off, the key must be found by a comparison that ignores
        // case and must report the spelling stored in the file.
        EXPECT_EQ(key.Path(), "Software\\MixedCase");
        RegistryError error;
        ASSERT_TRUE(key.SetStringValue("New", "text", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    const std::string text = ReadFile(CurrentUserHive());
    // One search covers three rules: the section keeps its spelling, the old lines keep their
    // bytes and order, and the new value is put after them.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\MixedCase]\n" + kept + "\"New\"=\"text\"\n"), std::string::npos)
        << text;
    // Read back under another case, the untouched hex(7) value still has its own type after the
    // rewrite.
    EXPECT_EQ(Read("Software\\MixedCase", "multi")->Type, RegistryType::MultiSz);
}

// A key of many values against a plain map of folded names: lookups in the
// stored order (which the key tries first), in another order and in other
// spellings, absent names, and values put again, while the table grows.
TEST(HiveKeyTest, ManyValuesAreFoundWhateverTheOrderAndSpelling)
{
    // Folds byte by byte, which is enough because the names in this test are plain ASCII; it is
    // the map's own idea of equal names, kept apart from the code under test.
    const auto folded = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    platform::HiveKey key;
    std::map<std::string, std::string> expected; // folded name -> text
    std::vector<std::string> order;              // names as first put
    // The prefixes take turns by i % 3, giving Path0, SPEC1, age2, Path3 and so on. The number
    // makes each name unique even after folding, so 3000 puts must give 3000 values.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = (i % 3 == 0 ? "Path" : i % 3 == 1 ? "SPEC" : "age") + std::to_string(i);
        key.PutValue(platform::HiveValue{name, {RegistryType::Sz, "t" + std::to_string(i), {}}, {}});
        expected[folded(name)] = "t" + std::to_string(i);
        order.push_back(name);
    }
    // Put again in another spelling: replaced in place, spelling included.
    for (int i = 0; i < 3000; i += 7) {
        // The folded name is the new spelling and also the map's key: for i = 7, SPEC7 is put
        // again as spec7, and both the map entry and the seventh place after the first are updated
        // to match.
        const std::string name = folded(order[static_cast<std::size_t>(i)]);
        key.PutValue(platform::HiveValue{name, {RegistryType::Sz, "again", {}}, {}});
        expected[name] = "again";
        order[static_cast<std::size_t>(i)] = name;
    }
    // A value put again must replace the old one. If the 429 second puts were appended, the size
    // would exceed 3000, and if they were moved to the end, the comparison of the order below
    // would fail.
    ASSERT_EQ(key.Values().size(), 3000u);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(key.Values()[i].Name, order[i]);

    // Asks for 6600 names in one run: all 3000 backwards, then 3000 in stored order, then each
    // fifth one folded. The first part defeats a guess that the next name asked for is the next
    // one stored, and the second part returns to it after many misses.
    std::vector<std::string> asked = order;
    std::reverse(asked.begin(), asked.end());
    asked.insert(asked.end(), order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); i += 5)
        asked.push_back(folded(order[i]));
    for (const std::string& name : asked) {
        const platform::HiveValue* value = key.FindValue(name);
        ASSERT_NE(value, nullptr) << name;
        // The stored name may be spelt differently from the one asked for, so the two are compared
        // as registry names and not as plain strings.
        EXPECT_TRUE(platform::SameRegistryName(value->Name, name));
        EXPECT_EQ(value->Value.Text, expected[folded(name)]) << name;
    }
    // Near misses: Path3000 is the name one past the last, Path has no number, path1x has a tail,
    // and Spec0 pairs a real prefix with a number that went to Path0.
    for (const char* absent : {"Path3000", "Path", "", "path1x", "Spec0"})
        EXPECT_EQ(key.FindValue(absent), nullptr) << absent;
}

// Lines are written back as they were read: those in the form the writer
// gives and those in any other (blanks around the =, an unnamed value
// spelt as an empty name, escapes).
TEST(HiveFileTest, EveryLineIsWrittenBackAsItWasRead)
{
    // Each odd line is valid but is not how the writer would spell it. Parsing to name and text
    // alone would lose the blanks, so a hive has to carry the source form of such lines along with
    // their values.
    const std::string text = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER\\Software]\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Lines]\n"
                             "\"Plain\"=\"text\"\n"
                             "\"Spaced\" = \"text\"\n"
                             "  \"Indented\"=\"text\"\n"
                             "\"Trailing\"=\"text\" \n"
                             "\"Escaped \\\"name\\\"\"=\"a \\\\ b \\\"c\\\"\"\n"
                             "@=\"default\"\n"
                             "\"Utf8\"=\"gr\xC3\xBC\xC3\x9F\"\n\n";
    HiveParseError error;
    const std::optional<Hive> hive = ParseHive(text, kCurrentUser, error);
    ASSERT_TRUE(hive) << error.Line << ": " << error.Reason;
    EXPECT_EQ(platform::FormatHive(*hive), text);
    // Kept apart from the text above, which already has an unnamed value spelt as @. The empty
    // name must come back as "" and not be turned into @.
    const std::string emptyName = "Windows Registry Editor Version 5.00\n\n"
                                  "[HKEY_CURRENT_USER\\Software]\n\"\"=\"unnamed\"\n\n";
    const std::optional<Hive> unnamed = ParseHive(emptyName, kCurrentUser, error);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(platform::FormatHive(*unnamed), emptyName);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    RegistryError error;
    {
        // The block ends the writing session: both keys are gone before the hive is opened again
        // below, so the checks there do not depend on keys left over from here.
        RegistryKey key = OpenForWrite("Software\\Vorlane\\Dustrel");
        RegistryKey settings = key.OpenSubkey("Settings", true, error);
        ASSERT_TRUE(settings.SetStringValue("Recycle", "1", error));
        // Through SetStringValue the text is replaced but the first spelling, Recycle, stays.
        // PutValue on a HiveKey behaves differently and takes the new spelling too.
        ASSERT_TRUE(settings.SetStringValue("RECYCLE", "0", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    RegistryKey again = OpenForWrite("SOFTWARE\\vorlane\\DUSTREL", false);
    EXPECT_EQ(again.Path(), "Software\\Vorlane\\Dustrel");
    // A single entry shows that the other spellings of the path found the existing keys and made
    // no second ones beside them.
    EXPECT_EQ(again.SubkeyNames(), std::vector<std::string>{"Settings"});
    RegistryKey settings = again.OpenSubkey("sEtTiNgS", false, error);
    ASSERT_TRUE(settings.IsOpen());
    EXPECT_EQ(settings.ValueNames(), std::vector<std::string>{"Recycle"});
    EXPECT_EQ(settings.QueryValue("recycle")->Text, "0");
}

TEST_F(RegistryTest, AValueWrittenTwiceInAHiveFileTakesTheLaterLineSpellingIncluded)
{
    // Two lines whose names differ only in case are one value, not damage. The later line wins
    // whole, so both its text b and its spelling location are kept.
    WriteFile(CurrentUserHive(), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n"
                                 "\"Location\"=\"a\"\n\"location\"=\"b\"\n");
    RegistryError error;
    {
        RegistryKey key = OpenForWrite("Software", false);
        EXPECT_EQ(key.ValueNames(), std::vector<std::string>{"location"});
        EXPECT_EQ(key.QueryValue("LOCATION")->Text, "b");
        // A real change is needed to make Close write the file; only then can the reopened hive
        // show that the duplicate line has been merged away.
        ASSERT_TRUE(key.SetStringValue("Other", "c", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    RegistryKey again = OpenForWrite("Software", false);
    EXPECT_EQ(again.ValueNames(), (std::vector<std::string>{"location", "Other"}));
}

TEST_F(RegistryTest, TextsRoundTripWhateverTheyHold)
{
    // Each entry has something that could be mistaken for syntax or cut short: quotes, a backslash
    // at the end, line breaks, a leading ; or [. The text with a nul is given its length, 10,
    // because building it from the literal alone would stop after three characters.
    const std::vector<std::string> texts = {
        "",
        " ",
        "C:\\",
        "\"quoted\"",
        "back\\\\slashes\\",
        "line\nbreak",
        "cr\r\nlf",
        std::string("nul\0inside", 10),
        "Grüße 😀",
        "ends with \\",
        "\xff\xfe raw bytes",
        "; not a comment",
        "[not a section]",
    };
    RegistryError error;
    {
        RegistryKey key = OpenForWrite("Texts");
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(key.SetStringValue(Numbered("T", i), texts[i], error)) << error.Message;
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    // Goes by index so that T0 to T12 pair up with the table. The type must be Sz for each text,
    // whatever form the writer chose for it in the file.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto value = Read("Texts", Numbered("T", i));
        ASSERT_TRUE(value) << i;
        EXPECT_EQ(value->Type, RegistryType::Sz);
        EXPECT_EQ(value->Text, texts[i]) << i;
    }
}

TEST_F(RegistryTest, BadNamesAndUnstorableTextsAreRefusedAndChangeNothing)
{
    RegistryError error;
    RegistryKey key = OpenForWrite("Texts");
    ASSERT_TRUE(key.SetStringValue("Good", "1", error));
    // Puts the good value on disk while the key stays open, so that the bytes taken next are the
    // state the refused calls must not disturb.
    ASSERT_TRUE(key.Flush(error));
    const std::string before = ReadFile(CurrentUserHive());

    // A line break alone can be stored, and so can a byte that is no UTF-8, as T5 and T10 of the
    // test above show. This text has both at once and is refused.
    EXPECT_FALSE(key.SetStringValue("Bad", "line\n\xff", error));
    EXPECT_EQ(error.Kind, RegistryErrorKind::InvalidArgument);
    EXPECT_FALSE(key.SetStringValue("Two\nLines", "x", error));
    EXPECT_EQ(error.Kind, RegistryErrorKind::InvalidArgument);
    // The paths have an empty part in the middle, at the start or at the end, or a control
    // character. The literal with \x01 is split because a hex escape runs on over hex digits, so
    // an adjoining B would become part of it.
    for (const char* path : {"A\\\\B", "\\A", "A\\", "A\nB",
                             "A\x01"
                             "B",
                             "Tab\tKey"}) {
        // Create is on, so the refusal comes from the path itself and not from a key that is
        // missing.
        EXPECT_FALSE(key.OpenSubkey(path, true, error).IsOpen()) << path;
        EXPECT_EQ(error.Kind, RegistryErrorKind::InvalidArgument) << path;
    }
    ASSERT_TRUE(key.Close(error));
    // Close has nothing new to save after the refused calls, and the file must equal the flushed
    // bytes exactly.
    EXPECT_EQ(ReadFile(CurrentUserHive()), before);

    RegistryKey reading = RegistryKey::Open(RegistryRoot::CurrentUser, "Texts", RegistryAccess::Read, false, error);
    // A key opened for reading refuses a change with the same kind of error as a bad name, even
    // though the name and the text are fine.
    EXPECT_FALSE(reading.SetStringValue("Good", "2", error));
    EXPECT_EQ(error.Kind, RegistryErrorKind::InvalidArgument);
}

TEST_F(RegistryTest, Utf16HiveWithByteOrderMarkIsReadAndRewrittenAsUtf8)
{
    // The path holds characters of one and of two UTF-16 units, so both branches of Utf16File are
    // used, and the reader has to join the surrogate pair again.
    WriteFile(CurrentUserHive(), Utf16File("Windows Registry Editor Version 5.00\r\n\r\n"
                                           "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\r\n"
                                           "\"Path1\"=\"/home/jörg/Müll 😀\"\r\n"
                                           "\"Blob\"=hex:0a,0b\r\n"));
    EXPECT_EQ(Read("Software\\Vorlane\\Dustrel\\Files", "Path1")->Text, "/home/jörg/Müll 😀");
    {
        RegistryKey key = OpenForWrite("Software\\Vorlane\\Dustrel\\Files", false);
        RegistryError error;
        ASSERT_TRUE(key.SetStringValue("Count", "1", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    const std::string text = ReadFile(CurrentUserHive());
    // The write changes the encoding of the whole file: the text must begin with the header
    // itself, with no mark before it, and the line ends become a bare newline.
    EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\n")) << "no byte-order mark expected";
    EXPECT_NE(text.find("\"Path1\"=\"/home/jörg/Müll 😀\"\n\"Blob\"=hex:0a,0b\n\"Count\"=\"1\"\n"), std::string::npos)
        << text;
}

// One damaged file. Name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; Line counts from 1 and is where the error must be reported.
struct DamagedHive {
    const char* Name;
    std::string Text;
    std::size_t Line;
};

// Found by GoogleTest through the namespace of the type; without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const DamagedHive& hive, std::ostream* out)
{
    *out << hive.Name;
}

// Adds the parameter to the existing fixture through WithParamInterface. TestWithParam would bring
// in a second ::testing::Test base beside the one from RegistryTest.
class DamagedHiveTest : public RegistryTest, public ::testing::WithParamInterface<DamagedHive> {};

const std::string kHeader = "Windows Registry Editor Version 5.00\n";
const std::string kSection = "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel]\n";

TEST_P(DamagedHiveTest, FailsNamingFileAndLineAndIsNeverOverwritten)
{
    WriteFile(CurrentUserHive(), GetParam().Text);
    const std::string before = ReadFile(CurrentUserHive());
    const std::string where =
        CurrentUserHive().string() + "\" is damaged at line " + std::to_string(GetParam().Line) + ":";

    RegistryError error;
    // Asks for Software, although some cases have their damage in other keys or in the header: a
    // fault anywhere in the file makes the whole hive unreadable, not just the key it touches.
    RegistryKey reading = RegistryKey::Open(RegistryRoot::CurrentUser, "Software", RegistryAccess::Read, false, error);
    EXPECT_FALSE(reading.IsOpen());
    EXPECT_EQ(error.Kind, RegistryErrorKind::Unparseable);
    EXPECT_NE(error.Message.find(where), std::string::npos) << error.Message;

    // Create must not be taken as leave to start a new hive over one that cannot be read, since
    // that would discard whatever the user could still rescue by hand.
    RegistryKey writing =
        RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", RegistryAccess::Write, true, error);
    EXPECT_FALSE(writing.IsOpen());
    EXPECT_EQ(error.Kind, RegistryErrorKind::Unparseable);
    EXPECT_FALSE(platform::DeleteRegistryKeyTree(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", error));
    EXPECT_EQ(error.Kind, RegistryErrorKind::Unparseable);
    EXPECT_EQ(ReadFile(CurrentUserHive()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, DamagedHiveTest,
    ::testing::Values(DamagedHive{"EmptyFile", "", 1}, DamagedHive{"OtherHeader", "REGEDIT4\n" + kSection, 1},
                      DamagedHive{"StrayLine", kHeader + kSection + "\"A\"=\"1\"\nstray words\n\"B\"=\"2\"\n", 4},
                      DamagedHive{"BrokenEscape", kHeader + kSection + "\"Path\"=\"C:\\Temp\"\n", 3},
                      DamagedHive{"UnclosedText", kHeader + kSection + "\"Path\"=\"C:\\\\Temp\n", 3},
                      DamagedHive{"TextAfterQuote", kHeader + kSection + "\"A\"=\"1\" 2\n", 3},
                      DamagedHive{"ValueBeforeSection", kHeader + "\"A\"=\"1\"\n" + kSection, 2},
                      DamagedHive{"OtherRoot", kHeader + "[HKEY_LOCAL_MACHINE\\Software]\n", 2},
                      DamagedHive{"KeyDeletion", kHeader + "[-HKEY_CURRENT_USER\\Software]\n", 2},
                      DamagedHive{"ValueDeletion", kHeader + kSection + "\"A\"=-\n", 3},
                      DamagedHive{"EmptyKeyName", kHeader + "[HKEY_CURRENT_USER\\Software\\\\Vorlane]\n", 2},
                      DamagedHive{"UnclosedSection", kHeader + "[HKEY_CURRENT_USER\\Software\n", 2},
                      DamagedHive{"ShortDword", kHeader + kSection + "\"A\"=dword:2a\n", 3},
                      DamagedHive{"OddHexDigit", kHeader + kSection + "\"A\"=hex:01,2\n", 3},
                      DamagedHive{"HexEndsWithComma", kHeader + kSection + "\"A\"=hex:01,02,\n", 3},
                      DamagedHive{"ContinuationAtEnd", kHeader + kSection + "\"A\"=hex:01,02,\\\n", 3},
                      DamagedHive{"EmptyContinuation", kHeader + kSection + "\"A\"=hex:01,\\\n\n  02\n", 4},
                      DamagedHive{"UnknownType", kHeader + kSection + "\"A\"=qword:1\n", 3},
                      DamagedHive{"Utf16CutInACharacter", Utf16File(kHeader + kSection).substr(0, 77), 2}),
    [](const auto& test) { return std::string(test.param.Name); });

// A sample hive with every kind of line; the tests below cut and shuffle it.
const std::string kSample = "Windows Registry Editor Version 5.00\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software]\n"
                            "\n"
                            "; comment\n"
                            "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n"
                            "\"Recycle\"=\"1\"\n"
                            "\"Style\"=\"Report \\\"x\\\" \\\\\"\n"
                            "@=\"d\"\n"
                            "\"Bits\"=dword:00000200\n"
                            "\"Blob\"=hex:01,02,03,\\\n"
                            "  04,05\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n"
                            "\"Path1\"=\"/tmp/Grüße\"\n";

// Every key and value of a parsed cut must be in the whole sample, with the
// same data; only a byte list may have lost its tail.
void ExpectPrefixConsistent(const Hive& cut, const Hive& whole, std::size_t offset)
{
    // Walks the cut hive and looks up in the whole one, not the other way round, because keys and
    // values after the cut are rightly absent. An ASSERT here leaves only this function, so the
    // caller goes on to the next offset.
    for (const platform::HiveKey* key : cut.Keys()) {
        const platform::HiveKey* original = whole.FindKey(key->Path());
        ASSERT_NE(original, nullptr) << "offset " << offset << " key " << key->Path();
        for (const platform::HiveValue& value : key->Values()) {
            const platform::HiveValue* full = original->FindValue(value.Name);
            ASSERT_NE(full, nullptr) << "offset " << offset << " value " << value.Name;
            EXPECT_EQ(value.Value.Type, full->Value.Type) << "offset " << offset;
            EXPECT_EQ(value.Value.Text, full->Value.Text) << "offset " << offset;
            // A byte list cut between two bytes is still well formed: hex:01,02 out of
            // hex:01,02,03 reads as two bytes. So only the bytes present are compared. The other
            // types must match in full, as a dword with too few digits or a text without its
            // closing quote does not parse.
            if (value.Value.Type == RegistryType::Binary) {
                EXPECT_TRUE(std::equal(value.Value.Data.begin(), value.Value.Data.end(), full->Value.Data.begin()))
                    << "offset " << offset;
            } else {
                EXPECT_EQ(value.Value.Data, full->Value.Data) << "offset " << offset;
            }
        }
    }
}

TEST_F(RegistryTest, AHiveCutAtAnyByteIsAPrefixOrAnErrorAndStaysAsItWas)
{
    // The UTF-16 form has a two-byte mark and two-byte units, so its odd offsets fall inside a
    // unit, a kind of cut the UTF-8 sample cannot show.
    for (const std::string& sample : {kSample, Utf16File(kSample)}) {
        HiveParseError parseError;
        const std::optional<Hive> whole = ParseHive(sample, kCurrentUser, parseError);
        ASSERT_TRUE(whole) << parseError.Line << ": " << parseError.Reason;
        std::size_t failures = 0;
        // Starts with the empty file and stops one byte short of the whole, which was parsed
        // above.
        for (std::size_t offset = 0; offset < sample.size(); ++offset) {
            const std::string cut = sample.substr(0, offset);
            const std::optional<Hive> parsed = ParseHive(cut, kCurrentUser, parseError);
            if (parsed) {
                ExpectPrefixConsistent(*parsed, *whole, offset);
                continue;
            }
            ++failures;
            EXPECT_GE(parseError.Line, 1u);
            EXPECT_FALSE(parseError.Reason.empty());
            // Through the files: the open fails and the cut file is kept.
            WriteFile(CurrentUserHive(), cut);
            // The same cut now goes through a file, with create on as the harshest case: the open
            // must fail, name the file and the same line as the parser did, and leave the cut
            // bytes alone.
            RegistryError error;
            RegistryKey key =
                RegistryKey::Open(RegistryRoot::CurrentUser, "Software", RegistryAccess::Write, true, error);
            EXPECT_FALSE(key.IsOpen()) << "offset " << offset;
            EXPECT_NE(error.Message.find(CurrentUserHive().string()), std::string::npos) << error.Message;
            EXPECT_NE(error.Message.find("line " + std::to_string(parseError.Line)), std::string::npos)
                << error.Message;
            EXPECT_EQ(ReadFile(CurrentUserHive()), cut) << "offset " << offset;
        }
        // Keeps the test from passing with a parser that accepts everything, in which case the
        // checks on errors would not run at all.
        EXPECT_GT(failures, 0u);
    }
}

TEST_F(RegistryTest, EverySampleLineReplacedByAStrayLineIsAnError)
{
    std::vector<std::string> lines;
    // Relies on the sample ending in a newline. Otherwise the last find would give npos, and end +
    // 1 would wrap round to 0 and start over without end.
    for (std::size_t start = 0; start < kSample.size();) {
        const std::size_t end = kSample.find('\n', start);
        lines.push_back(kSample.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each form breaks a different rule: no quotes at all, an unquoted name, no = between name
        // and text, a value of no known form, and a section without its closing bracket.
        for (const char* stray : {"stray", "Recycle=1", "\"Name\" \"x\"", "\"N\"=x", "[unclosed"}) {
            std::string text;
            for (std::size_t k = 0; k < lines.size(); ++k)
                text += (k == i ? std::string(stray) : lines[k]) + "\n";
            HiveParseError error;
            // A continuation line holds hex digits only, so whatever stands
            // in for it breaks the value it continues, one line up.
            const bool continuation = lines[i] == "  04,05";
            EXPECT_FALSE(ParseHive(text, kCurrentUser, error)) << "line " << i + 1 << ": " << stray;
            EXPECT_EQ(error.Line, continuation ? i : i + 1) << "line " << i + 1 << ": " << stray;
        }
    }
}

TEST_F(RegistryTest, TwoProgramsWritingAtOnceLoseNothing)
{
    constexpr int kValues = 200;
    // Opens and closes the key for each single value, so every round is a full read, change and
    // save under the lock and the two processes can take turns. One long session each would leave
    // little chance to catch a lost update.
    auto writer = [](const char* prefix) {
        for (int i = 0; i < kValues; ++i) {
            RegistryError error;
            RegistryKey key = RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel\\Files",
                                                RegistryAccess::Write, true, error);
            if (!key.IsOpen() || !key.SetStringValue(Numbered(prefix, i), std::to_string(i), error)
                || !key.Close(error))
                return false;
        }
        return true;
    };
    std::vector<pid_t> children;
    for (const char* prefix : {"A", "B"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // _exit ends the child without running destructors or exit handlers copied from the
        // parent, so the fixture and the test runner are left to the parent alone.
        if (pid == 0)
            ::_exit(writer(prefix) ? 0 : 1);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Both children must have ended before the hive is read. Each status also tells whether
        // that writer had an open, a set or a close that failed.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegistryError error;
    // The parent opens a key of this test only now. An flock taken before the fork would have been
    // shared with the children through the inherited descriptor.
    RegistryKey key = RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel\\Files",
                                        RegistryAccess::Read, false, error);
    ASSERT_TRUE(key.IsOpen()) << error.Message;
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kValues; ++i) {
            const auto value = key.QueryValue(Numbered(prefix, i));
            ASSERT_TRUE(value) << prefix << i;
            EXPECT_EQ(value->Text, std::to_string(i));
        }
    // Together with the lookups above, exactly 400 names means that nothing was lost and nothing
    // else got in.
    EXPECT_EQ(key.ValueNames().size(), 2u * kValues);
}

TEST_F(RegistryTest, KeysOpenedTogetherInOneProgramShareOneView)
{
    RegistryError error;
    RegistryKey first = OpenForWrite("Software\\Vorlane\\Dustrel");
    // Left unsaved on purpose: the other two keys can only see this value through the memory they
    // share with the first, since it is not yet in the file.
    ASSERT_TRUE(first.SetStringValue("Unsaved", "1", error));
    // Would wait for itself forever if it took the lock a second time.
    RegistryKey second = OpenForWrite("Software\\Vorlane\\Dustrel", false);
    RegistryKey reading =
        RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", RegistryAccess::Read, false, error);
    EXPECT_EQ(second.QueryValue("Unsaved")->Text, "1");
    EXPECT_EQ(reading.QueryValue("Unsaved")->Text, "1");
    // Set through the second key and followed by closing the first, so a change must survive the
    // close of another key on the same hive.
    ASSERT_TRUE(second.SetStringValue("Later", "2", error));
    ASSERT_TRUE(first.Close(error));
    ASSERT_TRUE(second.Close(error));
    // Lets go of the last open key, so the Read below cannot be served from the shared view and
    // has to find the value in the file.
    reading = RegistryKey();
    EXPECT_EQ(Read("Software\\Vorlane\\Dustrel", "Later")->Text, "2");
}

TEST_F(RegistryTest, DeletingAKeyTreeTakesItsSubtreeOnly)
{
    // Dustrel2 and Dustrel Help begin with the name to be deleted but are its siblings, so a match
    // on the bare prefix would take them too. Files and Deep have no section of their own and
    // exist only through Deeper.
    WriteFile(CurrentUserHive(), kHeader
                                     + "[HKEY_CURRENT_USER\\Software\\Vorlane]\n\"Keep\"=\"1\"\n"
                                       "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel]\n"
                                       "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n\"Save\"=\"1\"\n"
                                       "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files\\Deep\\Deeper]\n"
                                       "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel2]\n"
                                       "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel Help]\n");
    RegistryError error;
    ASSERT_TRUE(platform::DeleteRegistryKeyTree(RegistryRoot::CurrentUser, "SOFTWARE\\Vorlane\\dustrel", error))
        << error.Message;
    RegistryKey vorlane =
        RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane", RegistryAccess::Read, false, error);
    ASSERT_TRUE(vorlane.IsOpen());
    // Listed by name and not in file order: the blank in "Dustrel Help" sorts before the 2 in
    // "Dustrel2", though its section comes later.
    EXPECT_EQ(vorlane.SubkeyNames(), (std::vector<std::string>{"Dustrel Help", "Dustrel2"}));
    EXPECT_EQ(vorlane.QueryValue("Keep")->Text, "1");
    // Files existed only as the parent of a deeper key, so it must vanish along with the sections
    // below it.
    EXPECT_FALSE(vorlane.OpenSubkey("Dustrel\\Files", false, error).IsOpen());

    // Missing keys, and a missing hive of another root, are no error.
    const std::string before = ReadFile(CurrentUserHive());
    EXPECT_TRUE(platform::DeleteRegistryKeyTree(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", error));
    EXPECT_TRUE(platform::DeleteRegistryKeyTree(RegistryRoot::CurrentUser, "Nothing\\Here", error));
    EXPECT_TRUE(platform::DeleteRegistryKeyTree(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft", error));
    // Deleting what is not there must not rewrite the hive, and for the other root it must not
    // create one either.
    EXPECT_EQ(ReadFile(CurrentUserHive()), before);
    EXPECT_FALSE(fs::exists(HiveFilePath(RegistryRoot::LocalMachine)));
}

// The names in the registry folder, to see that nothing was left or made.
std::set<std::string> FolderNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Tells whether a path still leads to the same file or to one put in its place. It gives 0 when
// stat fails; links are followed, so for a link it is the target's number.
ino_t Inode(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A place where some write is refused. LockFileThere picks what is protected, the lock file itself
// or the folder around it, and ChangeSaves says how a real change must end there.
struct RefusingPlace {
    const char* Name;
    bool LockFileThere; // else the folder holds no lock file and cannot take one
    bool ChangeSaves;   // a change can still be written
};

void PrintTo(const RefusingPlace& place, std::ostream* out)
{
    *out << place.Name;
}

class RefusingPlaceTest : public RegistryTest, public ::testing::WithParamInterface<RefusingPlace> {};

TEST_P(RefusingPlaceTest, ASaveThatChangesNothingWritesNothingAndCannotFail)
{
    const RefusingPlace& place = GetParam();
    RegistryError error;
    {
        RegistryKey key = OpenForWrite("Software\\Vorlane\\Dustrel\\Settings");
        ASSERT_TRUE(key.SetStringValue("Recycle", "1", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    const fs::path folder = CurrentUserHive().parent_path();
    const fs::path lockFile = CurrentUserHive().string() + ".lock";
    // Must come before the protection, because a folder that refuses writes would refuse the
    // removal as well. It also leaves the lock file out of the names recorded below.
    if (!place.LockFileThere)
        fs::remove(lockFile);
    const testsupport::WriteProtect protect(place.LockFileThere ? lockFile : folder);
    // Some processes may write regardless of the protection. The test would then prove nothing, so
    // it is skipped and not counted as passed.
    if (!protect.Binds())
        GTEST_SKIP() << "nothing here refuses this process a write";
    const std::string before = ReadFile(CurrentUserHive());
    const std::set<std::string> names = FolderNames(folder);

    {
        RegistryKey key = RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel\\Settings",
                                            RegistryAccess::Write, true, error);
        ASSERT_TRUE(key.IsOpen()) << error.Message;
        // Another spelling with the same text is no change: the first spelling stays and the text
        // is equal, so Close has nothing to write and must succeed even where no lock file can be
        // made.
        ASSERT_TRUE(key.SetStringValue("RECYCLE", "1", error)) << error.Message;
        EXPECT_TRUE(key.Close(error)) << error.Message;
    }
    EXPECT_EQ(ReadFile(CurrentUserHive()), before);
    EXPECT_EQ(FolderNames(folder), names);

    RegistryKey key = RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel\\Settings",
                                        RegistryAccess::Write, true, error);
    ASSERT_TRUE(key.IsOpen()) << error.Message;
    // The new text is accepted in memory in both places; whether it can be saved shows only at
    // Close.
    ASSERT_TRUE(key.SetStringValue("Recycle", "0", error)) << error.Message;
    // With only the lock file protected it can still be opened for reading, and flock needs no
    // write access, so the lock works. The folder takes new files, which lets the save go through.
    if (place.ChangeSaves) {
        // The lock is taken all the same, so two programs still never lose
        // each other's values.
        const int other = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
        EXPECT_TRUE(key.Close(error)) << error.Message;
        EXPECT_EQ(Read("Software\\Vorlane\\Dustrel\\Settings", "Recycle")->Text, "0");
    } else {
        EXPECT_FALSE(key.Close(error));
        // The error names the lock file and not the hive, as that is the file that could not be
        // made. The hive and the folder must then be exactly as before.
        EXPECT_EQ(error.Kind, RegistryErrorKind::Io);
        EXPECT_NE(error.Message.find(lockFile.string()), std::string::npos) << error.Message;
        EXPECT_EQ(ReadFile(CurrentUserHive()), before);
        EXPECT_EQ(FolderNames(folder), names);
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, RefusingPlaceTest,
                         ::testing::Values(RefusingPlace{"ReadOnlyFolderWithoutLockFile", false, false},
                                           RefusingPlace{"ImmutableLockFile", true, true}),
                         [](const ::testing::TestParamInfo<RefusingPlace>& test) {
                             return std::string(test.param.Name);
                         });

TEST_F(RegistryTest, TheNextWriteRemovesTemporaryFilesOfItsHiveWhoseProcessIsGone)
{
    RegistryError error;
    {
        RegistryKey key = OpenForWrite("Software");
        ASSERT_TRUE(key.SetStringValue("A", "1", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    // A process that has ended: its number is free (and will not come round
    // again while this test runs).
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    // Waiting is part of the setup: until it is collected, an ended child remains as a zombie and
    // its process number still counts as taken.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const fs::path folder = CurrentUserHive().parent_path();
    // Follows the pattern of hive name, process number and .tmp. All three parts decide on
    // removal, and each name in the list below differs in just one of them.
    const std::string dead = "HKEY_CURRENT_USER.reg." + std::to_string(child) + ".tmp";
    const std::vector<std::string> kept = {
        "HKEY_CURRENT_USER.reg." + std::to_string(::getppid()) + ".tmp", // its process still runs
        "HKEY_LOCAL_MACHINE.reg." + std::to_string(child) + ".tmp",      // another hive's
        "HKEY_CURRENT_USER.reg.notes.tmp",                               // no process's
    };
    WriteFile(folder / dead, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n");
    for (const std::string& name : kept)
        WriteFile(folder / name, "kept");

    {
        RegistryKey key = OpenForWrite("Software");
        // The text has to differ from the 1 saved before, because a save without a change writes
        // nothing and so would not reach the clean-up.
        ASSERT_TRUE(key.SetStringValue("A", "2", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    EXPECT_FALSE(fs::exists(folder / dead));
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(Read("Software", "A")->Text, "2");
}

TEST_F(RegistryTest, AHiveThatIsALinkIsWrittenThroughToItsTarget)
{
    const fs::path folder = CurrentUserHive().parent_path();
    const fs::path dotfiles = home_.Home() / "dotfiles/dustrel";
    fs::create_directories(folder);
    fs::create_directories(dotfiles);
    const fs::path target = dotfiles / "registry.reg";
    // Runs once with a relative link and once with an absolute one. A relative target counts from
    // the folder of the link, so taking it from the working directory would write somewhere else.
    for (const fs::path& link : {fs::relative(target, folder), target}) {
        WriteFile(target, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\"Kept\"=\"1\"\n");
        // Removes the link and not its target. In the first round there is nothing to remove,
        // which fs::remove does not treat as an error.
        fs::remove(CurrentUserHive());
        fs::create_symlink(link, CurrentUserHive());
        const ino_t before = Inode(target);
        RegistryError error;
        {
            RegistryKey key = OpenForWrite("Software");
            ASSERT_TRUE(key.SetStringValue("Written", link.string(), error));
            ASSERT_TRUE(key.Close(error)) << error.Message;
        }
        ASSERT_TRUE(fs::is_symlink(CurrentUserHive())) << link;
        // The link must still hold the same text: a rename onto the hive's own path would have
        // replaced it with a plain file and cut it off from the target.
        EXPECT_EQ(fs::read_symlink(CurrentUserHive()), link);
        EXPECT_EQ(Read("Software", "Written")->Text, link.string());
        EXPECT_EQ(Read("Software", "Kept")->Text, "1");
        // Replaced whole by a rename in its own folder, not rewritten in place.
        EXPECT_NE(Inode(target), before);
        // No temporary file stays beside the target, and the lock file is found beside the link,
        // not in the target's folder.
        EXPECT_EQ(FolderNames(dotfiles), std::set<std::string>{"registry.reg"});
        EXPECT_EQ(FolderNames(folder), (std::set<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
    }
}

TEST_F(RegistryTest, ATextThatIsNoUtf8KeepsItsBytesInAFileThatStaysUtf8)
{
    const std::vector<std::string> texts = {
        "/home/j\xF6rg/M\xFCll/", // Latin-1
        "cut \xC3",               // a sequence that ends too soon
        "\xED\xA0\x80 surrogate", // an encoded surrogate
        "\xC3\xA9 and \xE9",      // valid and invalid side by side
        "\xFF",
    };
    RegistryError error;
    {
        RegistryKey key = OpenForWrite("Files");
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(key.SetStringValue(Numbered("Path", i), texts[i], error)) << error.Message;
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    std::string text = ReadFile(CurrentUserHive());
    // Bytes that are no UTF-8 must not enter the file raw, or the whole hive would stop being
    // valid UTF-8 for other programs.
    EXPECT_TRUE(platform::IsValidUtf8(text)) << text;
    // Such a text is stored as UTF-16LE bytes under hex(1), the string type: 2f 00 is the slash
    // and 68 00 the h of /home.
    EXPECT_NE(text.find("\"Path0\"=hex(1):2f,00,68,00"), std::string::npos) << text;
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(Read("Files", Numbered("Path", i))->Text, texts[i]) << i;

    // Raw bytes in a quoted text, as earlier versions wrote them, read as
    // they are and take the UTF-8 form with the next write.
    WriteFile(CurrentUserHive(), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Files]\n"
                                 "\"Path1\"=\"/home/j\xF6rg/\"\n\"Count\"=\"1\"\n");
    EXPECT_EQ(Read("Files", "Path1")->Text, "/home/j\xF6rg/");
    {
        RegistryKey key = OpenForWrite("Files");
        // Only Count is changed, yet the line of Path1 must be given its new form in the same
        // write. It is an exception to the rule that untouched lines are written back as they were
        // read.
        ASSERT_TRUE(key.SetStringValue("Count", "2", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    text = ReadFile(CurrentUserHive());
    EXPECT_TRUE(platform::IsValidUtf8(text)) << text;
    EXPECT_EQ(Read("Files", "Path1")->Text, "/home/j\xF6rg/");
}

TEST_F(RegistryTest, KeysKeepTheFilesOrderAndAreListedByName)
{
    // The sections are neither sorted nor grouped, and Sub stands apart from its parent, so a
    // writer that went through the keys by name or as a tree would move them.
    const std::string hive = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER\\Zeta]\n\"Z\"=\"1\"\n\n"
                             "[HKEY_CURRENT_USER\\Alpha]\n\n"
                             "[HKEY_CURRENT_USER\\Zeta\\Sub]\n\n"
                             "[HKEY_CURRENT_USER\\Mid]\n\"M\"=\"1\"\n\n";
    WriteFile(CurrentUserHive(), hive);
    RegistryError error;
    {
        RegistryKey key = OpenForWrite("Zeta", false);
        ASSERT_TRUE(key.SetStringValue("Z", "2", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    std::string expected = hive;
    // Replaces the seven characters of the one changed line; all else in the file, blank lines
    // included, must match the planted text byte for byte.
    expected.replace(expected.find("\"Z\"=\"1\""), 7, "\"Z\"=\"2\"");
    EXPECT_EQ(ReadFile(CurrentUserHive()), expected);
    // An empty path opens the root itself. Sub is missing from its list because only direct
    // children count.
    const RegistryKey root = RegistryKey::Open(RegistryRoot::CurrentUser, "", RegistryAccess::Read, false, error);
    EXPECT_EQ(root.SubkeyNames(), (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
}

TEST_F(RegistryTest, AFileChangedSinceTheLastSessionIsReadAfreshEvenAtTheSameSizeAndTime)
{
    const std::string first = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\"A\"=\"1\"\n";
    std::string second = first;
    // The text ends in 1, a quote and a newline, so the third character from the end is the digit
    // of the value; changing it keeps the size the same.
    second[second.size() - 3] = '2';
    WriteFile(CurrentUserHive(), first);
    EXPECT_EQ(Read("Software", "A")->Text, "1");
    const auto time = fs::last_write_time(CurrentUserHive());
    // Rewritten in place, as an editor may: same file, same size, same time.
    std::ofstream(CurrentUserHive(), std::ios::binary | std::ios::in | std::ios::out) << second;
    fs::last_write_time(CurrentUserHive(), time);
    // Size, time and file are all as they were at the first Read, so a cache that trusted those
    // alone would still answer 1.
    EXPECT_EQ(Read("Software", "A")->Text, "2");
    RegistryError error;
    {
        RegistryKey key = OpenForWrite("Software");
        // The writing session must start from the fresh content too. From a stale copy, saving B
        // would put the old A back, which the last check would show.
        EXPECT_EQ(key.QueryValue("A")->Text, "2");
        ASSERT_TRUE(key.SetStringValue("B", "3", error));
        ASSERT_TRUE(key.Close(error)) << error.Message;
    }
    EXPECT_EQ(Read("Software", "B")->Text, "3");
    EXPECT_EQ(Read("Software", "A")->Text, "2");
}

TEST_F(RegistryTest, OpeningWithoutCreateFindsNothingAndMakesNothing)
{
    RegistryError error;
    // Write access without create is the case to watch: it must report NotFound before it makes a
    // folder or a lock file.
    for (RegistryAccess access : {RegistryAccess::Read, RegistryAccess::Write}) {
        RegistryKey key = RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane", access, false, error);
        EXPECT_FALSE(key.IsOpen());
        EXPECT_EQ(error.Kind, RegistryErrorKind::NotFound);
    }
    // The parent folder is checked and not just the hive, so a stray lock file or an empty folder
    // would fail the test as well.
    EXPECT_FALSE(fs::exists(CurrentUserHive().parent_path()));
}

} // namespace
