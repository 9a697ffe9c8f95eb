#pragma once
// The engine's column tables (ListColumns.h) as the report lists take them,
// with their captions in the user's language.

#include "main_program/engine/ListColumns.h"

#include "platform/gui/ListModel.h"

#include <QCoreApplication>

#include <array>
#include <string>
#include <vector>

namespace dustrel {

inline Qt::Alignment QtAlignment(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Left: return Qt::AlignLeft;
    case ColumnAlignment::Right: return Qt::AlignRight;
    case ColumnAlignment::Centre: return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

template <std::size_t N>
std::vector<platform::ListColumn> ListColumnsOf(const std::array<ColumnSpec, N>& table)
{
    std::vector<platform::ListColumn> columns;
    columns.reserve(N);
    for (const ColumnSpec& spec : table)
        columns.push_back({QCoreApplication::translate("dustrel::ListColumns", std::string(spec.caption).c_str()),
                           spec.width, QtAlignment(spec.alignment)});
    return columns;
}

} // namespace dustrel
