/*
 * Checks the text conversions on fixed inputs, from two opposite sides. IsValidUtf8 must refuse
 * malformed bytes outright, while the converters must accept them and put U+FFFD where nothing can
 * be decoded. The tests share no state, so they may run in any order.
 */
#include "platform/files/Unicode.h"

#include <gtest/gtest.h>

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
    // The last character lies above U+FFFF and takes two units: 0x1F4DD less 0x10000 is 0xF4DD,
    // whose upper ten bits 0x3D give 0xD83D and lower ten bits 0xDD give 0xDCDD.
    EXPECT_EQ(units, (std::u16string{u'a', 0x00E4, 0x20AC, 0xD83D, 0xDCDD}));
    EXPECT_EQ(platform::Utf16ToUtf8(units), text);

    // One replacement per malformed byte; a lone surrogate is replaced too.
    EXPECT_EQ(platform::Utf8ToUtf16("x\xE2\x82y"), (std::u16string{u'x', 0xFFFD, 0xFFFD, u'y'}));
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string{0xD800, u'z'}), "\xEF\xBF\xBDz");
}

TEST(Unicode, HexDigits)
{
    EXPECT_EQ(platform::HexDigitValue('0'), 0);
    EXPECT_EQ(platform::HexDigitValue('9'), 9);
    EXPECT_EQ(platform::HexDigitValue('a'), 10);
    EXPECT_EQ(platform::HexDigitValue('F'), 15);
    // The first letter past the hex range. Failure has to be -1, because 0 is the value of a real
    // digit.
    EXPECT_EQ(platform::HexDigitValue('g'), -1);
    EXPECT_EQ(platform::HexDigitValue(' '), -1);
}

} // namespace
