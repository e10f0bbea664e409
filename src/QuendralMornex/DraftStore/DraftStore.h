#pragma once
// The store's drafts: the current seller workspace's saved drafts and
// published history, with their id lookups, the latest upload log of each
// draft, and the category data kept after first use.
//
// The drafts' operations live here too: saving run rows as drafts, a saved
// draft's updates and restores, deleting and duplicating drafts, and the two
// draft files (DraftFiles). What they need of the store comes through
// DraftStoreRoot. Each setter announces its change, and a list with id
// lookups rebuilds them.
//
// Both lists are also list models for the views: a change announces only the
// rows it touches. Where each saved draft's text lies in "saved-drafts.json"
// (or the text itself, for a draft the file does not hold as it is) is kept
// until the draft changes, so a save of a large workspace encodes only the
// drafts that changed since the last write, without a second copy of the
// file in memory.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/SavedDraftUpdateResultDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftStore/DraftFiles.h"
#include "QuendralMornex/DraftStore/DraftListModels.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/DraftStorage/DraftPhotoDigestCache.h"
#include "QuendralWorkflowCore/DraftStorage/DraftSaveGuardrailEntryCache.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

class DraftStoreRoot;
struct DraftSaveFailedRow;
namespace DraftSnapshotRules {
struct RunDraftDefaults;
} // namespace DraftSnapshotRules

class DraftStore : public QObject, public DraftListSource, public DraftFilesSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")
    Q_PROPERTY(quendral::SavedDraftListModel* savedDraftModel READ savedDraftModel CONSTANT)
    Q_PROPERTY(quendral::PublishedDraftListModel* publishedDraftModel READ publishedDraftModel CONSTANT)

