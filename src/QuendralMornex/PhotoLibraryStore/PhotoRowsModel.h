#pragma once
// The rows of the photo library as a list the row views scroll: one item per
// row, in run order, with the row's place in the run queue and its last run
// result. A run changes one row at a time, and only that row's item is
// announced. A row moved to another place is announced as that move, and
// the same rows changed in place as changed items, so the views keep their
// delegates (a group being dragged keeps its drag); any other new list of
// rows resets the model. The model reads the rows through `PhotoRowsSource`,
// which the photo library implements, and the library tells it of each
// change, so the model needs nothing else of the library.

#include <QAbstractListModel>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// What the rows model reads: the rows in run order and their run state.
class PhotoRowsSource {
public:
    virtual ~PhotoRowsSource() = default;
    virtual const std::vector<ImageRow>& rows() const = 0;
    /// Each row's place in `rows()`.
    virtual const std::map<Uuid, std::size_t>& rowIndexByID() const = 0;
    virtual const std::map<Uuid, RowQueueStatus>& rowQueueStatusByRowID() const = 0;
    virtual const std::map<Uuid, RowRunResult>& rowRunResultsByRowID() const = 0;
};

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

    /// `source` outlives the model and calls the change members below.
    explicit PhotoRowsModel(const PhotoRowsSource& source, QObject* parent = nullptr);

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

    /// The source's rows are new: a move, changed items or a reset.
    void rowsChanged();
    /// One row's run state changed.
    void rowRunStateChanged(const Uuid& rowID);
    /// Every row's run state may have changed.
    void allRunStatesChanged();

private:
    const PhotoRowsSource& source_;
    /// The rows' ids as last announced.
    std::vector<Uuid> ids_;
};

} // namespace quendral
