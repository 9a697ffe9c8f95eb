#include "main_program/engine/SweepRule.h"

#include "platform/wording/UserText.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace dustrel {

namespace {

std::string_view Prefix(TFileCompType comp)
{
    switch (comp) {
    case TFileCompType::fctNone: break;
    case TFileCompType::fctEqual: return "= ";
    case TFileCompType::fctGreaterThan: return "> ";
    case TFileCompType::fctLessThan: return "< ";
    case TFileCompType::fctGreaterThanOrEqual: return ">=";
    case TFileCompType::fctLessThanOrEqual: return "<=";
    }
    return "  ";
}

// The search order matters: of the operators present, the last one listed
// here decides, so ">= 5" (a hand-edited text) reads as "= ".
constexpr std::array<std::pair<std::string_view, TFileCompType>, 5> kOperators = {{
    {"< ", TFileCompType::fctLessThan},
    {"<=", TFileCompType::fctLessThanOrEqual},
    {"> ", TFileCompType::fctGreaterThan},
    {">=", TFileCompType::fctGreaterThanOrEqual},
    {"= ", TFileCompType::fctEqual},
}};

TFileCompType ReadComparison(std::string_view text)
{
    TFileCompType comp = TFileCompType::fctNone;
    for (const auto& [op, type] : kOperators)
        if (text.find(op) != std::string_view::npos)
            comp = type;
    return comp;
}

// The texts are UTF-8, and the prefix is two characters, not two bytes: a
// hand-edited text may begin with a character of several bytes. A byte that
// is no valid lead byte counts as one character.
std::string DropTwoCharacters(std::string_view text)
{
    std::size_t pos = 0;
    for (int chars = 0; chars < 2 && pos < text.size(); ++chars) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        std::size_t taken = 1;
        while (taken < length && pos + taken < text.size()
               && (static_cast<unsigned char>(text[pos + taken]) & 0xC0) == 0x80)
            ++taken;
        pos += taken;
    }
    return std::string(text.substr(pos));
}

void EraseFirst(std::string& text, std::string_view what)
{
    if (const std::size_t at = text.find(what); at != std::string::npos)
        text.erase(at, what.size());
}

void EraseAll(std::string& text, std::string_view what)
{
    if (what.empty())
        return;
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos)
        text.erase(at, what.size());
}

