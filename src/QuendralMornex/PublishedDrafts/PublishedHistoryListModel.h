#pragma once
// The published history's list as the workspace filters and sorts it: one
// row per record shown, in display order, with what its card draws (its
// texts, its first photo still on disk, whether it is selected or marked).
// The order is worked out once per change by the workspace; rows read the
// record and its photos from the workspace's caches, so drawing and
// scrolling never touch the file system. The rows read through
// `PublishedHistorySource`, which the workspace implements.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftStore/DraftListModels.h"

namespace quendral {

class PublishedDraftCardModel;
struct PublishedDraftRecord;
struct SavedDraftImage;

/// What a row reads by record id: the record, its photos on disk as last
/// looked at, the selection and marks, and where the photos lie.
class PublishedHistorySource {
public:
    virtual ~PublishedHistorySource() = default;
    /// Null when there is no record with the id.
    virtual const PublishedDraftRecord* publishedDraftWithID(const Uuid& id) const = 0;
    virtual const std::vector<SavedDraftImage>& publishedDraftImages(const Uuid& id) const = 0;
    virtual const std::filesystem::path& imagesFolder() const = 0;
    virtual const std::optional<Uuid>& selectedRecordID() const = 0;
    virtual bool isMarkedForBulkAction(const Uuid& id) const = 0;
};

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

    /// `source` outlives the model.
    explicit PublishedHistoryListModel(const PublishedHistorySource& source, QObject* parent = nullptr);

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
    const PublishedHistorySource& source_;
    /// The cards' texts, made when a row is first drawn.
    mutable std::map<Uuid, PublishedDraftCardModel*> cardModels_;
};

} // namespace quendral
