#pragma once
// A sweep rule is stored and shown as five texts; these are the forms the
// texts are written in and the rules by which they are read back, so that
// whatever the rule editor writes the sweep run reads as the same criterion.

#include "main_program/engine/FileCompType.h"
#include "platform/files/UserFormat.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace dustrel {

struct SweepRule;

enum class TSizeUnit {
    suBytes,
    suKBytes, // a thousand bytes, not 1024
};

// A rule text whose number is not a whole 32-bit number. The message is the
// one the user sees: "'<rest>' is not a valid integer value".
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& rest);
};

struct AgeCriterion {
    TFileCompType comp = TFileCompType::fctNone;
    std::int32_t days = 0; // meaningful only when comp is not fctNone
};

struct SizeCriterion {
    TFileCompType comp = TFileCompType::fctNone;
    std::int32_t amount = 0; // amount and unit meaningful only when comp is not fctNone
    TSizeUnit unit = TSizeUnit::suBytes;
};

std::string FormatAgeText(TFileCompType comp, std::int32_t days);
// The amount is grouped by three with the user's group separator (UTF-8).
std::string FormatSizeText(TFileCompType comp, std::int32_t amount, TSizeUnit unit,
                           std::string_view groupSeparator = platform::CurrentUserFormat().groupSeparator);
std::string FormatSubDirText(bool incSubDir);

// Both throw EConvertError when the text has a comparison but its number
// cannot be read; a text without a comparison never fails. A size amount
// reads with the user's group separator, and also grouped by three with
// any one of ",", ".", U+202F, U+00A0, U+2019 and "'", as other locales
// write it: a rule written under one locale reads under every other.
AgeCriterion ParseAgeText(std::string_view text);
SizeCriterion ParseSizeText(std::string_view text,
                            std::string_view groupSeparator = platform::CurrentUserFormat().groupSeparator);
bool ParseSubDirText(std::string_view text);

// A criterion read from its text once: either its value, or the conversion
// error the text gives, held to be raised where the criterion is used, so
// that an unreadable number fails at its own rule and at no other moment.
template <class Value>
class ReadCriterion {
public:
    explicit ReadCriterion(Value value) : value_(value) {}
    explicit ReadCriterion(std::exception_ptr error) : error_(std::move(error)) {}

    bool Readable() const { return !error_; }
    // The value, or the text's EConvertError raised again.
    const Value& Get() const
    {
        if (error_)
            std::rethrow_exception(error_);
        return value_;
    }

private:
    Value value_{};
    std::exception_ptr error_;
};

using AgeFilter = ReadCriterion<AgeCriterion>;
using SizeFilter = ReadCriterion<SizeCriterion>;

// Never throw: an unreadable number is held in the filter.
AgeFilter ReadAgeFilter(std::string_view text);
SizeFilter ReadSizeFilter(std::string_view text,
                          std::string_view groupSeparator = platform::CurrentUserFormat().groupSeparator);

// What a rule's three criterion texts mean to the scanner, with the texts
// and the group separator they were read with.
struct RuleCriteria {
    AgeFilter age;
    SizeFilter size;
    bool incSubDir = false;
    std::string ageText;
    std::string sizeText;
    std::string subDirText;
    std::string groupSeparator;

    bool ReadFrom(const SweepRule& rule, std::string_view separator) const;
};

RuleCriteria ReadRuleCriteria(const SweepRule& rule,
                              std::string_view groupSeparator = platform::CurrentUserFormat().groupSeparator);

// The texts are what is shown and stored, byte for byte, however they are
// written; the criteria are read from them once, where a rule is made from
// texts (WithCriteria), and travel with the rule.
struct SweepRule {
    std::string Location;
    std::string FileSpecs;
    std::string AgeText;
    std::string SizeText;
    std::string SubDirText;
    // Name patterns separated by ";" that the rule leaves alone
    // (NameExceptions.h); empty: no exception. A sixth text beside the five,
    // stored only where it is given, so a rule without one is stored as it
    // always was.
    std::string Except{};
    // Empty for a rule put together field by field.
    std::shared_ptr<const RuleCriteria> Criteria = nullptr;

    // Two rules are the same when their texts are.
    friend bool operator==(const SweepRule& a, const SweepRule& b)
    {
        return a.Location == b.Location && a.FileSpecs == b.FileSpecs && a.AgeText == b.AgeText
               && a.SizeText == b.SizeText && a.SubDirText == b.SubDirText && a.Except == b.Except;
    }
};

// The rule with its criteria read from its texts.
SweepRule WithCriteria(SweepRule rule, std::string_view groupSeparator = platform::CurrentUserFormat().groupSeparator);

// The criteria the rule was made with; for a rule without them, or whose
// texts or separator have changed since, read now. Reading is a function of
// the texts and the separator alone, so both ways give the same criteria.
std::shared_ptr<const RuleCriteria> CriteriaOf(const SweepRule& rule, std::string_view groupSeparator);

// 64-bit: an amount above 2,147,483 KBytes has no 32-bit byte count, and the
// scanner compares sizes in 64 bits, so the criterion keeps its real value.
std::int64_t SizeInBytes(std::int32_t amount, TSizeUnit unit);

} // namespace dustrel
