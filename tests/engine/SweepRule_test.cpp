/*
 * Checks the text forms in which a sweep rule holds its age, size and subfolder criteria. Tables
 * of texts go through the Parse functions, which must give a comparison with its number or an
 * EConvertError naming the part that could not be read. The Format functions are compared with
 * exact strings, then read back, also under a digit separator other than the one they wrote with.
 * The last tests cover criteria read ahead of use: a held error is raised when the value is asked
 * for, and CriteriaOf must hand out a rule's stored criteria just as long as they match its texts
 * and the separator.
 */
#include "main_program/engine/SweepRule.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {
using testsupport::PrintTo;

using dustrel::TFileCompType;
using dustrel::TSizeUnit;

// fctNone is left out because its text carries no number, so a loop that compares numbers after
// reading back cannot include it. An operator added to the enumeration has to be added here by
// hand to be covered by the round trip.
constexpr TFileCompType kAllComparisons[] = {TFileCompType::fctEqual, TFileCompType::fctGreaterThan,
                                             TFileCompType::fctLessThan, TFileCompType::fctGreaterThanOrEqual,
                                             TFileCompType::fctLessThanOrEqual};

// ---- Reading the age text ----

struct AgeCase {
    const char* text;
    TFileCompType comp;
    std::int32_t days; // looked at only when comp is not fctNone
};

class ParseAgeTextTest : public testing::TestWithParam<AgeCase> {};

TEST_P(ParseAgeTextTest, ReadsComparisonAndDays)
{
    // An exception here fails the case, so this table holds readable texts and those without an
    // operator; texts that must raise an error belong to BadCase.
    const dustrel::AgeCriterion got = dustrel::ParseAgeText(GetParam().text);
    EXPECT_EQ(got.comp, GetParam().comp);
    if (GetParam().comp != TFileCompType::fctNone) {
        EXPECT_EQ(got.days, GetParam().days);
    }
}

// The operator is looked for as a pair of characters, so "> " and ">=" are distinct. In ">= 5
// Days" both ">=" and "= " occur and the latter wins, giving fctEqual. Cutting two characters
// leaves " 5 Days", cutting " Days" leaves " 5", and the leading blank does not disturb the number
// 5. The last rows stand on both ends of the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAgeTextTest,
    testing::Values(
        AgeCase{"> 30 Days", TFileCompType::fctGreaterThan, 30},
        AgeCase{">=7 Days", TFileCompType::fctGreaterThanOrEqual, 7}, AgeCase{"= 0 Days", TFileCompType::fctEqual, 0},
        AgeCase{"< 12 Days", TFileCompType::fctLessThan, 12}, AgeCase{"<=3 Days", TFileCompType::fctLessThanOrEqual, 3},
        AgeCase{"  ", TFileCompType::fctNone, 0}, AgeCase{" ", TFileCompType::fctNone, 0},
        AgeCase{"", TFileCompType::fctNone, 0},
        // Without an operator the rest is never read, however odd it is.
        AgeCase{"xx many Days", TFileCompType::fctNone, 0},
        // The latest operator of the search order wins, wherever it stands.
        AgeCase{">= 5 Days", TFileCompType::fctEqual, 5}, AgeCase{"<= 5 Days", TFileCompType::fctEqual, 5},
        // The two first characters go whether or not they were the operator.
        AgeCase{"x= 5 Days", TFileCompType::fctEqual, 5},
        // A missing " Days" removes nothing; blanks and a sign may lead.
        AgeCase{"> 9", TFileCompType::fctGreaterThan, 9}, AgeCase{"> -4 Days", TFileCompType::fctGreaterThan, -4},
        AgeCase{">   +8 Days", TFileCompType::fctGreaterThan, 8},
        AgeCase{"> 2147483647 Days", TFileCompType::fctGreaterThan, 2147483647},
        AgeCase{"> -2147483648 Days", TFileCompType::fctGreaterThan, std::numeric_limits<std::int32_t>::min()},
        AgeCase{"> 007 Days", TFileCompType::fctGreaterThan, 7}));

// ---- The conversion error ----

