/*
 * Checks UTF-8 validation, conversion to and from UTF-16, hex digits and case folding against
 * fixed cases and a data file. Validation and conversion treat bad input differently: the first
 * refuses it, the second puts U+FFFD in its place and goes on. Folding is compared code point by
 * code point with a map read from the test data, then by pairs of letters that must give the same
 * result.
 */
#include "platform/files/Unicode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

TEST(Unicode, StrictDecodingRefusesWhatIsNoUtf8)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x93\x9D", true}, // ä € 📝
        {"\xEF\xBF\xBD", true},                         // U+FFFD itself
        {"\xC0\xAF", false},                            // overlong '/'
        {"\xE0\x80\xAF", false},                        // overlong, three bytes
        {"\xED\xA0\x80", false},                        // a surrogate
        {"\xF4\x90\x80\x80", false},                    // above U+10FFFF
        {"\xE2\x82", false},                            // cut short
        {"\x80", false},                                // a lone continuation
        {"\xFF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Unicode, Utf16RoundTripAndReplacements)
{
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x93\x9D";
    const std::u16string units = platform::Utf8ToUtf16(text);
    // The last sign, U+1F4DD, needs two units: less 0x10000 it is 0xF4DD, whose upper bits 0x3D
    // give 0xD83D and whose lower ten bits 0xDD give 0xDCDD.
    EXPECT_EQ(units, (std::u16string{u'a', 0x00E4, 0x20AC, 0xD83D, 0xDCDD}));
    EXPECT_EQ(platform::Utf16ToUtf8(units), text);

    // One replacement per malformed byte; a lone surrogate is replaced too.
    EXPECT_EQ(platform::Utf8ToUtf16("x\xE2\x82y"), (std::u16string{u'x', 0xFFFD, 0xFFFD, u'y'}));
    // The 'z' is no second half for 0xD800, so it must survive as a character of its own after the
    // replacement.
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string{0xD800, u'z'}), "\xEF\xBF\xBDz");
}

TEST(Unicode, HexDigits)
{
    EXPECT_EQ(platform::HexDigitValue('0'), 0);
    EXPECT_EQ(platform::HexDigitValue('9'), 9);
    EXPECT_EQ(platform::HexDigitValue('a'), 10);
    EXPECT_EQ(platform::HexDigitValue('F'), 15);
    // -1 lies outside 0 to 15, so callers can tell a refusal from the digit zero.
    EXPECT_EQ(platform::HexDigitValue('g'), -1);
    EXPECT_EQ(platform::HexDigitValue(' '), -1);
}

// Generated from Python's str.casefold by tests/data/casefold/generate.py.
std::map<char32_t, char32_t> SimpleFoldTable()
{
    std::ifstream in(std::string(DUSTREL_TEST_DATA) + "/casefold/simple-fold.txt");
    std::map<char32_t, char32_t> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        unsigned long code = 0;
        unsigned long folded = 0;
        // std::hex stays set on the stream, so both fields are read as hexadecimal.
        fields >> std::hex >> code >> folded;
        table[static_cast<char32_t>(code)] = static_cast<char32_t>(folded);
    }
    return table;
}

TEST(Unicode, FoldCaseIsSimpleCaseFoldingOfLatinGreekAndCyrillic)
{
    const std::map<char32_t, char32_t> table = SimpleFoldTable();
    // A data file that cannot be opened gives an empty table; this stops the test there instead of
    // reporting each letter as wrong.
    ASSERT_GT(table.size(), 300u);
    struct Block {
        char32_t first;
        char32_t last;
    };
    const Block blocks[] = {{0x0000, 0x017F}, {0x0370, 0x03FF}, {0x0400, 0x04FF}};
    for (const Block& block : blocks)
        for (char32_t c = block.first; c <= block.last; ++c) {
            const auto found = table.find(c);
            // A code point without an entry must stay as it is, so folding too much fails as well
            // as folding too little.
            const char32_t expected = found == table.end() ? c : found->second;
            EXPECT_EQ(static_cast<unsigned>(platform::FoldCase(c)), static_cast<unsigned>(expected))
                << std::hex << "U+" << static_cast<unsigned>(c);
        }
}

TEST(Unicode, FoldedLettersMeetTheirPartners)
{
    struct Case {
        char32_t a;
        char32_t b;
    };
    const Case cases[] = {
        {0x0386, 0x03AC}, // Ά ά
        {0x038F, 0x03CE}, // Ώ ώ
        {0x03A3, 0x03C2}, // Σ ς
        {0x03C3, 0x03C2}, // σ ς
        {0x0400, 0x0450}, // Ѐ ѐ
        {0x0490, 0x0491}, // Ґ ґ
        {0x0178, 0x00FF}, // Ÿ ÿ
        {0x017F, 's'},    // ſ s
    };
    // Both sides are folded because neither need be the folded form: Σ and ς both become σ.
    for (const Case& c : cases)
        EXPECT_EQ(platform::FoldCase(c.a), platform::FoldCase(c.b)) << std::hex << static_cast<unsigned>(c.a);
    EXPECT_NE(platform::FoldCase(0x0130), platform::FoldCase('i')) << "dotted capital I folds only in Turkish";
}

} // namespace
