// Patterns and names of ASCII letters, digits and the bytes that mean
// something to either matcher, compared with fnmatch(FNM_CASEFOLD) in the C
// locale. The two agree wherever a directory search and fnmatch mean the
// same: brackets and backslashes are escaped for fnmatch (they are literal
// to a directory search), and the pattern "*.*", the empty pattern and one
// blank are the search's own (every name; no name; no name, as a missing
// rule's pattern reads back).

#include "platform/files/Wildcard.h"

#include <fnmatch.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t* end = data + size;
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
