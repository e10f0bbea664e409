// A saved draft published to eBay as a new listing: one job of `jobs()`. The
// steps up to eBay's answer run on the worker, every read of store state
// hops to the UI thread, and the local finalisation (archive, lists, cached
// listings) runs there in one step. Every step writes to the draft's upload
// log. The seller's Stop counts until the request that creates the listing
// is written; once it is sent, the publish waits for eBay's answer and
// records what eBay did, since the listing may exist whatever the seller
// asked for since. An answer that does not say what eBay did leaves the draft
// kept and marked; its next publish carries the same Item.UUID, which eBay
// refuses with the listing it made, so the item is never listed twice, and a
// draft edited since has that listing revised to its edits before it is
// archived with them.

#include "QuendralMornex/PublishingStore/PublishingStore.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"
#include "QuendralMornex/StoreShared/SellerFileReads.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

namespace quendral {

/// What the finalisation is handed once eBay accepted the listing.
struct PublishingStore::PublishedDraftFinalization {
    Uuid draftID;
    /// The published content, stamped with the seller's marketplace.
    const ListingEditorSnapshot& snapshot;
    const std::vector<SavedDraftImage>& images;
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails;
    EbayEnvironment environment = EbayEnvironment::production;
    Date startedAt{};
    const EbayDraftUploadResult& result;
    const std::filesystem::path& uploadLogFile;
    const std::function<void(const std::string&)>& writeLine;
    /// The drafts' files of the seller workspace bound when the publish began.
    const std::optional<DraftStorageCoordinator>& beganIn;
};

namespace {

/// "A=1,2{x}; B=3": the condition descriptors as the upload log shows them.
std::string uploadLogConditionDescriptors(const std::vector<EbayDraftUploadConditionDescriptor>& descriptors)
{
    std::string line;
    for (const auto& descriptor : descriptors) {
        if (!line.empty()) line += "; ";
        line += descriptor.descriptorID + "=" + text::join(descriptor.valueIDs, ",");
        if (descriptor.additionalInfo && !descriptor.additionalInfo->empty())
            line += "{" + *descriptor.additionalInfo + "}";
    }
    return line;
}

/// Whether the listing may need the legacy shipping-service catalog: always
/// without business policies, and for a draft published the legacy way.
bool uploadNeedsShippingServiceCatalog(const std::optional<EbayAccountDataSnapshot>& accountData,
                                       const ListingEditorSnapshot& snapshot)
{
    const bool legacy = snapshot.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading;
    if (!accountData) return legacy;
    return !(accountData->sellerProfileOptedIn && !legacy);
}

} // namespace

std::shared_ptr<RunFileLogger> PublishingStore::makeEbayDraftUploadLogger(Date startedAt, EbayEnvironment environment,
                                                                          const Uuid& draftID) const
{
    const std::string name = "ebay-draft-upload-" + std::string(rawValue(environment)) + "-" +
                             text::lowercased(draftID.uuidString().substr(0, 8)) + "-" +
                             RunSessionOperationCoordinator::runLogFilenameDateString(startedAt) + ".log";
    return std::make_shared<RunFileLogger>(root_.locations().logsDirectoryPath / name);
}

void PublishingStore::startSavedDraftPublish(SavedDraftPublishRequest request, SavedDraftPublishFinished finished)
{
    root_.jobs().start([this, request = std::move(request)](
                           const AsyncJobs::Context& context) { return publishSavedDraftToEbay(context, request); },
                       [finished](EbayDraftUploadResult result) {
                           if (finished) finished(std::move(result), nullptr);
                       },
                       [finished](std::exception_ptr error) {
                           if (finished) finished(std::nullopt, error);
                       });
}

/// What the steps of one saved draft publish share, filled in as the publish goes.
struct PublishingStore::SavedDraftPublishRun {
    PublishingStore& publishing;
    PublishingRoot& root;
    const AsyncJobs::Context& context;
    const SavedDraftPublishRequest& request;
    const EbayEnvironment environment = EbayEnvironment::production;
    std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails{};
    Date startedAt{};
    /// savedDraftPublishContentDigest of what this publish sends.
    std::string sentContentDigest{};
    bool changedSinceUnconfirmedPublish = false;
    std::shared_ptr<RunFileLogger> log{};
    std::function<void(const std::string&)> writeLine{};
    /// The content sent, stamped with the seller's marketplace.
    std::optional<ListingEditorSnapshot> published{};
    std::optional<EbayAccountDataSnapshot> accountData{};
    std::optional<EbayDraftUploadResult> result{};
    std::optional<DraftStorageCoordinator> beganIn{};