struct BadCase {
    const char* text;
    // Chooses the reader: true for ParseSizeText with a comma as the user's separator, false for
    // ParseAgeText.
    bool isSize;
    // The whole message, compared character by character. The quoted part is what is left after
    // the operator, the unit and the user's separators are gone, so it shows how far the reading
    // got.
    const char* message;
};

class ConversionErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(ConversionErrorTest, NamesTheRest)
{
    // A plain try block instead of EXPECT_THROW, because the message is checked as well as the
    // type. An exception of another type leaves the body and fails the test.
    try {
        if (GetParam().isSize)
            dustrel::ParseSizeText(GetParam().text, ",");
        else
            dustrel::ParseAgeText(GetParam().text);
        // Reached when the reader returned normally; FAIL also leaves the function, so such a case
        // cannot pass unnoticed.
        FAIL() << "no error for \"" << GetParam().text << '"';
    } catch (const dustrel::EConvertError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Each row fails in the number that remains. "> 1 Days Days" loses "> " and one " Days", and "1
// Days" is no integer. "> -Days" has no blank before the unit, so nothing is cut behind the
// operator. A trailing blank is an error although leading ones are accepted, and so is an empty
// rest. 2147483648 is one more than a 32-bit integer holds; in the size row its commas are missing
// from the message because they are removed before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionErrorTest,
    testing::Values(BadCase{"= 5 days", false, "'5 days' is not a valid integer value"},
                    BadCase{"= ", false, "'' is not a valid integer value"},
                    // Only the first " Days" is removed.
                    BadCase{"> 1 Days Days", false, "'1 Days' is not a valid integer value"},
                    BadCase{"> 5 Days ", false, "'5 ' is not a valid integer value"},
                    BadCase{"> - 5 Days", false, "'- 5' is not a valid integer value"},
                    BadCase{"> -Days", false, "'-Days' is not a valid integer value"},
                    BadCase{"> 0x1F Days", false, "'0x1F' is not a valid integer value"},
                    BadCase{"> 2147483648 Days", false, "'2147483648' is not a valid integer value"},
                    BadCase{"> -2147483649 Days", false, "'-2147483649' is not a valid integer value"},
                    BadCase{"> 99999999999999999999 Days", false,
                            "'99999999999999999999' is not a valid integer value"},
                    BadCase{"= 5 kbytes", true, "'5 kbytes' is not a valid integer value"},
                    // "KBytes" anywhere picks the unit, but only " KBytes" is removed.
                    BadCase{"= 5KBytes", true, "'5KBytes' is not a valid integer value"},
                    // Grouped by another locale's separator, but not by three.
                    BadCase{"< 1.00 Bytes", true, "'1.00' is not a valid integer value"},
                    BadCase{"> 2,147,483,648 Bytes", true, "'2147483648' is not a valid integer value"},
                    BadCase{"<=", true, "'' is not a valid integer value"}));

// An operator is two characters, so one character alone is no criterion.
TEST(ParseAgeText, ShortTextsWithoutOperatorNeverFail)
{
    // "\xff" is a byte that occurs in no valid UTF-8 text, so counting off characters has to cope
    // with it too. These texts give fctNone instead of the error that "= " gives, since that one
    // has a whole operator and an empty number.
    for (const char* text : {"=", "<", ">", "x", "\xff"})
        EXPECT_EQ(dustrel::ParseAgeText(text).comp, TFileCompType::fctNone) << text;
}

// ---- Reading the size text ----

struct SizeCase {
    const char* text;
    const char* separator;
    TFileCompType comp;
    // The number as written, in the row's unit and not in bytes; it has to fit 32 bits even where
    // the byte count does not.
    std::int32_t amount;
    TSizeUnit unit;
    // The expected result of SizeInBytes, in 64 bits. A KByte counts 1000 bytes here, so 5 KBytes
    // are 5000 and not 5120.
    std::int64_t bytes;
};

class ParseSizeTextTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ParseSizeTextTest, ReadsComparisonAmountAndUnit)
{
    const SizeCase& c = GetParam();
    const dustrel::SizeCriterion got = dustrel::ParseSizeText(c.text, c.separator);
    EXPECT_EQ(got.comp, c.comp);
    // Without a comparison the amount and unit mean nothing, so the values in such rows are
    // placeholders and are not compared.
    if (c.comp == TFileCompType::fctNone)
        return;
    EXPECT_EQ(got.amount, c.amount);
    EXPECT_EQ(got.unit, c.unit);
    EXPECT_EQ(dustrel::SizeInBytes(got.amount, got.unit), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseSizeTextTest,
    testing::Values(SizeCase{"= 1,000 KBytes", ",", TFileCompType::fctEqual, 1000, TSizeUnit::suKBytes, 1000000},
                    SizeCase{"> 5 KBytes", ",", TFileCompType::fctGreaterThan, 5, TSizeUnit::suKBytes, 5000},
                    SizeCase{"<=512 Bytes", ",", TFileCompType::fctLessThanOrEqual, 512, TSizeUnit::suBytes, 512},
                    SizeCase{"> 0 Bytes", ",", TFileCompType::fctGreaterThan, 0, TSizeUnit::suBytes, 0},
                    SizeCase{"  ", ",", TFileCompType::fctNone, 0, TSizeUnit::suBytes, 0},
                    SizeCase{" ", ",", TFileCompType::fctNone, 0, TSizeUnit::suBytes, 0},
                    SizeCase{"", ",", TFileCompType::fctNone, 0, TSizeUnit::suBytes, 0},
                    // Separators are removed wherever they stand, also multi-byte ones.
                    SizeCase{"< 1,2,3 Bytes", ",", TFileCompType::fctLessThan, 123, TSizeUnit::suBytes, 123},
                    SizeCase{">=2\u202f048 KBytes", "\u202f", TFileCompType::fctGreaterThanOrEqual, 2048,
                             TSizeUnit::suKBytes, 2048000},
                    SizeCase{"= 1.234.567 Bytes", ".", TFileCompType::fctEqual, 1234567, TSizeUnit::suBytes, 1234567},
                    // A blank separator: the unit goes first, then every blank.
                    SizeCase{"= 1 000 Bytes", " ", TFileCompType::fctEqual, 1000, TSizeUnit::suBytes, 1000},
                    SizeCase{"> 7", ",", TFileCompType::fctGreaterThan, 7, TSizeUnit::suBytes, 7},
                    SizeCase{"> -1,000 Bytes", ",", TFileCompType::fctGreaterThan, -1000, TSizeUnit::suBytes, -1000},
                    // Above 2,147,483 KBytes the byte count leaves 32 bits and is kept whole.
                    SizeCase{"> 2,147,484 KBytes", ",", TFileCompType::fctGreaterThan, 2147484, TSizeUnit::suKBytes,
                             2147484000LL},
                    SizeCase{"> 2,147,483,647 KBytes", ",", TFileCompType::fctGreaterThan, 2147483647,
                             TSizeUnit::suKBytes, 2147483647000LL},
                    // A character of several bytes in front: the prefix is two characters.
                    SizeCase{"\u00e9> 5 Bytes", ",", TFileCompType::fctGreaterThan, 5, TSizeUnit::suBytes, 5}));

// ---- Reading a size written under another locale ----

// Every separator a locale may group with, the user's own among them or not.
constexpr const char* kSeparators[] = {",", ".", "\u202f", "\u00a0", "\u2019", "'"};

// Each separator writes and each one reads, so both paths are taken. When writer and reader agree,
// the separator is simply removed; otherwise the groups themselves must show that it is one. For
// example 1234567 written with "." is "1.234.567", which a reader using "," accepts as one kind of
// separator with three digits in each group after the first.
TEST(ParseSizeText, ReadsWhatAnyLocaleWrote)
{
    // 0 and 999 are written without a separator, 1000 and 100000 with one, 1234567 and the 32-bit
    // maximum with several.
    constexpr std::int32_t amounts[] = {0, 999, 1000, 100000, 1234567, std::numeric_limits<std::int32_t>::max()};
    for (const char* writer : kSeparators) {
        for (const char* reader : kSeparators) {
            for (std::int32_t amount : amounts) {
                for (TSizeUnit unit : {TSizeUnit::suBytes, TSizeUnit::suKBytes}) {
                    const std::string text =
                        dustrel::FormatSizeText(TFileCompType::fctGreaterThan, amount, unit, writer);
                    // Declared outside the macro because ASSERT_NO_THROW runs its statement in a
                    // block of its own. If reading throws, the assertion ends the test before an
                    // unset value is compared.
                    dustrel::SizeCriterion back;
                    ASSERT_NO_THROW(back = dustrel::ParseSizeText(text, reader)) << text << " read with " << reader;
                    EXPECT_EQ(back.comp, TFileCompType::fctGreaterThan) << text;
                    EXPECT_EQ(back.amount, amount) << text << " read with " << reader;
                    EXPECT_EQ(back.unit, unit) << text;
                }
            }
        }
    }
}

struct ForeignCase {
    const char* text;
    const char* separator; // the user's
    std::int32_t amount;
};

class ForeignGroupingTest : public testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignGroupingTest, Reads)
{
    // Compares the amount alone; the table varies the grouping, while comparison and unit have
    // their own tests above.
    EXPECT_EQ(dustrel::ParseSizeText(GetParam().text, GetParam().separator).amount, GetParam().amount);
}

