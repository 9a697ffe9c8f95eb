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
    // Reached only by a value outside the three enumerators, which is then aligned left.
    return Qt::AlignLeft;
}

// The context the engine's tables mark their captions in.
inline constexpr const char* kColumnContext = "dustrel::ListColumns";

template <std::size_t N>
std::vector<platform::ListColumn> ListColumnsOf(const std::array<ColumnSpec, N>& table)
{
    std::vector<platform::ListColumn> columns;
    columns.reserve(N);
    for (const ColumnSpec& spec : table) {
        const QByteArray caption(spec.caption.data(), static_cast<qsizetype>(spec.caption.size()));
        columns.push_back({QCoreApplication::translate(kColumnContext, caption.constData()), spec.width,
                           QtAlignment(spec.alignment)});
    }
    return columns;
}

} // namespace dustrel
