// A live listing's edits sent to eBay, and the account data refresh a
// business-policy edit needs first. Each is a run struct and named steps: the
// steps up to eBay's answer run on the job's worker and hop to the UI thread
// for store state, and the top function reads as the list of steps.

#include "QuendralMornex/PublishingStore/PublishingStore.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingBusinessPolicyCoordinator.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingUpdateFailureMessages.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/ActiveListingLogFiles.h"

namespace quendral {

namespace {

/// Why the account data is downloaded again; the rule that decided it is
/// SellerActiveListingBusinessPolicyRefreshCoordinator's.
std::string livePublishAccountRefreshReason(const std::optional<EbayAccountDataSnapshot>& cached)
{
    if (!cached) return "cached account data is missing";
    if (!cached->sellerProfileOptedIn) return "cached account data says business policies are unavailable";
    const bool complete = !cached->policies.fulfillmentPolicies.empty() && !cached->policies.paymentPolicies.empty() &&
                          !cached->policies.returnPolicies.empty() && !cached->inventoryLocations.empty();
    return complete ? "cached account data is older than 24 hours" : "cached account data is incomplete";
}

/// The failure a live edit throws: a stop before eBay was asked as itself
/// (the editor's workflow tells it by its type), anything else as one
/// request failure with the seller's explanation.
[[noreturn]] void throwLiveEditFailure(const std::exception_ptr& error, EbayEnvironment environment)
{
    try {
        std::rethrow_exception(error);
    } catch (...) {
        rethrowIfCancelled();
    }
    throw normalizedSellerActiveListingUpdateError(error, environment);
}

/// Both refusals come after the refresh's reason is logged.
void refuseLivePublishAccountRefreshWithoutCredentials(const EbayOAuthEnvironmentCredentials& credentials)
{
    if (!EbayAuthorizationCoordinator::hasRunnableUserOAuthCredentials(credentials)) {
        throw OpenAIItemIdentifierError::checkRefused(
            "Authorize eBay OAuth before publishing live business-policy listings.");
    }
    if (!EbayAuthorizationCoordinator::hasRunnableApplicationCredentials(credentials)) {
        throw OpenAIItemIdentifierError::checkRefused(
            "Missing eBay Client ID or Client Secret before publishing live business-policy listings.");
    }
}

} // namespace

/// What the steps of one live listing update share, filled in as the update goes.
struct PublishingStore::ActiveListingEditsPublishRun {
    PublishingStore& publishing;
    PublishingRoot& root;
    const AsyncJobs::Context& context;
    const SellerActiveListingPublishEditsRequest& request;
    /// The environment the profile works in, and its shown name.
    EbayEnvironment environment;
    std::string shownEnvironment;
    std::string listingID;
    std::shared_ptr<RunFileLogger> log{};
    /// Every line of the update, the request runner's included, goes through here.
    std::function<void(const std::string&)> writeLine{};
    std::string marketplaceID{};
    /// The loaded and the edited listing, stamped with the seller's marketplace.
    ListingEditorSnapshot original{};
    ListingEditorSnapshot working{};
    std::optional<EbaySellerActiveListingUpdateResult> result{};

