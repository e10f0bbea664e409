// A live listing's edits sent to eBay, and the account data refresh a
// business-policy edit needs first.

#include "QuendralMornex/Store/AppStore.h"

#include <exception>
#include <string>
#include <variant>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingBusinessPolicyCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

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
            request, ebayAccountDataSyncDependencies(context));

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
