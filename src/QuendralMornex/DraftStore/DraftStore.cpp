#include "QuendralMornex/DraftStore/DraftStore.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/PostRunDraftSaveCoordinator.h"

namespace quendral {

namespace {

template <class Record>
std::vector<Uuid> draftStoreIDs(const std::vector<Record>& records)
{
    std::vector<Uuid> ids;
    ids.reserve(records.size());
    for (const auto& record : records) ids.push_back(record.id);
    return ids;
}

} // namespace

DraftStore::DraftStore(DraftStoreRoot& root, QObject* parent)
    : QObject(parent),
      savedDraftModel_(new SavedDraftListModel(*this, this)),
      publishedDraftModel_(new PublishedDraftListModel(*this, this)),
      root_(root),
      files_(root, *this)
{
}

std::vector<Uuid> DraftStore::savedDraftIDs() const { return draftStoreIDs(savedDrafts_); }

const std::map<Uuid, std::size_t>& DraftStore::savedDraftSourcePlaces() const
{
    if (!savedDraftSourcePlaces_) {
        std::vector<Uuid> sourceRowIDs;
        sourceRowIDs.reserve(savedDrafts_.size());
        for (const auto& draft : savedDrafts_) sourceRowIDs.push_back(draft.sourceRowID);
        savedDraftSourcePlaces_ = PostRunDraftSaveCoordinator::savedDraftSourcePlaces(sourceRowIDs);
    }
    return *savedDraftSourcePlaces_;
}

void DraftStore::setSavedDrafts(std::vector<SavedListingDraft> value)
{
    DraftListRowChange change{.previousIDs = savedDraftIDs(), .currentIDs = draftStoreIDs(value), .changedIDs = {}};
    std::unordered_map<Uuid, KeptSavedDraft> kept;
    kept.reserve(value.size());
    // The photo names counted change by the drafts that changed, unless an id repeats on either side.
    bool countsEachChange = savedDraftIndexByID_.size() == savedDrafts_.size();
    for (const auto& draft : value) {
        if (kept.contains(draft.id)) {
            countsEachChange = false;
            continue;
        }
        const SavedListingDraft* previous = savedDraftWithID(draft.id);
        const auto found = keptSavedDraftByID_.find(draft.id);
        const bool same = previous && *previous == draft;
        if (!same && countsEachChange) {
            if (previous) storedPhotoNameCounts_.remove(*previous);
            storedPhotoNameCounts_.add(draft);
        }
        if (same && found != keptSavedDraftByID_.end()) {
            kept.emplace(draft.id, std::move(found->second));
        } else {
            kept.emplace(draft.id,
                         KeptSavedDraft{.revision = nextSavedDraftRevision_++, .text = nullptr, .place = std::nullopt});
            if (previous) change.changedIDs.insert(draft.id);
        }
    }
    if (countsEachChange) {
        for (const SavedListingDraft& draft : savedDrafts_) {
            if (!kept.contains(draft.id)) storedPhotoNameCounts_.remove(draft);
        }
    }
    for (const auto& [id, entry] : keptSavedDraftByID_) {
        if (!kept.contains(id)) savedDraftIDsTakenOut_.push_back(id);
    }
    keptSavedDraftByID_ = std::move(kept);
    savedDraftsWithoutFileText_.clear();
    for (const auto& [id, entry] : keptSavedDraftByID_) noteSavedDraftFileText(id, entry);
    savedDrafts_ = std::move(value);
    if (!countsEachChange) countStoredPhotoNamesAgain();
    finishSavedDraftsChange(std::move(change));
}

void DraftStore::replaceSavedDraft(std::size_t index, SavedListingDraft draft)
{
    if (index >= savedDrafts_.size()) return;
    DraftListRowChange change{.previousIDs = {}, .currentIDs = {}, .changedIDs = {}};
    const bool sameID = savedDrafts_[index].id == draft.id;
    if (!sameID) {
        change.previousIDs = savedDraftIDs();
        forgetKeptSavedDraft(savedDrafts_[index].id);
    }
    bumpSavedDraftRevision(draft.id);
    change.changedIDs.insert(draft.id);
    if (savedDrafts_[index].sourceRowID != draft.sourceRowID) savedDraftSourcePlaces_.reset();
    storedPhotoNameCounts_.remove(savedDrafts_[index]);
    storedPhotoNameCounts_.add(draft);
    savedDrafts_[index] = std::move(draft);
    if (sameID) {
        ++savedDraftsRevision_;
        savedDraftChangedAlone_ = savedDrafts_[index].id;
        savedDraftModel_->applyRowChange(
            {.previousIDs = {}, .currentIDs = savedDraftModel_->rowIDs(), .changedIDs = std::move(change.changedIDs)});
        emit savedDraftsChanged();
        return;
    }
    change.currentIDs = savedDraftIDs();
    finishSavedDraftsChange(std::move(change));
}

std::vector<DraftStore::PlacedSavedDraft> DraftStore::removeSavedDrafts(const std::set<Uuid>& ids)
{
    std::vector<PlacedSavedDraft> removed;
    if (ids.empty()) return removed;
    DraftListRowChange change{.previousIDs = savedDraftIDs(), .currentIDs = {}, .changedIDs = {}};
    std::vector<SavedListingDraft> kept;
    kept.reserve(savedDrafts_.size());
    for (std::size_t index = 0; index < savedDrafts_.size(); ++index) {
        if (ids.contains(savedDrafts_[index].id)) {
            removed.emplace_back(index, std::move(savedDrafts_[index]));
        } else {
            kept.push_back(std::move(savedDrafts_[index]));
        }
    }
    savedDrafts_ = std::move(kept);
    if (removed.empty()) return removed;
    for (const auto& [index, draft] : removed) {
        forgetKeptSavedDraft(draft.id);
        storedPhotoNameCounts_.remove(draft);
    }
    change.currentIDs = savedDraftIDs();
    finishSavedDraftsChange(std::move(change));
    return removed;
}

void DraftStore::insertSavedDrafts(std::vector<PlacedSavedDraft> drafts)
{
    if (drafts.empty()) return;
    DraftListRowChange change{.previousIDs = savedDraftIDs(), .currentIDs = {}, .changedIDs = {}};
    for (auto& [index, draft] : drafts) {
        bumpSavedDraftRevision(draft.id);
        storedPhotoNameCounts_.add(draft);
        const std::size_t place = std::min(index, savedDrafts_.size());
        savedDrafts_.insert(savedDrafts_.begin() + static_cast<std::ptrdiff_t>(place), std::move(draft));
    }
    change.currentIDs = savedDraftIDs();
    finishSavedDraftsChange(std::move(change));
}

void DraftStore::sortSavedDraftsNewestFirst()
{
    if (std::is_sorted(
            savedDrafts_.begin(), savedDrafts_.end(),
            [](const SavedListingDraft& a, const SavedListingDraft& b) { return a.createdAt > b.createdAt; }))
        return;
    DraftListRowChange change{.previousIDs = savedDraftIDs(), .currentIDs = {}, .changedIDs = {}};
    std::stable_sort(savedDrafts_.begin(), savedDrafts_.end(),
                     [](const SavedListingDraft& a, const SavedListingDraft& b) { return a.createdAt > b.createdAt; });
    change.currentIDs = savedDraftIDs();
    finishSavedDraftsChange(std::move(change));
}

void DraftStore::orderSavedDrafts(const std::vector<Uuid>& ids)
{
    DraftListRowChange change{.previousIDs = savedDraftIDs(), .currentIDs = {}, .changedIDs = {}};
    std::map<Uuid, std::size_t> rank;
    for (const auto& id : ids) rank.try_emplace(id, rank.size());
    std::stable_sort(savedDrafts_.begin(), savedDrafts_.end(),
                     [&rank](const SavedListingDraft& a, const SavedListingDraft& b) {
                         const auto ra = rank.find(a.id);
                         const auto rb = rank.find(b.id);
                         const std::size_t left = ra == rank.end() ? rank.size() : ra->second;
                         const std::size_t right = rb == rank.end() ? rank.size() : rb->second;
                         return left < right;
                     });
    change.currentIDs = savedDraftIDs();
    if (change.currentIDs == change.previousIDs) return;
    finishSavedDraftsChange(std::move(change));
}

void DraftStore::countStoredPhotoNamesAgain()
{
    storedPhotoNameCounts_.clear();
    for (const SavedListingDraft& draft : savedDrafts_) storedPhotoNameCounts_.add(draft);
    for (const PublishedDraftRecord& record : publishedDrafts_) storedPhotoNameCounts_.add(record);
}

void DraftStore::finishSavedDraftsChange(DraftListRowChange change)
{
    ++savedDraftsRevision_;
    savedDraftChangedAlone_.reset();
    savedDraftSourcePlaces_.reset();
    savedDraftIndexByID_.clear();
    for (std::size_t index = 0; index < savedDrafts_.size(); ++index) {
        savedDraftIndexByID_.try_emplace(savedDrafts_[index].id, index);
    }
    savedDraftModel_->applyRowChange(change);
    emit savedDraftsChanged();
}

std::uint64_t DraftStore::bumpSavedDraftRevision(const Uuid& id)
{
    const std::uint64_t revision = nextSavedDraftRevision_++;
    keptSavedDraftByID_.insert_or_assign(id,
                                         KeptSavedDraft{.revision = revision, .text = nullptr, .place = std::nullopt});
    savedDraftsWithoutFileText_.insert(id);
    return revision;
}

void DraftStore::noteSavedDraftFileText(const Uuid& id, const KeptSavedDraft& kept)
{
    if (kept.text || kept.place) {
        savedDraftsWithoutFileText_.erase(id);
    } else {
        savedDraftsWithoutFileText_.insert(id);
    }
}

void DraftStore::forgetKeptSavedDraft(const Uuid& id)
{
    if (keptSavedDraftByID_.erase(id) == 0) return;
    savedDraftsWithoutFileText_.erase(id);
    savedDraftIDsTakenOut_.push_back(id);
}

std::uint64_t DraftStore::savedDraftRevision(const Uuid& id) const
{
    const auto found = keptSavedDraftByID_.find(id);
    return found == keptSavedDraftByID_.end() ? 0 : found->second.revision;
}

std::shared_ptr<const std::string> DraftStore::encodedSavedDraft(const Uuid& id) const
{
    const auto found = keptSavedDraftByID_.find(id);
    return found == keptSavedDraftByID_.end() ? nullptr : found->second.text;
}

void DraftStore::keepEncodedSavedDraft(const Uuid& id, std::uint64_t revision, std::shared_ptr<const std::string> text)
{
    const auto found = keptSavedDraftByID_.find(id);
    if (revision == 0 || found == keptSavedDraftByID_.end() || found->second.revision != revision) return;
    found->second.text = std::move(text);
    noteSavedDraftFileText(id, found->second);
}

std::optional<SavedDraftFilePlace> DraftStore::savedDraftFilePlace(const Uuid& id) const
{
    const auto found = keptSavedDraftByID_.find(id);
    return found == keptSavedDraftByID_.end() ? std::nullopt : found->second.place;
}

bool DraftStore::hasSavedDraftFileText(const Uuid& id) const
{
    const auto found = keptSavedDraftByID_.find(id);
    return found != keptSavedDraftByID_.end() && (found->second.text || found->second.place);
}

void DraftStore::keepSavedDraftFilePlaces(std::optional<FileIdentity> file,
                                          const std::vector<SavedDraftFilePlaceAt>& places)
{
    // Every place kept lay in the old file. A draft that moves from its old
    // place to its new one never passes through the drafts to encode.
    std::vector<std::pair<const Uuid*, const KeptSavedDraft*>> unplaced;
    for (auto& [id, kept] : keptSavedDraftByID_) {
        if (!kept.place) continue;
        kept.place.reset();
        if (!kept.text) unplaced.emplace_back(&id, &kept);
    }
    savedDraftsFile_ = std::move(file);
    if (savedDraftsFile_) {
        for (const SavedDraftFilePlaceAt& at : places) {
            const auto found = keptSavedDraftByID_.find(at.id);
            if (at.revision == 0 || found == keptSavedDraftByID_.end() || found->second.revision != at.revision)
                continue;
            found->second.place = at.place;
            found->second.text.reset();
            if (!savedDraftsWithoutFileText_.empty()) savedDraftsWithoutFileText_.erase(at.id);
        }
    }
    for (const auto& [id, kept] : unplaced) {
        if (!kept->place) savedDraftsWithoutFileText_.insert(*id);
    }
}

void DraftStore::setPublishedDrafts(std::vector<PublishedDraftRecord> value)
{
    DraftListRowChange change{
        .previousIDs = draftStoreIDs(publishedDrafts_), .currentIDs = draftStoreIDs(value), .changedIDs = {}};
    for (const auto& record : value) {
        const PublishedDraftRecord* previous = publishedDraftWithID(record.id);
        if (previous && !(*previous == record)) change.changedIDs.insert(record.id);
    }
    if (!change.changedIDs.empty() || change.previousIDs != change.currentIDs) ++publishedDraftsRevision_;
    for (const PublishedDraftRecord& record : publishedDrafts_) storedPhotoNameCounts_.remove(record);
    for (const PublishedDraftRecord& record : value) storedPhotoNameCounts_.add(record);
    publishedDrafts_ = std::move(value);
    publishedDraftIndexByID_.clear();
    for (std::size_t index = 0; index < publishedDrafts_.size(); ++index) {
        publishedDraftIndexByID_.try_emplace(publishedDrafts_[index].id, index);
    }
    publishedDraftModel_->applyRowChange(change);
    emit publishedDraftsChanged();
}

void DraftStore::setLatestDraftUploadLogPathByDraftID(std::map<Uuid, std::string> value)
{
    latestDraftUploadLogPathByDraftID_ = std::move(value);
    emit latestDraftUploadLogPathByDraftIDChanged();
}

void DraftStore::setCachedDraftCategoryFieldCatalog(std::optional<EbayCategoryFieldCatalogSnapshot> value)
{
    cachedDraftCategoryFieldCatalog_ = std::move(value);
    emit cachedDraftCategoryFieldCatalogChanged();
}

void DraftStore::setCachedDraftCategoryEditMetadataByCategoryID(std::map<std::string, DraftCategoryEditMetadata> value)
{
    cachedDraftCategoryEditMetadataByCategoryID_ = std::move(value);
    emit cachedDraftCategoryEditMetadataByCategoryIDChanged();
}

void DraftStore::announceStoredDraftCategoryMetadata(const std::string& categoryID)
{
    const std::string id = text::trimmed(categoryID);
    if (!id.empty()) emit draftCategoryMetadataStored(QString::fromStdString(id));
}

const SavedListingDraft* DraftStore::savedDraftWithID(const Uuid& id) const
{
    const auto it = savedDraftIndexByID_.find(id);
    return it == savedDraftIndexByID_.end() ? nullptr : &savedDrafts_[it->second];
}

const PublishedDraftRecord* DraftStore::publishedDraftWithID(const Uuid& id) const
{
    const auto it = publishedDraftIndexByID_.find(id);
    return it == publishedDraftIndexByID_.end() ? nullptr : &publishedDrafts_[it->second];
}

void DraftStore::holdChangeAnnouncements(bool hold)
{
    blockSignals(hold);
    if (hold) return;
    emit savedDraftsChanged();
    // A hold may last over several turns of the event loop (a mass update of
    // many drafts), so whatever else the drafts announced meanwhile (a publish
    // that ended, say) is announced again.
    emit publishedDraftsChanged();
    emit latestDraftUploadLogPathByDraftIDChanged();
    emit cachedDraftCategoryFieldCatalogChanged();
    emit cachedDraftCategoryEditMetadataByCategoryIDChanged();
}

} // namespace quendral