    static ActiveListingEditsPublishRun resolveEnvironment(PublishingStore& publishing,
                                                           const AsyncJobs::Context& context,
                                                           const SellerActiveListingPublishEditsRequest& request);
    void openUpdateLog();
    void finishUpdateLog();
    void stampSellerMarketplace();
    std::optional<EbayAccountDataSnapshot> prepareAccountData();
    EbayListingPayloadResolver::ActiveListingUpdatePayload resolvePayload(
        const std::optional<EbayAccountDataSnapshot>& accountData);
    void sendRevision(const EbayListingPayloadResolver::ActiveListingUpdatePayload& payload);
    void logFailure(const std::exception_ptr& error);
    std::optional<std::string> updateCachedRow();
    void logAccepted(const std::optional<std::string>& cacheFailure);
};

EbaySellerActiveListingUpdateResult PublishingStore::publishEbaySellerActiveListingEdits(
    const AsyncJobs::Context& context, const SellerActiveListingPublishEditsRequest& request)
{
    ActiveListingEditsPublishRun run = ActiveListingEditsPublishRun::resolveEnvironment(*this, context, request);
    run.openUpdateLog();
    try {
        run.stampSellerMarketplace();
        const std::optional<EbayAccountDataSnapshot> accountData = run.prepareAccountData();
        const EbayListingPayloadResolver::ActiveListingUpdatePayload payload = run.resolvePayload(accountData);
        run.sendRevision(payload);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        run.logFailure(error);
        throwLiveEditFailure(error, run.environment);
    }

    // eBay holds the revision now: nothing below fails the update.
    const std::optional<std::string> cacheFailure = run.updateCachedRow();
    run.logAccepted(cacheFailure);
    return std::move(*run.result);
}

PublishingStore::ActiveListingEditsPublishRun PublishingStore::ActiveListingEditsPublishRun::resolveEnvironment(
    PublishingStore& publishing, const AsyncJobs::Context& context,
    const SellerActiveListingPublishEditsRequest& request)
{
    PublishingRoot& root = publishing.root_;
    const EbayEnvironment environment = context.onUiThread([&] {
        return EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(request.environment, root.profile());
    });
    return ActiveListingEditsPublishRun{.publishing = publishing,
                                        .root = root,
                                        .context = context,
                                        .request = request,
                                        .environment = environment,
                                        .shownEnvironment = std::string(displayName(environment)),
                                        .listingID = text::trimmed(request.listing.listingID)};
}

void PublishingStore::ActiveListingEditsPublishRun::openUpdateLog()
{
    log = root.makeEbayActiveListingLogger(root.now(), environment, listingID, "update");
    if (log && !listingID.empty()) {
        try {
            context.onUiThread([&] {
                auto paths = publishing.sellerListings_.latestActiveListingUpdateLogPathByListingID();
                paths[text::lowercased(listingID)] = log->filePath().string();
                publishing.sellerListings_.setLatestActiveListingUpdateLogPathByListingID(std::move(paths));
            });
        } catch (...) {
            log->close();
            throw;
        }
    }
    writeLine = ActiveListingLogFiles::lineWriter(log, [&root = root] { return root.now(); });
    writeLine("=== eBay Active Listing Update Started ===");
    writeLine("Listing ID: " + (listingID.empty() ? std::string("(unknown)") : listingID));
    writeLine("Environment: " + shownEnvironment);
}

void PublishingStore::ActiveListingEditsPublishRun::finishUpdateLog()
{
    writeLine("=== eBay Active Listing Update Finished ===");
    if (log) log->close();
}

void PublishingStore::ActiveListingEditsPublishRun::stampSellerMarketplace()
{
    root.resolvePendingSellerWorkspace(context, environment, std::nullopt);
    context.onUiThread([&] {
        const EbayMarketplace marketplace = root.requiredSellerMarketplace(environment);
        ListingEditorSnapshot stampedOriginal = DraftSnapshotRules::snapshotApplyingSellerMarketplace(
            request.originalSnapshot, marketplace);
        ListingEditorSnapshot stampedWorking = DraftSnapshotRules::snapshotApplyingSellerMarketplace(request.snapshot,
                                                                                                     marketplace);
        marketplaceID = marketplace.id;
        original = std::move(stampedOriginal);
        working = std::move(stampedWorking);
    });
}

std::optional<EbayAccountDataSnapshot> PublishingStore::ActiveListingEditsPublishRun::prepareAccountData()
{
    publishing.refreshEbayAccountDataForLiveBusinessPolicyPublishIfNeeded(context, working, environment, writeLine);
    // Read after the refresh, so a download there is seen.
    std::optional<EbayAccountDataSnapshot> accountData = context.onUiThread(
        [&] { return root.cachedEbayAccountData(environment); });

    if (working.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading) {
        publishing.ebayAccount_.ensureEbayShippingServiceCatalogLoadedIfNeeded(context, environment, marketplaceID, {});
        const EbayOAuthEnvironmentCredentials credentials = context.onUiThread(
            [&] { return root.activeWorkspaceEbayCredentials(environment); });
        if (EbayAuthorizationCoordinator::hasRunnableApplicationCredentials(credentials)) {
            publishing.ebayAccount_.refreshEbayLegacyReturnPolicyCategoryPolicyIfNeeded(
                context, environment, marketplaceID, working.categoryID, credentials, writeLine);
        }
    }
    return accountData;
}

EbayListingPayloadResolver::ActiveListingUpdatePayload PublishingStore::ActiveListingEditsPublishRun::resolvePayload(
    const std::optional<EbayAccountDataSnapshot>& accountData)
{
    const EbaySellerActiveListing& listing = request.listing;
    EbayListingPayloadResolver::ActiveListingUpdatePayload payload =
        EbayListingPayloadResolver::resolveActiveListingUpdatePayload(
            {.readinessDraftID = Uuid::random(),
             .listing = listing,
             .originalSnapshot = original,
             .snapshot = working,
             .originalLegacyShippingDetails = request.originalLegacyShippingDetails,
             .workingLegacyShippingDetails = request.workingLegacyShippingDetails,
             .originalLegacyReturnPolicy = request.originalLegacyReturnPolicy,
             .workingLegacyReturnPolicy = request.workingLegacyReturnPolicy,
             .images = request.images,
             .imageDirectory = request.imageDirectoryURL.filePath().value_or(std::filesystem::path()),
             .sourcePictureURLs = request.sourcePictureURLs,
             .environment = environment,
             .accountSnapshot = accountData},
            publishing.ebayListingPayloadResolverDependencies(context));
    const int quantitySold = std::max(listing.quantitySold.value_or(0), 0);
    writeLine("Readiness Check: PASS");
    writeLine("Resolved Listing Payload: title=\"" + payload.title + "\", category_id=" + payload.categoryID +
              ", price=" + payload.priceText + " " + payload.currency + ", requested_quantity=" +
              std::to_string(payload.requestedQuantity) + ", quantity_sold=" + std::to_string(quantitySold) +
              ", published_quantity=" + std::to_string(payload.publishedQuantity));
    writeLine("Image Strategy: staged_files=" + std::to_string(payload.imageFilePaths.size()) +
              ", existing_picture_urls=" + std::to_string(payload.existingImageURLs.size()));
    return payload;
}

void PublishingStore::ActiveListingEditsPublishRun::sendRevision(
    const EbayListingPayloadResolver::ActiveListingUpdatePayload& payload)
{
    // Read after every step that may have refreshed the token or the account.
    const EbayOAuthEnvironmentCredentials credentials = context.onUiThread(
        [&] { return root.activeWorkspaceEbayCredentials(environment); });
    result = EbayListingMutationCoordinator::updateActiveListing(
        {.environment = environment,
         .credentials = credentials,
         .authorizationPolicy = EbayListingMutationCoordinator::AuthorizationPolicy::activeListingUpdate(environment),
         .requestLogger = writeLine,
         .cancellation = context.token()},
        {.listingID = request.listing.listingID,
         .existingViewItemURL = request.listing.viewItemURL,
         .payload = payload},
        publishing.ebayListingMutationCoordinatorDependencies(context));
}

void PublishingStore::ActiveListingEditsPublishRun::logFailure(const std::exception_ptr& error)
{
    const std::string userFacing = sellerActiveListingUpdateFailureMessage(error, environment);
    const std::string raw = text::trimmed(errorDescription(error));
    // The texts may quote an answer; the log never holds a credential.
    if (!userFacing.empty())
        writeLine("User-Facing Failure: " + EbayRequestRuntimeCoordinator::sanitizedDebugText(userFacing));
    if (!raw.empty() && !text::equalsCaseInsensitive(raw, userFacing))
        writeLine("Raw Failure: " + EbayRequestRuntimeCoordinator::sanitizedDebugText(raw));
    finishUpdateLog();
}

std::optional<std::string> PublishingStore::ActiveListingEditsPublishRun::updateCachedRow()
{
    try {
        return context.onUiThread([&]() -> std::optional<std::string> {
            try {
                publishing.sellerListings_.updateCachedEbaySellerActiveListingSummary(
                    {.listingID = request.listing.listingID,
                     .environment = environment,
                     .snapshot = working,
                     .currentListing = request.listing,
                     .listingURL = result->listingURL});
            } catch (...) {
                // The sentence names the list; a file error's what() would add the path of its file.
                const std::string description = errorReason(std::current_exception());
                root.setLastErrorMessage(MessageSource::activeListingUpdate,
                                         "The listing was updated on eBay, but the local listings list could not be "
                                         "updated. Sync your listings to refresh it. Error: " +
                                             description);
                return description;
            }
            root.setLastErrorMessage(MessageSource::activeListingUpdate, std::nullopt);
            return std::nullopt;
        });
    } catch (const CancellationError&) {
        return "the app closed before the local listings list could be updated.";
    }
}

void PublishingStore::ActiveListingEditsPublishRun::logAccepted(const std::optional<std::string>& cacheFailure)
{
    writeLine("Update Succeeded: method=" +
              std::string(result->method == EbaySellerActiveListingUpdateMethod::trading ? "trading" : "inventory") +
              ", listing_url=" + (result->listingURL ? result->listingURL->string() : std::string("(none)")));
    if (cacheFailure) {
        writeLine("WARNING: Listing updated on eBay, but the cached seller listing summary could not be updated: " +
                  EbayRequestRuntimeCoordinator::sanitizedDebugText(*cacheFailure));
    } else {
        writeLine("Cached Seller Listing Summary: updated");
    }
    finishUpdateLog();
}

/// What the steps of the account data refresh before a live business-policy
/// publish share. It has no log of its own: its lines go to the update's.
struct PublishingStore::LiveBusinessPolicyAccountRefreshRun {
    /// What the store says when the refresh is due.
    struct Due {
        std::optional<EbayAccountDataSnapshot> cached;
        std::string marketplaceID;
        std::string reason;
        EbayOAuthEnvironmentCredentials credentials;
    };