// A foreign separator must group by three, yet a sign or leading blanks may stand before the first
// group, as in "= -1.000 KBytes". U+066C is in no other row and not in kSeparators, so it shows
// that the reader takes the separator it is given and does not depend on a fixed list for it.
INSTANTIATE_TEST_SUITE_P(
    Texts, ForeignGroupingTest,
    testing::Values(
        // The fault as met: written under fr_FR, read under de_DE and under C.
        ForeignCase{"> 100\u202f000 Bytes", ".", 100000}, ForeignCase{"> 100\u202f000 Bytes", ",", 100000},
        ForeignCase{"= -1.000 KBytes", ",", -1000}, ForeignCase{"= +1'000'000 Bytes", "\u202f", 1000000},
        ForeignCase{"=   12\u2019345 Bytes", ",", 12345},
        // A separator none of the others use still reads its own, anyhow placed.
        ForeignCase{"= 1\u066c000 Bytes", "\u066c", 1000}, ForeignCase{"= 1\u066c0\u066c00 Bytes", "\u066c", 1000},
        // Its own separator reads as before, wherever it stands.
        ForeignCase{"< 1.2.3 Bytes", ".", 123}));

INSTANTIATE_TEST_SUITE_P(ForeignTexts, ConversionErrorTest,
                         testing::Values(
                             // One kind of separator within a number, groups of three after the first.
                             BadCase{"= 1.234,567 Bytes", true, "'1.234567' is not a valid integer value"},
                             BadCase{"= 1.000'000 Bytes", true, "'1.000'000' is not a valid integer value"},
                             BadCase{"= 1234.567 Bytes", true, "'1234.567' is not a valid integer value"},
                             BadCase{"= 1.0000 Bytes", true, "'1.0000' is not a valid integer value"},
                             BadCase{"= .000 Bytes", true, "'.000' is not a valid integer value"},
                             BadCase{"= 1.000. Bytes", true, "'1.000.' is not a valid integer value"},
                             BadCase{"= 1\u00a0000 000 Bytes", true, "'1\u00a0000 000' is not a valid integer value"},
                             BadCase{"= 1.5 KBytes", true, "'1.5' is not a valid integer value"},
                             BadCase{"= - 1.000 Bytes", true, "'- 1.000' is not a valid integer value"},
                             BadCase{"> 2.147.483.648 Bytes", true, "'2.147.483.648' is not a valid integer value"}));