    void readStoredDraft();
    void openUploadLog();
    void finishUploadLog();
    void stampSellerMarketplace();
    EbayListingPayloadResolver::DraftUploadPayload resolvePayload();
    void sendCreate(const EbayListingPayloadResolver::DraftUploadPayload& payload);
    void forgetCreateInFlight();
    void endCanceled();
    void endOutcomeUnknown(const ListingCreateOutcomeUnknownError& error);
    void endFailed(const std::exception* error);
    void finalizeAccepted();
};

EbayDraftUploadResult PublishingStore::publishSavedDraftToEbay(const AsyncJobs::Context& context,
                                                               const SavedDraftPublishRequest& request)
{
    request.stop.throwIfCancelled();
    context.token().throwIfCancelled();
    SavedDraftPublishRun run{.publishing = *this, .root = root_, .context = context, .request = request};
    run.readStoredDraft();
    run.openUploadLog();

    try {
        run.stampSellerMarketplace();
        const EbayListingPayloadResolver::DraftUploadPayload payload = run.resolvePayload();
        run.sendCreate(payload);
    } catch (const CancellationError&) {
        run.endCanceled();
        throw CancellationError();
    } catch (const ListingCreateOutcomeUnknownError& error) {
        run.endOutcomeUnknown(error);
        throw;
    } catch (const std::exception& error) {
        run.endFailed(&error);
        throw;
    } catch (...) {
        run.endFailed(nullptr);
        throw;
    }

    run.finalizeAccepted();
    return std::move(*run.result);
}

void PublishingStore::SavedDraftPublishRun::readStoredDraft()
{
    context.onUiThread([&] {
        const SavedListingDraft* stored = publishing.drafts_.savedDraftWithID(request.draftID);
        legacyShippingDetails = stored ? stored->legacyShippingDetails : std::nullopt;
        beganIn = publishing.drafts_.files().draftStorageCoordinator();
        startedAt = root.now();
        sentContentDigest = savedDraftPublishContentDigest(request.snapshot, request.images, legacyShippingDetails);
        changedSinceUnconfirmedPublish = stored && stored->changedSinceUnconfirmedPublish(sentContentDigest);
    });
}

void PublishingStore::SavedDraftPublishRun::openUploadLog()
{
    log = publishing.makeEbayDraftUploadLogger(startedAt, environment, request.draftID);
    const std::string logPath = log->filePath().string();
    writeLine = OperationLogFiles::lineWriter(log, [&root = root] { return root.now(); });
    try {
        context.onUiThread([&] {
            publishing.runs_.setLastRunLogFilePath(logPath);
            auto paths = publishing.drafts_.latestDraftUploadLogPathByDraftID();
            paths[request.draftID] = logPath;
            publishing.drafts_.setLatestDraftUploadLogPathByDraftID(std::move(paths));
        });
    } catch (...) {
        finishUploadLog();
        throw;
    }
    writeLine("=== eBay Draft Upload Started ===");
    writeLine("Draft ID: " + request.draftID.uuidString());
    writeLine("Environment: " + std::string(displayName(environment)));
}

void PublishingStore::SavedDraftPublishRun::finishUploadLog()
{
    writeLine("=== eBay Draft Upload Finished ===");
    log->close();
}

void PublishingStore::SavedDraftPublishRun::stampSellerMarketplace()
{
    root.resolvePendingSellerWorkspace(context, environment, std::nullopt);
    const EbayMarketplace marketplace = context.onUiThread([&] {
        EbayMarketplace sellerMarketplace = root.requiredSellerMarketplace(environment);
        published = DraftSnapshotRules::snapshotApplyingSellerMarketplace(request.snapshot, sellerMarketplace);
        accountData = root.cachedEbayAccountData(environment);
        return sellerMarketplace;
    });
    if (uploadNeedsShippingServiceCatalog(accountData, *published))
        publishing.ebayAccount_.ensureEbayShippingServiceCatalogLoadedIfNeeded(context, environment, marketplace.id,
                                                                               writeLine);
}

EbayListingPayloadResolver::DraftUploadPayload PublishingStore::SavedDraftPublishRun::resolvePayload()
{
    EbayListingPayloadResolver::DraftUploadPayload payload = EbayListingPayloadResolver::resolveDraftUploadPayload(
        {.draftID = request.draftID,
         .snapshot = *published,
         .images = request.images,
         .legacyShippingDetails = legacyShippingDetails,
         .environment = environment,
         .accountSnapshot = accountData ? &*accountData : nullptr},
        publishing.ebayListingPayloadResolverDependencies(context));
    // A listing an unconfirmed create made holds that create's content:
    // when the draft was edited since, eBay's refusal of the repeat leads
    // to a revision instead of an archive of content the listing lacks.
    payload.reviseListingMadeEarlier = changedSinceUnconfirmedPublish;
    writeLine("Readiness check: PASSED");
    writeLine("Upload details: marketplace=" + payload.marketplaceID + ", sku=" + payload.sku +
              ", category_id=" + payload.categoryID + ", quantity=" + std::to_string(payload.availableQuantity) +
              ", images=" + std::to_string(payload.imageFilePaths.size()) + ".");
    writeLine("Resolved condition for upload: " + payload.conditionEnum);
    writeLine("Resolved condition ID for upload: " + payload.conditionID);
    if (!payload.conditionDescriptors.empty())
        writeLine("Resolved condition descriptors: " + uploadLogConditionDescriptors(payload.conditionDescriptors));
    return payload;
}

void PublishingStore::SavedDraftPublishRun::sendCreate(const EbayListingPayloadResolver::DraftUploadPayload& payload)
{
    const CancellationToken& stop = request.stop;
    stop.throwIfCancelled();
    const EbayOAuthEnvironmentCredentials credentials = context.onUiThread(
        [&] { return root.activeWorkspaceEbayCredentials(environment); });
    // A create on its way is known to the UI thread, so that closing the
    // store can mark the draft before the request is cut off.
    const auto createWillBeSent = [this] {
        context.onUiThread(
            [this] { publishing.listingCreatesInFlight_.insert_or_assign(request.draftID, sentContentDigest); });
    };
    // From here the Stop is checked up to the moment the listing request
    // is written, never after it: a sent request is answered and recorded.
    result = EbayListingMutationCoordinator::publishDraft(
        {.environment = environment,
         .credentials = credentials,
         .authorizationPolicy = EbayListingMutationCoordinator::AuthorizationPolicy::draftPublishing(),
         .requestLogger = writeLine,
         .cancellation = stop},
        payload, publishing.ebayListingMutationCoordinatorDependencies(context, stop, createWillBeSent));
}

void PublishingStore::SavedDraftPublishRun::forgetCreateInFlight()
{
    try {
        context.onUiThread([this] { publishing.listingCreatesInFlight_.erase(request.draftID); });
    } catch (const CancellationError&) {
    }
}

void PublishingStore::SavedDraftPublishRun::endCanceled()
{
    forgetCreateInFlight();
    writeLine("Result: CANCELED");
    finishUploadLog();
}

void PublishingStore::SavedDraftPublishRun::endOutcomeUnknown(const ListingCreateOutcomeUnknownError& error)
{
    writeLine("Result: OUTCOME UNKNOWN");
    writeLine("Error: " + EbayRequestRuntimeCoordinator::sanitizedDebugText(error.what()));
    try {
        context.onUiThread([this] {
            publishing.listingCreatesInFlight_.erase(request.draftID);
            publishing.markSavedDraftPublishUnconfirmed(request.draftID, sentContentDigest);
        });
        writeLine("The draft is kept and marked; its next publish sends the same UUID " + listingUUID(request.draftID) +
                  ", which eBay refuses if this create made the listing.");
    } catch (const CancellationError&) {
        // Closing the store marks the draft itself.
    }
    finishUploadLog();
}

void PublishingStore::SavedDraftPublishRun::endFailed(const std::exception* error)
{
    // Called while the failure is being handled: its description is the current exception's.
    forgetCreateInFlight();
    const std::string description = errorDescription(std::current_exception());
    writeLine("Result: FAILED");
    if (error != nullptr) {
        if (const auto status = RunSessionOperationCoordinator::requestFailedStatusCode(*error))
            writeLine("HTTP Status: " + std::to_string(*status));
    }
    writeLine("Error: " + EbayRequestRuntimeCoordinator::sanitizedDebugText(description));
    finishUploadLog();
}

void PublishingStore::SavedDraftPublishRun::finalizeAccepted()
{
    writeLine("Result: SUCCESS");
    try {
        context.onUiThread([&] {
            publishing.listingCreatesInFlight_.erase(request.draftID);
            publishing.finalizePublishedDraft({.draftID = request.draftID,
                                               .snapshot = *published,
                                               .images = request.images,
                                               .legacyShippingDetails = legacyShippingDetails,
                                               .environment = environment,
                                               .startedAt = startedAt,
                                               .result = *result,
                                               .uploadLogFile = log->filePath(),
                                               .writeLine = writeLine,
                                               .beganIn = beganIn});
        });
    } catch (const CancellationError&) {
        // The store closed before the draft could be archived: the listing is
        // live, so the publish still answers with it. Closing marked the
        // draft, and its next publish finds the listing by its UUID.
        writeLine("WARNING: Draft published on eBay, but the app closed before it could be archived locally.");
    }
    finishUploadLog();
}

/// What the steps of the local finalisation share: the archive's outcome and
/// the unreadable draft files it set aside on the way.
struct PublishingStore::PublishedDraftArchiveRun {
    PublishingStore& publishing;
    PublishingRoot& root;
    const PublishedDraftFinalization& finalization;
    const DraftStorageCoordinator storage;
    const Date publishedAt;
    std::optional<DraftDamagedFile> setAsidePublished{};
    std::optional<DraftDamagedFile> setAsideSaved{};
    std::optional<DraftStorageCoordinator::ArchiveResult> archived{};

