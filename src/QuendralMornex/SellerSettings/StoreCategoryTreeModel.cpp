#include "QuendralMornex/SellerSettings/StoreCategoryTreeModel.h"

#include "QuendralWorkflowCore/SellerSettings/EbayAccountDataSheetRules.h"

namespace quendral {

StoreCategoryTreeModel::StoreCategoryTreeModel(const std::set<std::string>& expandedIDs,
                                               std::function<void(const std::string&)> toggleID, QObject* parent)
    : QAbstractListModel(parent), expandedIDs_(expandedIDs), toggleID_(std::move(toggleID))
{
}

void StoreCategoryTreeModel::setCategories(std::vector<EbayStoreCategorySummary> categories, std::string statusMessage)
{
    if (categories == categories_ && statusMessage == statusMessage_) return;
    beginResetModel();
    categories_ = std::move(categories);
    statusMessage_ = std::move(statusMessage);
    rows_.clear();
    roots_ = StoreCategoryHierarchy::storeCategoryHierarchy(categories_);
    rows_ = StoreCategoryHierarchy::visibleRows(roots_, expandedIDs_);
    endResetModel();
    emit categoriesChanged();
}

void StoreCategoryTreeModel::expandedIDsChanged()
{
    beginResetModel();
    rows_ = StoreCategoryHierarchy::visibleRows(roots_, expandedIDs_);
    endResetModel();
}

QString StoreCategoryTreeModel::title() const
{
    return QString::fromStdString(EbayAccountDataSheetRules::countedTitle("Store Categories", categories_.size()));
}

QString StoreCategoryTreeModel::emptyText() const
{
    return QString::fromStdString(StoreCategoryHierarchy::emptyText(statusMessage_));
}

void StoreCategoryTreeModel::toggle(int row)
{
    if (row < 0 || row >= rowCount() || rows_[static_cast<std::size_t>(row)].isLeaf()) return;
    toggleID_(rows_[static_cast<std::size_t>(row)].node->category.categoryID);
}

int StoreCategoryTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant StoreCategoryTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const StoreCategoryHierarchy::VisibleRow& row = rows_[static_cast<std::size_t>(index.row())];
    const EbayStoreCategorySummary& category = row.node->category;
    switch (role) {
    case CategoryIDRole: return QString::fromStdString(category.categoryID);
    case DisplayNameRole: return QString::fromStdString(StoreCategoryHierarchy::displayName(category));
    case LevelTextRole: return QString::fromStdString(StoreCategoryHierarchy::levelText(category));
    case DepthRole: return static_cast<int>(row.depth);
    case IsLeafRole: return row.isLeaf();
    case IsExpandedRole: return row.isExpanded;
    default: return {};
    }
}

QHash<int, QByteArray> StoreCategoryTreeModel::roleNames() const
{
    return {{CategoryIDRole, "categoryID"}, {DisplayNameRole, "displayName"}, {LevelTextRole, "levelText"},
            {DepthRole, "depth"},           {IsLeafRole, "isLeaf"},           {IsExpandedRole, "isExpanded"}};
}

} // namespace quendral
