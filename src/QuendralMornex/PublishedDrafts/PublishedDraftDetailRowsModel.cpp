#include "QuendralMornex/PublishedDrafts/PublishedDraftDetailRowsModel.h"

#include <QString>

#include <utility>

namespace quendral {

void PublishedDraftDetailRowsModel::setRows(std::vector<PublishedDraftDetailPresenters::DetailRow> rows)
{
    if (rows == rows_) return;
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges) emit countChanged();
}

int PublishedDraftDetailRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PublishedDraftDetailRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole: return QString::fromStdString(row.title);
    case Qt::DisplayRole:
    case ValueRole: return QString::fromStdString(row.value);
    default: return {};
    }
}

QHash<int, QByteArray> PublishedDraftDetailRowsModel::roleNames() const
{
    return {{TitleRole, "rowTitle"}, {ValueRole, "rowValue"}};
}

} // namespace quendral
