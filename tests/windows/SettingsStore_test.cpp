#include "main_program/windows/SettingsStore.h"

#include "platform/registry/Registry.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/HiveText.h"
#include "tests/support/TestHome.h"
#include "tests/support/WriteProtect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dustrel {
// A rule that differs prints as its six texts.
void PrintTo(const SweepRule& rule, std::ostream* os)
{
    *os << '{' << ::testing::PrintToString(rule.Location) << ", " << ::testing::PrintToString(rule.FileSpecs) << ", "
        << ::testing::PrintToString(rule.AgeText) << ", " << ::testing::PrintToString(rule.SizeText) << ", "
        << ::testing::PrintToString(rule.SubDirText) << ", except " << ::testing::PrintToString(rule.Except) << '}';
}
} // namespace dustrel

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using dustrel::ReadSettings;
using dustrel::SweepRule;
using dustrel::StoredSettings;
using dustrel::WriteSettings;
using platform::RegistryAccess;
using platform::RegistryError;
using platform::RegistryKey;
using platform::RegistryRoot;

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kSettings = "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n";
const std::string kFiles = "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";

class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path Hive() const { return platform::HiveFilePath(RegistryRoot::CurrentUser); }

    std::string HiveText() const
    {
        // Binary mode keeps the line ends as they are, so that comparisons are byte for byte. A
        // file that cannot be opened gives an empty text.
        std::ifstream in(Hive(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteHive(const std::string& text) const
    {
        // The registry's folder may not exist yet, and an output stream does not make it. The old
        // text is replaced as a whole, so one test can put several hives in place in turn.
        fs::create_directories(Hive().parent_path());
        std::ofstream(Hive(), std::ios::binary | std::ios::trunc) << text;
    }

    // The stored text of a value, or nothing when it is not there.
    std::optional<std::string> Stored(const std::string& section, const std::string& name) const
    {
        // This goes around ReadSettings, whose defaults would hide a missing value. An empty text
        // and no value at all come back as different results.
        RegistryError error;
        const RegistryKey key =
            RegistryKey::Open(RegistryRoot::CurrentUser, std::string(dustrel::kProductKey) + "\\" + section,
                              RegistryAccess::Read, false, error);
        const auto value = key.QueryValue(name);
        return value ? std::optional<std::string>(value->Text) : std::nullopt;
    }

    static StoredSettings Sample()
    {
        StoredSettings s;
        s.Recycle = false;
        s.Confirm = false;
        s.Boot = true;
        s.Save = true;
        s.Width = 800;
        s.Height = -1;
        s.Left = -2147483647 - 1;
        s.Top = 2147483647;
        s.Style = "Large";
        s.ColumnA = {1, 2, 3, 4, 5};
        s.ColumnB = {6, 7, 8, 9, 0, 11};
        s.Rules = {{"/tmp/", "*.tmp", ">= 7 days", "< 10 KB", "Yes"},
                   {"/home/jörg/\"quoted\" \\ back/", "", " ", "", "No"},
                   {"", "*.~*", "", "", ""}};
        return s;
    }

    testsupport::TestHome home_;
};

TEST_F(SettingsStoreTest, FirstRunGivesTheDefaultsAndLeavesAnEmptyProductKey)
{
    const StoredSettings read = ReadSettings();
    const StoredSettings defaults;
    EXPECT_EQ(read, defaults);
    EXPECT_TRUE(read.Recycle && read.Confirm && !read.Boot && read.Save);
    EXPECT_EQ((std::vector<int>{read.Width, read.Height, read.Left, read.Top}), (std::vector<int>{549, 300, 50, 50}));
    EXPECT_EQ(read.Style, "Report");
    EXPECT_EQ(read.ColumnA, (std::array<std::int32_t, 5>{140, 170, 80, 60, 60}));
    EXPECT_EQ(read.ColumnB, (std::array<std::int32_t, 6>{200, 80, 80, 80, 88, 80}));
    EXPECT_TRUE(read.Rules.empty());

    RegistryError error;
    const RegistryKey product =
        RegistryKey::Open(RegistryRoot::CurrentUser, dustrel::kProductKey, RegistryAccess::Read, false, error);
    ASSERT_TRUE(product.IsOpen()) << error.Message;
    EXPECT_TRUE(product.SubkeyNames().empty());
    EXPECT_TRUE(product.ValueNames().empty());
    const RegistryKey vorlane =
        RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane", RegistryAccess::Read, false, error);
    EXPECT_EQ(vorlane.SubkeyNames(), std::vector<std::string>{"Dustrel"});
}

TEST_F(SettingsStoreTest, ReadingAnExistingKeyWritesNothing)
{
    // The carriage returns and the note are there to give away a read that writes the file anew:
    // the text must come back byte for byte.
    const std::string text = kHeader + kSettings + "\"Width\"=\"640\"\r\n; a note\r\n";
    WriteHive(text);
    EXPECT_EQ(ReadSettings().Width, 640);
    EXPECT_EQ(HiveText(), text);
}

TEST_F(SettingsStoreTest, WrittenSettingsReadBackTheSame)
{
    const StoredSettings sample = Sample();
    WriteSettings(sample, true);
    EXPECT_EQ(ReadSettings(), sample);
}

TEST_F(SettingsStoreTest, ValuesAreWrittenAsTextsInTheirOrder)
{
    StoredSettings s;
    s.Rules = {{"/a", "*.b", " ", " ", "Yes"}};
    WriteSettings(s, true);
    const std::string text = HiveText();
    const std::string settings = kSettings
                                 + "\"Recycle\"=\"1\"\n\"Confirm\"=\"1\"\n\"Boot\"=\"0\"\n\"Save\"=\"1\"\n"
                                   "\"Width\"=\"549\"\n\"Height\"=\"300\"\n\"Left\"=\"50\"\n\"Top\"=\"50\"\n"
                                   "\"Style\"=\"Report\"\n"
                                   "\"ColumnA0\"=\"140\"\n\"ColumnA1\"=\"170\"\n\"ColumnA2\"=\"80\"\n"
                                   "\"ColumnA3\"=\"60\"\n\"ColumnA4\"=\"60\"\n"
                                   "\"ColumnB0\"=\"200\"\n\"ColumnB1\"=\"80\"\n\"ColumnB2\"=\"80\"\n"
                                   "\"ColumnB3\"=\"80\"\n\"ColumnB4\"=\"88\"\n\"ColumnB5\"=\"80\"\n";
    const std::string files =
        kFiles
        + "\"Count\"=\"1\"\n\"Path1\"=\"/a\"\n\"Spec1\"=\"*.b\"\n\"Age1\"=\" \"\n\"Size1\"=\" \"\n\"Sub1\"=\"Yes\"\n";
    EXPECT_NE(text.find(settings), std::string::npos) << text;
    EXPECT_NE(text.find(files), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, MissingRuleValuesGiveTheirDefaultsAndEmptyTextsStayEmpty)
{
    WriteHive(kHeader + kFiles + "\"Count\"=\"3\"\n\"Path1\"=\"/var/tmp/\"\n\"Spec1\"=\"*.log\"\n\"Path3\"=\"\"\n");
    const std::vector<SweepRule> rules = ReadSettings().Rules;
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0], (SweepRule{"/var/tmp/", "*.log", " ", " ", " "}));
    EXPECT_EQ(rules[1], (SweepRule{"/", " ", " ", " ", " "}));
    EXPECT_EQ(rules[2], (SweepRule{"", " ", " ", " ", " "}));
}

// Read rules come with their criteria. A hand-edited text keeps its bytes,
// and a number that cannot be read loads all the same: its error waits for
// the rule's turn in a sweep.
TEST_F(SettingsStoreTest, ReadRulesCarryTheirCriteriaAndKeepTheirTexts)
{
    const std::string text = kHeader + kFiles
                             + "\"Count\"=\"2\"\n\"Path1\"=\"/a\"\n\"Age1\"=\">  7 Days\"\n\"Size1\"=\"<1,5 KBytes\"\n"
                               "\"Sub1\"=\"Yes\"\n\"Path2\"=\"/b\"\n\"Age2\"=\"> 30 days\"\n";
    WriteHive(text);
    StoredSettings read;
    ASSERT_NO_THROW(read = ReadSettings());
    ASSERT_EQ(read.Rules.size(), 2u);
    EXPECT_EQ(read.Rules[0], (SweepRule{"/a", " ", ">  7 Days", "<1,5 KBytes", "Yes"}));
    EXPECT_EQ(read.Rules[1], (SweepRule{"/b", " ", "> 30 days", " ", " "}));
    for (const SweepRule& rule : read.Rules)
        ASSERT_NE(rule.Criteria, nullptr);
    EXPECT_EQ(read.Rules[0].Criteria->age.Get().days, 7);
    EXPECT_TRUE(read.Rules[0].Criteria->incSubDir);
    EXPECT_FALSE(read.Rules[1].Criteria->age.Readable());
    EXPECT_THROW(read.Rules[1].Criteria->age.Get(), dustrel::EConvertError);
    WriteSettings(read, true);
    EXPECT_EQ(ReadSettings(), read);
    EXPECT_EQ(Stored("Files", "Age1"), ">  7 Days");
    EXPECT_EQ(Stored("Files", "Size1"), "<1,5 KBytes");
    EXPECT_EQ(Stored("Files", "Age2"), "> 30 days");
}

TEST_F(SettingsStoreTest, CountHidesHigherNumberedRules)
{
    WriteHive(kHeader + kFiles + "\"Count\"=\"1\"\n\"Path1\"=\"/one\"\n\"Path2\"=\"/two\"\n");
    const std::vector<SweepRule> rules = ReadSettings().Rules;
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].Location, "/one");
}

