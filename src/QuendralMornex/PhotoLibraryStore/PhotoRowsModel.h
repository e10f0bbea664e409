#pragma once
// The rows of the photo library as a list the row views scroll: one item per
// row, in run order, with the row's place in the run queue and its last run
// result. A run changes one row at a time, and only that row's item is
// announced; a new list of rows resets the model.

#include <QAbstractListModel>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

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

private:
    /// One row's run state changed.
    void rowRunStateChanged(const Uuid& rowID);
    /// Every row's run state may have changed.
    void allRunStatesChanged();

    const PhotoLibraryStore& library_;
};

} // namespace quendral