// ---- Writing ----

struct FormatCase {
    // Owns its characters, because the Format calls in the table yield temporary strings and a
    // bare pointer into one would dangle by the time the test runs.
    std::string text;
    const char* expected;
};

class FormatTextTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, WritesTheForm)
{
    // The formatting itself happens while GoogleTest builds the parameters, so this body just
    // compares the finished text.
    EXPECT_EQ(GetParam().text, GetParam().expected);
}

// The operator takes two characters in each form, with a blank filling up the single ones: "> 30
// Days" but ">=7 Days". That fixed width is what lets the readers cut two characters without
// looking. fctNone writes two blanks and drops the number and the unit, and a false subfolder flag
// is written as one blank, not as "No".
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatTextTest,
    testing::Values(
        FormatCase{dustrel::FormatAgeText(TFileCompType::fctGreaterThan, 30), "> 30 Days"},
        FormatCase{dustrel::FormatAgeText(TFileCompType::fctGreaterThanOrEqual, 7), ">=7 Days"},
        FormatCase{dustrel::FormatAgeText(TFileCompType::fctEqual, 0), "= 0 Days"},
        FormatCase{dustrel::FormatAgeText(TFileCompType::fctLessThanOrEqual, 12345), "<=12345 Days"},
        FormatCase{dustrel::FormatAgeText(TFileCompType::fctLessThan, -3), "< -3 Days"},
        FormatCase{dustrel::FormatAgeText(TFileCompType::fctNone, 99), "  "},
        FormatCase{dustrel::FormatSizeText(TFileCompType::fctGreaterThanOrEqual, 1234567, TSizeUnit::suBytes, ","),
                   ">=1,234,567 Bytes"},
        FormatCase{dustrel::FormatSizeText(TFileCompType::fctLessThan, 1000, TSizeUnit::suBytes, ","), "< 1,000 Bytes"},
        FormatCase{dustrel::FormatSizeText(TFileCompType::fctGreaterThan, 0, TSizeUnit::suBytes, ","), "> 0 Bytes"},
        FormatCase{dustrel::FormatSizeText(TFileCompType::fctEqual, 2048, TSizeUnit::suKBytes, "\u00a0"),
                   "= 2\u00a0048 KBytes"},
        FormatCase{dustrel::FormatSizeText(TFileCompType::fctEqual, -1000, TSizeUnit::suKBytes, ","),
                   "= -1,000 KBytes"},
        FormatCase{dustrel::FormatSizeText(TFileCompType::fctNone, 5, TSizeUnit::suKBytes, ","), "  "},
        FormatCase{dustrel::FormatSubDirText(true), "Yes"}, FormatCase{dustrel::FormatSubDirText(false), " "}));