TEST_F(SettingsStoreTest, AHugeCountStopsShortOfExhaustingMemoryAndKeepsEveryStoredRule)
{
    WriteHive(kHeader + kFiles + "\"Count\"=\"2147483647\"\n\"Path1\"=\"/one\"\n\"sub12345\"=\"Yes\"\n");
    const std::vector<SweepRule> rules = ReadSettings().Rules;
    ASSERT_EQ(rules.size(), 12345u);
    EXPECT_EQ(rules.front().Location, "/one");
    EXPECT_EQ(rules.back(), (SweepRule{"/", " ", " ", " ", "Yes"}));

    WriteHive(kHeader + kFiles + "\"Count\"=\"0x7fffffff\"\n\"Path1\"=\"/one\"\n");
    EXPECT_EQ(ReadSettings().Rules.size(), 10000u);
}

TEST_F(SettingsStoreTest, ACountThatIsNoPositiveNumberReadsNoRule)
{
    // These are words, fractions, numbers below 1, a hex prefix without digits and a number too
    // large for 32 bits. Each one leaves the list empty although a first rule is stored.
    for (const char* count : {"two", "-1", "0", "", "0x", "1.5", "99999999999"}) {
        WriteHive(kHeader + kFiles + "\"Count\"=\"" + count + "\"\n\"Path1\"=\"/one\"\n");
        EXPECT_TRUE(ReadSettings().Rules.empty()) << count;
    }
}

