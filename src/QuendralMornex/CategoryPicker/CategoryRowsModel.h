#pragma once
// One list of the category picker: its favourites, its suggestions, or the
// search results and the tree level of all categories. Every row is drawn the
// same way (a title, maybe a chevron, maybe a star); what a click does goes
// back to the picker that owns the list.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral {

class CategoryRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The category picker owns its lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RowIDRole = Qt::UserRole + 1,
        TitleRole,
        ShowsChevronRole,
        ShowsStarRole,
        IsFavoritedRole,
    };

    struct Row {
        /// The category path, or a tree row's own id.
        std::string id{};
        std::string title{};
        bool showsChevron = false;
        /// Whether the row has a star: every row with a category.
        bool showsStar = false;
        bool isFavorited = false;
        /// None for a branch of the tree.
        std::optional<EbayCategoryOption> category{};

        friend bool operator==(const Row&, const Row&) = default;
    };

    /// What a click on a row or on its star does, given the row.
    struct Actions {
        std::function<void(const Row&)> activate;
        std::function<void(const Row&)> toggleFavorite;
    };

    explicit CategoryRowsModel(QObject* parent = nullptr);
    void setActions(Actions actions) { actions_ = std::move(actions); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<Row>& rows() const { return rows_; }
    /// Announces nothing when the rows are the same.
    void setRows(std::vector<Row> rows);

    /// A branch opens one level down; a category is chosen.
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void toggleFavorite(int index);

signals:
    void countChanged();

private:
    std::vector<Row> rows_;
    Actions actions_;
};

} // namespace quendral
