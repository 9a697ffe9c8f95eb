#pragma once
// File-name patterns as a Windows directory search matches them: without
// regard to case, "*" for any run of characters (none included), "?" for
// exactly one character, and "*.*" for every name, also one without a dot.
// Everything else is literal, ";" and blanks included.
//
// Names are bytes. Case is folded for the letters of the Latin, Greek and
// Cyrillic alphabets (FoldCase, Unicode.h) where they are valid UTF-8, so
// "Ä" and "ä" match; other characters match only themselves. Where the name
// holds a valid UTF-8 sequence, "?" and "*" step over the whole character,
// so "?.txt" matches "ä.txt"; an invalid byte counts as one character of its
// own and matches only the same byte. A pattern of ASCII alone matches byte
// by byte, except against a name holding the long s (U+017F), the one
// letter beyond ASCII that folds to one within it ("s").

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WildcardPattern {
public:
    WildcardPattern() = default; // the empty pattern: matches nothing, as one blank does
    explicit WildcardPattern(std::string_view pattern);

    bool Matches(std::string_view name) const
    {
        switch (kind_) {
        case Kind::Nothing: return false;
        case Kind::Everything: return true;
        case Kind::Suffix: return FoldsLongS(name) ? MatchesFolded(name) : MatchesSuffix(name);
        case Kind::General: return FoldsLongS(name) ? MatchesFolded(name) : MatchesGeneral(name);
        case Kind::Folded: return MatchesFolded(name);
        }
        return MatchesGeneral(name);
    }

    const std::string& Pattern() const { return pattern_; }

private:
    enum class Kind { Nothing, Everything, Suffix, General, Folded };

    // "*" followed by literal bytes only (the usual "*.ext"): a compare of
    // the name's tail.
    bool MatchesSuffix(std::string_view name) const;
    bool MatchesGeneral(std::string_view name) const;
    // A pattern with characters beyond ASCII: compared character by
    // character, case folded.
    bool MatchesFolded(std::string_view name) const;
    bool FoldsLongS(std::string_view name) const
    {
        return longS_ && name.find("\xC5\xBF") != std::string_view::npos;
    }

    std::string pattern_;
    std::string folded_;                // pattern_ with ASCII letters lower-cased
    std::vector<char32_t> foldedChars_; // for Kind::Folded: the pattern's characters, folded
    Kind kind_ = Kind::Nothing;
    bool longS_ = false; // an ASCII pattern with an "s" of either case
};

// One-off match; build a WildcardPattern to match many names.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

} // namespace platform
