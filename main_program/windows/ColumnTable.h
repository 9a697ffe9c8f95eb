#pragma once
// The engine's column tables (ListColumns.h) as the report lists take them.

#include "main_program/engine/ListColumns.h"

#include "platform/gui/ListModel.h"

#include <QCoreApplication>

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
    return Qt::AlignLeft;
}

// The context the captions are translated in. The engine's tables hold no
// Qt, so the captions of our own are marked for the translators here.
inline constexpr const char* kColumnContext = "dustrel::ListColumns";
inline constexpr const char* kExceptCaption = QT_TRANSLATE_NOOP("dustrel::ListColumns", "Except");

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
