// A rule's exception against a matcher of its own: the text cut at every
// ";" by hand, the empty pieces passed over, each piece matched as the file
// spec is (fnmatch(FNM_CASEFOLD) in the C locale over ASCII, with the
// directory search's own readings of "*.*", of the empty pattern and of one
// blank), and the name excepted when any piece matches.

#include "main_program/engine/NameExceptions.h"

#include <fnmatch.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kAlphabet = "aAbBzZ09.*?*?;;; []\\!-^_~";

std::string Letters(const std::uint8_t*& data, const std::uint8_t* end, std::size_t count)
{
    std::string out;
    for (; count > 0 && data < end; --count, ++data)
        out += kAlphabet[*data % kAlphabet.size()];
    return out;
}

bool PieceMatches(const std::string& piece, const std::string& name)
{
    if (piece == "*.*")
        return true;
    if (piece.empty() || piece == " ")
        return false;
    std::string escaped;
    for (const char c : piece) {
        if (c == '[' || c == ']' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return ::fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t* end = data + size;
    const std::size_t textLength = *data++ % 40;
    const std::string text = Letters(data, end, textLength);
    std::string name = Letters(data, end, static_cast<std::size_t>(end - data));

    bool expected = false;
    std::size_t pieces = 0;
    std::string piece;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ';') {
            piece += text[i];
            continue;
        }
        if (!piece.empty()) {
            ++pieces;
            expected = expected || PieceMatches(piece, name);
        }
        piece.clear();
    }
    const dustrel::NameExceptions exceptions(text);
    const bool ours = exceptions.Matches(name);
    if (ours != expected || exceptions.Empty() != (pieces == 0)
        || dustrel::ExceptionPatterns(text).size() != pieces) {
        std::fprintf(stderr, "exception '%s' name '%s': ours %d, expected %d\n", text.c_str(), name.c_str(), ours,
                     expected);
        std::abort();
    }
    return 0;
}