    bool archive();
    /// What the archive writes: the published draft over these lists; each
    /// write first runs `before` and the draft files' test hook.
    DraftStorageCoordinator::ArchiveRequest archiveRequest(std::vector<SavedListingDraft> savedDrafts,
                                                           std::vector<PublishedDraftRecord> publishedDrafts,
                                                           std::function<void()> beforeSaveSavedDrafts,
                                                           std::function<void()> beforeSavePublishedDrafts) const;
    void archiveIntoItsOwnWorkspace();
    void warnArchiveFailed();
    void takeArchivedLists();
    void seedCachedListing();
    void reportPublished();
};

void PublishingStore::finalizePublishedDraft(const PublishedDraftFinalization& finalization)
{
    const auto& writeLine = finalization.writeLine;
    const EbayDraftUploadResult& result = finalization.result;
    if (!text::trimmed(result.offerID).empty()) writeLine("Offer ID: " + result.offerID);
    writeLine("Listing ID: " + result.listingID);
    writeLine("Listing URL: " + (result.listingURL ? result.listingURL->string() : std::string("(none)")));

    // The seller workspace changed while eBay had the request, and the draft
    // is not among the drafts bound now: it is archived in the workspace it
    // was published from, on disk, and nothing is written into this one.
    if (finalization.beganIn && finalization.beganIn->draftsFilePath != root_.backings().draftsFilePath &&
        !drafts_.savedDraftWithID(finalization.draftID)) {
        PublishedDraftArchiveRun run{.publishing = *this,
                                     .root = root_,
                                     .finalization = finalization,
                                     .storage = *finalization.beganIn,
                                     .publishedAt = root_.now()};
        run.archiveIntoItsOwnWorkspace();
        return;
    }

    // The archive writes both draft files itself, so every edit queued for
    // the saved drafts lands first and cannot overwrite the archive later.
    drafts_.files().flushSavedDraftWrites();
    // A start-up that ended early leaves the published drafts unread: read
    // them now, so that the archive adds to them instead of writing over them.
    // A file that does not read is set aside by the load.
    if (root_.sellerFileReads().publishedDrafts != root_.backings().publishedDraftsFilePath)
        root_.loadPublishedDrafts();
    PublishedDraftArchiveRun run{.publishing = *this,
                                 .root = root_,
                                 .finalization = finalization,
                                 .storage = drafts_.files().draftStorageCoordinator(),
                                 .publishedAt = root_.now()};
    if (!run.archive()) return;
    run.takeArchivedLists();
    run.seedCachedListing();
    run.reportPublished();
}

DraftStorageCoordinator::ArchiveRequest PublishingStore::PublishedDraftArchiveRun::archiveRequest(
    std::vector<SavedListingDraft> savedDrafts, std::vector<PublishedDraftRecord> publishedDrafts,
    std::function<void()> beforeSaveSavedDrafts, std::function<void()> beforeSavePublishedDrafts) const
{
    const auto hooked = [hook = publishing.drafts_.files().draftFileBeforeWrite()](std::function<void()> before,
                                                                                   std::filesystem::path file) {
        return [hook, before = std::move(before), file = std::move(file)] {
            if (before) before();
            if (hook && *hook) (*hook)(file);
        };
    };
    return {.savedDrafts = std::move(savedDrafts),
            .publishedDrafts = std::move(publishedDrafts),
            .draftID = finalization.draftID,
            .snapshot = finalization.snapshot,
            .images = finalization.images,
            .legacyShippingDetails = finalization.legacyShippingDetails,
            .environment = finalization.environment,
            .result = finalization.result,
            .uploadLogPath = finalization.uploadLogFile.string(),
            .now = publishedAt,
            .beforeSaveSavedDrafts = hooked(std::move(beforeSaveSavedDrafts), storage.draftsFilePath),
            .beforeSavePublishedDrafts = hooked(std::move(beforeSavePublishedDrafts), storage.publishedDraftsFilePath)};
}

bool PublishingStore::PublishedDraftArchiveRun::archive()
{
    try {
        // A draft file that failed to load is moved aside before the archive replaces it.
        archived = storage.archivePublishedDraft(archiveRequest(
            publishing.drafts_.savedDrafts(), publishing.drafts_.publishedDrafts(),
            [&] {
                SellerFileReads::requireRead(root.sellerFileReads().savedDrafts, storage.draftsFilePath);
                if (const auto& reason = publishing.drafts_.unreadableSavedDraftsReason())
                    setAsideSaved = storage.setAsideUnreadableSavedDrafts(publishedAt, *reason);
            },
            [&] {
                if (const auto& reason = publishing.drafts_.unreadablePublishedDraftsReason())
                    setAsidePublished = storage.setAsideUnreadablePublishedDrafts(publishedAt, *reason);
            }));
    } catch (...) {
        warnArchiveFailed();
        return false;
    }
    return true;
}

void PublishingStore::PublishedDraftArchiveRun::warnArchiveFailed()
{
    const std::string description = errorDescription(std::current_exception());
    finalization.writeLine("WARNING: Draft published on eBay, but local finalization failed: " +
                           EbayRequestRuntimeCoordinator::sanitizedDebugText(description));
    // The seller reads the system's reason; the log keeps the file it names.
    root.setLastErrorMessage(MessageSource::draftFiles,
                             "Draft published on eBay, but the app could not archive/remove it locally. Do not "
                             "republish this draft until the local issue is resolved. Error: " +
                                 errorReason(std::current_exception()));
}

void PublishingStore::PublishedDraftArchiveRun::archiveIntoItsOwnWorkspace()
{
    try {
        const std::vector<SavedListingDraft> savedDrafts = storage.loadSavedDrafts();
        const bool held = std::any_of(savedDrafts.begin(), savedDrafts.end(),
                                      [&](const SavedListingDraft& draft) { return draft.id == finalization.draftID; });
        if (!held) throw std::runtime_error("The draft is no longer in the seller workspace it was published from.");
        archived = storage.archivePublishedDraft(
            archiveRequest(savedDrafts, storage.loadPublishedDrafts(), nullptr, nullptr));
    } catch (...) {
        warnArchiveFailed();
        return;
    }
    // The file now holds what its journal held.
    try {
        files::removeDurably(storage.savedDraftsJournalPath());
    } catch (const FileError&) {
        // Left behind, it reads over the file as the same drafts, and the
        // next load sees the archived one was published.
    }
    DraftStorageCoordinator::deleteStoredImages(archived->removedSavedDraftImageFilenames,
                                                storage.draftImagesDirectoryPath);
    finalization.writeLine("Draft archived to published listings of the seller workspace it was published from.");
    reportPublished();
}

void PublishingStore::PublishedDraftArchiveRun::takeArchivedLists()
{
    DraftStore& drafts = publishing.drafts_;
    if (setAsideSaved) drafts.setUnreadableSavedDraftsReason(std::nullopt);
    if (setAsidePublished) drafts.setUnreadablePublishedDraftsReason(std::nullopt);
    // The archived list is the current one without the draft: taking the
    // draft out keeps every other draft's kept file text.
    drafts.removeSavedDrafts({finalization.draftID});
    drafts.files().noteSavedDraftsFileWrittenWhole(archived->savedDraftsFile, archived->savedDraftPlaces);
    drafts.setPublishedDrafts(std::move(archived->publishedDrafts));
    auto paths = drafts.latestDraftUploadLogPathByDraftID();
    paths.erase(finalization.draftID);
    drafts.setLatestDraftUploadLogPathByDraftID(std::move(paths));
    DraftStorageCoordinator::deleteStoredImages(archived->removedSavedDraftImageFilenames,
                                                storage.draftImagesDirectoryPath);
    finalization.writeLine("Draft archived to published listings and removed from active drafts.");
}

void PublishingStore::PublishedDraftArchiveRun::seedCachedListing()
{
    const EbayDraftUploadResult& result = finalization.result;
    try {
        publishing.sellerListings_.seedCachedEbaySellerActiveListingSummary(
            {.listingID = result.listingID,
             .environment = finalization.environment,
             .snapshot = finalization.snapshot,
             .listingURL = result.listingURL,
             .previewImageURL = publishing.publishedDraftPreviewImageURL(finalization.draftID),
             .observedAt = finalization.startedAt});
        finalization.writeLine("Cached seller listings seeded for published draft.");
    } catch (...) {
        finalization.writeLine(
            "WARNING: Draft published and archived, but cached seller listings could not be seeded locally: " +
            EbayRequestRuntimeCoordinator::sanitizedDebugText(errorDescription(std::current_exception())));
    }
}

void PublishingStore::PublishedDraftArchiveRun::reportPublished()
{
    const EbayDraftUploadResult& result = finalization.result;
    publishing.runs_.setLastRunSummaryMessage(
        "Draft published: " + (result.listingURL ? result.listingURL->string() : result.listingID) +
        ". Log: " + finalization.uploadLogFile.filename().string());
    // A draft file moved aside on the way is still news for the seller.
    if (setAsidePublished) {
        root.setLastErrorMessage(MessageSource::sellerFiles, setAsidePublished->message());
    } else if (setAsideSaved) {
        root.setLastErrorMessage(MessageSource::sellerFiles, setAsideSaved->message());
    }
}

void PublishingStore::markSavedDraftPublishUnconfirmed(const Uuid& draftID, const std::string& sentContentDigest)
{
    DraftStore& drafts = drafts_;
    const auto found = drafts.savedDraftIndexByID().find(draftID);
    if (found == drafts.savedDraftIndexByID().end()) return;
    const SavedListingDraft& stored = drafts.savedDrafts()[found->second];
    // The first unconfirmed create is the one that may have listed the item.
    if (stored.unconfirmedPublishAt) return;
    SavedListingDraft marked = stored;
    marked.unconfirmedPublishAt = root_.now();
    marked.unconfirmedPublishContentDigest = sentContentDigest;
    drafts.replaceSavedDraft(found->second, std::move(marked));
    drafts.files().saveSavedDraftsToDisk({.undo =
                                              [&drafts, draftID] {
                                                  const auto at = drafts.savedDraftIndexByID().find(draftID);
                                                  if (at == drafts.savedDraftIndexByID().end()) return;
                                                  SavedListingDraft unmarked = drafts.savedDrafts()[at->second];
                                                  unmarked.unconfirmedPublishAt.reset();
                                                  unmarked.unconfirmedPublishContentDigest.clear();
                                                  drafts.replaceSavedDraft(at->second, std::move(unmarked));
                                              },
                                          .afterWrite = {},
                                          .afterFailure = {}});
}

std::optional<Url> PublishingStore::publishedDraftPreviewImageURL(const Uuid& sourceDraftID) const
{
    for (const PublishedDraftRecord& record : drafts_.publishedDrafts()) {
        if (record.sourceDraftID != sourceDraftID) continue;
        if (record.images.empty()) return std::nullopt;
        const auto file = storedImageFilePath(root_.backings().publishedDraftImagesFolder,
                                              record.images.front().storedFilename);
        return file ? std::optional<Url>(Url::fromFilePath(*file)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace quendral