public:
    /// `root` is the store that owns this area; it outlives it.
    explicit DraftStore(DraftStoreRoot& root, QObject* parent = nullptr);

    /// The two draft files and the saved drafts' writes.
    DraftFiles& files() { return files_; }
    const DraftFiles& files() const { return files_; }

    /// The current workspace's saved drafts, newest first as loaded.
    const std::vector<SavedListingDraft>& savedDrafts() const override { return savedDrafts_; }
    /// Replaces the list; the model moves only the rows that were removed,
    /// inserted or changed (a reordering resets it).
    void setSavedDrafts(std::vector<SavedListingDraft> value);
    /// Puts `draft` in place of the draft at `index` (same place in the list);
    /// only that row changes. An index past the end changes nothing.
    void replaceSavedDraft(std::size_t index, SavedListingDraft draft) override;
    /// Takes the drafts with these ids out, the others keeping their order;
    /// returns them with their places, in list order.
    std::vector<PlacedSavedDraft> removeSavedDrafts(const std::set<Uuid>& ids) override;
    /// Puts drafts in at their places (ascending, each place counted in the
    /// list as it grows), as `removeSavedDrafts` gave them.
    void insertSavedDrafts(std::vector<PlacedSavedDraft> drafts) override;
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
    const std::vector<PublishedDraftRecord>& publishedDrafts() const override { return publishedDrafts_; }
    void setPublishedDrafts(std::vector<PublishedDraftRecord> value);
    /// The stored photo names both lists hold, kept with every change of them.
    const DraftStorageCoordinator::StoredPhotoNameCounts& storedPhotoNameCounts() const override
    {
        return storedPhotoNameCounts_;
    }

    SavedDraftListModel* savedDraftModel() const { return savedDraftModel_; }
    PublishedDraftListModel* publishedDraftModel() const { return publishedDraftModel_; }

    /// Counts the changes of the saved drafts list: any draft added, removed,
    /// moved or changed (a list set again counts too), so a reader that walks
    /// the list over several turns of the event loop knows when to start over.
    std::uint64_t savedDraftsRevision() const override { return savedDraftsRevision_; }
    /// The one draft whose content alone changed, in its place, since the
    /// list stood at revision `since`; none when anything else changed since
    /// (or nothing did). A reader that took the list at `since` then looks at
    /// that draft alone, where an autosave's change would cost it a pass over
    /// every draft.
    std::optional<Uuid> savedDraftChangedAloneSince(std::uint64_t since) const
    {
        return savedDraftsRevision_ == since + 1 ? savedDraftChangedAlone_ : std::nullopt;
    }

    /// Counts every change of a saved draft; a draft's revision is the count
    /// at its latest change, so a kept text is current while the revision holds.
    std::uint64_t savedDraftRevision(const Uuid& id) const override;
    /// The draft's kept file text while it is current; null otherwise.
    std::shared_ptr<const std::string> encodedSavedDraft(const Uuid& id) const override;
    /// Keeps a draft's file text encoded at `revision`; dropped when the draft
    /// has changed since.
    void keepEncodedSavedDraft(const Uuid& id, std::uint64_t revision,
                               std::shared_ptr<const std::string> text) override;
    /// Where the draft's file text lies in `savedDraftsFile`, while it is
    /// current (in place of a kept text, so the drafts are not held twice).
    std::optional<SavedDraftFilePlace> savedDraftFilePlace(const Uuid& id) const override;
    /// Whether a write has the draft's file text without encoding it: kept, or at its place.
    bool hasSavedDraftFileText(const Uuid& id) const override;
    const KeptSavedDraft* keptSavedDraft(const Uuid& id) const override
    {
        const auto found = keptSavedDraftByID_.find(id);
        return found == keptSavedDraftByID_.end() ? nullptr : &found->second;
    }
    const std::unordered_set<Uuid>* savedDraftsWithoutFileText() const override
    {
        return keptSavedDraftByID_.size() == savedDrafts_.size() ? &savedDraftsWithoutFileText_ : nullptr;
    }
    std::vector<Uuid> takeSavedDraftIDsTakenOut() override { return std::exchange(savedDraftIDsTakenOut_, {}); }
    /// The file the places lie in; none while no draft has a place.
    const std::optional<FileIdentity>& savedDraftsFile() const override { return savedDraftsFile_; }
    /// The places lie in another file now (or nowhere): the drafts given at
    /// their revision keep their new place, every other place kept is dropped.
    /// Only the drafts left with neither text nor place join the ones a write
    /// encodes: a whole write moves 20,000 drafts from one file to the next.
    void keepSavedDraftFilePlaces(std::optional<FileIdentity> file,
                                  const std::vector<SavedDraftFilePlaceAt>& places) override;

    /// Why "saved-drafts.json" could not be read at load, while the unread
    /// file still lies in place: the first write sets it aside.
    const std::optional<std::string>& unreadableSavedDraftsReason() const override
    {
        return unreadableSavedDraftsReason_;
    }
    void setUnreadableSavedDraftsReason(std::optional<std::string> reason) override
    {
        unreadableSavedDraftsReason_ = std::move(reason);
    }
    /// The same for "published-drafts.json".
    const std::optional<std::string>& unreadablePublishedDraftsReason() const override
    {
        return unreadablePublishedDraftsReason_;
    }
    void setUnreadablePublishedDraftsReason(std::optional<std::string> reason) override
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
    /// Tells that a category's fields and conditions were stored after the
    /// drafts in it may have been judged without them (an editor fetched it).
    void announceStoredDraftCategoryMetadata(const std::string& categoryID);
    const std::map<Uuid, std::size_t>& savedDraftIndexByID() const { return savedDraftIndexByID_; }
    const std::map<Uuid, std::size_t>& publishedDraftIndexByID() const { return publishedDraftIndexByID_; }
    /// The element with that id, through the id lookup; null when there is none.
    const SavedListingDraft* savedDraftWithID(const Uuid& id) const override;
    /// While held, this area announces no change (a mass update changes
    /// many drafts, and each announcement would have every watcher look at
    /// all of them again); letting go announces every list once.
    void holdChangeAnnouncements(bool hold) override;
    QObject* draftsContext() override { return this; }
    /// The element with that id, through the id lookup; null when there is none.
    const PublishedDraftRecord* publishedDraftWithID(const Uuid& id) const override;