    PublishingRoot& root;
    const AsyncJobs::Context& context;
    EbayEnvironment environment;
    std::function<void(const std::string&)> log;

    std::optional<Due> dueRefresh(const ListingEditorSnapshot& snapshot);
    EbaySyncCoordinator::AccountDataSyncRequest syncRequest(const Due& due);
};

void PublishingStore::refreshEbayAccountDataForLiveBusinessPolicyPublishIfNeeded(
    const AsyncJobs::Context& context, const ListingEditorSnapshot& snapshot, EbayEnvironment environment,
    const std::function<void(const std::string&)>& requestLogger)
{
    LiveBusinessPolicyAccountRefreshRun run{.root = root_,
                                            .context = context,
                                            .environment = environment,
                                            .log = [&requestLogger](const std::string& message) {
                                                if (requestLogger) requestLogger(message);
                                            }};
    const std::optional<LiveBusinessPolicyAccountRefreshRun::Due> due = run.dueRefresh(snapshot);
    if (!due) return;

    run.log("Refreshing eBay account data before live business-policy publish because " + due->reason + ".");
    refuseLivePublishAccountRefreshWithoutCredentials(due->credentials);

    try {
        const EbaySyncCoordinator::AccountDataSyncRequest request = run.syncRequest(*due);
        const EbayAccountDataSnapshot downloaded = EbaySyncCoordinator::syncAccountData(
            request, ebayAccount_.ebayAccountDataSyncDependencies(context));
        ebayAccount_.keepRefreshedEbayAccountData(context, downloaded, environment);
    } catch (...) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "eBay account data must refresh successfully before publishing a live business-policy listing. " +
                    errorReason(std::current_exception()));
    }
    run.log("Live business-policy publish account refresh succeeded.");
}

