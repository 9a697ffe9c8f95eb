// The model's own storage: each row kept as the ListRow it was given. A
// subclass that stores its rows in a form of its own leaves rows_ empty.

#include "platform/gui/ListModel.h"

#include <algorithm>

namespace platform {

ListRow ListModel::Row(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const std::size_t place = Place(row);
    // A row in range and no own rows: the subclass stores them.
    if (!rows_.empty())
        return rows_[place];
    ListRow shown;
    for (int column = 0; column < columnCount(); ++column)
        shown.texts << StoredText(place, column);
    shown.imageIndex = StoredImageIndex(place);
    return shown;
}

QString ListModel::StoredText(std::size_t place, int column) const
{
    const QStringList& texts = rows_[place].texts;
    return column >= 0 && column < texts.size() ? texts.at(column) : QString();
}

std::uint64_t ListModel::StoredValue(std::size_t place, int /*column*/) const
{
    return place;
}

void ListModel::EraseStored(const std::vector<char>& gone)
{
    std::size_t kept = 0;
    for (std::size_t place = 0; place < rows_.size(); ++place) {
        if (gone[place])
            continue;
        if (kept != place)
            rows_[kept] = std::move(rows_[place]);
        ++kept;
    }
    rows_.resize(kept);
}

void ListModel::AppendRow(ListRow row)
{
    std::vector<ListRow> one;
    one.push_back(std::move(row));
    AppendRows(std::move(one));
}

void ListModel::AppendRows(std::vector<ListRow> rows)
{
    if (rows.empty())
        return;
    BeginAppend(rows.size());
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    EndAppend();
}

void ListModel::SetRow(int row, ListRow value)
{
    if (row < 0 || row >= RowCount() || rows_.empty())
        return;
    const std::size_t place = Place(row);
    rows_[place] = std::move(value);
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    ranks_.Forget();
    if (keepSorted_) {
        // Out of the caption order and back in at its caption's place.
        captionOrder_.Reposition(place, StoredCount(), Caption());
        ShowCaptionOrder();
        SetSortState(0, Qt::AscendingOrder);
    }
}

} // namespace platform
