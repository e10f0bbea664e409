// A live listing's edits sent to eBay, and the account data refresh a
// business-policy edit needs first.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingBusinessPolicyCoordinator.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingUpdateFailureMessages.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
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

} // namespace

EbaySellerActiveListingUpdateResult AppStore::publishEbaySellerActiveListingEdits(
    const AsyncJobs::Context& context, const SellerActiveListingPublishEditsRequest& request)
{
    const EbayEnvironment environment = context.onUiThread([&] {
        return EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(request.environment, profile_);
    });
    const std::string shownEnvironment(displayName(environment));
    const EbaySellerActiveListing& listing = request.listing;
    const std::string listingID = text::trimmed(listing.listingID);

    const std::shared_ptr<RunFileLogger> log = makeEbayActiveListingLogger(environment_.now(), environment, listingID,
                                                                           "update");
    if (log && !listingID.empty()) {
        try {
            context.onUiThread([&] {
                auto paths = sellerListings_->latestActiveListingUpdateLogPathByListingID();
                paths[text::lowercased(listingID)] = log->fileURL().string();
                sellerListings_->setLatestActiveListingUpdateLogPathByListingID(std::move(paths));
            });
        } catch (...) {
            log->close();
            throw;
        }
    }
    // Every line of the update, the request runner's included, goes through here.
    const auto writeLine = ActiveListingLogFiles::lineWriter(log, environment_.now);
    const auto finishLog = [&] {
        writeLine("=== eBay Active Listing Update Finished ===");
        if (log) log->close();
    };
    writeLine("=== eBay Active Listing Update Started ===");
    writeLine("Listing ID: " + (listingID.empty() ? std::string("(unknown)") : listingID));
    writeLine("Environment: " + shownEnvironment);

    std::optional<EbaySellerActiveListingUpdateResult> result;
    ListingEditorSnapshot working;
    try {
        resolvePendingSellerWorkspace(context, environment, std::nullopt);
        struct Stamped {
            EbayMarketplace marketplace;
            ListingEditorSnapshot original;
            ListingEditorSnapshot working;
        };
        Stamped stamped = context.onUiThread([&] {
            EbayMarketplace marketplace = requiredSellerMarketplace(environment);
            return Stamped{marketplace,
                           DraftSnapshotRules::snapshotApplyingSellerMarketplace(request.originalSnapshot, marketplace),
                           DraftSnapshotRules::snapshotApplyingSellerMarketplace(request.snapshot, marketplace)};
        });
        working = std::move(stamped.working);

        refreshEbayAccountDataForLiveBusinessPolicyPublishIfNeeded(context, working, environment, writeLine);
        // Read after the refresh, so a download there is seen.
        const std::optional<EbayAccountDataSnapshot> accountData = context.onUiThread(
            [&] { return cachedEbayAccountData(environment); });

        if (working.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading) {
            ebayAccount_->ensureEbayShippingServiceCatalogLoadedIfNeeded(context, environment, stamped.marketplace.id,
                                                                         {});
            const EbayOAuthEnvironmentCredentials credentials = context.onUiThread(
                [&] { return activeWorkspaceEbayCredentials(environment); });
            if (EbayAuthorizationCoordinator::hasRunnableApplicationCredentials(credentials)) {
                ebayAccount_->refreshEbayLegacyReturnPolicyCategoryPolicyIfNeeded(
                    context, environment, stamped.marketplace.id, working.categoryID, credentials, writeLine);
            }
        }

        const EbayListingPayloadResolver::ActiveListingUpdatePayload payload =
            EbayListingPayloadResolver::resolveActiveListingUpdatePayload(
                {.readinessDraftID = Uuid::random(),
                 .listing = listing,
                 .originalSnapshot = stamped.original,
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
                ebayListingPayloadResolverDependencies(context));
        const int quantitySold = std::max(listing.quantitySold.value_or(0), 0);
        writeLine("Readiness Check: PASS");
        writeLine("Resolved Listing Payload: title=\"" + payload.title + "\", category_id=" + payload.categoryID +
                  ", price=" + payload.priceText + " " + payload.currency + ", requested_quantity=" +
                  std::to_string(payload.requestedQuantity) + ", quantity_sold=" + std::to_string(quantitySold) +
                  ", published_quantity=" + std::to_string(payload.publishedQuantity));
        writeLine("Image Strategy: staged_files=" + std::to_string(payload.imageFileURLs.size()) +
                  ", existing_picture_urls=" + std::to_string(payload.existingImageURLs.size()));

        // Read after every step that may have refreshed the token or the account.
        const EbayOAuthEnvironmentCredentials credentials = context.onUiThread(
            [&] { return activeWorkspaceEbayCredentials(environment); });
        result = EbayListingMutationCoordinator::updateActiveListing(
            {.environment = environment,
             .credentials = credentials,
             .authorizationPolicy = EbayListingMutationCoordinator::AuthorizationPolicy::activeListingUpdate(
                 environment),
             .requestLogger = writeLine,
             .cancellation = context.token()},
            {.listingID = listing.listingID, .existingViewItemURL = listing.viewItemURL, .payload = payload},
            ebayListingMutationCoordinatorDependencies(context));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const std::string userFacing = sellerActiveListingUpdateFailureMessage(error);
        const std::string raw = text::trimmed(errorDescription(error));
        // The texts may quote an answer; the log never holds a credential.
        if (!userFacing.empty()) writeLine("User-Facing Failure: " + sanitizedRunLogMessage(userFacing));
        if (!raw.empty() && !text::equalsCaseInsensitive(raw, userFacing))
            writeLine("Raw Failure: " + sanitizedRunLogMessage(raw));
        finishLog();
        // The editor's workflow tells a stop before eBay was asked by its type.
        try {
            std::rethrow_exception(error);
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
        }
        throw normalizedSellerActiveListingUpdateError(error);
    }

    // eBay holds the revision now: nothing below fails the update.
    std::optional<std::string> cacheFailure;
    try {
        cacheFailure = context.onUiThread([&]() -> std::optional<std::string> {
            try {
                sellerListings_->updateCachedEbaySellerActiveListingSummary({.listingID = listing.listingID,
                                                                             .environment = environment,
                                                                             .snapshot = working,
                                                                             .currentListing = listing,
                                                                             .listingURL = result->listingURL});
            } catch (...) {
                const std::string description = errorDescription(std::current_exception());
                setLastErrorMessage("The listing was updated on eBay, but the local listings list could not be "
                                    "updated. Sync your listings to refresh it. Error: " +
                                    description);
                return description;
            }
            setLastErrorMessage(std::nullopt);
            return std::nullopt;
        });
    } catch (const CancellationError&) {
        cacheFailure = "the app closed before the local listings list could be updated.";
    }
    writeLine("Update Succeeded: method=" +
              std::string(result->method == EbaySellerActiveListingUpdateMethod::trading ? "trading" : "inventory") +
              ", listing_url=" + (result->listingURL ? result->listingURL->string() : std::string("(none)")));
    if (cacheFailure) {
        writeLine("WARNING: Listing updated on eBay, but the cached seller listing summary could not be updated: " +
                  sanitizedRunLogMessage(*cacheFailure));
    } else {
        writeLine("Cached Seller Listing Summary: updated");
    }
    finishLog();
    return std::move(*result);
}

void AppStore::refreshEbayAccountDataForLiveBusinessPolicyPublishIfNeeded(
    const AsyncJobs::Context& context, const ListingEditorSnapshot& snapshot, EbayEnvironment environment,
    const std::function<void(const std::string&)>& requestLogger)
{
    const auto log = [&requestLogger](const std::string& message) {
        if (requestLogger) requestLogger(message);
    };
    struct Due {
        std::optional<EbayAccountDataSnapshot> cached;
        std::string marketplaceID;
        std::string reason;
        EbayOAuthEnvironmentCredentials credentials;
    };
    // Steps 1 to 4 and 6 read the store; the refusals come after the reason is logged.
    const std::optional<Due> due = context.onUiThread([&]() -> std::optional<Due> {
        std::optional<EbayAccountDataSnapshot> cached = cachedEbayAccountData(environment);
        if (!SellerActiveListingBusinessPolicyRefreshCoordinator::shouldRefreshAccountData(snapshot, cached, now())) {
            return std::nullopt;
        }
        const EbayMarketplace marketplace = requiredSellerMarketplace(environment);
        std::string reason = livePublishAccountRefreshReason(cached);
        return Due{std::move(cached), marketplace.id, std::move(reason), activeWorkspaceEbayCredentials(environment)};
    });
    if (!due) return;

    log("Refreshing eBay account data before live business-policy publish because " + due->reason + ".");
    if (!EbayAuthorizationCoordinator::hasRunnableUserOAuthCredentials(due->credentials)) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "Authorize eBay OAuth before publishing live business-policy listings.");
    }
    if (!EbayAuthorizationCoordinator::hasRunnableApplicationCredentials(due->credentials)) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "Missing eBay Client ID or Client Secret before publishing live business-policy listings.");
    }

    try {
        EbaySyncCoordinator::AccountDataSyncRequest request;
        request.environment = environment;
        request.credentials = due->credentials;
        request.marketplaceID = due->marketplaceID;
        request.previousSnapshot = due->cached;
        request.ensureAuthorization = [this, &context](EbayEnvironment target,
                                                       const EbayOAuthEnvironmentCredentials& credentials) {
            return ensureEbayAuthorizationReadyForRun(context, target, credentials);
        };
        // No flag of the store stops this refresh; the job's token still
        // reaches the waits and the requests.
        request.checkCancelled = [] {};
        request.progress = [&log](const EbayAccountDataSyncProgress& event) {
            if (const auto* cooldown = std::get_if<EbayAccountDataSyncCooldown>(&event)) {
                log("Cooling down " + std::to_string(cooldown->remainingSeconds) +
                    "s before live publish refresh retry " + std::to_string(cooldown->nextAttempt) + " of " +
                    std::to_string(cooldown->maxAttempts) + ". " + cooldown->reason);
            } else {
                const auto& started = std::get<EbayAccountDataSyncAttemptStarted>(event);
                log("eBay account refresh before live publish attempt " + std::to_string(started.attempt) + " of " +
                    std::to_string(started.maxAttempts) + ".");
            }
        };
        request.logger = log;
        request.sanitizeLogMessage = [](const std::string& text) { return sanitizedRunLogMessage(text); };

        const EbayAccountDataSnapshot downloaded = EbaySyncCoordinator::syncAccountData(
            request, ebayAccount_->ebayAccountDataSyncDependencies(context));

        context.onUiThread([&] {
            activateSellerWorkspace(downloaded);
            // Taken after the activation, so the file goes into the seller's own workspace.
            ebaySnapshotStore().saveAccountData(downloaded, environment);
            auto cached = ebayAccount_->ebayAccountDataByEnvironment();
            cached[environment] = downloaded;
            ebayAccount_->setEbayAccountDataByEnvironment(std::move(cached));
            reconcileProfileEbayDraftDefaultsForCachedData({environment});
            setLastErrorMessage(std::nullopt);
        });
    } catch (...) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "eBay account data must refresh successfully before publishing a live business-policy listing. " +
                    errorDescription(std::current_exception()));
    }
    log("Live business-policy publish account refresh succeeded.");
}

} // namespace quendral
