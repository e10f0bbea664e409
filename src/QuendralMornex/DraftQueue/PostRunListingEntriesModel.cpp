#include "QuendralMornex/DraftQueue/PostRunListingEntriesModel.h"

#include <set>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"

#include "QuendralWorkflowCore/DraftLists/PostRunListingEntryRules.h"

namespace quendral {

PostRunListingEntriesModel::PostRunListingEntriesModel(const PostRunListingCardSource& source, QObject* parent)
    : DraftIDListModel(parent), source_(source)
{
}

const PostRunListingEntry* PostRunListingEntriesModel::entry(int row) const
{
    const Uuid* id = rowID(row);
    if (!id) return nullptr;
    const auto found = entryIndexByRowID_.find(*id);
    return found == entryIndexByRowID_.end() ? nullptr : &(*entries_)[found->second];
}

QVariant PostRunListingEntriesModel::data(const QModelIndex& index, int role) const
{
    const PostRunListingEntry* card = entry(index.row());
    return card ? roleValue(*card, role) : QVariant();
}

QVariant PostRunListingEntriesModel::roleValue(const PostRunListingEntry& card, int role) const
{
    switch (role) {
    case RowIDRole: return QString::fromStdString(card.rowID.uuidString());
    case TitleTextRole: return QString::fromStdString(card.titleText);
    case PriceTextRole:
        return QString::fromStdString(PostRunListingEntryRules::cardPriceText(card.result, card.priceText));
    case RunAtTextRole: return source_.runAtText(card);
    case ReadinessKindRole: return source_.readinessKind(card);
    case ReadinessTextRole: return source_.readinessText(card);
    case ImageURLRole: return source_.previewImageURL(card);
    case ImageRotationDegreesRole:
        return card.previewImage ? SavedDraftImage::normalizedRotation(card.previewImage->rotationDegrees) : 0;
    case IsSelectedRole: return source_.isSelected(card.rowID);
    case IsMarkedRole: return source_.isMarked(card.rowID);
    case IsMarkableRole: return card.result.status == RowRunStatus::success;
    case PublishQueueStatusRole: return source_.publishQueueStatusText(card.rowID);
    case UnsavedReasonRole: return source_.unsavedReasonText(card.rowID);
    default: return {};
    }
}

QHash<int, QByteArray> PostRunListingEntriesModel::roleNames() const
{
    return {
        {RowIDRole, "rowId"},
        {TitleTextRole, "titleText"},
        {PriceTextRole, "priceText"},
        {RunAtTextRole, "runAtText"},
        {ReadinessKindRole, "readinessKind"},
        {ReadinessTextRole, "readinessText"},
        {ImageURLRole, "imageUrl"},
        {ImageRotationDegreesRole, "imageRotationDegrees"},
        {IsSelectedRole, "isSelected"},
        {IsMarkedRole, "isMarked"},
        {IsMarkableRole, "isMarkable"},
        {PublishQueueStatusRole, "publishQueueStatus"},
        {UnsavedReasonRole, "unsavedReason"},
    };
}

void PostRunListingEntriesModel::setEntries(const SharedCache<std::vector<PostRunListingEntry>>& entries)
{
    if (entries == entries_) return;
    std::map<Uuid, const PostRunListingEntry*> previous;
    for (const PostRunListingEntry& card : *entries_) previous.emplace(card.rowID, &card);
    DraftListRowChange change;
    change.previousIDs = rowIDs();
    std::map<Uuid, std::size_t> index;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const PostRunListingEntry& card = (*entries)[i];
        change.currentIDs.push_back(card.rowID);
        index.emplace(card.rowID, i);
        const auto before = previous.find(card.rowID);
        if (before == previous.end() || *before->second == card) continue;
        // A card is told only the values that moved: a delegate rewrites each
        // role it is told of, and every text it rewrites is a fresh script
        // string, so a title key would otherwise rewrite every text of its card.
        // The flags follow the selection and marks, not the entry.
        bool moved = false;
        for (int role = TitleTextRole; role <= IsMarkableRole; ++role) {
            if (role == IsSelectedRole || role == IsMarkedRole) continue;
            if (roleValue(*before->second, role) == roleValue(card, role)) continue;
            moved = true;
            if (!change.changedRoles.contains(role)) change.changedRoles.push_back(role);
        }
        if (moved) change.changedIDs.insert(card.rowID);
    }
    // The new entries are in place before any row moves; rows removed meanwhile read nothing.
    entries_ = entries;
    entryIndexByRowID_ = std::move(index);
    applyRowChange(change);
}

void PostRunListingEntriesModel::flagsChanged()
{
    if (rowCount() == 0) return;
    emit dataChanged(this->index(0), this->index(rowCount() - 1),
                     {IsSelectedRole, IsMarkedRole, PublishQueueStatusRole, UnsavedReasonRole});
}

int PostRunListingEntriesModel::rowOf(const QString& rowID) const
{
    const auto id = Uuid::parse(rowID.toStdString());
    if (!id) return -1;
    const std::vector<Uuid>& ids = rowIDs();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == *id) return static_cast<int>(i);
    }
    return -1;
}

} // namespace quendral
