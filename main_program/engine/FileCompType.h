#pragma once
// The comparison of an age or size criterion.

#include <cstdint>

namespace dustrel {

enum class TFileCompType {
    fctNone,
    fctEqual,
    fctGreaterThan,
    fctLessThan,
    fctGreaterThanOrEqual,
    fctLessThanOrEqual,
};

// Whether a file's value passes the criterion; fctNone passes everything.
// 64-bit on both sides, so that no size is cut to 32 bits before comparing.
constexpr bool Passes(TFileCompType comp, std::int64_t fileValue, std::int64_t criterion)
{
    switch (comp) {
    case TFileCompType::fctNone: return true;
    case TFileCompType::fctEqual: return fileValue == criterion;
    case TFileCompType::fctGreaterThan: return fileValue > criterion;
    case TFileCompType::fctLessThan: return fileValue < criterion;
    case TFileCompType::fctGreaterThanOrEqual: return fileValue >= criterion;
    case TFileCompType::fctLessThanOrEqual: return fileValue <= criterion;
    }
    return false;
}

} // namespace dustrel
