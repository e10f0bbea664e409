#pragma once
// The draft queue's cards as the list pane shows them: one row per prepared
// listing entry, in the queue's display order, with everything a card draws
// as roles. The entries come ready-made from the card refresh (title, price,
// readiness), so drawing and scrolling judge nothing; a republished list
// announces only the rows whose entry changed, and of those only the values
// that moved, and a selection or mark change only the rows' flags. What a card shows besides its entry it reads through
// `PostRunListingCardSource`, which the draft queue implements.

#include <QObject>
#include <QString>
#include <QUrl>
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

/// What a card shows besides its entry.
class PostRunListingCardSource {
public:
    virtual ~PostRunListingCardSource() = default;
    virtual bool isSelected(const Uuid& rowID) const = 0;
    virtual bool isMarked(const Uuid& rowID) const = 0;
    /// "", "queued", "publishing" or "failed".
    virtual QString publishQueueStatusText(const Uuid& rowID) const = 0;
    /// Why the row's last save left it in the queue ("Not saved: ..."); empty otherwise.
    virtual QString unsavedReasonText(const Uuid& rowID) const = 0;
    /// Empty without a photo the card can show.
    virtual QUrl previewImageURL(const PostRunListingEntry& entry) const = 0;
    virtual QString runAtText(const PostRunListingEntry& entry) const = 0;
    /// "checking", "ready" or "notReady".
    virtual QString readinessKind(const PostRunListingEntry& entry) const = 0;
    virtual QString readinessText(const PostRunListingEntry& entry) const = 0;
};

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
        UnsavedReasonRole,
    };

    /// `source` outlives the model.
    explicit PostRunListingEntriesModel(const PostRunListingCardSource& source, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The card refresh published `entries`.
    void setEntries(const SharedCache<std::vector<PostRunListingEntry>>& entries);
    /// The selection, the marks, the publish states or why rows stay unsaved changed.
    void flagsChanged();
    const PostRunListingEntry* entry(int row) const;
    /// The row of a card; -1 when it is not listed.
    Q_INVOKABLE int rowOf(const QString& rowID) const;

private:
    QVariant roleValue(const PostRunListingEntry& card, int role) const;

    const PostRunListingCardSource& source_;
    SharedCache<std::vector<PostRunListingEntry>> entries_;
    // Rows find their entry by id, so the model reads right while rows move.
    std::map<Uuid, std::size_t> entryIndexByRowID_;
};

} // namespace quendral
