#pragma once
// The seller's store categories as the rows a ListView shows: the tree is
// built once per category list, and opening or closing a branch only
// re-flattens it. The open branch ids belong to the sheet.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/SellerSettings/StoreCategoryHierarchy.h"

namespace quendral {

class StoreCategoryTreeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The eBay account data sheet owns its store category tree.")

    /// "Store Categories (4)": every entry of the flat list, shown or not.
    Q_PROPERTY(QString title READ title NOTIFY categoriesChanged)
    /// What the open section shows when there is no category.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY categoriesChanged)
    Q_PROPERTY(bool hasCategories READ hasCategories NOTIFY categoriesChanged)

public:
    enum Role {
        CategoryIDRole = Qt::UserRole + 1,
        DisplayNameRole,
        LevelTextRole,
        DepthRole,
        IsLeafRole,
        IsExpandedRole
    };

    StoreCategoryTreeModel(const std::set<std::string>& expandedIDs, std::function<void(const std::string&)> toggleID,
                           QObject* parent = nullptr);

    /// Rebuilds the tree only when the list or the message differs.
    void setCategories(std::vector<EbayStoreCategorySummary> categories, std::string statusMessage);
    /// The open ids changed: the visible rows are flattened again.
    void expandedIDsChanged();

    QString title() const;
    QString emptyText() const;
    bool hasCategories() const { return !categories_.empty(); }
    /// A branch row's header was clicked; leaves and rows outside the list do nothing.
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void categoriesChanged();

private:
    const std::set<std::string>& expandedIDs_;
    std::function<void(const std::string&)> toggleID_;
    std::vector<EbayStoreCategorySummary> categories_;
    std::string statusMessage_;
    std::vector<StoreCategoryHierarchyNodeModel> roots_;
    std::vector<StoreCategoryHierarchy::VisibleRow> rows_;
};

} // namespace quendral