struct IntegerCase {
    const char* Text;
    std::int32_t Expected; // the Width read; 549 is its default
};

// The fixture is already a test class, so only the parameter interface is added to it;
// TestWithParam would bring in a second test base.
class StoredIntegerTest : public SettingsStoreTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(StoredIntegerTest, WidthIsReadByTheIntegerRules)
{
    WriteHive(kHeader + kSettings + "\"Width\"=\"" + GetParam().Text + "\"\n");
    EXPECT_EQ(ReadSettings().Width, GetParam().Expected);
    // The same text goes straight to StoredInteger with Width's default, so the hive path and the
    // bare function must agree.
    EXPECT_EQ(dustrel::StoredInteger(GetParam().Text, 549), GetParam().Expected);
}

// Blanks, stray letters and a sign after 0x give the default 549. Decimal must fit a signed 32-bit
// number, so 2147483648 fails. Hex may fill all 32 bits and is then taken as signed, which makes
// 0xFFFFFFFF equal -1, while 0x100000000 needs a 33rd bit and fails. Leading zeros do not count,
// so 0x000000000200 is still 512.
INSTANTIATE_TEST_SUITE_P(SettingsStore, StoredIntegerTest,
                         ::testing::Values(IntegerCase{"0x200", 512}, IntegerCase{"0X1f", 31}, IntegerCase{"0x", 549},
                                           IntegerCase{"0X", 549}, IntegerCase{"12a", 549}, IntegerCase{"", 549},
                                           IntegerCase{"800", 800}, IntegerCase{"-5", -5}, IntegerCase{"007", 7},
                                           IntegerCase{" 5", 549}, IntegerCase{"5 ", 549}, IntegerCase{"0x-5", 549},
                                           IntegerCase{"x200", 549}, IntegerCase{"0xg", 549},
                                           IntegerCase{"2147483647", 2147483647},
                                           IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", 549},
                                           IntegerCase{"0x7fffffff", 2147483647}, IntegerCase{"0xFFFFFFFF", -1},
                                           IntegerCase{"0x000000000200", 512}, IntegerCase{"0x100000000", 549}));

TEST_F(SettingsStoreTest, BooleansAreAnyNonZeroNumberAndFallBackOnOtherTexts)
{
    // Confirm holds no number and falls back to its default, true. Boot's -3 is not zero and so is
    // true, and 0x0 is zero in hex.
    WriteHive(kHeader + kSettings + "\"Recycle\"=\"0\"\n\"Confirm\"=\"yes\"\n\"Boot\"=\"-3\"\n\"Save\"=\"0x0\"\n");
    const StoredSettings read = ReadSettings();
    EXPECT_FALSE(read.Recycle);
    EXPECT_TRUE(read.Confirm);
    EXPECT_TRUE(read.Boot);
    EXPECT_FALSE(read.Save);
}

TEST_F(SettingsStoreTest, TextsAreTakenAsStoredWhateverTheirCase)
{
    // The window alone decides what a style means; the store moves the text.
    for (const char* style : {"report", "Details", "", " "}) {
        // The value's name is in small letters too, and is still found as Style.
        WriteHive(kHeader + kSettings + "\"style\"=\"" + style + "\"\n");
        EXPECT_EQ(ReadSettings().Style, style);
    }
}

struct WrongType {
    const char* Name;
    std::string Hive;
    const char* Value; // the first one read that is not text
};

// Without this, a failing case would be printed by its raw content; the name is enough to find it.
void PrintTo(const WrongType& c, std::ostream* out)
{
    *out << c.Name;
}

class WrongTypeTest : public SettingsStoreTest, public ::testing::WithParamInterface<WrongType> {};

TEST_P(WrongTypeTest, AValueThatIsNoTextCannotBeRead)
{
    WriteHive(GetParam().Hive);
    try {
        ReadSettings();
        // Reaching this line means that the read accepted a value of the wrong type.
        FAIL() << "no error";
    } catch (const dustrel::SettingsReadError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Invalid data type for '") + GetParam().Value + "'");
    }
}

