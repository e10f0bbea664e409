#pragma once
// The store's drafts: the current seller workspace's saved drafts and
// published history, with their id lookups, the latest upload log of each
// draft, and the category data kept after first use.
//
// State only: the store's operations (AppStore) read and change it; each
// setter announces its change, and a list with id lookups rebuilds them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/DraftStorage/DraftFileWriteSequence.h"
#include "QuendralWorkflowCore/DraftStorage/DraftPhotoDigestCache.h"
#include "QuendralWorkflowCore/DraftStorage/DraftSaveGuardrailEntryCache.h"

namespace quendral {

class DraftStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")

public:
    explicit DraftStore(QObject* parent = nullptr);

    /// The current workspace's saved drafts, newest first as loaded.
    const std::vector<SavedListingDraft>& savedDrafts() const { return savedDrafts_; }
    void setSavedDrafts(std::vector<SavedListingDraft> value);
    /// The current workspace's published history.
    const std::vector<PublishedDraftRecord>& publishedDrafts() const { return publishedDrafts_; }
    void setPublishedDrafts(std::vector<PublishedDraftRecord> value);
    /// The latest upload log of each saved draft.
    const std::map<Uuid, std::string>& latestDraftUploadLogPathByDraftID() const
    {
        return latestDraftUploadLogPathByDraftID_;
    }
    void setLatestDraftUploadLogPathByDraftID(std::map<Uuid, std::string> value);
    /// The stored category field catalog, kept after first use.
    const std::optional<EbayCategoryFieldCatalogSnapshot>& cachedDraftCategoryFieldCatalog() const
    {
        return cachedDraftCategoryFieldCatalog_;
    }
    void setCachedDraftCategoryFieldCatalog(std::optional<EbayCategoryFieldCatalogSnapshot> value);
    /// Edit metadata per category, kept after first use.
    const std::map<std::string, DraftCategoryEditMetadata>& cachedDraftCategoryEditMetadataByCategoryID() const
    {
        return cachedDraftCategoryEditMetadataByCategoryID_;
    }
    void setCachedDraftCategoryEditMetadataByCategoryID(std::map<std::string, DraftCategoryEditMetadata> value);
    const std::map<Uuid, std::size_t>& savedDraftIndexByID() const { return savedDraftIndexByID_; }
    const std::map<Uuid, std::size_t>& publishedDraftIndexByID() const { return publishedDraftIndexByID_; }
    /// The element with that id, through the id lookup; null when there is none.
    const SavedListingDraft* savedDraftWithID(const Uuid& id) const;
    /// The element with that id, through the id lookup; null when there is none.
    const PublishedDraftRecord* publishedDraftWithID(const Uuid& id) const;

signals:
    void savedDraftsChanged();
    void publishedDraftsChanged();
    void latestDraftUploadLogPathByDraftIDChanged();
    void cachedDraftCategoryFieldCatalogChanged();
    void cachedDraftCategoryEditMetadataByCategoryIDChanged();

private:
    std::vector<SavedListingDraft> savedDrafts_;
    std::vector<PublishedDraftRecord> publishedDrafts_;
    std::map<Uuid, std::string> latestDraftUploadLogPathByDraftID_;
    std::optional<EbayCategoryFieldCatalogSnapshot> cachedDraftCategoryFieldCatalog_;
    std::map<std::string, DraftCategoryEditMetadata> cachedDraftCategoryEditMetadataByCategoryID_;
    std::map<Uuid, std::size_t> savedDraftIndexByID_;
    std::map<Uuid, std::size_t> publishedDraftIndexByID_;

    // --- Saving run rows: the guardrails' photo digests and the order of the saves' writes ---
public:
    /// The first photos' digests, kept between guardrail analyses; shared so
    /// a worker may keep using it.
    const std::shared_ptr<DraftPhotoDigestCache>& photoDigests() const { return photoDigests_; }
    /// The saved drafts' guardrail entries, kept between analyses.
    const std::shared_ptr<DraftSaveGuardrailEntryCache>& guardrailEntries() const { return guardrailEntries_; }
    /// Orders the writes of "saved-drafts.json" that saving run rows makes.
    const std::shared_ptr<DraftFileWriteSequence>& savedDraftsWrites() const { return savedDraftsWrites_; }

private:
    std::shared_ptr<DraftPhotoDigestCache> photoDigests_ = std::make_shared<DraftPhotoDigestCache>();
    std::shared_ptr<DraftSaveGuardrailEntryCache> guardrailEntries_ = std::make_shared<DraftSaveGuardrailEntryCache>();
    std::shared_ptr<DraftFileWriteSequence> savedDraftsWrites_ = std::make_shared<DraftFileWriteSequence>();
};

} // namespace quendral