std::optional<PublishingStore::LiveBusinessPolicyAccountRefreshRun::Due>
PublishingStore::LiveBusinessPolicyAccountRefreshRun::dueRefresh(const ListingEditorSnapshot& snapshot)
{
    // Steps 1 to 4 and 6 read the store in one hop.
    return context.onUiThread([&]() -> std::optional<Due> {
        std::optional<EbayAccountDataSnapshot> cached = root.cachedEbayAccountData(environment);
        if (!SellerActiveListingBusinessPolicyRefreshCoordinator::shouldRefreshAccountData(snapshot, cached,
                                                                                           root.now())) {
            return std::nullopt;
        }
        const EbayMarketplace marketplace = root.requiredSellerMarketplace(environment);
        std::string reason = livePublishAccountRefreshReason(cached);
        return Due{std::move(cached), marketplace.id, std::move(reason),
                   root.activeWorkspaceEbayCredentials(environment)};
    });
}

EbaySyncCoordinator::AccountDataSyncRequest PublishingStore::LiveBusinessPolicyAccountRefreshRun::syncRequest(
    const Due& due)
{
    EbaySyncCoordinator::AccountDataSyncRequest request;
    request.environment = environment;
    request.credentials = due.credentials;
    request.marketplaceID = due.marketplaceID;
    request.previousSnapshot = due.cached;
    request.ensureAuthorization =
        [&root = root, &context = context](EbayEnvironment target, const EbayOAuthEnvironmentCredentials& credentials) {
            return root.ensureEbayAuthorizationReadyForRun(context, target, credentials);
        };
    // No flag of the store stops this refresh; the job's token still
    // reaches the waits and the requests.
    request.checkCancelled = [] {};
    request.progress = [this](const EbayAccountDataSyncProgress& event) {
        if (const auto* cooldown = std::get_if<EbayAccountDataSyncCooldown>(&event)) {
            log("Cooling down " + std::to_string(cooldown->remainingSeconds) + "s before live publish refresh retry " +
                std::to_string(cooldown->nextAttempt) + " of " + std::to_string(cooldown->maxAttempts) + ". " +
                cooldown->reason);
        } else {
            const auto& started = std::get<EbayAccountDataSyncAttemptStarted>(event);
            log("eBay account refresh before live publish attempt " + std::to_string(started.attempt) + " of " +
                std::to_string(started.maxAttempts) + ".");
        }
    };
    request.logger = log;
    request.sanitizeLogMessage = [](const std::string& text) {
        return EbayRequestRuntimeCoordinator::sanitizedDebugText(text);
    };
    return request;
}

} // namespace quendral
