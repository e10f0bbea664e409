#pragma once
// The draft queue's cards as the list pane shows them: one row per prepared
// listing entry, in the queue's display order, with everything a card draws
// as roles. The entries come ready-made from the card refresh (title, price,
// readiness), so drawing and scrolling judge nothing; a republished list
// announces only the rows whose entry changed, and a selection or mark change
// only the rows' flags.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftStore/DraftListModels.h"
#include "QuendralMornex/MainViewState/SharedCache.h"
#include "QuendralMornex/PostRunResults/PostRunResultsModels.h"

namespace quendral {

class DraftQueueWorkspace;

class PostRunListingEntriesModel : public DraftIDListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The draft queue owns its cards.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RowIDRole = Qt::UserRole + 1,
        TitleTextRole,
        PriceTextRole,
        RunAtTextRole,
        ReadinessKindRole,
        ReadinessTextRole,
        ImageURLRole,
        ImageRotationDegreesRole,
        IsSelectedRole,
        IsMarkedRole,
        IsMarkableRole,
        PublishQueueStatusRole,
    };

    /// `workspace` outlives the model.
    explicit PostRunListingEntriesModel(const DraftQueueWorkspace& workspace, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The card refresh published `entries`.
    void setEntries(const SharedCache<std::vector<PostRunListingEntry>>& entries);
    /// The selection, the marks or the publish states changed.
    void flagsChanged();
    const PostRunListingEntry* entry(int row) const;
    /// The row of a card; -1 when it is not listed.
    Q_INVOKABLE int rowOf(const QString& rowID) const;

private:
    const DraftQueueWorkspace& workspace_;
    SharedCache<std::vector<PostRunListingEntry>> entries_;
    // Rows find their entry by id, so the model reads right while rows move.
    std::map<Uuid, std::size_t> entryIndexByRowID_;
};

} // namespace quendral