// Three cases hold two values, and the one reported shows the reading order. Count and the rules
// come before Width and the columns, although the Files section stands later in the hive. In the
// last case Path2 lies beyond the count of 1, so it is passed over and ColumnB4 is the one that
// fails.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, WrongTypeTest,
    ::testing::Values(
        WrongType{"Dword", kHeader + kSettings + "\"Save\"=dword:00000001\n", "Save"},
        WrongType{"ExpandString", kHeader + kSettings + "\"Style\"=hex(2):52,00,00,00\n", "Style"},
        WrongType{"CountBeforeWidth",
                  kHeader + kSettings + "\"Width\"=dword:00000001\n" + kFiles + "\"Count\"=hex:01\n", "Count"},
        WrongType{"RuleBeforeColumns",
                  kHeader + kSettings + "\"ColumnA0\"=dword:00000001\n" + kFiles + "\"Count\"=\"1\"\n\"Sub1\"=hex:00\n",
                  "Sub1"},
        WrongType{"HiddenRuleIsNotRead",
                  kHeader + kSettings + "\"ColumnB4\"=hex:00\n" + kFiles + "\"Count\"=\"1\"\n\"Path2\"=hex:00\n",
                  "ColumnB4"}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(SettingsStoreTest, TextInItsHexFormIsText)
{
    // The text type written as bytes is UTF-16, two bytes to a character here, and the closing
    // zero pair is not part of the text read.
    WriteHive(kHeader + kSettings + "\"Style\"=hex(1):4c,00,69,00,73,00,74,00,00,00\n");
    EXPECT_EQ(ReadSettings().Style, "List");
}

TEST_F(SettingsStoreTest, WithoutSaveLayoutTheLayoutKeepsItsStoredValues)
{
    WriteSettings(Sample(), true);
    StoredSettings changed = Sample();
    changed.Save = false;
    changed.Recycle = true;
    changed.Boot = false;
    changed.Width = 1000;
    changed.Top = 3;
    changed.Style = "List";
    changed.ColumnA[0] = 999;
    changed.ColumnB[4] = 999;
    changed.Rules[0].Location = "/changed/";
    changed.Rules.pop_back();
    WriteSettings(changed, false);

    const StoredSettings read = ReadSettings();
    EXPECT_EQ(Stored("Settings", "Save"), "0");
    EXPECT_FALSE(read.Save);
    EXPECT_TRUE(read.Recycle);
    EXPECT_FALSE(read.Boot);
    EXPECT_EQ(read.Rules, changed.Rules);
    const StoredSettings before = Sample();
    EXPECT_EQ(read.Width, before.Width);
    EXPECT_EQ(read.Height, before.Height);
    EXPECT_EQ(read.Left, before.Left);
    EXPECT_EQ(read.Top, before.Top);
    EXPECT_EQ(read.Style, before.Style);
    EXPECT_EQ(read.ColumnA, before.ColumnA);
    EXPECT_EQ(read.ColumnB, before.ColumnB);
}

TEST_F(SettingsStoreTest, AShorterRuleListLeavesTheOldValuesBehindItsCount)
{
    StoredSettings s;
    // The five rules are /r1 to /r5. Erasing positions 1 and 2 leaves /r1, /r4 and /r5, which the
    // second save writes as rules 1 to 3.
    for (int i = 1; i <= 5; ++i)
        s.Rules.push_back({std::string("/r").append(std::to_string(i)), "*.x", " ", " ", "Yes"});
    WriteSettings(s, true);
    s.Rules.erase(s.Rules.begin() + 1, s.Rules.begin() + 3);
    WriteSettings(s, true);

    EXPECT_EQ(Stored("Files", "Count"), "3");
    // Path3 was /r3 and is now overwritten. Path4 and Path5 still hold the first save's texts, and
    // only the count of 3 keeps them from being read as rules.
    EXPECT_EQ(Stored("Files", "Path3"), "/r5");
    EXPECT_EQ(Stored("Files", "Path4"), "/r4");
    EXPECT_EQ(Stored("Files", "Path5"), "/r5");
    EXPECT_EQ(Stored("Files", "Sub5"), "Yes");
    EXPECT_EQ(ReadSettings().Rules, s.Rules);
}

// A rule's exception rides beside its five texts as ExceptN, written only
// for a rule that has one: a file of rules without any is what it was.
TEST_F(SettingsStoreTest, AnExceptionIsStoredBesideTheFiveTextsOnlyWhereThereIsOne)
{
    StoredSettings s;
    s.Rules = {{"/a", "*.b", " ", " ", "Yes"}, {"/c", "*", " ", " ", " ", "*.keep;important*"}};
    WriteSettings(s, true);
    const std::string text = HiveText();
    EXPECT_NE(text.find("\"Count\"=\"2\"\n\"Path1\"=\"/a\"\n\"Spec1\"=\"*.b\"\n\"Age1\"=\" \"\n\"Size1\"=\" \"\n"
                        "\"Sub1\"=\"Yes\"\n\"Path2\"=\"/c\"\n\"Spec2\"=\"*\"\n\"Age2\"=\" \"\n\"Size2\"=\" \"\n"
                        "\"Sub2\"=\" \"\n\"Except2\"=\"*.keep;important*\"\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Stored("Files", "Except1"), std::nullopt);
    EXPECT_EQ(ReadSettings().Rules, s.Rules);
    EXPECT_EQ(ReadSettings().Rules[1].Except, "*.keep;important*");
}

// A file of an older build: the same rules as ever, none with an exception,
// the sixth column at its default width; written back, nothing new appears
// but that width.
TEST_F(SettingsStoreTest, AnOlderFileReadsAsBeforeAndGainsNoException)
{
    const std::string old = kHeader + kSettings
                            + "\"ColumnB0\"=\"10\"\n\"ColumnB1\"=\"11\"\n\"ColumnB2\"=\"12\"\n\"ColumnB3\"=\"13\"\n"
                              "\"ColumnB4\"=\"14\"\n\n"
                            + kFiles + "\"Count\"=\"1\"\n\"Path1\"=\"/a\"\n\"Spec1\"=\"*.b\"\n\"Age1\"=\" \"\n"
                              "\"Size1\"=\" \"\n\"Sub1\"=\"Yes\"\n";
    WriteHive(old);
    const StoredSettings read = ReadSettings();
    ASSERT_EQ(read.Rules.size(), 1u);
    EXPECT_EQ(read.Rules[0], (SweepRule{"/a", "*.b", " ", " ", "Yes"}));
    EXPECT_EQ(read.Rules[0].Except, "");
    EXPECT_EQ(read.ColumnB, (std::array<std::int32_t, 6>{10, 11, 12, 13, 14, 80}));
    EXPECT_EQ(HiveText(), old);
    WriteSettings(read, false);
    EXPECT_EQ(HiveText().find("Except"), std::string::npos) << HiveText();
}

// The list is written whole at every save, so an exception follows its rule
// to the rule's new number, and a number whose rule has none now (removed,
// moved, or its exception cleared) keeps no exception for whatever rule
// comes to it next, even one an older build adds.
TEST_F(SettingsStoreTest, AnExceptionFollowsItsRuleWhenRulesAreRemovedOrMoved)
{
    StoredSettings s;
    s.Rules = {{"/r1", "*", " ", " ", "Yes", "one"},
               {"/r2", "*", " ", " ", "Yes"},
               {"/r3", "*", " ", " ", "Yes", "three"},
               {"/r4", "*", " ", " ", "Yes", "four"}};
    WriteSettings(s, true);
    EXPECT_EQ(Stored("Files", "Except4"), "four");

    // Rule 1 removed: the others move up one, their exceptions with them.
    s.Rules.erase(s.Rules.begin());
    WriteSettings(s, true);
    EXPECT_EQ(Stored("Files", "Count"), "3");
    EXPECT_EQ(Stored("Files", "Except1"), "");
    EXPECT_EQ(Stored("Files", "Except2"), "three");
    EXPECT_EQ(Stored("Files", "Except3"), "four");
    EXPECT_EQ(Stored("Files", "Except4"), "");
    EXPECT_EQ(Stored("Files", "Path4"), "/r4"); // the five stay behind Count, as ever
    EXPECT_EQ(ReadSettings().Rules, s.Rules);

    // Moved: the last rule first.
    std::rotate(s.Rules.rbegin(), s.Rules.rbegin() + 1, s.Rules.rend());
    WriteSettings(s, true);
    EXPECT_EQ(Stored("Files", "Except1"), "four");
    EXPECT_EQ(Stored("Files", "Except2"), "");
    EXPECT_EQ(Stored("Files", "Except3"), "three");
    EXPECT_EQ(ReadSettings().Rules, s.Rules);

    // An exception cleared, and the list emptied.
    s.Rules[0].Except.clear();
    WriteSettings(s, true);
    EXPECT_EQ(Stored("Files", "Except1"), "");
    EXPECT_EQ(ReadSettings().Rules, s.Rules);
    s.Rules.clear();
    WriteSettings(s, true);
    EXPECT_EQ(Stored("Files", "Except3"), "");

    // A rule an older build adds at number 3 (it writes the five texts and
    // Count alone) has no exception.
    WriteHive(HiveText() + kFiles + "\"Count\"=\"3\"\n");
    const std::vector<SweepRule> rules = ReadSettings().Rules;
    ASSERT_EQ(rules.size(), 3u);
    for (const SweepRule& rule : rules)
        EXPECT_EQ(rule.Except, "") << rule.Location;
}

// A hand-edited name in another case is the same value, as for the five.
TEST_F(SettingsStoreTest, AnExceptionStoredInAnotherCaseIsReadAndEmptiedLikeAnyOther)
{
    WriteHive(kHeader + kFiles + "\"Count\"=\"1\"\n\"Path1\"=\"/a\"\n\"EXCEPT1\"=\"x\"\n\"except2\"=\"y\"\n");
    StoredSettings read = ReadSettings();
    ASSERT_EQ(read.Rules.size(), 1u);
    EXPECT_EQ(read.Rules[0].Except, "x");
    WriteSettings(read, false);
    EXPECT_EQ(Stored("Files", "Except1"), "x");
    EXPECT_EQ(Stored("Files", "Except2"), "");
}

// What a build that knows no exceptions leaves when it saves `rules`: Count
// and the five texts by number over what is stored; every other value,
// ExceptN and its guard among them, stays where it was.
std::string OlderBuildSaves(const std::string& hive, const std::vector<SweepRule>& rules)
{
    std::string out = hive + "\n" + kFiles + testsupport::HiveValue("Count", std::to_string(rules.size()));
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        out += testsupport::HiveValue("Path" + n, rules[i].Location)
               + testsupport::HiveValue("Spec" + n, rules[i].FileSpecs)
               + testsupport::HiveValue("Age" + n, rules[i].AgeText)
               + testsupport::HiveValue("Size" + n, rules[i].SizeText)
               + testsupport::HiveValue("Sub" + n, rules[i].SubDirText);
    }
    return out;
}

std::vector<std::string> ExceptionsOf(const std::vector<SweepRule>& rules)
{
    std::vector<std::string> excepts;
    for (const SweepRule& rule : rules)
        excepts.push_back(rule.Except);
    return excepts;
}

// Each stored exception names the rule it was written for, so when an older
// build renumbers the rules it goes with its rule to the new number, and
// one whose rule is gone is dropped, never handed to the rule that comes to
// its number.
TEST_F(SettingsStoreTest, AnExceptionFollowsItsRuleWhenAnOlderBuildRemovesOrMovesRules)
{
    const SweepRule r1{"/r1", "*", " ", " ", "Yes", "one"};
    const SweepRule r2{"/r2", "*", " ", " ", "Yes"};
    const SweepRule r3{"/r3", "*", " ", " ", "Yes", "three"};
    const SweepRule r4{"/r4", "*", " ", " ", "Yes", "four"};
    const SweepRule r5{"/r5", "*", " ", " ", "Yes"};
    const struct {
        const char* what;
        std::vector<SweepRule> after;
    } cases[] = {
        {"rule 1 removed", {r2, r3, r4}},
        {"rule 3 removed", {r1, r2, r4}},
        {"the last rule removed", {r1, r2, r3}},
        {"the last rule moved first", {r4, r1, r2, r3}},
        {"rule 1 moved down one", {r2, r1, r3, r4}},
        {"rule 1 removed and one added", {r2, r3, r4, r5}},
        {"rule 4 removed and one added", {r1, r2, r3, r5}},
        {"every rule removed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoredSettings s;
        s.Rules = {r1, r2, r3, r4};
        WriteSettings(s, true);
        WriteHive(OlderBuildSaves(HiveText(), c.after));
        StoredSettings read = ReadSettings();
        EXPECT_EQ(read.Rules, c.after);
        // Saved again by this build, each exception is at its rule's number.
        WriteSettings(read, false);
        EXPECT_EQ(ReadSettings().Rules, c.after);
        for (std::size_t n = 1; n <= 5; ++n) {
            const bool has = n <= c.after.size() && !c.after[n - 1].Except.empty();
            EXPECT_EQ(Stored("Files", "Except" + std::to_string(n)).value_or(""), has ? c.after[n - 1].Except : "")
                << n;
        }
        fs::remove(Hive());
    }
}

// The guard holds all five texts, so rules of one place and file spec are
// told apart by their criteria. A rule an older build changed, which it
// showed and saved without its exception, has none.
TEST_F(SettingsStoreTest, AnExceptionKnowsItsRuleAmongRulesOfOnePlace)
{
    const SweepRule week{"/t", "*.tmp", ">= 7 Days", " ", " ", "week*"};
    const SweepRule plain{"/t", "*.tmp", " ", " ", " "};
    const SweepRule small{"/t", "*.tmp", " ", "< 10 KBytes", " ", "small*"};
    SweepRule weekLater = week;
    weekLater.AgeText = ">= 30 Days";
    weekLater.Except.clear();
    SweepRule smallEdited = small;
    smallEdited.SubDirText = "Yes";
    smallEdited.Except.clear();
    SweepRule weekAgain = week;
    weekAgain.Except = "again*";
    SweepRule weekBare = week;
    weekBare.Except.clear();
    const std::vector<SweepRule> three{week, plain, small};
    const struct {
        const char* what;
        std::vector<SweepRule> before;
        std::vector<SweepRule> after;
    } cases[] = {
        {"rule 1 removed", three, {plain, small}},
        {"rule 2 removed", three, {week, small}},
        {"rule 3 moved first", three, {small, week, plain}},
        {"rule 1 edited in its age", three, {weekLater, plain, small}},
        {"rule 1 removed and rule 3 edited", three, {plain, smallEdited}},
        {"rule 1 added again", three, {week, plain, small, weekBare}},
        // Rules alike in their five texts are alike to the sweep and cannot
        // be told apart; each of them keeps an exception.
        {"a rule between two alike removed", {week, plain, weekAgain}, {week, weekAgain}},
        {"the first of two alike removed", {week, weekAgain, plain}, {week, plain}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoredSettings s;
        s.Rules = c.before;
        WriteSettings(s, true);
        WriteHive(OlderBuildSaves(HiveText(), c.after));
        EXPECT_EQ(ReadSettings().Rules, c.after);
        fs::remove(Hive());
    }
}

// A file written before exceptions had guards: ExceptN is rule N's, as it
// always was, and one above Count is nobody's. So is one whose guard is
// empty, not in the guard's form or another exception's.
TEST_F(SettingsStoreTest, AnExceptionWithoutAGuardIsTheRuleAtItsNumber)
{
    // The last two: five texts without the exception's, and the guard of
    // another exception.
    for (const char* guard :
         std::initializer_list<const char*>{nullptr, "", "garbage", "2:/a", "2:/a1: 1: 1: 1: 1:x more", "99:/a",
                                            "-1:/a1: 1: 1: 1: 1:x", "2:/b1: 1: 1: 1: ", "2:/b1: 1: 1: 1: 1:y"}) {
        SCOPED_TRACE(guard ? guard : "(none)");
        std::string hive = kHeader + kFiles + "\"Count\"=\"2\"\n\"Path1\"=\"/a\"\n\"Except1\"=\"x\"\n\"Path2\"=\"/b\"\n"
                           + "\"Except3\"=\"z\"\n";
        if (guard)
            hive += testsupport::HiveValue("ExceptRule1", guard);
        WriteHive(hive);
        StoredSettings read = ReadSettings();
        EXPECT_EQ(ExceptionsOf(read.Rules), (std::vector<std::string>{"x", ""}));
        // Saved, the exception gains the guard of its rule.
        WriteSettings(read, false);
        EXPECT_EQ(Stored("Files", "ExceptRule1"), "2:/a1: 1: 1: 1: 1:x");
        EXPECT_EQ(Stored("Files", "Except3"), "");
        EXPECT_EQ(ReadSettings().Rules, read.Rules);
    }
}

// An exception changed since its guard was written, by hand or by a build
// that writes exceptions without guards, is the rule's at its number.
TEST_F(SettingsStoreTest, AnExceptionChangedWithoutItsGuardIsTheRuleAtItsNumber)
{
    StoredSettings s;
    s.Rules = {{"/a", "*", " ", " ", " ", "a*"}, {"/b", "*", " ", " ", " ", "b*"}};
    WriteSettings(s, true);
    // Rule 1 removed by such a build: the five texts and the exceptions by
    // number, rule 2's emptied; the guards as they were.
    WriteHive(OlderBuildSaves(HiveText(), {s.Rules[1]}) + testsupport::HiveValue("Except1", "b*")
              + testsupport::HiveValue("Except2", ""));
    EXPECT_EQ(ReadSettings().Rules, std::vector<SweepRule>{s.Rules[1]});

    WriteSettings(s, true);
    WriteHive(HiveText() + "\n" + kFiles + testsupport::HiveValue("Except1", "edited*"));
    EXPECT_EQ(ExceptionsOf(ReadSettings().Rules), (std::vector<std::string>{"edited*", "b*"}));
}

// Values no build before this one read are not held against the file: a
// guard, or an exception above Count, in another form than text is as none.
TEST_F(SettingsStoreTest, AGuardOrAStrayExceptionInAnotherFormIsAsNone)
{
    WriteHive(kHeader + kFiles
              + "\"Count\"=\"1\"\n\"Path1\"=\"/a\"\n\"Except1\"=\"x\"\n\"ExceptRule1\"=dword:00000001\n"
                "\"Except2\"=hex:00\n\"ExceptRule2\"=\"2:/a1: 1: 1: 1: 1:y\"\n");
    EXPECT_EQ(ExceptionsOf(ReadSettings().Rules), std::vector<std::string>{"x"});
}

// This build's own removals and moves write every exception with its
// rule's guard, and empty the guard of a number whose rule has none now, so
// an older build's renumbering after them is still seen.
TEST_F(SettingsStoreTest, OwnRemovalsAndMovesKeepEachExceptionWithItsGuard)
{
    StoredSettings s;
    s.Rules = {{"/r1", "*", " ", " ", "Yes", "one"},
               {"/r2", "*.b", " ", " ", "Yes"},
               {"/r3", "*", "> 1 Days", " ", "Yes", "three"},
               {"/r4", "*", " ", " ", " ", "four"}};
    WriteSettings(s, true);
    EXPECT_EQ(Stored("Files", "ExceptRule3"), "3:/r31:*8:> 1 Days1: 3:Yes5:three");
    EXPECT_EQ(Stored("Files", "ExceptRule2"), std::nullopt);

    s.Rules.erase(s.Rules.begin());                                   // /r2 /r3 /r4
    std::rotate(s.Rules.begin(), s.Rules.begin() + 2, s.Rules.end()); // /r4 /r2 /r3
    WriteSettings(s, true);
    StoredSettings read = ReadSettings();
    EXPECT_EQ(read.Rules, s.Rules);
    EXPECT_EQ(Stored("Files", "ExceptRule1"), "3:/r41:*1: 1: 1: 4:four");
    EXPECT_EQ(Stored("Files", "ExceptRule2"), std::nullopt);
    EXPECT_EQ(Stored("Files", "ExceptRule3"), "3:/r31:*8:> 1 Days1: 3:Yes5:three");
    EXPECT_EQ(Stored("Files", "ExceptRule4"), "");

    // Then an older build removes the first rule.
    WriteHive(OlderBuildSaves(HiveText(), {s.Rules[1], s.Rules[2]}));
    EXPECT_EQ(ReadSettings().Rules, (std::vector<SweepRule>{s.Rules[1], s.Rules[2]}));
}

TEST_F(SettingsStoreTest, ADamagedHiveFailsBothWaysAndIsKept)
{
    const std::string text = kHeader + kSettings + "\"Width\"=\"640\"\nnot a registry line\n";
    WriteHive(text);
    try {
        ReadSettings();
        FAIL() << "no error";
    } catch (const dustrel::SettingsUnreadable& e) {
        EXPECT_NE(std::string(e.what()).find(Hive().string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line 5"), std::string::npos) << e.what();
    }
    try {
        WriteSettings(Sample(), true);
        FAIL() << "no error";
    } catch (const dustrel::SettingsHiveDamaged& e) {
        // Recycle is the first value a save writes, so a hive that cannot be changed at all is
        // reported under that name.
        EXPECT_EQ(std::string(e.what()), "Failed to set data for 'Recycle'");
        EXPECT_NE(e.Detail().find("line 5"), std::string::npos) << e.Detail();
    }
    // Neither the failed read nor the failed save may replace the damaged file.
    EXPECT_EQ(HiveText(), text);
}

TEST_F(SettingsStoreTest, AValueThatCannotBeStoredStopsTheSaveThere)
{
    StoredSettings s = Sample();
    // A line break can only be stored through UTF-16, which these bytes are not.
    s.Rules[1].AgeText = "bad\n\xff";
    try {
        WriteSettings(s, true);
        FAIL() << "no error";
    } catch (const dustrel::SettingsHiveDamaged&) {
        FAIL() << "not a damaged hive";
    } catch (const dustrel::SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to set data for 'Age2'");
        EXPECT_EQ(e.ValueName(), "Age2");
    }
    // What came before it stays written, nothing after it is.
    EXPECT_EQ(Stored("Settings", "Recycle"), "0");
    EXPECT_EQ(Stored("Files", "Count"), "3");
    EXPECT_EQ(Stored("Files", "Spec2"), "");
    EXPECT_EQ(Stored("Files", "Age2"), std::nullopt);
    EXPECT_EQ(Stored("Files", "Size2"), std::nullopt);
    EXPECT_EQ(Stored("Settings", "Width"), std::nullopt);
}

TEST_F(SettingsStoreTest, SavingWhatIsStoredNeedsNoWritableFolderAndAChangeIsTheDesignsError)
{
    WriteSettings(Sample(), true);
    fs::remove(Hive().string() + ".lock");
    const testsupport::WriteProtect protect(Hive().parent_path());
    if (!protect.Binds())
        GTEST_SKIP() << "nothing here refuses this process a write";
    const std::string before = HiveText();

    EXPECT_EQ(ReadSettings(), Sample());
    EXPECT_NO_THROW(WriteSettings(Sample(), true));
    // Without the layout fewer values are written, all of them as stored.
    EXPECT_NO_THROW(WriteSettings(Sample(), false));
    EXPECT_EQ(HiveText(), before);

    StoredSettings changed = Sample();
    changed.Rules[0].FileSpecs = "*.bak";
    try {
        WriteSettings(changed, true);
        FAIL() << "no error";
    } catch (const dustrel::SettingsHiveDamaged&) {
        FAIL() << "not a damaged hive";
    } catch (const dustrel::SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to set data for 'Recycle'");
    }
    EXPECT_EQ(HiveText(), before);
}

TEST_F(SettingsStoreTest, ARuleTextThatIsNoUtf8ComesBackByteForByte)
{
    StoredSettings s = Sample();
    s.Rules[0].Location = "/home/j\xF6rg/M\xFCll/";
    s.Rules[1].FileSpecs = "*.\xE9t\xE9";
    WriteSettings(s, true);
    EXPECT_EQ(ReadSettings(), s);
    WriteSettings(ReadSettings(), true);
    EXPECT_EQ(ReadSettings(), s);
}

TEST_F(SettingsStoreTest, ARegistryFolderThatCannotBeUsedIsAWriteErrorNotADamagedHive)
{
    // A file where the registry folder should be: no user rights involved, so
    // this holds for root too.
    fs::create_directories(Hive().parent_path().parent_path());
    // The file takes the very name of the folder, so the folder can be neither made nor entered.
    std::ofstream(Hive().parent_path()) << "in the way";
    try {
        WriteSettings(Sample(), true);
        FAIL() << "no error";
    } catch (const dustrel::SettingsHiveDamaged&) {
        FAIL() << "not a damaged hive";
    } catch (const dustrel::SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to set data for 'Recycle'");
    }
    // A blocked folder is not taken for a first run: the read fails instead of giving defaults.
    EXPECT_THROW(ReadSettings(), dustrel::SettingsUnreadable);
}

} // namespace
