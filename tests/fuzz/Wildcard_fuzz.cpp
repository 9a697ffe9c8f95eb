// Two comparisons, chosen by the first byte's top bit.
//
// Clear: patterns and names of ASCII letters, digits and the bytes that mean
// something to either matcher, compared with fnmatch(FNM_CASEFOLD) in the C
// locale. The two agree wherever a directory search and fnmatch mean the
// same: brackets and backslashes are escaped for fnmatch (they are literal
// to a directory search), and the pattern "*.*", the empty pattern and one
// blank are the search's own (every name; no name; no name, as a missing
// rule's pattern reads back).
//
// Set: patterns and names of Latin, Greek and Cyrillic letters of both cases
// (and a few that have no simple folding), "*", "?" and ".", compared with
// a plain matcher over code points folded by the table that Python's
// str.casefold gave (tests/data/casefold).

#include "platform/files/Wildcard.h"

#include <fnmatch.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kAlphabet = "aAbBzZ09.*?*?[]\\!-^/ ;~_";

std::string Letters(const std::uint8_t*& data, const std::uint8_t* end, std::size_t count)
{
    std::string out;
    for (; count > 0 && data < end; --count, ++data)
        out += kAlphabet[*data % kAlphabet.size()];
    return out;
}

std::string ForFnmatch(std::string_view pattern)
{
    std::string out;
    for (const char c : pattern) {
        if (c == '[' || c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

struct FoldPair {
    char32_t code;
    char32_t folded;
};

constexpr FoldPair kSimpleFolding[] = {
#include "../data/casefold/simple-fold.inc"
};

const std::map<char32_t, char32_t>& FoldTable()
{
    static const std::map<char32_t, char32_t> table = [] {
        std::map<char32_t, char32_t> t;
        for (const FoldPair& pair : kSimpleFolding)
            t[pair.code] = pair.folded;
        return t;
    }();
    return table;
}

char32_t OracleFold(char32_t c)
{
    const auto found = FoldTable().find(c);
    return found == FoldTable().end() ? c : found->second;
}

// Every code point the table names, on either side, and some that fold to
// nothing else (sharp s, dotted and dotless i, the euro sign), with the
// pattern's own characters given more weight.
const std::vector<char32_t>& Characters()
{
    static const std::vector<char32_t> chars = [] {
        std::vector<char32_t> c{U'*', U'?', U'.', U'*', U'?', U'.', U'i', U'I', 0xDF, 0x130, 0x131, 0x149, 0x20AC};
        for (const FoldPair& pair : kSimpleFolding) {
            c.push_back(pair.code);
            c.push_back(pair.folded);
        }
        return c;
    }();
    return chars;
}

std::u32string CodePoints(const std::uint8_t*& data, const std::uint8_t* end, std::size_t count)
{
    std::u32string out;
    const std::vector<char32_t>& chars = Characters();
    for (; count > 0 && end - data >= 2; --count, data += 2)
        out += chars[(std::size_t{data[0]} << 8 | data[1]) % chars.size()];
    return out;
}

std::string Utf8(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// "*" any run of characters, "?" exactly one, all else literal after
// folding both sides.
bool OracleMatches(const std::u32string& pattern, const std::u32string& name)
{
    if (pattern == U"*.*")
        return true;
    if (pattern.empty() || pattern == U" ")
        return false;
    // reach[j]: the pattern so far matches the first j characters of name.
    std::vector<bool> reach(name.size() + 1, false);
    reach[0] = true;
    for (const char32_t p : pattern) {
        std::vector<bool> next(name.size() + 1, false);
        for (std::size_t j = 0; j <= name.size(); ++j) {
            if (p == U'*')
                next[j] = reach[j] || (j > 0 && next[j - 1]);
            else if (j > 0 && reach[j - 1])
                next[j] = p == U'?' || OracleFold(p) == OracleFold(name[j - 1]);
        }
        reach.swap(next);
    }
    return reach[name.size()];
}

int CompareFolded(const std::uint8_t* data, const std::uint8_t* end)
{
    const std::size_t patternLength = *data++ % 12;
    const std::u32string pattern = CodePoints(data, end, patternLength);
    const std::u32string name = CodePoints(data, end, 127);
    const std::string patternText = Utf8(pattern);
    const std::string nameText = Utf8(name);
    const bool ours = platform::WildcardPattern(patternText).Matches(nameText);
    const bool expected = OracleMatches(pattern, name);
    if (ours != expected) {
        std::fprintf(stderr, "wildcard: pattern '%s' name '%s': ours %d, table %d\n", patternText.c_str(),
                     nameText.c_str(), ours, expected);
        std::abort();
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t* end = data + size;
    if (*data & 0x80) {
        if (size < 2)
            return 0;
        ++data;
        return CompareFolded(data, end);
    }
    const std::size_t patternLength = *data++ % 24;
    const std::string pattern = Letters(data, end, patternLength);
    const std::string name = Letters(data, end, static_cast<std::size_t>(end - data));

    const bool ours = platform::WildcardPattern(pattern).Matches(name);
    bool expected = false;
    if (pattern == "*.*")
        expected = true;
    else if (!pattern.empty() && pattern != " ")
        expected = ::fnmatch(ForFnmatch(pattern).c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    if (ours != expected) {
        std::fprintf(stderr, "wildcard: pattern '%s' name '%s': ours %d, fnmatch %d\n", pattern.c_str(), name.c_str(),
                     ours, expected);
        std::abort();
    }
    if (platform::MatchesWildcard(pattern, name) != ours)
        std::abort();
    return 0;
}
