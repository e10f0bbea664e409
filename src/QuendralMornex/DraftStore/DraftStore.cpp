#include "QuendralMornex/DraftStore/DraftStore.h"

#include <utility>

namespace quendral {

DraftStore::DraftStore(QObject* parent) : QObject(parent) {}

void DraftStore::setSavedDrafts(std::vector<SavedListingDraft> value)
{
    savedDrafts_ = std::move(value);
    savedDraftIndexByID_.clear();
    for (std::size_t index = 0; index < savedDrafts_.size(); ++index) {
        savedDraftIndexByID_.try_emplace(savedDrafts_[index].id, index);
    }
    emit savedDraftsChanged();
}

void DraftStore::setPublishedDrafts(std::vector<PublishedDraftRecord> value)
{
    publishedDrafts_ = std::move(value);
    publishedDraftIndexByID_.clear();
    for (std::size_t index = 0; index < publishedDrafts_.size(); ++index) {
        publishedDraftIndexByID_.try_emplace(publishedDrafts_[index].id, index);
    }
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

} // namespace quendral