TEST(FormatSizeText, UsesTheUserSeparatorByDefault)
{
    // Taken as a copy, since the call below replaces the current format and the old one is needed
    // again afterwards.
    const platform::UserFormat saved = platform::CurrentUserFormat();
    // Changes the separator and passes the date pattern on as it was, so the test alters nothing
    // but what it examines.
    platform::SetUserFormat({"\u202f", saved.shortDateFormat});
    const std::string text = dustrel::FormatSizeText(TFileCompType::fctEqual, 1000, TSizeUnit::suBytes);
    const dustrel::SizeCriterion back = dustrel::ParseSizeText(text);
    // The format is shared by the whole process, so it is put back before the checks and later
    // tests do not inherit U+202F. Both calls that depend on it have run by then.
    platform::SetUserFormat(saved);
    EXPECT_EQ(text, "= 1\u202f000 Bytes");
    EXPECT_EQ(back.amount, 1000);
}

// ---- Writing then reading ----

TEST(SweepRuleTexts, ReadBackWhatWasWritten)
{
    // The values sit on both sides of the points where the text or the arithmetic changes: 999 and
    // 1000 for the first separator, 999999 and 1000000 for the second. 2147483 KBytes are
    // 2,147,483,000 bytes and still fit a signed 32-bit integer, while 2147484 KBytes do not.
    constexpr std::int32_t numbers[] = {0,       1,       999,       1000,
                                        1001,    65536,   999999,    1000000,
                                        2147483, 2147484, 123456789, std::numeric_limits<std::int32_t>::max()};
    for (const char* separator : {",", "\u202f", "\u00a0"}) {
        for (TFileCompType comp : kAllComparisons) {
            for (std::int32_t number : numbers) {
                // Ages are written without grouping and so do not depend on the separator; the
                // outer loop merely repeats them.
                const std::string age = dustrel::FormatAgeText(comp, number);
                const dustrel::AgeCriterion ageBack = dustrel::ParseAgeText(age);
                EXPECT_EQ(ageBack.comp, comp) << age;
                EXPECT_EQ(ageBack.days, number) << age;
                for (TSizeUnit unit : {TSizeUnit::suBytes, TSizeUnit::suKBytes}) {
                    const std::string size = dustrel::FormatSizeText(comp, number, unit, separator);
                    const dustrel::SizeCriterion sizeBack = dustrel::ParseSizeText(size, separator);
                    EXPECT_EQ(sizeBack.comp, comp) << size;
                    EXPECT_EQ(sizeBack.amount, number) << size;
                    EXPECT_EQ(sizeBack.unit, unit) << size;
                }
            }
        }
        // Writing fctNone loses the number, so nothing but the comparison can be expected back,
        // whatever number went in.
        for (std::int32_t number : numbers) {
            EXPECT_EQ(dustrel::ParseAgeText(dustrel::FormatAgeText(TFileCompType::fctNone, number)).comp,
                      TFileCompType::fctNone);
            EXPECT_EQ(dustrel::ParseSizeText(dustrel::FormatSizeText(TFileCompType::fctNone, number,
                                                                     TSizeUnit::suKBytes, separator),
                                             separator)
                          .comp,
                      TFileCompType::fctNone);
        }
    }
    for (bool sub : {true, false})
        EXPECT_EQ(dustrel::ParseSubDirText(dustrel::FormatSubDirText(sub)), sub);
}

