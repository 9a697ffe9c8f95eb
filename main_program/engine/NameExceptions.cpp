/*
 * Splits an exception text at each separator and builds one wildcard pattern from every piece that
 * is not empty.
 */
#include "main_program/engine/NameExceptions.h"

namespace dustrel {

std::vector<std::string> ExceptionPatterns(std::string_view text)
{
    std::vector<std::string> patterns;
    while (!text.empty()) {
        const std::size_t end = text.find(kExceptionSeparator);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty())
            patterns.emplace_back(piece);
        // The last piece has no separator after it; npos + 1 would wrap to 0, remove nothing and
        // loop forever.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return patterns;
}

NameExceptions::NameExceptions(std::string_view text)
{
    for (const std::string& pattern : ExceptionPatterns(text))
        patterns_.emplace_back(pattern);
}

} // namespace dustrel
