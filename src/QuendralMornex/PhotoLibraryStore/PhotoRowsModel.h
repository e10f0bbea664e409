#pragma once
// The rows of the photo library as a list the row views scroll: one item per
// row, in run order, with the row's place in the run queue and its last run
// result. A run changes one row at a time, and only that row's item is
// announced. A row moved to another place is announced as that move, and
// the same rows changed in place as changed items, so the views keep their
// delegates (a group being dragged keeps its drag); any other new list of
// rows resets the model.

#include <QAbstractListModel>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

class PhotoLibraryStore;

class PhotoRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The photo library owns it.")

public:
    enum Role {
        RowIDRole = Qt::UserRole + 1,
        PhotoCountRole,
        /// "queued", "running", "completed", "failed"; empty before a run.
        QueueStatusRole,
        /// "success" or "failed"; empty without a result.
        RunStatusRole,
        IdentifiedItemRole,
    };

    /// Follows the library's changes for as long as it lives.
    explicit PhotoRowsModel(const PhotoLibraryStore& library, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// One row moved, in the terms of beginMoveRows: the row at `from` goes
    /// before the row at `destination` of the old list.
    struct SingleMove {
        int from = 0;
        int destination = 0;
        friend bool operator==(const SingleMove&, const SingleMove&) = default;
    };
    /// The one move that turns `before` into `after`; nothing when the lists
    /// are equal or differ in any other way.
    static std::optional<SingleMove> singleMove(const std::vector<Uuid>& before, const std::vector<Uuid>& after);

private:
    /// The library's rows are new: a move, changed items or a reset.
    void rowsChanged();
    /// One row's run state changed.
    void rowRunStateChanged(const Uuid& rowID);
    /// Every row's run state may have changed.
    void allRunStatesChanged();

    const PhotoLibraryStore& library_;
    /// The rows' ids as last announced.
    std::vector<Uuid> ids_;
};

} // namespace quendral
