/*
 * Turns an engine column table, whose length is fixed at compile time, into the vector of columns
 * the list model takes, keeping their order and translating each alignment to its Qt flag.
 */
#pragma once
// The engine's column tables (ListColumns.h) as the report lists take them.

#include "main_program/engine/ListColumns.h"

#include "platform/gui/ListModel.h"

#include <array>
#include <vector>

namespace dustrel {

inline Qt::Alignment QtAlignment(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Left: return Qt::AlignLeft;
    case ColumnAlignment::Right: return Qt::AlignRight;
    case ColumnAlignment::Centre: return Qt::AlignHCenter;
    }
    // Reached only by a value outside the three enumerators, which is then aligned left.
    return Qt::AlignLeft;
}

template <std::size_t N>
std::vector<platform::ListColumn> ListColumnsOf(const std::array<ColumnSpec, N>& table)
{
    std::vector<platform::ListColumn> columns;
    columns.reserve(N);
    for (const ColumnSpec& spec : table)
        columns.push_back({QString::fromUtf8(spec.caption.data(), static_cast<qsizetype>(spec.caption.size())),
                           spec.width, QtAlignment(spec.alignment)});
    return columns;
}

} // namespace dustrel
