/*
 * Keeps list rows in step with drafts that live elsewhere: a model holds just the ids in row
 * order, and each cell is looked up in the source by id when a view asks for it. A row change
 * moves the id list to its next state with the narrowest signals that fit (removals, insertions or
 * a full reset), then announces the records whose contents changed. The saved and published models
 * share that logic and differ in the record they look up and the roles they offer. Since views
 * read cells again on these signals, the source must already hold the new contents when a change
 * is applied.
 */
#include "QuendralMornex/DraftStore/DraftListModels.h"

#include <QDateTime>
#include <QString>

#include <chrono>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"

namespace quendral {

namespace {

/// Whether `part` is `whole` with some elements left out (ids are unique).
bool draftIDsAreSubsequence(const std::vector<Uuid>& part, const std::vector<Uuid>& whole)
{
    // One greedy pass: for `whole` A B C D, the part B D advances `next` to 2 and matches, while D
    // B stops at 1 and does not. An empty part always matches, so clearing the list counts as a
    // removal.
    std::size_t next = 0;
    for (const auto& id : whole) {
        if (next < part.size() && part[next] == id) ++next;
    }
    return next == part.size();
}

QVariant draftListDate(Date date)
{
    // Anything finer than a millisecond is dropped, and the result is in UTC, so whatever displays
    // it has to convert to local time.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

QVariant draftListText(const std::string& value) { return QString::fromStdString(value); }

} // namespace

int DraftIDListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent must answer 0 or a tree-aware view would find
    // the whole list again under each row.
    return parent.isValid() ? 0 : static_cast<int>(rowIDs_.size());
}

// The pointer reaches into the id vector, so it holds only until the next row change. An invalid
// index has row -1 and gets null here.
const Uuid* DraftIDListModel::rowID(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rowIDs_.size()) return nullptr;
    return &rowIDs_[static_cast<std::size_t>(row)];
}

void DraftIDListModel::applyRowChange(const DraftListRowChange& change)
{
    // Taken before any branch touches the rows, so `countChanged` can be held back when the count
    // ends as it began.
    const std::size_t countBefore = rowIDs_.size();
    const std::vector<Uuid>& next = change.currentIDs;
    if (rowIDs_ == next) {
        // Only contents changed.
    } else if (rowIDs_ == change.previousIDs && draftIDsAreSubsequence(next, rowIDs_)) {
        // Marks the survivors: rows A B C D E with next A D give kept, not, not, kept, not.
        std::vector<bool> kept(rowIDs_.size(), false);
        std::size_t position = 0;
        for (std::size_t index = 0; index < rowIDs_.size(); ++index) {
            if (position < next.size() && next[position] == rowIDs_[index]) {
                kept[index] = true;
                ++position;
            }
        }
        // From the end, so the rows still to remove keep their numbers.
        std::size_t end = rowIDs_.size();
        // In that example row 4 goes first, then rows 1 to 2 as one run, leaving A D after two
        // removals.
        while (end > 0) {
            if (kept[end - 1]) {
                --end;
                continue;
            }
            std::size_t first = end - 1;
            while (first > 0 && !kept[first - 1]) --first;
            // Qt takes an inclusive last row, while `erase` takes an end one past it. The vector
            // may change only between the begin and end calls.
            beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end - 1));
            rowIDs_.erase(rowIDs_.begin() + static_cast<std::ptrdiff_t>(first),
                          rowIDs_.begin() + static_cast<std::ptrdiff_t>(end));
            endRemoveRows();
            end = first;
        }
    } else if (rowIDs_ == change.previousIDs && draftIDsAreSubsequence(rowIDs_, next)) {
        // Rows before `index` already equal `next`, so each insertion lands at its final place.
        // Rows B D becoming A B C D E insert at 0, then 2, then 4.
        std::size_t index = 0;
        while (index < next.size()) {
            if (index < rowIDs_.size() && rowIDs_[index] == next[index]) {
                ++index;
                continue;
            }
            // A run of new ids up to the next id the model already has.
            const Uuid* following = index < rowIDs_.size() ? &rowIDs_[index] : nullptr;
            std::size_t last = index;
            while (last + 1 < next.size() && (!following || next[last + 1] != *following)) ++last;
            beginInsertRows({}, static_cast<int>(index), static_cast<int>(last));
            // Inserting can move the vector's storage, which leaves `following` dangling; it is
            // looked up afresh on each pass.
            rowIDs_.insert(rowIDs_.begin() + static_cast<std::ptrdiff_t>(index),
                           next.begin() + static_cast<std::ptrdiff_t>(index),
                           next.begin() + static_cast<std::ptrdiff_t>(last + 1));
            endInsertRows();
            index = last + 1;
        }
    } else {
        // Reached by a reorder, by additions mixed with removals, and when the model's rows are
        // not the ones the change started from. A reset makes views read everything again, so the
        // changed records need no signal of their own.
        beginResetModel();
        rowIDs_ = next;
        endResetModel();
        if (rowIDs_.size() != countBefore) emit countChanged();
        return;
    }

    // Changed records, announced in runs of neighbouring rows.
    if (!change.changedIDs.empty()) {
        // Works on the rows as they now stand, so changed ids no longer listed are passed over.
        // Changes in rows 1, 2 and 4 give two signals, 1 to 2 and 4 to 4.
        std::size_t row = 0;
        while (row < rowIDs_.size()) {
            if (!change.changedIDs.contains(rowIDs_[row])) {
                ++row;
                continue;
            }
            std::size_t last = row;
            while (last + 1 < rowIDs_.size() && change.changedIDs.contains(rowIDs_[last + 1])) ++last;
            emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(last)), change.changedRoles);
            row = last + 1;
        }
    }
    // Comes after the row signals, so a listener that reads the count finds the finished list.
    if (rowIDs_.size() != countBefore) emit countChanged();
}

