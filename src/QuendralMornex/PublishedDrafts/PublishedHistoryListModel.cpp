/*
 * Serves the published history as list rows that hold only ids; the content for a role is fetched
 * from the source when a view asks for it. Card models are made on first request and kept per id,
 * so a row gives the same object each time. The owner sets the ids first, then calls
 * recordsChanged or marksChanged for changes that leave the rows in place.
 */
#include "QuendralMornex/PublishedDrafts/PublishedHistoryListModel.h"

#include <QString>
#include <QUrl>

#include "QuendralMornex/Components/PublishedDraftCardModel.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"

namespace quendral {

PublishedHistoryListModel::PublishedHistoryListModel(const PublishedHistorySource& source, QObject* parent)
    : DraftIDListModel(parent), source_(source)
{
}

QVariant PublishedHistoryListModel::data(const QModelIndex& index, int role) const
{
    const Uuid* id = rowID(index.row());
    if (!id) return {};
    switch (role) {
    case RecordIDRole: return QString::fromStdString(id->uuidString());
    case CardModelRole: {
        const PublishedDraftRecord* record = source_.publishedDraftWithID(*id);
        if (!record) return {};
        // An id not seen before gets a null entry here, which the next lines fill. The model is
        // the card's parent and so owns it; the const_cast is needed because data is const.
        auto& card = cardModels_[*id];
        if (!card) {
            card = new PublishedDraftCardModel(const_cast<PublishedHistoryListModel*>(this));
            card->setDraft(*record);
        }
        return QVariant::fromValue(static_cast<QObject*>(card));
    }
    case ImageURLRole: {
        const auto& images = source_.publishedDraftImages(*id);
        // A record without photos on disk, or whose first photo yields no file, gives an empty
        // URL.
        if (images.empty()) return QUrl();
        const auto file = PublishedDraftDetailPresenters::imageFile(images.front(), source_.imagesFolder());
        return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())) : QUrl();
    }
    case ImageRotationDegreesRole: {
        const auto& images = source_.publishedDraftImages(*id);
        return images.empty() ? 0 : images.front().rotationDegrees;
    }
    case IsSelectedRole: return source_.selectedRecordID() == *id;
    case IsMarkedRole: return source_.isMarkedForBulkAction(*id);
    default: return {};
    }
}

QHash<int, QByteArray> PublishedHistoryListModel::roleNames() const
{
    return {{RecordIDRole, "recordID"},   {CardModelRole, "cardModel"},
            {ImageURLRole, "photoURL"},   {ImageRotationDegreesRole, "photoRotationDegrees"},
            {IsSelectedRole, "selected"}, {IsMarkedRole, "marked"}};
}

void PublishedHistoryListModel::setRecordIDs(const std::vector<Uuid>& recordIDs)
{
    // Order counts: A, B against B, A is a change. An equal list returns early, so views see no
    // row changes.
    if (recordIDs == rowIDs()) return;
    applyRowChange({.previousIDs = rowIDs(), .currentIDs = recordIDs, .changedIDs = {}});
}

// Walks the cards made so far, not the rows, so cards of records a filter hides are kept up to
// date too.
void PublishedHistoryListModel::recordsChanged()
{
    for (auto entry = cardModels_.begin(); entry != cardModels_.end();) {
        const PublishedDraftRecord* record = source_.publishedDraftWithID(entry->first);
        if (!record) {
            // Deleted later, because a delegate may still be using the card during the current
            // event.
            entry->second->deleteLater();
            entry = cardModels_.erase(entry);
            continue;
        }
        if (!(entry->second->draft() == *record)) entry->second->setDraft(*record);
        ++entry;
    }
    // The card objects stay the same, so only the photo roles are announced. An empty list has no
    // last row to name, hence the count check.
    if (count() > 0) emit dataChanged(index(0), index(count() - 1), {ImageURLRole, ImageRotationDegreesRole});
}

void PublishedHistoryListModel::marksChanged()
{
    if (count() > 0) emit dataChanged(index(0), index(count() - 1), {IsSelectedRole, IsMarkedRole});
}

// Gives -1 both for text that is no valid id and for a record not listed.
int PublishedHistoryListModel::rowOf(const QString& recordID) const
{
    const auto id = Uuid::parse(recordID.toStdString());
    if (!id) return -1;
    const auto& ids = rowIDs();
    for (std::size_t row = 0; row < ids.size(); ++row) {
        if (ids[row] == *id) return static_cast<int>(row);
    }
    return -1;
}

} // namespace quendral
