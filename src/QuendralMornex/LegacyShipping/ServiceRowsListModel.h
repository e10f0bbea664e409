#pragma once
// What the service row lists of the legacy shipping editors share (the run
// setup's default services, and a draft's or a live listing's): rows
// recomputed from their source replace the shown ones in place, and only the
// rows that changed, came or went are announced, so one edit re-draws one card.

#include <QAbstractListModel>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quendral {

class ServiceRowsListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    /// Makes `rows` equal to `next`: removed rows, changed rows and added rows
    /// are announced in that order. True when the number of rows changed.
    template <typename Row>
    bool replaceRows(std::vector<Row>& rows, std::vector<Row> next)
    {
        const int before = static_cast<int>(rows.size());
        const int after = static_cast<int>(next.size());
        if (after < before) {
            beginRemoveRows({}, after, before - 1);
            rows.resize(static_cast<std::size_t>(after));
            endRemoveRows();
        }
        for (int position = 0; position < std::min(before, after); ++position) {
            Row& current = rows[static_cast<std::size_t>(position)];
            Row& fresh = next[static_cast<std::size_t>(position)];
            if (current == fresh) continue;
            current = std::move(fresh);
            emit dataChanged(index(position), index(position));
        }
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            for (int position = before; position < after; ++position)
                rows.push_back(std::move(next[static_cast<std::size_t>(position)]));
            endInsertRows();
        }
        return after != before;
    }
};

} // namespace quendral
