// Any text as a rule's age or size text: the readers either read a criterion
// or throw EConvertError. Whatever they read, written in the rule editor's
// form and read again, is the same criterion; and whatever the editor can
// write reads back as what it wrote.

#include "main_program/engine/SweepRule.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Group separators of real locales (comma, stop, apostrophe, blank, no-break
// space, narrow no-break space, none).
constexpr std::array<std::string_view, 7> kSeparators = {
    ",", ".", "'", " ", "\xC2\xA0", "\xE2\x80\xAF", "",
};

// fctNone is included, so the editor's text for no criterion is tested too.
constexpr std::array<dustrel::TFileCompType, 6> kComparisons = {
    dustrel::TFileCompType::fctNone,
    dustrel::TFileCompType::fctEqual,
    dustrel::TFileCompType::fctGreaterThan,
    dustrel::TFileCompType::fctLessThan,
    dustrel::TFileCompType::fctGreaterThanOrEqual,
    dustrel::TFileCompType::fctLessThanOrEqual,
};

// The lengths are passed to the format because a string_view need not end in a NUL.
[[noreturn]] void Mismatch(const char* what, std::string_view text, std::string_view written)
{
    std::fprintf(stderr, "rule text round trip: %s\nread: '%.*s'\nwritten: '%.*s'\n", what,
                 static_cast<int>(text.size()), text.data(), static_cast<int>(written.size()), written.data());
    std::abort();
}

// Without a comparison the number of days has no meaning, so two fctNone criteria are the same
// whatever their days.
bool Same(const dustrel::AgeCriterion& a, const dustrel::AgeCriterion& b)
{
    return a.comp == b.comp && (a.comp == dustrel::TFileCompType::fctNone || a.days == b.days);
}

// Amount and unit must each agree; equal sizes in different units are different criteria here.
bool Same(const dustrel::SizeCriterion& a, const dustrel::SizeCriterion& b)
{
    return a.comp == b.comp
           && (a.comp == dustrel::TFileCompType::fctNone || (a.amount == b.amount && a.unit == b.unit));
}

// `origin` decides what a refusal means. If it's empty, the text is arbitrary and EConvertError is
// a valid answer; otherwise the text came from the editor and has to read.
void CheckAge(std::string_view text, std::string_view origin)
{
    dustrel::AgeCriterion read;
    try {
        read = dustrel::ParseAgeText(text);
    } catch (const dustrel::EConvertError&) {
        if (origin.empty())
            return;
        Mismatch("the editor's age text does not read", origin, text);
    }
    // From here on nothing may be refused: the criterion was read, so its written form must read
    // as well. The original text isn't compared, since several spellings may give one criterion.
    const std::string written = dustrel::FormatAgeText(read.comp, read.days);
    try {
        if (!Same(read, dustrel::ParseAgeText(written)))
            Mismatch("the age criterion changes when written and read again", text, written);
    } catch (const dustrel::EConvertError&) {
        Mismatch("the written age text does not read", text, written);
    }
}

void CheckSize(std::string_view text, std::string_view separator, std::string_view origin)
{
    // The same separator is used to read, write and read again, because the grouping of digits in
    // the text depends on it.
    dustrel::SizeCriterion read;
    try {
        read = dustrel::ParseSizeText(text, separator);
    } catch (const dustrel::EConvertError&) {
        if (origin.empty())
            return;
        Mismatch("the editor's size text does not read", origin, text);
    }
    const std::string written = dustrel::FormatSizeText(read.comp, read.amount, read.unit, separator);
    try {
        // Mismatch aborts rather than throws, so the handler below sees only a refusal by the
        // reader.
        if (!Same(read, dustrel::ParseSizeText(written, separator)))
            Mismatch("the size criterion changes when written and read again", text, written);
    } catch (const dustrel::EConvertError&) {
        Mismatch("the written size text does not read", text, written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The picks and numbers take their bytes from the end of the data. The hand-edited text is
    // what remains at the front, unchanged, so a seed can begin with readable rule text.
    FuzzedDataProvider input(data, size);
    const std::string_view separator = input.PickValueInArray(kSeparators);

    // The editor's own texts, from any criterion it can hold.
    const dustrel::TFileCompType comp = input.PickValueInArray(kComparisons);
    // The whole 32-bit range is drawn, negative numbers and both limits included.
    const auto number = input.ConsumeIntegral<std::int32_t>();
    const auto unit = input.ConsumeBool() ? dustrel::TSizeUnit::suKBytes : dustrel::TSizeUnit::suBytes;
    const std::string age = dustrel::FormatAgeText(comp, number);
    const std::string sizeText = dustrel::FormatSizeText(comp, number, unit, separator);
    // These calls come first because they catch a refusal and report it; the direct parser calls
    // below have no handler and rely on the texts being readable.
    CheckAge(age, age);
    CheckSize(sizeText, separator, sizeText);
    // The round trip only shows that reading and writing agree with each other. Here the result is
    // held against the values drawn: a 5 written as text that reads as 6 would pass CheckAge but
    // fail here. With fctNone there's no number to compare.
    if (comp != dustrel::TFileCompType::fctNone) {
        if (!Same(dustrel::ParseAgeText(age), dustrel::AgeCriterion{comp, number}))
            Mismatch("the editor's age text reads as another criterion", age, age);
        if (!Same(dustrel::ParseSizeText(sizeText, separator), dustrel::SizeCriterion{comp, number, unit}))
            Mismatch("the editor's size text reads as another criterion", sizeText, sizeText);
    }

    // Hand-edited texts: anything at all.
    const std::string text = input.ConsumeRemainingBytesAsString();
    // One text goes through both readers, and the empty origin allows either to refuse it.
    CheckAge(text, {});
    CheckSize(text, separator, {});
    return 0;
}
