/*
 * Holds one flat list of rows for a view and turns clicks on it into callbacks. The owner supplies
 * rows through setRows and click handlers through setActions; views read the rows by role through
 * data. A click arrives as a row number and leaves as a whole Row, so a handler needs no access to
 * the model.
 */
#include "QuendralMornex/CategoryPicker/CategoryRowsModel.h"

namespace quendral {

CategoryRowsModel::CategoryRowsModel(QObject* parent) : QAbstractListModel(parent) {}

int CategoryRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant CategoryRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case RowIDRole: return QString::fromStdString(row.id);
    case TitleRole: return QString::fromStdString(row.title);
    case ShowsChevronRole: return row.showsChevron;
    case ShowsStarRole: return row.showsStar;
    case IsFavoritedRole: return row.isFavorited;
    default: return {};
    }
}

QHash<int, QByteArray> CategoryRowsModel::roleNames() const
{
    return {{RowIDRole, "rowId"},
            {TitleRole, "title"},
            {ShowsChevronRole, "showsChevron"},
            {ShowsStarRole, "showsStar"},
            {IsFavoritedRole, "isFavorited"}};
}

void CategoryRowsModel::setRows(std::vector<Row> rows)
{
    if (rows == rows_) return;
    // Taken before the move below, which leaves rows_ with the new size, so the old one could no
    // longer be compared.
    const bool sameCount = rows.size() == rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (!sameCount) emit countChanged();
}

void CategoryRowsModel::activate(int index)
{
    if (index < 0 || index >= count() || !actions_.activate) return;
    // A copy: the action may replace the rows.
    const Row row = rows_[static_cast<std::size_t>(index)];
    actions_.activate(row);
}

void CategoryRowsModel::toggleFavorite(int index)
{
    if (index < 0 || index >= count() || !actions_.toggleFavorite) return;
    // Copied as in activate: a handler that calls setRows would destroy a row held by reference.
    const Row row = rows_[static_cast<std::size_t>(index)];
    if (!row.category) return;
    actions_.toggleFavorite(row);
}

} // namespace quendral