// --- Saved drafts ------------------------------------------------------------------

SavedDraftListModel::SavedDraftListModel(const DraftListSource& source, QObject* parent)
    : DraftIDListModel(parent), source_(source)
{
}

QVariant SavedDraftListModel::data(const QModelIndex& index, int role) const
{
    const Uuid* id = rowID(index.row());
    const SavedListingDraft* draft = id ? source_.savedDraftWithID(*id) : nullptr;
    // Covers both a row out of range and an id the source no longer finds; the view gets an empty
    // value.
    if (!draft) return {};
    switch (role) {
    case DraftIDRole: return draftListText(draft->id.uuidString());
    // Shares the title, so a plain Qt view that knows none of the custom roles still shows text.
    case Qt::DisplayRole:
    case TitleRole: return draftListText(draft->listPaneDisplayTitle());
    case IdentifiedItemRole: return draftListText(draft->identifiedItem);
    case ListPriceRole: return draftListText(draft->editorSnapshot.listPrice);
    case SkuRole: return draftListText(draft->editorSnapshot.sku);
    case CategoryPathRole: return draftListText(draft->editorSnapshot.categoryPath);
    case ConditionRole: return draftListText(draft->editorSnapshot.condition);
    case CreatedAtRole: return draftListDate(draft->createdAt);
    // A draft with no save time shows its creation time, so the date is never blank.
    case LastSavedAtRole: return draftListDate(draft->lastSavedAt.value_or(draft->createdAt));
    case PhotoCountRole: return static_cast<int>(draft->images.size());
    case VersionCountRole: return static_cast<int>(draft->versionHistory.size());
    default: return {};
    }
}

QHash<int, QByteArray> SavedDraftListModel::roleNames() const
{
    // Delegates bind to these strings, so renaming one breaks them without a compile error. A new
    // role needs an entry here as well as a case in `data`.
    return {{DraftIDRole, "draftID"},
            {TitleRole, "title"},
            {IdentifiedItemRole, "identifiedItem"},
            {ListPriceRole, "listPrice"},
            {SkuRole, "sku"},
            {CategoryPathRole, "categoryPath"},
            {ConditionRole, "condition"},
            {CreatedAtRole, "createdAt"},
            {LastSavedAtRole, "lastSavedAt"},
            {PhotoCountRole, "photoCount"},
            {VersionCountRole, "versionCount"}};
}

// --- Published history -------------------------------------------------------------

PublishedDraftListModel::PublishedDraftListModel(const DraftListSource& source, QObject* parent)
    : DraftIDListModel(parent), source_(source)
{
}

QVariant PublishedDraftListModel::data(const QModelIndex& index, int role) const
{
    const Uuid* id = rowID(index.row());
    const PublishedDraftRecord* record = id ? source_.publishedDraftWithID(*id) : nullptr;
    // As with saved drafts, a row whose record cannot be found yields an empty value.
    if (!record) return {};
    switch (role) {
    case RecordIDRole: return draftListText(record->id.uuidString());
    case Qt::DisplayRole:
    case TitleRole: return draftListText(record->listPaneDisplayTitle());
    case IdentifiedItemRole: return draftListText(record->identifiedItem);
    case ListPriceRole: return draftListText(record->editorSnapshot.listPrice);
    case SkuRole: return draftListText(record->editorSnapshot.sku);
    case CategoryPathRole: return draftListText(record->editorSnapshot.categoryPath);
    case LastPublishedAtRole: return draftListDate(record->lastPublishedAt);
    // Counts the publish events kept in the record, so one row can stand for several publishes.
    case PublishCountRole: return static_cast<int>(record->publishEvents.size());
    case PhotoCountRole: return static_cast<int>(record->images.size());
    default: return {};
    }
}

QHash<int, QByteArray> PublishedDraftListModel::roleNames() const
{
    // Replaces Qt's default names, so the display role can be reached by number but has no name
    // here.
    return {{RecordIDRole, "recordID"},
            {TitleRole, "title"},
            {IdentifiedItemRole, "identifiedItem"},
            {ListPriceRole, "listPrice"},
            {SkuRole, "sku"},
            {CategoryPathRole, "categoryPath"},
            {LastPublishedAtRole, "lastPublishedAt"},
            {PublishCountRole, "publishCount"},
            {PhotoCountRole, "photoCount"}};
}

} // namespace quendral
