#pragma once
// A rule's exception: name patterns separated by ";", such as
// "*.keep;important*". A file whose name matches one of them is not
// collected, and a folder whose name matches one is not entered. Each
// pattern is matched as the file spec is (Wildcard.h: without regard to
// case, "*" and "?"), and, as with the file spec, nothing is trimmed: a
// blank beside a ";" belongs to the pattern, as a name may begin or end with
// one. Empty patterns (";;", a ";" at either end) are passed over, so an
// empty text excepts nothing.

#include "platform/files/Wildcard.h"

#include <string>
#include <string_view>
#include <vector>

namespace dustrel {

inline constexpr char kExceptionSeparator = ';';

// The patterns of an exception text, in their order, empty ones left out.
std::vector<std::string> ExceptionPatterns(std::string_view text);

class NameExceptions {
public:
    NameExceptions() = default; // excepts nothing
    explicit NameExceptions(std::string_view text);

    bool Empty() const { return patterns_.empty(); }
    bool Matches(std::string_view name) const
    {
        for (const platform::WildcardPattern& pattern : patterns_)
            if (pattern.Matches(name))
                return true;
        return false;
    }

private:
    std::vector<platform::WildcardPattern> patterns_;
};

} // namespace dustrel