signals:
    void savedDraftsChanged();
    void publishedDraftsChanged();
    void latestDraftUploadLogPathByDraftIDChanged();
    void cachedDraftCategoryFieldCatalogChanged();
    void cachedDraftCategoryEditMetadataByCategoryIDChanged();
    /// A category's metadata was stored: what judges a draft in it judges it again.
    void draftCategoryMetadataStored(const QString& categoryID);
    void unsavedRowReasonsChanged();

private:
    /// A draft's revision, and its file text while encoded at that revision.
    /// Rebuilds the lookup, tells the model and announces the change.
    void finishSavedDraftsChange(DraftListRowChange change);
    void countStoredPhotoNamesAgain();
    std::uint64_t bumpSavedDraftRevision(const Uuid& id);
    void noteSavedDraftFileText(const Uuid& id, const KeptSavedDraft& kept);
    void forgetKeptSavedDraft(const Uuid& id);

    SavedDraftListModel* savedDraftModel_ = nullptr;
    PublishedDraftListModel* publishedDraftModel_ = nullptr;
    std::uint64_t nextSavedDraftRevision_ = 1;
    std::uint64_t savedDraftsRevision_ = 0;
    /// The draft the latest change of the list changed alone, in its place.
    std::optional<Uuid> savedDraftChangedAlone_;
    mutable std::optional<std::map<Uuid, std::size_t>> savedDraftSourcePlaces_;
    // One hashed lookup per draft: a write of the whole list asks for every draft's text.
    std::unordered_map<Uuid, KeptSavedDraft> keptSavedDraftByID_;
    std::unordered_set<Uuid> savedDraftsWithoutFileText_;
    std::vector<Uuid> savedDraftIDsTakenOut_;
    std::optional<FileIdentity> savedDraftsFile_;
    std::optional<std::string> unreadableSavedDraftsReason_;
    std::optional<std::string> unreadablePublishedDraftsReason_;
    std::vector<SavedListingDraft> savedDrafts_;
    std::vector<PublishedDraftRecord> publishedDrafts_;
    DraftStorageCoordinator::StoredPhotoNameCounts storedPhotoNameCounts_;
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

