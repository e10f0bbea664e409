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

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

namespace quendral {

/// What the finalisation is handed once eBay accepted the listing.
struct AppStore::PublishedDraftFinalization {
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

std::shared_ptr<RunFileLogger> AppStore::makeEbayDraftUploadLogger(Date startedAt, EbayEnvironment environment,
                                                                   const Uuid& draftID) const
{
    const std::string name = "ebay-draft-upload-" + std::string(rawValue(environment)) + "-" +
                             text::lowercased(draftID.uuidString().substr(0, 8)) + "-" +
                             RunSessionOperationCoordinator::runLogFilenameDateString(startedAt) + ".log";
    return std::make_shared<RunFileLogger>(locations_.logsDirectoryURL / name);
}

void AppStore::startSavedDraftPublish(SavedDraftPublishRequest request, SavedDraftPublishFinished finished)
{
    jobs_->start([this, request = std::move(request)](
                     const AsyncJobs::Context& context) { return publishSavedDraftToEbay(context, request); },
                 [finished](EbayDraftUploadResult result) {
                     if (finished) finished(std::move(result), nullptr);
                 },
                 [finished](std::exception_ptr error) {
                     if (finished) finished(std::nullopt, error);
                 });
}

EbayDraftUploadResult AppStore::publishSavedDraftToEbay(const AsyncJobs::Context& context,
                                                        const SavedDraftPublishRequest& request)
{
    const EbayEnvironment environment = EbayEnvironment::production;
    const CancellationToken& stop = request.stop;
    stop.throwIfCancelled();
    context.token().throwIfCancelled();

    struct Opening {
        std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
        Date startedAt;
        bool changedSinceUnconfirmedPublish = false;
    };
    const Opening opening = context.onUiThread([&] {
        const SavedListingDraft* stored = drafts_->savedDraftWithID(request.draftID);
        return Opening{stored ? stored->legacyShippingDetails : std::nullopt, now(),
                       stored && stored->changedSinceUnconfirmedPublish()};
    });
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails = opening.legacyShippingDetails;
    const std::string payloadUUID = listingUUID(request.draftID);
    const std::shared_ptr<RunFileLogger> log = makeEbayDraftUploadLogger(opening.startedAt, environment,
                                                                         request.draftID);
    const std::string logPath = log->fileURL().string();
    const auto writeLine = OperationLogFiles::lineWriter(log, environment_.now);
    const auto finishLog = [&] {
        writeLine("=== eBay Draft Upload Finished ===");
        log->close();
    };

    try {
        context.onUiThread([&] {
            runs_->setLastRunLogFilePath(logPath);
            auto paths = drafts_->latestDraftUploadLogPathByDraftID();
            paths[request.draftID] = logPath;
            drafts_->setLatestDraftUploadLogPathByDraftID(std::move(paths));
        });
    } catch (...) {
        finishLog();
        throw;
    }
    writeLine("=== eBay Draft Upload Started ===");
    writeLine("Draft ID: " + request.draftID.uuidString());
    writeLine("Environment: " + std::string(displayName(environment)));

    std::optional<EbayDraftUploadResult> result;
    std::optional<ListingEditorSnapshot> published;
    // A create on its way is known to the UI thread, so that closing the
    // store can mark the draft before the request is cut off.
    const auto createWillBeSent = [&] { context.onUiThread([&] { listingCreatesInFlight_.insert(request.draftID); }); };
    const auto forgetCreateInFlight = [&] {
        try {
            context.onUiThread([&] { listingCreatesInFlight_.erase(request.draftID); });
        } catch (const CancellationError&) {
        }
    };
    try {
        resolvePendingSellerWorkspace(context, environment, std::nullopt);
        struct Seller {
            EbayMarketplace marketplace;
            ListingEditorSnapshot snapshot;
            std::optional<EbayAccountDataSnapshot> accountData;
        };
        Seller seller = context.onUiThread([&] {
            EbayMarketplace marketplace = requiredSellerMarketplace(environment);
            ListingEditorSnapshot stamped = DraftSnapshotRules::snapshotApplyingSellerMarketplace(request.snapshot,
                                                                                                  marketplace);
            return Seller{std::move(marketplace), std::move(stamped), cachedEbayAccountData(environment)};
        });
        published = std::move(seller.snapshot);
        if (uploadNeedsShippingServiceCatalog(seller.accountData, *published))
            ebayAccount_->ensureEbayShippingServiceCatalogLoadedIfNeeded(context, environment, seller.marketplace.id,
                                                                         writeLine);

        EbayListingPayloadResolver::DraftUploadPayload payload =
            EbayListingPayloadResolver::resolveDraftUploadPayload(
                {.draftID = request.draftID,
                 .snapshot = *published,
                 .images = request.images,
                 .legacyShippingDetails = legacyShippingDetails,
                 .environment = environment,
                 .accountSnapshot = seller.accountData ? &*seller.accountData : nullptr},
                ebayListingPayloadResolverDependencies(context));
        // A listing an unconfirmed create made holds that create's content:
        // when the draft was edited since, eBay's refusal of the repeat leads
        // to a revision instead of an archive of content the listing lacks.
        payload.reviseListingMadeEarlier = opening.changedSinceUnconfirmedPublish;
        writeLine("Readiness check: PASSED");
        writeLine("Upload details: marketplace=" + payload.marketplaceID + ", sku=" + payload.sku +
                  ", category_id=" + payload.categoryID + ", quantity=" + std::to_string(payload.availableQuantity) +
                  ", images=" + std::to_string(payload.imageFileURLs.size()) + ".");
        writeLine("Resolved condition for upload: " + payload.conditionEnum);
        writeLine("Resolved condition ID for upload: " + payload.conditionID);
        if (!payload.conditionDescriptors.empty())
            writeLine("Resolved condition descriptors: " + uploadLogConditionDescriptors(payload.conditionDescriptors));

        stop.throwIfCancelled();
        const EbayOAuthEnvironmentCredentials credentials = context.onUiThread(
            [&] { return activeWorkspaceEbayCredentials(environment); });
        // From here the Stop is checked up to the moment the listing request
        // is written, never after it: a sent request is answered and recorded.
        result = EbayListingMutationCoordinator::publishDraft(
            {.environment = environment,
             .credentials = credentials,
             .authorizationPolicy = EbayListingMutationCoordinator::AuthorizationPolicy::draftPublishing(),
             .requestLogger = writeLine,
             .cancellation = stop},
            payload, ebayListingMutationCoordinatorDependencies(context, stop, createWillBeSent));
    } catch (const CancellationError&) {
        forgetCreateInFlight();
        writeLine("Result: CANCELED");
        finishLog();
        throw CancellationError();
    } catch (const ListingCreateOutcomeUnknownError& error) {
        writeLine("Result: OUTCOME UNKNOWN");
        writeLine("Error: " + sanitizedRunLogMessage(error.what()));
        try {
            context.onUiThread([&] {
                listingCreatesInFlight_.erase(request.draftID);
                markSavedDraftPublishUnconfirmed(request.draftID);
            });
            writeLine("The draft is kept and marked; its next publish sends the same UUID " + payloadUUID +
                      ", which eBay refuses if this create made the listing.");
        } catch (const CancellationError&) {
            // Closing the store marks the draft itself.
        }
        finishLog();
        throw;
    } catch (const std::exception& error) {
        forgetCreateInFlight();
        const std::string description = errorDescription(std::current_exception());
        writeLine("Result: FAILED");
        if (const auto status = RunSessionOperationCoordinator::requestFailedStatusCode(error))
            writeLine("HTTP Status: " + std::to_string(*status));
        writeLine("Error: " + sanitizedRunLogMessage(description));
        finishLog();
        throw;
    } catch (...) {
        forgetCreateInFlight();
        writeLine("Result: FAILED");
        writeLine("Error: " + sanitizedRunLogMessage(errorDescription(std::current_exception())));
        finishLog();
        throw;
    }

    writeLine("Result: SUCCESS");
    try {
        context.onUiThread([&] {
            listingCreatesInFlight_.erase(request.draftID);
            finalizePublishedDraft({.draftID = request.draftID,
                                    .snapshot = *published,
                                    .images = request.images,
                                    .legacyShippingDetails = legacyShippingDetails,
                                    .environment = environment,
                                    .startedAt = opening.startedAt,
                                    .result = *result,
                                    .uploadLogFile = log->fileURL(),
                                    .writeLine = writeLine});
        });
    } catch (const CancellationError&) {
        // The store closed before the draft could be archived: the listing is
        // live, so the publish still answers with it. Closing marked the
        // draft, and its next publish finds the listing by its UUID.
        writeLine("WARNING: Draft published on eBay, but the app closed before it could be archived locally.");
    }
    finishLog();
    return std::move(*result);
}

void AppStore::finalizePublishedDraft(const PublishedDraftFinalization& finalization)
{
    const auto& writeLine = finalization.writeLine;
    const EbayDraftUploadResult& result = finalization.result;
    if (!text::trimmed(result.offerID).empty()) writeLine("Offer ID: " + result.offerID);
    writeLine("Listing ID: " + result.listingID);
    writeLine("Listing URL: " + (result.listingURL ? result.listingURL->string() : std::string("(none)")));

    // The archive writes both draft files itself, so every edit queued for
    // the saved drafts lands first and cannot overwrite the archive later.
    drafts_->files().flushSavedDraftWrites();
    // A start-up that ended early leaves the published drafts unread: read
    // them now, so that the archive adds to them instead of writing over them.
    // A file that does not read is set aside by the load.
    if (sellerFileReads_.publishedDrafts != backings_.publishedDraftsFileURL) loadPublishedDrafts();
    const DraftStorageCoordinator storage = drafts_->files().draftStorageCoordinator();
    const Date publishedAt = now();
    std::optional<DraftDamagedFile> setAsidePublished;
    std::optional<DraftDamagedFile> setAsideSaved;
    const auto beforeWrite = [hook = drafts_->files().draftFileBeforeWrite()](const std::filesystem::path& file) {
        if (hook && *hook) (*hook)(file);
    };
    std::optional<DraftStorageCoordinator::ArchiveResult> archived;
    try {
        archived = storage.archivePublishedDraft(
            {.savedDrafts = drafts_->savedDrafts(),
             .publishedDrafts = drafts_->publishedDrafts(),
             .draftID = finalization.draftID,
             .snapshot = finalization.snapshot,
             .images = finalization.images,
             .legacyShippingDetails = finalization.legacyShippingDetails,
             .environment = finalization.environment,
             .result = result,
             .uploadLogPath = finalization.uploadLogFile.string(),
             .now = publishedAt,
             // A draft file that failed to load is moved aside before the archive replaces it.
             .beforeSaveSavedDrafts =
                 [&] {
                     SellerFileReads::requireRead(sellerFileReads_.savedDrafts, storage.draftsFileURL);
                     if (const auto& reason = drafts_->unreadableSavedDraftsReason())
                         setAsideSaved = storage.setAsideUnreadableSavedDrafts(publishedAt, *reason);
                     beforeWrite(storage.draftsFileURL);
                 },
             .beforeSavePublishedDrafts =
                 [&] {
                     if (const auto& reason = drafts_->unreadablePublishedDraftsReason())
                         setAsidePublished = storage.setAsideUnreadablePublishedDrafts(publishedAt, *reason);
                     beforeWrite(storage.publishedDraftsFileURL);
                 }});
    } catch (...) {
        const std::string description = errorDescription(std::current_exception());
        writeLine("WARNING: Draft published on eBay, but local finalization failed: " +
                  sanitizedRunLogMessage(description));
        setLastErrorMessage("Draft published on eBay, but the app could not archive/remove it locally. Do not "
                            "republish this draft until the local issue is resolved. Error: " +
                            description);
        return;
    }

    if (setAsideSaved) drafts_->setUnreadableSavedDraftsReason(std::nullopt);
    if (setAsidePublished) drafts_->setUnreadablePublishedDraftsReason(std::nullopt);
    // The archived list is the current one without the draft: taking the
    // draft out keeps every other draft's kept file text.
    drafts_->removeSavedDrafts({finalization.draftID});
    drafts_->files().noteSavedDraftsFileWrittenWhole(archived->savedDraftsFile, archived->savedDraftPlaces);
    drafts_->setPublishedDrafts(std::move(archived->publishedDrafts));
    auto paths = drafts_->latestDraftUploadLogPathByDraftID();
    paths.erase(finalization.draftID);
    drafts_->setLatestDraftUploadLogPathByDraftID(std::move(paths));
    DraftStorageCoordinator::deleteStoredImages(archived->removedSavedDraftImageFilenames,
                                                storage.draftImagesDirectoryURL);
    writeLine("Draft archived to published listings and removed from active drafts.");

    try {
        sellerListings_->seedCachedEbaySellerActiveListingSummary(
            {.listingID = result.listingID,
             .environment = finalization.environment,
             .snapshot = finalization.snapshot,
             .listingURL = result.listingURL,
             .previewImageURL = publishedDraftPreviewImageURL(finalization.draftID),
             .observedAt = finalization.startedAt});
        writeLine("Cached seller listings seeded for published draft.");
    } catch (...) {
        writeLine("WARNING: Draft published and archived, but cached seller listings could not be seeded locally: " +
                  sanitizedRunLogMessage(errorDescription(std::current_exception())));
    }

    runs_->setLastRunSummaryMessage(
        "Draft published: " + (result.listingURL ? result.listingURL->string() : result.listingID) +
        ". Log: " + finalization.uploadLogFile.filename().string());
    // A draft file moved aside on the way is still news for the seller.
    if (setAsidePublished) {
        setLastErrorMessage(setAsidePublished->message());
    } else if (setAsideSaved) {
        setLastErrorMessage(setAsideSaved->message());
    } else {
        setLastErrorMessage(std::nullopt);
    }
}

void AppStore::markSavedDraftPublishUnconfirmed(const Uuid& draftID)
{
    const auto found = drafts_->savedDraftIndexByID().find(draftID);
    if (found == drafts_->savedDraftIndexByID().end()) return;
    const SavedListingDraft& stored = drafts_->savedDrafts()[found->second];
    // The first unconfirmed create is the one that may have listed the item.
    if (stored.unconfirmedPublishAt) return;
    SavedListingDraft marked = stored;
    marked.unconfirmedPublishAt = now();
    drafts_->replaceSavedDraft(found->second, std::move(marked));
    drafts_->files().saveSavedDraftsToDisk({.undo =
                                                [this, draftID] {
                                                    const auto at = drafts_->savedDraftIndexByID().find(draftID);
                                                    if (at == drafts_->savedDraftIndexByID().end()) return;
                                                    SavedListingDraft unmarked = drafts_->savedDrafts()[at->second];
                                                    unmarked.unconfirmedPublishAt.reset();
                                                    drafts_->replaceSavedDraft(at->second, std::move(unmarked));
                                                },
                                            .afterWrite = {},
                                            .afterFailure = {}});
}

void AppStore::markListingCreatesInFlightUnconfirmed()
{
    for (const Uuid& draftID : std::exchange(listingCreatesInFlight_, {})) markSavedDraftPublishUnconfirmed(draftID);
}

std::optional<Url> AppStore::publishedDraftPreviewImageURL(const Uuid& sourceDraftID) const
{
    for (const PublishedDraftRecord& record : drafts_->publishedDrafts()) {
        if (record.sourceDraftID != sourceDraftID) continue;
        if (record.images.empty()) return std::nullopt;
        const auto file = storedImageFilePath(backings_.publishedDraftImagesDirectoryURL,
                                              record.images.front().storedFilename);
        return file ? std::optional<Url>(Url::fromFilePath(*file)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace quendral
