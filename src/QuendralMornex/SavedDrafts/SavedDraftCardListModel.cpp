#include "QuendralMornex/SavedDrafts/SavedDraftCardListModel.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <utility>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftCardPresenters.h"

namespace quendral {

namespace Card = SavedDraftCardPresenters;

namespace {

/// Where `next` first brings in a row that `previous` lacks while keeping
/// every row of `previous`, in order; `previous.size()` when it brings none
/// in above a listed row, or leaves one out.
std::size_t firstRowPushedDown(const std::vector<Uuid>& previous, const std::vector<Uuid>& next)
{
    std::size_t first = 0;
    while (first < previous.size() && first < next.size() && previous[first] == next[first]) ++first;
    if (first == previous.size()) return first;
    std::size_t kept = first;
    for (std::size_t index = first; index < next.size() && kept < previous.size(); ++index) {
        if (next[index] == previous[kept]) ++kept;
    }
    return kept == previous.size() ? first : previous.size();
}

} // namespace

SavedDraftCardListModel::SavedDraftCardListModel(const SavedDraftCardSource& source, QObject* parent)
    : DraftIDListModel(parent), source_(source)
{
}

QVariant SavedDraftCardListModel::data(const QModelIndex& index, int role) const
{
    const Uuid* id = rowID(index.row());
    if (!id) return {};
    if (role == DraftIDRole) return QString::fromStdString(id->uuidString());
    if (role == IsSelectedRole) return source_.selectedSavedDraftID() == *id;
    if (role == IsMarkedRole) return source_.isMarkedForBulkAction(*id);
    const SavedListingDraft* draft = source_.savedDraftWithID(*id);
    if (!draft) return {};
    switch (role) {
    case TitleTextRole: return QString::fromStdString(Card::titleText(*draft));
    case PriceTextRole: return QString::fromStdString(Card::priceText(*draft));
    case CreatedAtTextRole:
        return QString::fromStdString(date::formatMediumDateShortTime(draft->createdAt, locale::currentLocale()));
    case ReadinessTextRole: return QString::fromStdString(Card::readinessText(source_.liveSavedDraftReadiness(*draft)));
    case IsReadyRole: return source_.liveSavedDraftReadiness(*draft).isReady();
    case IssueCountRole: return static_cast<int>(source_.liveSavedDraftReadiness(*draft).issues.size());
    case PhotoURLRole: {
        const auto cover = Card::coverPhoto(*draft, source_.draftImagesFolder());
        return cover.file ? QUrl::fromLocalFile(QString::fromStdString(cover.file->string())) : QUrl();
    }
    case PhotoUnavailableRole: return Card::coverPhoto(*draft, source_.draftImagesFolder()).isUnavailable;
    case PhotoRotationDegreesRole: return draft->images.empty() ? 0 : draft->images.front().rotationDegrees;
    case ShowsLegacyBadgeRole: return source_.showsLegacyBadge(*draft);
    default: return {};
    }
}

QHash<int, QByteArray> SavedDraftCardListModel::roleNames() const
{
    return {{DraftIDRole, "draftID"},
            {TitleTextRole, "titleText"},
            {PriceTextRole, "priceText"},
            {CreatedAtTextRole, "createdAtText"},
            {ReadinessTextRole, "readinessText"},
            {IsReadyRole, "ready"},
            {IssueCountRole, "issueCount"},
            {PhotoURLRole, "photoURL"},
            {PhotoUnavailableRole, "photoUnavailable"},
            {PhotoRotationDegreesRole, "photoRotationDegrees"},
            {ShowsLegacyBadgeRole, "showsLegacyBadge"},
            {IsSelectedRole, "selected"},
            {IsMarkedRole, "marked"}};
}

void SavedDraftCardListModel::setDraftIDs(const std::vector<Uuid>& draftIDs)
{
    if (draftIDs == rowIDs()) return;
    // Rows first listed before any change of the list are read as it stands
    // now: a change after it is one since this revision.
    if (!readAtListRevision_) readAtListRevision_ = source_.savedDraftsRevision();
    // A row that comes reads its draft as it is now: one look each, with room
    // made once for the thousands that come when the list is first made.
    readRevisions_.reserve(std::max(readRevisions_.size(), draftIDs.size()));
    for (const Uuid& id : draftIDs) {
        const auto [read, first] = readRevisions_.try_emplace(id, 0);
        if (first) read->second = source_.savedDraftRevision(id);
    }
    // One row stays through the first step: a list view left with no rows
    // lets go of its cards for good, not for reuse.
    const std::size_t pushed = shownFromTop_ ? std::max<std::size_t>(firstRowPushedDown(rowIDs(), draftIDs), 1)
                                             : rowIDs().size();
    if (pushed < rowIDs().size()) {
        const std::vector<Uuid> kept(rowIDs().begin(), rowIDs().begin() + static_cast<std::ptrdiff_t>(pushed));
        applyRowChange({.previousIDs = rowIDs(), .currentIDs = kept, .changedIDs = {}});
        emit draftIDsChanged();
    }
    applyRowChange({.previousIDs = rowIDs(), .currentIDs = draftIDs, .changedIDs = {}});
    emit draftIDsChanged();
}

void SavedDraftCardListModel::setShownFromTop(bool value)
{
    if (value == shownFromTop_) return;
    shownFromTop_ = value;
    emit shownFromTopChanged();
}

void SavedDraftCardListModel::draftsChanged()
{
    const std::optional<std::uint64_t> since = std::exchange(readAtListRevision_, source_.savedDraftsRevision());
    // An autosave changes one draft: its row alone is read again, where a
    // pass over every row would look up each row's revision.
    if (const std::optional<Uuid> alone = since ? source_.savedDraftChangedAloneSince(*since) : std::nullopt) {
        readRevisions_.insert_or_assign(*alone, source_.savedDraftRevision(*alone));
        rowsChanged({*alone}, {});
        return;
    }
    std::set<Uuid> changed;
    for (const Uuid& id : rowIDs()) {
        const std::uint64_t revision = source_.savedDraftRevision(id);
        const auto [read, first] = readRevisions_.try_emplace(id, revision);
        // Revision 0: the store keeps no count for the draft, so nothing proves the row current.
        if (first || read->second != revision || revision == 0) changed.insert(id);
        read->second = revision;
    }
    rowsChanged(changed, {});
}

void SavedDraftCardListModel::readinessChanged(const std::set<Uuid>& draftIDs)
{
    rowsChanged(draftIDs, {ReadinessTextRole, IsReadyRole, IssueCountRole});
}

void SavedDraftCardListModel::rowsChanged(const std::set<Uuid>& draftIDs, const QList<int>& roles)
{
    if (draftIDs.empty()) return;
    const auto& ids = rowIDs();
    std::size_t row = 0;
    while (row < ids.size()) {
        if (!draftIDs.contains(ids[row])) {
            ++row;
            continue;
        }
        std::size_t last = row;
        while (last + 1 < ids.size() && draftIDs.contains(ids[last + 1])) ++last;
        emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(last)), roles);
        row = last + 1;
    }
}

void SavedDraftCardListModel::legacyBadgesChanged()
{
    if (count() > 0) emit dataChanged(index(0), index(count() - 1), {ShowsLegacyBadgeRole});
}

void SavedDraftCardListModel::marksChanged(const std::set<Uuid>& draftIDs)
{
    rowsChanged(draftIDs, {IsSelectedRole, IsMarkedRole});
}

int SavedDraftCardListModel::rowOf(const QString& draftID) const
{
    const auto id = Uuid::parse(draftID.toStdString());
    if (!id) return -1;
    const auto& ids = rowIDs();
    for (std::size_t row = 0; row < ids.size(); ++row) {
        if (ids[row] == *id) return static_cast<int>(row);
    }
    return -1;
}

} // namespace quendral
