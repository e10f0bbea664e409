#pragma once
// The published history's list as the workspace filters and sorts it: one
// row per record shown, in display order, with what its card draws (its
// texts, its first photo still on disk, whether it is selected or marked).
// The order is worked out once per change by the workspace; rows read the
// record and its photos from the workspace's caches, so drawing and
// scrolling never touch the file system.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftStore/DraftListModels.h"

namespace quendral {

class PublishedDraftCardModel;
class PublishedDraftsWorkspace;

class PublishedHistoryListModel : public DraftIDListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The published drafts workspace owns its list.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RecordIDRole = Qt::UserRole + 1,
        CardModelRole,
        ImageURLRole,
        ImageRotationDegreesRole,
        IsSelectedRole,
        IsMarkedRole,
    };

    /// `workspace` outlives the model.
    explicit PublishedHistoryListModel(const PublishedDraftsWorkspace& workspace, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Moves the rows to `recordIDs`.
    void setRecordIDs(const std::vector<Uuid>& recordIDs);
    /// The records or their photos changed: the cards read them again, and
    /// the cards of records gone are let go.
    void recordsChanged();
    /// Selection or marks changed.
    void marksChanged();
    /// The row of a record; -1 when it is not listed.
    Q_INVOKABLE int rowOf(const QString& recordID) const;

private:
    const PublishedDraftsWorkspace& workspace_;
    /// The cards' texts, made when a row is first drawn.
    mutable std::map<Uuid, PublishedDraftCardModel*> cardModels_;
};

} // namespace quendral