// ---- Subfolder text ----

struct SubDirCase {
    const char* text;
    bool searched;
};

class ParseSubDirTextTest : public testing::TestWithParam<SubDirCase> {};

TEST_P(ParseSubDirTextTest, OnlyExactYes)
{
    // Anything but the exact word reads as false; there is no error for an unknown text, unlike
    // with ages and sizes.
    EXPECT_EQ(dustrel::ParseSubDirText(GetParam().text), GetParam().searched);
}

// Neither letter case nor surrounding blanks are forgiven: "YES" and "Yes " both mean that
// subfolders are not searched.
INSTANTIATE_TEST_SUITE_P(Texts, ParseSubDirTextTest,
                         testing::Values(SubDirCase{"Yes", true}, SubDirCase{"yes", false}, SubDirCase{"YES", false},
                                         SubDirCase{"No", false}, SubDirCase{" ", false}, SubDirCase{"", false},
                                         SubDirCase{" Yes", false}, SubDirCase{"Yes ", false}));

// ---- Criteria read once ----

struct FilterCase {
    const char* age;
    const char* size;
    const char* separator;
    const char* error; // the first error a sweep meets, or nullptr
    // This and the following expected values count just in rows whose error is nullptr; in the
    // others they are fillers.
    TFileCompType ageComp;
    std::int32_t days;
    TFileCompType sizeComp;
    // Compared after SizeInBytes, so "< 5 KBytes" is entered as 5000.
    std::int64_t bytes;
};

class ReadRuleCriteriaTest : public testing::TestWithParam<FilterCase> {};