public:
    // --- Saving run rows as drafts and the save guardrails (DraftSaving.cpp) -------

    /// What every snapshot of a save is defaulted with, read once: the
    /// normalised active run setup's draft defaults, the seller's marketplace
    /// and the cached account data of the profile's environment.
    DraftSnapshotRules::RunDraftDefaults activeRunDraftDefaults() const;
    /// A row that saving turns into a draft (its run succeeded), with the
    /// snapshot saving gives it: the editor's, else the fallback, defaulted.
    /// The guardrail analysis and the save both use it, so they judge the same
    /// snapshot.
    struct SavableRunRow {
        const ImageRow* row = nullptr;
        const RowRunResult* result = nullptr;
        ListingEditorSnapshot snapshot;
    };
    std::optional<SavableRunRow> savableRunRow(const Uuid& rowID,
                                               const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
                                               const DraftSnapshotRules::RunDraftDefaults& defaults) const;
    /// The snapshot in the account's publish structure, stamped with the
    /// seller's marketplace and filled from the run's draft defaults.
    ListingEditorSnapshot applyingActiveRunDraftDefaults(const ListingEditorSnapshot& snapshot) const;
    /// The snapshot of a run row the draft queue never edited.
    ListingEditorSnapshot fallbackListingEditorSnapshot(const RowRunResult& result) const;
    /// Which rows are the same item as a saved draft (title, identifier,
    /// condition and first photo) and which share a saved draft's title. The
    /// rows' snapshots are defaulted exactly as saving will. Changes nothing
    /// but the kept photo digests: a photo seen before is not read again.
    DraftSaveGuardrailReport analyzeDraftSaveGuardrails(
        const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID) const;
    /// "<base> (Copy n)", free among the saved drafts' and the reserved titles.
    std::string uniqueDraftCopyTitle(const std::string& baseTitle,
                                     const std::vector<std::string>& reservedTitles) const;
    /// Runs on a worker of `jobs()`: makes one saved draft of each succeeded
    /// row (its photos copied into the draft photo folder on the worker), puts
    /// them at the front of the saved drafts and writes "saved-drafts.json"
    /// there, after any list taken earlier. Answers the rows saved, in order;
    /// empty while a run is in progress, when nothing was saved, or when the
    /// file could not be written, in which case the new drafts leave the list
    /// again and their photo copies are deleted, so the caller keeps the rows.
    /// Failures are told in the save's own message place, which no other
    /// outcome clears; a row whose copy fails keeps none of its copies. A workspace change while the photos are copied
    /// waits for the copies and adds the drafts to the workspace they were
    /// copied into before it goes on (SellerWorkspaceWrites); their rows then
    /// leave with the write. A save cancelled while it copies (by the seller
    /// during that wait, or by the quit) removes every copy and saves nothing.
    std::vector<Uuid> saveRowsAsDrafts(
        const AsyncJobs::Context& context, const std::vector<Uuid>& rowIDs,
        const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID,
        const std::map<Uuid, TradingShippingDetailsSnapshot>& legacyShippingDetailsByRowID);
    /// Takes saved rows out of the run workspace with their notes, results,
    /// statuses and selections, and deletes their photo files; refused while a
    /// run is in progress.
    void removeRowsAfterDraftSave(const std::vector<Uuid>& rowIDs);
    /// On the UI thread, as the seller workspace is about to change: the rows
    /// of each save whose drafts are in the list, and which its caller has
    /// not taken away yet, leave the workspace they were saved in (at once
    /// when the drafts are on disk, else when their write lands, which the
    /// change waits for), so that no row stays queued beside its draft. A row
    /// whose draft has gone since (a save whose caller keeps the row) stays.
    void letSavedRowsLeaveBeforeWorkspaceChange();
    /// Rows saves could not save, told as the seller finds them: "Group 2:
    /// <reason>", a line a row, in the order of the queue that holds them,
    /// each by the number that queue gives it now, once the rows saved
    /// (`leaving`, and the rows of every save still to leave) have gone.
    /// Made when told, whatever other saves have done to the queue since:
    /// a row no queue holds any more (its workspace deleted) by the number
    /// it was last given.
    std::string draftSaveFailureLines(const std::vector<DraftSaveFailedRow>& failed,
                                      const std::set<Uuid>& leaving) const;
    /// What a save tells of its failed rows where it ends: "Failed to save
    /// drafts:" when it saved none, else "Saved 2 drafts, but some groups
    /// failed:", then their lines.
    std::string draftSaveFailureMessage(std::size_t savedDrafts, const std::vector<DraftSaveFailedRow>& failed,
                                        const std::set<Uuid>& leaving) const;
    /// Tells that message in the save's own place (`saveID`), which no other
    /// outcome clears, under the title the wait gives the same outcome
    /// ("Draft Save Failed", "Draft Save Partly Failed").
    void tellDraftSaveFailure(const Uuid& saveID, std::size_t savedDrafts,
                              const std::vector<DraftSaveFailedRow>& failed, const std::set<Uuid>& leaving);
    /// Tells a save that has landed with rows failed; false for any other.
    bool tellEndedDraftSave(const SellerWorkspaceWrites::Outcome& save);
    /// Why the row's last save left it unsaved, while the row waits for
    /// another: its card in the Draft Queue says so. None once it is saved,
    /// taken by another save or gone.
    std::optional<std::string> unsavedRowReason(const Uuid& rowID) const;
    void noteUnsavedRows(const std::vector<DraftSaveFailedRow>& failed);
    void forgetUnsavedRowReasons(const std::set<Uuid>& rowIDs);
    /// The same rows in that order, each given the number its queue gives it now.
    std::vector<DraftSaveFailedRow> numberedDraftSaveFailures(std::vector<DraftSaveFailedRow> failed,
                                                              const std::set<Uuid>& leaving) const;
    /// Copies one photo of a saved row into the draft photo folder and answers
    /// the copy's name, on the worker; `cancellation` is the save's own, and
    /// `photoName` the seller's own name for the photo, which a failure names.
    /// Empty: the real copy. Tests put a slow or a failing copier in its place.
    using RowPhotoCopier =
        std::function<std::string(const std::filesystem::path& source, const std::filesystem::path& draftImagesFolder,
                                  const CancellationToken& cancellation, std::string_view photoName)>;
    void setRowPhotoCopier(RowPhotoCopier copier) { rowPhotoCopier_ = std::move(copier); }

    // --- Saved draft updates and version restore (SavedDraftUpdates.cpp) ---------
    // Both stamp the seller's marketplace into the snapshot, keep the content
    // they replace as the newest restore point, and answer at once: `saved`
    // means the draft holds the content and its write is queued. `completion`
    // (UI thread, exactly once) gets the final answer: `saved` once the disk
    // holds it, else `failed` with this call's own message, the draft then
    // put back as it was. Photo files no version names any more are deleted
    // only after the write.

    using SavedDraftUpdateCompletion = std::function<void(const SavedDraftUpdateResult&)>;
    struct SavedDraftUpdateRequest {
        Uuid draftID{};
        ListingEditorSnapshot snapshot{};
        /// Absent: the draft keeps its photos.
        std::optional<std::vector<SavedDraftImage>> images{};
        /// Absent: the draft keeps its details (an update never clears them).
        std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails{};
        /// Becomes `lastSavedAt`; callers pass the current time.
        Date savedAt{};
    };
    /// `unchanged` when the stamped content equals the draft's (nothing
    /// written, no restore point, no message); `failed` without a message when
    /// no saved draft has the id.
    SavedDraftUpdateResult updateSavedDraft(const SavedDraftUpdateRequest& request,
                                            SavedDraftUpdateCompletion completion = {});
    /// Makes the version the draft's content again (it leaves the history and
    /// the replaced content becomes the newest version); always writes.
    /// `failed` without a message when the draft or the version is unknown.
    SavedDraftUpdateResult restoreSavedDraftVersion(const Uuid& draftID, const Uuid& versionID,
                                                    SavedDraftUpdateCompletion completion = {});

    // --- Deleting and duplicating drafts (DraftDeletion.cpp) ---------------------

    /// Removes the drafts once the disk holds their deletion (they stay listed
    /// until then); their photos (versions' included) are deleted then too. A
    /// failed write leaves them where they are, never moved, and reports
    /// "Failed to delete draft: ...".
    void deleteSavedDrafts(const std::vector<Uuid>& draftIDs);
    /// Writes "published-drafts.json" without the records now, and then takes
    /// them out of the list; their photos go after the write. A failed write
    /// leaves the list as it was, never moved.
    void deletePublishedDrafts(const std::vector<Uuid>& recordIDs);
    /// Copies each record (each id once, in order) into a new saved draft with
    /// its own photo copies and a title no saved draft has; returns the new
    /// drafts' ids in input order. A record whose photos cannot be copied is
    /// left out and named in `lastErrorMessage`. A failed write takes the new
    /// drafts back and deletes their photo copies.
    std::vector<Uuid> duplicatePublishedDraftsToSavedDrafts(const std::vector<Uuid>& recordIDs);

private:
    /// One save of run rows as drafts, in named steps.
    struct RowsAsDraftsSaveRun;
    /// When one save's rows leave the run workspace.
    struct SavedRowsLeave;
    /// Held from a save's last step until its rows leave or its write fails:
    /// its caller takes the rows away once the save has returned, and a
    /// workspace change may come first, after the save's own job has ended.
    std::vector<std::shared_ptr<SavedRowsLeave>> savedRowsAwaitingLeave_;
    /// The rows of those saves whose drafts are in the list: they leave their queue next.
    std::set<Uuid> savedRowsStillToLeave() const;

    DraftStoreRoot& root_;
    DraftFiles files_;
    RowPhotoCopier rowPhotoCopier_;
    std::map<Uuid, std::string> unsavedRowReasons_;

    // --- The main window's change observation: whether the published history really changed ---
public:
    /// Counts the changes of the published history that added, removed,
    /// moved or changed a record; a list set again unchanged keeps the count,
    /// so a watcher compares counts instead of holding a copy of the list.
    std::uint64_t publishedDraftsRevision() const override { return publishedDraftsRevision_; }

private:
    std::uint64_t publishedDraftsRevision_ = 0;
};

} // namespace quendral
