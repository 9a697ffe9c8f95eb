#include "platform/files/Wildcard.h"

#include "platform/files/Unicode.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

namespace platform {

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    return table;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

inline unsigned char Fold(char c)
{
    return kFold[static_cast<unsigned char>(c)];
}

inline bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the character at name[pos]: a well-formed UTF-8 sequence (no
// overlong forms, no surrogates, nothing above U+10FFFF) counts whole,
// anything else is a single byte.
std::size_t CharLength(std::string_view name, std::size_t pos)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    const unsigned char lead = at(pos);
    if (lead < 0x80)
        return 1;
    const std::size_t left = name.size() - pos;
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && IsContinuation(at(pos + 1)) ? 2 : 1;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !IsContinuation(at(pos + 1)) || !IsContinuation(at(pos + 2)))
            return 1;
        const unsigned char second = at(pos + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F))
            return 1;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !IsContinuation(at(pos + 1)) || !IsContinuation(at(pos + 2)) || !IsContinuation(at(pos + 3)))
            return 1;
        const unsigned char second = at(pos + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return 1;
        return 4;
    }
    return 1;
}

// The characters of a name, case folded; a byte that is no valid UTF-8
// becomes a value beyond the code points, so it equals only the same byte.
// Gives false for a name longer than the room (no file name is).
template <std::size_t N>
bool FoldedCharacters(std::string_view text, std::array<char32_t, N>& out, std::size_t& count)
{
    count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (count == N)
            return false;
        const std::size_t at = pos;
        const std::optional<char32_t> c = DecodeUtf8At(text, pos);
        out[count++] = c ? FoldCase(*c) : 0x110000 + static_cast<unsigned char>(text[at]);
    }
    return true;
}

// "*" and "?" as MatchesGeneral treats them, over folded characters.
bool MatchFoldedCharacters(const char32_t* pat, std::size_t patSize, const char32_t* name, std::size_t nameSize)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = static_cast<std::size_t>(-1);
    std::size_t starN = 0;
    while (n < nameSize) {
        if (p < patSize && pat[p] == U'*') {
            starP = p++;
            starN = n;
            continue;
        }
        if (p < patSize && (pat[p] == U'?' || pat[p] == name[n])) {
            ++p;
            ++n;
            continue;
        }
        if (starP == static_cast<std::size_t>(-1))
            return false;
        p = starP + 1;
        n = ++starN;
    }
    while (p < patSize && pat[p] == U'*')
        ++p;
    return p == patSize;
}

} // namespace

WildcardPattern::WildcardPattern(std::string_view pattern) : pattern_(pattern)
{
    folded_.resize(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i)
        folded_[i] = static_cast<char>(Fold(pattern[i]));

    const bool ascii =
        std::all_of(pattern.begin(), pattern.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A missing pattern is stored as one blank, and no file is meant by it.
    if (pattern.empty() || pattern == " ")
        kind_ = Kind::Nothing;
    else if (pattern == "*.*" || pattern.find_first_not_of('*') == std::string_view::npos)
        kind_ = Kind::Everything;
    else if (ascii && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos)
        kind_ = Kind::Suffix;
    else if (ascii)
        kind_ = Kind::General;
    else
        kind_ = Kind::Folded;
    longS_ = (kind_ == Kind::Suffix || kind_ == Kind::General) && pattern.find_first_of("sS") != std::string_view::npos;
    if (kind_ == Kind::Folded || longS_) {
        std::array<char32_t, 4096> chars;
        std::size_t count = 0;
        if (FoldedCharacters(pattern, chars, count))
            foldedChars_.assign(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(count));
        else if (kind_ == Kind::Folded)
            kind_ = Kind::General; // longer than any name: the bytes decide
        else
            longS_ = false;
    }
}

bool WildcardPattern::MatchesFolded(std::string_view name) const
{
    // NAME_MAX is 255 bytes, so 255 characters at most.
    std::array<char32_t, 256> chars;
    std::size_t count = 0;
    if (!FoldedCharacters(name, chars, count))
        return MatchesGeneral(name);
    return MatchFoldedCharacters(foldedChars_.data(), foldedChars_.size(), chars.data(), count);
}

bool WildcardPattern::MatchesSuffix(std::string_view name) const
{
    const std::size_t tail = folded_.size() - 1;
    if (name.size() < tail)
        return false;
    const char* n = name.data() + (name.size() - tail);
    const char* p = folded_.data() + 1;
    for (std::size_t i = 0; i < tail; ++i)
        if (Fold(n[i]) != static_cast<unsigned char>(p[i]))
            return false;
    return true;
}

bool WildcardPattern::MatchesGeneral(std::string_view name) const
{
    // Greedy with one backtrack point, the last "*": linear for the usual
    // patterns and never worse than length of name times length of pattern.
    const std::string_view pat = folded_;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
            continue;
        }
        if (p < pat.size() && pat[p] == '?') {
            ++p;
            n += CharLength(name, n);
            continue;
        }
        if (p < pat.size() && static_cast<unsigned char>(pat[p]) == Fold(name[n])) {
            ++p;
            ++n;
            continue;
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP + 1;
        starN += CharLength(name, starN);
        n = starN;
    }
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    return WildcardPattern(pattern).Matches(name);
}

} // namespace platform
