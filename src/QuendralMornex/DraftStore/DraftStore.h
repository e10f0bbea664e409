#pragma once
// The store's drafts: the current seller workspace's saved drafts and
// published history, with their id lookups, the latest upload log of each
// draft, and the category data kept after first use.
//
// State only: the store's operations (AppStore) read and change it; each
// setter announces its change, and a list with id lookups rebuilds them.
//
// Both lists are also list models for the views: a change announces only the
// rows it touches. Each saved draft's text as it stands in "saved-drafts.json"
// is kept until the draft changes, so a save of a large workspace encodes only
// the drafts that changed since the last write.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftStore/DraftListModels.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/DraftStorage/DraftPhotoDigestCache.h"
#include "QuendralWorkflowCore/DraftStorage/DraftSaveGuardrailEntryCache.h"

namespace quendral {

class DraftStore : public QObject, public DraftListSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")
    Q_PROPERTY(quendral::SavedDraftListModel* savedDraftModel READ savedDraftModel CONSTANT)
    Q_PROPERTY(quendral::PublishedDraftListModel* publishedDraftModel READ publishedDraftModel CONSTANT)

public:
    explicit DraftStore(QObject* parent = nullptr);

    /// The current workspace's saved drafts, newest first as loaded.
    const std::vector<SavedListingDraft>& savedDrafts() const { return savedDrafts_; }
    /// Replaces the list; the model moves only the rows that were removed,
    /// inserted or changed (a reordering resets it).
    void setSavedDrafts(std::vector<SavedListingDraft> value);
    /// Puts `draft` in place of the draft at `index` (same place in the list);
    /// only that row changes. An index past the end changes nothing.
    void replaceSavedDraft(std::size_t index, SavedListingDraft draft);
    /// A draft taken out of the list and the place it had.
    using PlacedSavedDraft = std::pair<std::size_t, SavedListingDraft>;
    /// Takes the drafts with these ids out, the others keeping their order;
    /// returns them with their places, in list order.
    std::vector<PlacedSavedDraft> removeSavedDrafts(const std::set<Uuid>& ids);
    /// Puts drafts in at their places (ascending, each place counted in the
    /// list as it grows), as `removeSavedDrafts` gave them.
    void insertSavedDrafts(std::vector<PlacedSavedDraft> drafts);
    /// Newest `createdAt` first, equal dates keeping their order.
    void sortSavedDraftsNewestFirst();
    /// Puts the drafts in the order of `ids` (drafts not named go last, in
    /// their order); nothing is copied.
    void orderSavedDrafts(const std::vector<Uuid>& ids);
    /// The saved drafts' ids, in list order.
    std::vector<Uuid> savedDraftIDs() const;
    /// Where each source row's first saved draft stands in the list, which
    /// orders the draft queue; made on first use after the list changed.
    const std::map<Uuid, std::size_t>& savedDraftSourcePlaces() const;
    /// The current workspace's published history.
    const std::vector<PublishedDraftRecord>& publishedDrafts() const { return publishedDrafts_; }
    void setPublishedDrafts(std::vector<PublishedDraftRecord> value);

    SavedDraftListModel* savedDraftModel() const { return savedDraftModel_; }
    PublishedDraftListModel* publishedDraftModel() const { return publishedDraftModel_; }

    /// Counts every change of a saved draft; a draft's revision is the count
    /// at its latest change, so a kept text is current while the revision holds.
    std::uint64_t savedDraftRevision(const Uuid& id) const;
    /// The draft's kept file text while it is current; null otherwise.
    std::shared_ptr<const std::string> encodedSavedDraft(const Uuid& id) const;
    /// Keeps a draft's file text encoded at `revision`; dropped when the draft
    /// has changed since.
    void keepEncodedSavedDraft(const Uuid& id, std::uint64_t revision, std::shared_ptr<const std::string> text);

    /// Why "saved-drafts.json" could not be read at load, while the unread
    /// file still lies in place: the first write sets it aside.
    const std::optional<std::string>& unreadableSavedDraftsReason() const { return unreadableSavedDraftsReason_; }
    void setUnreadableSavedDraftsReason(std::optional<std::string> reason)
    {
        unreadableSavedDraftsReason_ = std::move(reason);
    }
    /// The same for "published-drafts.json".
    const std::optional<std::string>& unreadablePublishedDraftsReason() const
    {
        return unreadablePublishedDraftsReason_;
    }
    void setUnreadablePublishedDraftsReason(std::optional<std::string> reason)
    {
        unreadablePublishedDraftsReason_ = std::move(reason);
    }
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
    const SavedListingDraft* savedDraftWithID(const Uuid& id) const override;
    /// The element with that id, through the id lookup; null when there is none.
    const PublishedDraftRecord* publishedDraftWithID(const Uuid& id) const override;

signals:
    void savedDraftsChanged();
    void publishedDraftsChanged();
    void latestDraftUploadLogPathByDraftIDChanged();
    void cachedDraftCategoryFieldCatalogChanged();
    void cachedDraftCategoryEditMetadataByCategoryIDChanged();

private:
    /// A draft's revision, and its file text while encoded at that revision.
    struct KeptSavedDraft {
        std::uint64_t revision = 0;
        std::shared_ptr<const std::string> text;
    };
    /// Rebuilds the lookup, tells the model and announces the change.
    void finishSavedDraftsChange(DraftListRowChange change);
    std::uint64_t bumpSavedDraftRevision(const Uuid& id);

    SavedDraftListModel* savedDraftModel_ = nullptr;
    PublishedDraftListModel* publishedDraftModel_ = nullptr;
    std::uint64_t nextSavedDraftRevision_ = 1;
    mutable std::optional<std::map<Uuid, std::size_t>> savedDraftSourcePlaces_;
    // One hashed lookup per draft: a write of the whole list asks for every draft's text.
    std::unordered_map<Uuid, KeptSavedDraft> keptSavedDraftByID_;
    std::optional<std::string> unreadableSavedDraftsReason_;
    std::optional<std::string> unreadablePublishedDraftsReason_;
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

private:
    std::shared_ptr<DraftPhotoDigestCache> photoDigests_ = std::make_shared<DraftPhotoDigestCache>();
    std::shared_ptr<DraftSaveGuardrailEntryCache> guardrailEntries_ = std::make_shared<DraftSaveGuardrailEntryCache>();

    // --- The main window's change observation: whether the published history really changed ---
public:
    /// Counts the changes of the published history that added, removed,
    /// moved or changed a record; a list set again unchanged keeps the count,
    /// so a watcher compares counts instead of holding a copy of the list.
    std::uint64_t publishedDraftsRevision() const { return publishedDraftsRevision_; }

private:
    std::uint64_t publishedDraftsRevision_ = 0;
};

} // namespace quendral
