#pragma once
// The columns of the two report lists, each an enum with a table beside it.
// The row maker, the lists, the stored defaults and every loop over the
// columns read these tables, so a column added, moved or renamed here is
// added, moved or renamed everywhere; nothing else knows the positions.

#include "main_program/engine/SweepRule.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The captions are marked for the translation tools and shown translated
// by the windows; the engine has no Qt, so here the mark is the text itself
// (spelt as Qt's own, which may come after it).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace dustrel {

enum class ColumnAlignment { Left, Right, Centre };

struct ColumnSpec {
    std::string_view caption;
    std::int32_t width; // default, in pixels
    ColumnAlignment alignment;
};

// --- The result list ListView: one FoundFileRow per row ---------------------

enum class ResultColumn { Name, Location, Size, Date, Time };

inline constexpr std::array<ColumnSpec, 5> kResultColumns = {{
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Name"), 140, ColumnAlignment::Left},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Location"), 170, ColumnAlignment::Left},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Size"), 80, ColumnAlignment::Right},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Date"), 60, ColumnAlignment::Right},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Time"), 60, ColumnAlignment::Right},
}};

inline constexpr int kResultColumnCount = static_cast<int>(kResultColumns.size());

// --- The rule list LVSetup: one SweepRule per row, as its six texts ----------

// The exception comes last, so the first five keep their places (and their
// stored widths ColumnB0 to ColumnB4).
enum class RuleColumn { Location, FileSpecs, FileAge, FileSize, IncludeSubDir, Except };

inline constexpr std::array<ColumnSpec, 6> kRuleColumns = {{
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Location"), 200, ColumnAlignment::Left},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "File Specs"), 80, ColumnAlignment::Left},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "File Age"), 80, ColumnAlignment::Right},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "File Size"), 80, ColumnAlignment::Right},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Include SubDir"), 88, ColumnAlignment::Centre},
    {QT_TRANSLATE_NOOP("dustrel::ListColumns", "Except"), 80, ColumnAlignment::Left},
}};

inline constexpr int kRuleColumnCount = static_cast<int>(kRuleColumns.size());

// The rule's text in each column: the one conversion between a rule and its
// row, either way.
inline constexpr std::array<std::string SweepRule::*, 6> kRuleTexts = {
    &SweepRule::Location, &SweepRule::FileSpecs, &SweepRule::AgeText,
    &SweepRule::SizeText, &SweepRule::SubDirText, &SweepRule::Except,
};
static_assert(kRuleTexts.size() == kRuleColumns.size());

constexpr std::size_t Index(ResultColumn column)
{
    return static_cast<std::size_t>(column);
}
constexpr std::size_t Index(RuleColumn column)
{
    return static_cast<std::size_t>(column);
}

// The default widths of a table, in column order, as the settings store
// keeps them.
template <std::size_t N>
constexpr std::array<std::int32_t, N> DefaultWidths(const std::array<ColumnSpec, N>& columns)
{
    std::array<std::int32_t, N> widths{};
    for (std::size_t i = 0; i < N; ++i)
        widths[i] = columns[i].width;
    return widths;
}

} // namespace dustrel