// Decimal digits, optionally after blanks and one sign; nothing after them.
std::optional<std::int32_t> ReadInteger(std::string_view rest)
{
    std::size_t pos = 0;
    while (pos < rest.size() && rest[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < rest.size() && (rest[pos] == '+' || rest[pos] == '-')) {
        negative = rest[pos] == '-';
        ++pos;
    }
    if (pos == rest.size())
        return std::nullopt;
    // The magnitude may reach 2^31 for the most negative value.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; pos < rest.size(); ++pos) {
        const char c = rest[pos];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    if (!negative && magnitude == limit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ToInteger(const std::string& rest)
{
    const std::optional<std::int32_t> number = ReadInteger(rest);
    if (!number)
        throw EConvertError(rest);
    return *number;
}

// The separators that other locales group digits with. A rule written
// under one of them must read under every other: the texts travel with the
// settings, and a terminal's locale is often not the desktop's.
constexpr std::array<std::string_view, 6> kForeignGroupSeparators = {",", ".", "\u202f", "\u00a0", "\u2019", "'"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number with its groups joined, when its digits are grouped by three
// with one of those separators, the same one throughout: "1.234.567" and
// "1'000" are read, "1,00", "1234,567" and "1.234,567" are not.
std::optional<std::string> JoinGroups(std::string_view rest)
{
    std::size_t digitsFrom = 0;
    while (digitsFrom < rest.size() && rest[digitsFrom] == ' ')
        ++digitsFrom;
    if (digitsFrom < rest.size() && (rest[digitsFrom] == '+' || rest[digitsFrom] == '-'))
        ++digitsFrom;
    const std::string_view digits = rest.substr(digitsFrom);
    for (std::string_view separator : kForeignGroupSeparators) {
        if (digits.find(separator) == std::string_view::npos)
            continue;
        std::string joined(rest.substr(0, digitsFrom));
        std::size_t i = 0;
        while (i < digits.size() && IsDigit(digits[i]))
            joined += digits[i++];
        if (i == 0 || i > 3)
            return std::nullopt;
        while (i < digits.size()) {
            if (digits.substr(i, separator.size()) != separator)
                return std::nullopt;
            i += separator.size();
            for (int k = 0; k < 3; ++k, ++i) {
                if (i >= digits.size() || !IsDigit(digits[i]))
                    return std::nullopt;
                joined += digits[i];
            }
        }
        return joined;
    }
    return std::nullopt;
}

} // namespace

EConvertError::EConvertError(const std::string& rest)
    : std::runtime_error(
        platform::UserText("dustrel::SweepRule",
                           QT_TRANSLATE_NOOP("dustrel::SweepRule", "'%1' is not a valid integer value"), {rest}))
{
}

std::string FormatAgeText(TFileCompType comp, std::int32_t days)
{
    if (comp == TFileCompType::fctNone)
        return "  ";
    // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) on a chain of +.
    std::string text(Prefix(comp));
    text += std::to_string(days);
    text += " Days";
    return text;
}

std::string FormatSizeText(TFileCompType comp, std::int32_t amount, TSizeUnit unit, std::string_view groupSeparator)
{
    if (comp == TFileCompType::fctNone)
        return "  ";
    std::string text(Prefix(comp));
    text += platform::FormatGrouped(amount, groupSeparator);
    text += unit == TSizeUnit::suKBytes ? " KBytes" : " Bytes";
    return text;
}

std::string FormatSubDirText(bool incSubDir)
{
    return incSubDir ? "Yes" : " ";
}

AgeCriterion ParseAgeText(std::string_view text)
{
    AgeCriterion criterion;
    criterion.comp = ReadComparison(text);
    if (criterion.comp == TFileCompType::fctNone)
        return criterion;
    std::string rest = DropTwoCharacters(text);
    EraseFirst(rest, " Days");
    criterion.days = ToInteger(rest);
    return criterion;
}

SizeCriterion ParseSizeText(std::string_view text, std::string_view groupSeparator)
{
    SizeCriterion criterion;
    criterion.comp = ReadComparison(text);
    if (criterion.comp == TFileCompType::fctNone)
        return criterion;
    std::string rest = DropTwoCharacters(text);
    if (rest.find("KBytes") != std::string::npos) {
        criterion.unit = TSizeUnit::suKBytes;
        EraseFirst(rest, " KBytes");
    } else {
        criterion.unit = TSizeUnit::suBytes;
        EraseFirst(rest, " Bytes");
    }
    const std::string grouped = rest;
    EraseAll(rest, groupSeparator);
    if (const std::optional<std::int32_t> amount = ReadInteger(rest)) {
        criterion.amount = *amount;
        return criterion;
    }
    // Not the user's own grouping: perhaps another locale's.
    if (const std::optional<std::string> joined = JoinGroups(grouped)) {
        if (const std::optional<std::int32_t> amount = ReadInteger(*joined)) {
            criterion.amount = *amount;
            return criterion;
        }
    }
    throw EConvertError(rest);
}

bool ParseSubDirText(std::string_view text)
{
    return text == "Yes";
}

namespace {

template <class Value, class Parse>
ReadCriterion<Value> ReadOnce(Parse&& parse)
{
    try {
        return ReadCriterion<Value>(parse());
    } catch (const EConvertError&) {
        return ReadCriterion<Value>(std::current_exception());
    }
}

} // namespace

AgeFilter ReadAgeFilter(std::string_view text)
{
    return ReadOnce<AgeCriterion>([&] { return ParseAgeText(text); });
}

SizeFilter ReadSizeFilter(std::string_view text, std::string_view groupSeparator)
{
    return ReadOnce<SizeCriterion>([&] { return ParseSizeText(text, groupSeparator); });
}

RuleCriteria ReadRuleCriteria(const SweepRule& rule, std::string_view groupSeparator)
{
    return {ReadAgeFilter(rule.AgeText),
            ReadSizeFilter(rule.SizeText, groupSeparator),
            ParseSubDirText(rule.SubDirText),
            rule.AgeText,
            rule.SizeText,
            rule.SubDirText,
            std::string(groupSeparator)};
}

bool RuleCriteria::ReadFrom(const SweepRule& rule, std::string_view separator) const
{
    return ageText == rule.AgeText && sizeText == rule.SizeText && subDirText == rule.SubDirText
           && groupSeparator == separator;
}

SweepRule WithCriteria(SweepRule rule, std::string_view groupSeparator)
{
    rule.Criteria = std::make_shared<const RuleCriteria>(ReadRuleCriteria(rule, groupSeparator));
    return rule;
}

std::shared_ptr<const RuleCriteria> CriteriaOf(const SweepRule& rule, std::string_view groupSeparator)
{
    if (rule.Criteria && rule.Criteria->ReadFrom(rule, groupSeparator))
        return rule.Criteria;
    return std::make_shared<const RuleCriteria>(ReadRuleCriteria(rule, groupSeparator));
}

std::int64_t SizeInBytes(std::int32_t amount, TSizeUnit unit)
{
    return unit == TSizeUnit::suKBytes ? std::int64_t{amount} * 1000 : std::int64_t{amount};
}

} // namespace dustrel
