#include "QuendralMornex/Components/PlacedRowsModel.h"

#include <algorithm>

namespace quendral {

int PlacedRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PlacedRowsModel::data(const QModelIndex& index, int role) const
{
    if (role != EntryRole || !index.isValid() || index.row() >= rows_.size()) return {};
    return rows_.at(index.row());
}

void PlacedRowsModel::setRows(const QVariantList& rows)
{
    const auto oldCount = static_cast<int>(rows_.size());
    const auto newCount = static_cast<int>(rows.size());
    for (int row = 0; row < std::min(oldCount, newCount); ++row) {
        if (rows_.at(row) == rows.at(row)) continue;
        rows_[row] = rows.at(row);
        emit dataChanged(index(row), index(row), {EntryRole});
    }
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        rows_.erase(rows_.begin() + newCount, rows_.end());
        endRemoveRows();
    } else if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        for (int row = oldCount; row < newCount; ++row) rows_.append(rows.at(row));
        endInsertRows();
    }
}

} // namespace quendral