// Reading never throws; the held error is the one the text gives, raised
// each time the criterion is asked for, and the age's comes first.
TEST_P(ReadRuleCriteriaTest, HoldsValueOrError)
{
    const FilterCase& c = GetParam();
    const dustrel::SweepRule rule{"/data", "*.tmp", c.age, c.size, "Yes"};
    // Lets the result outlive the block inside ASSERT_NO_THROW without a RuleCriteria having to be
    // built beforehand.
    std::optional<dustrel::RuleCriteria> read;
    ASSERT_NO_THROW(read.emplace(dustrel::ReadRuleCriteria(rule, c.separator)));
    EXPECT_TRUE(read->incSubDir);
    // One unreadable text is enough to make the row an error row, and both must be readable when
    // no error is expected.
    EXPECT_EQ(read->age.Readable() && read->size.Readable(), c.error == nullptr);
    // The second round proves that Get leaves the held value or error in place, so a caller may
    // ask again.
    for (int time = 0; time < 2; ++time) {
        try {
            // The age is asked for first, so its error keeps the size from being asked at all. For
            // "= x Days" with "= y Bytes" the message therefore names 'x'.
            const dustrel::AgeCriterion age = read->age.Get();
            const dustrel::SizeCriterion size = read->size.Get();
            // Reached when neither Get threw, which is wrong for a row that names an error.
            ASSERT_EQ(c.error, nullptr) << "no error for " << c.age << " / " << c.size;
            EXPECT_EQ(age.comp, c.ageComp);
            if (age.comp != TFileCompType::fctNone) {
                EXPECT_EQ(age.days, c.days);
            }
            EXPECT_EQ(size.comp, c.sizeComp);
            if (size.comp != TFileCompType::fctNone) {
                EXPECT_EQ(dustrel::SizeInBytes(size.amount, size.unit), c.bytes);
            }
        } catch (const dustrel::EConvertError& e) {
            // An error in a row that expects none ends the test here; going on would hand a null
            // pointer to the text comparison.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// "< 1.00 Bytes" appears twice to show that readability depends on the separator as well as the
// text: with "." the dot is removed and 100 remains, with "," the two digits behind the dot make
// no group of three. "None" contains no operator and thus sets no criterion.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadRuleCriteriaTest,
    testing::Values(FilterCase{"> 30 Days", "< 5 KBytes", ",", nullptr, TFileCompType::fctGreaterThan, 30,
                               TFileCompType::fctLessThan, 5000},
                    FilterCase{"  ", "  ", ",", nullptr, TFileCompType::fctNone, 0, TFileCompType::fctNone, 0},
                    FilterCase{"None", ">=1.000 Bytes", ",", nullptr, TFileCompType::fctNone, 0,
                               TFileCompType::fctGreaterThanOrEqual, 1000},
                    // Grouped not by three: only the user's own separator reads it.
                    FilterCase{"  ", "< 1.00 Bytes", ".", nullptr, TFileCompType::fctNone, 0,
                               TFileCompType::fctLessThan, 100},
                    FilterCase{"  ", "< 1.00 Bytes", ",", "'1.00' is not a valid integer value", TFileCompType::fctNone,
                               0, TFileCompType::fctNone, 0},
                    FilterCase{"> 30 days", "> 5 Bytes", ",", "'30 days' is not a valid integer value",
                               TFileCompType::fctNone, 0, TFileCompType::fctNone, 0},
                    FilterCase{"> 30 Days", "> 5 kbytes", ",", "'5 kbytes' is not a valid integer value",
                               TFileCompType::fctNone, 0, TFileCompType::fctNone, 0},
                    FilterCase{"= x Days", "= y Bytes", ",", "'x' is not a valid integer value", TFileCompType::fctNone,
                               0, TFileCompType::fctNone, 0}));

// The filters read as the texts' own functions do.
TEST(ReadFilters, AgreeWithTheTextFunctions)
{
    // Each text goes to both readers, so the failing side is exercised too: "= 5 KBytes" is a size
    // but leaves "5 KBytes" as an age, and "> 30 Days" is an age but leaves "30 Days" as a size.
    for (const char* text : {"> 30 Days", "<=0 Days", "  ", "= -5 Days", "= 5 KBytes", "< 2,147,483 KBytes"}) {
        const dustrel::AgeFilter age = dustrel::ReadAgeFilter(text);
        if (age.Readable()) {
            EXPECT_EQ(age.Get().comp, dustrel::ParseAgeText(text).comp) << text;
            // Also compared for the blank text, so both ways must leave the same number even where
            // there is no comparison.
            EXPECT_EQ(age.Get().days, dustrel::ParseAgeText(text).days) << text;
        } else {
            // An unreadable filter has to correspond to a text the direct function rejects;
            // otherwise the two would disagree on which rules are valid.
            EXPECT_THROW(dustrel::ParseAgeText(text), dustrel::EConvertError) << text;
        }
        const dustrel::SizeFilter size = dustrel::ReadSizeFilter(text, ",");
        if (size.Readable()) {
            EXPECT_EQ(size.Get().comp, dustrel::ParseSizeText(text, ",").comp) << text;
            EXPECT_EQ(size.Get().amount, dustrel::ParseSizeText(text, ",").amount) << text;
            EXPECT_EQ(size.Get().unit, dustrel::ParseSizeText(text, ",").unit) << text;
        } else {
            EXPECT_THROW(dustrel::ParseSizeText(text, ","), dustrel::EConvertError) << text;
        }
    }
}

// ---- Criteria kept with the rule ----

enum class Change { None, AgeText, SizeText, SubDirText, Separator, Location };

struct KeptCase {
    const char* what;
    Change change;
    bool kept; // the criteria read when the rule was made are the ones used
};

// Makes GoogleTest show the description of a case in its output instead of the bytes of the
// struct.
void PrintTo(const KeptCase& c, std::ostream* os)
{
    *os << c.what;
}

class CriteriaOfTest : public testing::TestWithParam<KeptCase> {};

// The criteria made with the rule are used while they are those of its
// texts and separator; otherwise the texts are read again, never stale.
TEST_P(CriteriaOfTest, KeptOnlyWhileTheTextsAreTheirs)
{
    const KeptCase& c = GetParam();
    dustrel::SweepRule rule = dustrel::WithCriteria({"/data", "*.tmp", "> 30 Days", "< 1.00 Bytes", "Yes"}, ",");
    ASSERT_NE(rule.Criteria, nullptr);
    // The starting size is unreadable under "," on purpose. Changing the text to "< 100 Bytes" or
    // the separator to "." makes it readable, so criteria that were wrongly kept would differ
    // visibly from a fresh reading.
    EXPECT_FALSE(rule.Criteria->size.Readable());
    std::string separator = ",";
    // The fields are assigned directly and rule.Criteria still points to what was read from the
    // old texts. CriteriaOf therefore has to notice the change itself. The location plays no part
    // in the criteria, so changing it must not cause another reading.
    switch (c.change) {
    case Change::None: break;
    case Change::AgeText: rule.AgeText = "> 5x Days"; break;
    case Change::SizeText: rule.SizeText = "< 100 Bytes"; break;
    case Change::SubDirText: rule.SubDirText = " "; break;
    case Change::Separator: separator = "."; break;
    case Change::Location: rule.Location = "/elsewhere"; break;
    }
    const std::shared_ptr<const dustrel::RuleCriteria> used = dustrel::CriteriaOf(rule, separator);
    // Compares the pointers, not the contents: true means the very object made with the rule was
    // handed out, false that another one was.
    EXPECT_EQ(used == rule.Criteria, c.kept);
    // A fresh reading serves as the yardstick, so the checks below hold for kept and for newly
    // read criteria alike.
    const dustrel::RuleCriteria now = dustrel::ReadRuleCriteria(rule, separator);
    EXPECT_EQ(used->age.Readable(), now.age.Readable());
    EXPECT_EQ(used->size.Readable(), now.size.Readable());
    EXPECT_EQ(used->incSubDir, now.incSubDir);
    // Get raises the held error on an unreadable size, so the amounts are compared just when there
    // are some.
    if (now.size.Readable()) {
        EXPECT_EQ(used->size.Get().amount, now.size.Get().amount);
    }
}

// Covers the three texts and the separator one at a time, so a comparison that overlooks one of
// them fails in a row of its own.
INSTANTIATE_TEST_SUITE_P(Changes, CriteriaOfTest,
                         testing::Values(KeptCase{"unchanged", Change::None, true},
                                         KeptCase{"the location only", Change::Location, true},
                                         KeptCase{"another age", Change::AgeText, false},
                                         KeptCase{"another size", Change::SizeText, false},
                                         KeptCase{"other subfolders", Change::SubDirText, false},
                                         KeptCase{"another separator", Change::Separator, false}));

// A rule put together field by field has no criteria until asked; two rules
// with the same texts are the same rule, criteria or not.
TEST(CriteriaOf, RuleWithoutCriteria)
{
    // The lower-case "days" makes the age unreadable, which shows below that both CriteriaOf and
    // WithCriteria accept such a rule without throwing.
    const dustrel::SweepRule plain{"/data", "*.tmp", "> 30 days", "  ", " "};
    EXPECT_EQ(plain.Criteria, nullptr);
    const std::shared_ptr<const dustrel::RuleCriteria> read = dustrel::CriteriaOf(plain, ",");
    ASSERT_NE(read, nullptr);
    try {
        read->age.Get();
        FAIL() << "no error for the age";
    } catch (const dustrel::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'30 days' is not a valid integer value");
    }
    const dustrel::SweepRule made = dustrel::WithCriteria(plain, ",");
    // made carries criteria and plain has a null pointer, so equality must not look at that
    // member; otherwise a rule would stop being equal to itself once its criteria were read.
    EXPECT_EQ(made, plain);
    EXPECT_EQ(made.AgeText, "> 30 days");
    // The rules differ in one letter of the age text, "Days" against "days", and that is enough to
    // make them different rules.
    EXPECT_NE(made, dustrel::WithCriteria({"/data", "*.tmp", "> 30 Days", "  ", " "}, ","));
}

} // namespace
