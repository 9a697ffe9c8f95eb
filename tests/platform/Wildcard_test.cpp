#include "platform/files/Wildcard.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <ostream>
#include <random>
#include <string>

namespace {
using testsupport::PrintTo;

struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// Printable names for the test list: other bytes as \xHH.
std::string Escaped(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte > 0x20 && byte < 0x7f && byte != '\\') {
            out += *p;
        } else {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << "[" << Escaped(c.pattern) << "] on [" << Escaped(c.name) << "]";
}

class WildcardTest : public testing::TestWithParam<MatchCase> {};

TEST_P(WildcardTest, MatchesAsADirectorySearch)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(platform::WildcardPattern(c.pattern).Matches(c.name), c.matches)
        << "pattern [" << Escaped(c.pattern) << "] name [" << Escaped(c.name) << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardTest,
    testing::Values(
        // The usual "*.ext", without regard to case.
        MatchCase{"*.tmp", "a.tmp", true}, MatchCase{"*.tmp", "A.TMP", true}, MatchCase{"*.TMP", "a.Tmp", true},
        MatchCase{"*.tmp", ".tmp", true}, MatchCase{"*.tmp", "tmp", false}, MatchCase{"*.tmp", "a.tmp.bak", false},
        MatchCase{"*.tmp", "a.tm", false}, MatchCase{"*.~*", "report.~doc", true},
        MatchCase{"*.~*", "report.doc", false},
        // "*.*" matches every name, also one without a dot; "*" likewise.
        MatchCase{"*.*", "README", true}, MatchCase{"*.*", "a.b", true}, MatchCase{"*", "anything at all", true},
        MatchCase{"**", "x", true},
        // A trailing ".*" anywhere else needs its dot.
        MatchCase{"a*.*", "abc", false}, MatchCase{"a*.*", "abc.d", true},
        // "?" is exactly one character.
        MatchCase{"?.txt", "a.txt", true}, MatchCase{"?.txt", "ab.txt", false}, MatchCase{"?.txt", ".txt", false},
        MatchCase{"a?c", "abc", true}, MatchCase{"a?c", "ac", false}, MatchCase{"*a?", "xxab", true},
        MatchCase{"*a?", "xxa", false},
        // Backtracking past an earlier partial match.
        MatchCase{"*ab*cd", "abxabycd", true}, MatchCase{"*ab*cd", "abxabycdx", false},
        MatchCase{"a*b*c", "aXbYc", true}, MatchCase{"a*b*c", "aXcYb", false},
        // Everything else is literal: a semicolon joins nothing.
        MatchCase{"*.tmp;*.bak", "a.tmp", false}, MatchCase{"*.tmp;*.bak", "a.bak", false},
        MatchCase{"*.tmp;*.bak", "a.tmp;b.bak", true}, MatchCase{"[ab].txt", "a.txt", false},
        MatchCase{"[ab].txt", "[AB].TXT", true},
        // One blank is how a missing pattern reads back: it matches nothing,
        // as the empty pattern does.
        MatchCase{" ", " ", false}, MatchCase{" ", "a", false}, MatchCase{"  ", "  ", true}, MatchCase{"", "", false},
        MatchCase{"", "a", false},
        // Letters beyond ASCII fold too: Latin, Greek, Cyrillic; "?" takes a
        // whole UTF-8 character, or one byte of a name that is not UTF-8.
        MatchCase{"\xc3\x84.txt", "\xc3\x84.txt", true}, MatchCase{"\xc3\x84.txt", "\xc3\xa4.txt", true}, // Ä, ä
        MatchCase{"*.\xc3\xa9", "x.\xc3\xa9", true}, MatchCase{"*.\xc3\xa9", "x.\xc3\x89", true},         // é, É
        MatchCase{"\xc5\x81*",
                  "\xc5\x82\xc3\xb3"
                  "d\xc5\xba.txt",
                  true},                                                                  // Ł, łódź
        MatchCase{"\xce\xa3\xce\x97\xce\x9c*", "\xcf\x83\xce\xb7\xce\xbc\xce\xb1", true}, // ΣΗΜ*, σημα
        MatchCase{"*\xd0\xbe\xd1\x82\xd1\x87\xd1\x91\xd1\x82*", "\xd0\x9e\xd0\xa2\xd0\xa7\xd0\x81\xd0\xa2.doc",
                  true},                                          // *отчёт*, ОТЧЁТ
        MatchCase{"?\xd0\xb0.txt", "\xd0\xaf\xd0\x90.txt", true}, // ?а, ЯА
        MatchCase{"\xc3\x84.txt", "a.txt", false},                // no letter folds to another one
        MatchCase{"\xc3\x9f.txt", "ss.txt", false},               // ß stays itself
        MatchCase{"\xe2\x82\xac*", "\xe2\x82\xac.txt", true},     // a sign matches only itself
        MatchCase{"*\xff", "x\xff", true},                        // bytes that are no UTF-8
        MatchCase{"*\xff", "x\xfe", false}, MatchCase{"*\xc3\xa4", "x\xc3", false},
        MatchCase{"?.txt", "\xc3\xa4.txt", true}, MatchCase{"?.txt", "\xe2\x82\xac.txt", true},
        MatchCase{"?.txt", "\xf0\x9f\x98\x80.txt", true}, MatchCase{"??.txt", "\xc3\xa4.txt", false},
        MatchCase{"?.txt", "\xff.txt", true}, MatchCase{"??.txt", "\xc3(.txt", true},
        MatchCase{"?.txt", "\xc3.txt", true}, MatchCase{"*\xa4.txt", "\xc3\xa4.txt", false},
        MatchCase{"*.tmp", "\xff\xfe.TMP", true},
        // Greek with tonos, final sigma, Cyrillic Ѐ-Џ and the long s, which
        // folds into ASCII.
        MatchCase{"\xce\x86.X", "\xce\xac.x", true},                 // Ά.X, ά.x
        MatchCase{"\xce\x8f*", "\xcf\x8e.txt", true},                // Ώ*, ώ.txt
        MatchCase{"*\xce\xa3", "\xce\xbb\xcf\x82", true},            // *Σ, λς
        MatchCase{"\xd0\x81\xd0\x96*", "\xd1\x91\xd0\xb6.doc", true}, // ЁЖ*, ёж.doc
        MatchCase{"\xd2\x90*", "\xd2\x91.txt", true},                // Ґ*, ґ.txt
        MatchCase{"*.s", "a.\xc5\xbf", true}, MatchCase{"S*", "\xc5\xbf.txt", true},
        MatchCase{"?s*", "x\xc5\xbf", true}, MatchCase{"*.t", "a.\xc5\xbf", false}));

// ASCII patterns without "*.*" match as fnmatch does with case folding in
// the C locale: an independent matcher over many random cases.
TEST(WildcardAgreesWithFnmatch, OnRandomAsciiCases)
{
    std::mt19937 random(20261222);
    const std::string alphabet = "aAbB.*?";
    const auto make = [&](std::size_t maxLength, bool wild) {
        std::uniform_int_distribution<std::size_t> length(0, maxLength);
        std::uniform_int_distribution<std::size_t> pick(0, wild ? alphabet.size() - 1 : alphabet.size() - 3);
        std::string s(length(random), ' ');
        for (char& c : s)
            c = alphabet[pick(random)];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string pattern = make(7, true);
        const std::string name = make(9, false);
        if (pattern == "*.*" || pattern.empty())
            continue;
        const bool expected = fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
        ASSERT_EQ(platform::WildcardPattern(pattern).Matches(name), expected)
            << "pattern '" << pattern << "' name '" << name << "'";
    }
}

} // namespace
