// The marketplace's shipping-service catalog (a file of the seller's
// workspace, refreshed at most once a calendar day) and each category's
// legacy return-policy rules (in memory, for 24 hours). Both fall back on what
// is cached and report through the caller's log only.

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"

#include <chrono>
#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"

namespace quendral {

namespace {

// An empty logger is allowed: calling an empty std::function would throw std::bad_function_call,
// so the check lets callers pass none and simply lose the lines.
void writeCatalogLine(const std::function<void(const std::string&)>& requestLogger, const std::string& line)
{
    if (requestLogger) requestLogger(line);
}

/// An error's description as it may stand in a log line: no credential in
/// clear, through the one redactor every run, refresh and sync log line passes.
std::string catalogFailureDescription(const std::exception_ptr& error)
{
    return EbayRequestRuntimeCoordinator::sanitizedDebugText(errorDescription(error));
}

} // namespace

// Answers from memory alone; no file is read and no request is made. The result is a copy, so it
// stays as it was if the map is replaced later. Nothing is returned when the resolved environment
// has no catalog, when it has no active marketplace, or when the catalog belongs to a different
// marketplace.
std::optional<EbayShippingServiceCatalogSnapshot> EbayAccountStore::cachedEbayShippingServiceCatalog(
    EbayEnvironment environment) const
{
    const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                       root_.profile());
    const auto& catalogs = ebayShippingServiceCatalogByEnvironment_;
    const auto catalog = catalogs.find(resolved);
    if (catalog == catalogs.end()) return std::nullopt;
    const std::optional<EbayMarketplace> marketplace = root_.activeSellerMarketplace(resolved);
    if (!marketplace) return std::nullopt;
    // The map holds one catalog per environment, so after a change of marketplace it may still
    // hold the previous one's. Only the catalog's side is normalised: " ebay_us " matches an
    // active id of "EBAY_US", while an active id in lower case would match nothing.
    if (text::uppercased(text::trimmed(catalog->second.marketplaceID)) != marketplace->id) return std::nullopt;
    return catalog->second;
}

void EbayAccountStore::ensureEbayShippingServiceCatalogLoadedIfNeeded(
    const AsyncJobs::Context& context, EbayEnvironment environment, const std::string& marketplaceID,
    const std::function<void(const std::string&)>& requestLogger)
{
    // The credentials are read on the UI thread and come back as a copy, which the rest of the job
    // uses on its own thread.
    const EbayOAuthEnvironmentCredentials credentials = context.onUiThread(
        [this, environment] { return root_.activeWorkspaceEbayCredentials(environment); });
    // Both the application keys and the user's sign-in are required. Without either one the method
    // returns before any request and writes no log line.
    if (!EbayAuthorizationCoordinator::hasRunnableApplicationCredentials(credentials) ||
        !EbayAuthorizationCoordinator::hasRunnableUserOAuthCredentials(credentials)) {
        return;
    }
    refreshEbayShippingServiceCatalogIfNeeded(context, environment, marketplaceID, credentials, requestLogger);
}

// The decision, the saving and the map update run through onUiThread, while the fetch runs on the
// calling thread, so a slow request does not hold up the UI. A failed fetch or save ends as a
// warning line; cancellation is passed on to the caller.
void EbayAccountStore::refreshEbayShippingServiceCatalogIfNeeded(
    const AsyncJobs::Context& context, EbayEnvironment environment, const std::string& marketplaceID,
    const EbayOAuthEnvironmentCredentials& credentials, const std::function<void(const std::string&)>& requestLogger)
{
    // Only blanks are removed here. The letter case stays as given, which is why the comparison
    // with the stored catalog below upper-cases both sides.
    const std::string id = text::trimmed(marketplaceID);
    if (id.empty()) {
        writeCatalogLine(requestLogger,
                         "Skipping shipping service catalog refresh because the marketplace ID is missing.");
        return;
    }
    // The decision is returned from the UI thread, so this call waits for it, and the reference to
    // the local id stays valid meanwhile.
    const auto decision = context.onUiThread([this, environment, &id] {
        return root_.ebayShippingServiceCatalogRefreshDecision(environment, id, root_.now());
    });
    if (!decision.shouldRefresh) {
        writeCatalogLine(requestLogger, "Shipping service catalog refresh skipped (" + decision.reason + ").");
        return;
    }
    writeCatalogLine(requestLogger, "Refreshing shipping service catalog (" + decision.reason + ").");
    try {
        // The transport is built with the job's token, which ties the request to the job's
        // cancellation.
        const EbayShippingServiceCatalogSnapshot catalog = EbayShippingServiceCatalogCoordinator::fetchCatalog(
            {.marketplaceID = id,
             .environment = environment,
             .credentials = credentials,
             .requestLogger = requestLogger},
            OpenAIItemIdentifier::ebayShippingServiceCatalogDependencies(root_.ebayTransport(context.token())));
        context.onUiThread([this, environment, &catalog] {
            // The file first: the map only ever shows a saved catalog.
            root_.ebaySnapshotStore().saveShippingServiceCatalog(catalog, environment);
            // A copy is edited and handed to the setter, so the catalogs of the other environments
            // are carried over and the change goes through one place. If the save above throws,
            // this is not reached and the map keeps its earlier catalog.
            auto catalogs = ebayShippingServiceCatalogByEnvironment_;
            catalogs[environment] = catalog;
            setEbayShippingServiceCatalogByEnvironment(std::move(catalogs));
        });
        writeCatalogLine(requestLogger, "Shipping service catalog refresh succeeded: " +
                                            std::to_string(catalog.domesticFlatRateSellableServices().size()) +
                                            " domestic flat-rate services cached.");
    } catch (...) {
        // The store is closing: nothing is left to fall back on.
        rethrowIfCancelled();
        const std::string description = catalogFailureDescription(std::current_exception());
        // The fallback is looked up in the file, not in the map, so a catalog saved in an earlier
        // session counts too. It is read for the wording of the warning only; the map is left as
        // it was.
        const std::optional<EbayShippingServiceCatalogSnapshot> stored = context.onUiThread(
            [this, environment] { return root_.ebaySnapshotStore().loadShippingServiceCatalog(environment); });
        // A stored "ebay_gb" counts for a requested "EBAY_GB". A catalog of another marketplace
        // does not, and the warning then mentions no cached services.
        if (stored && text::uppercased(text::trimmed(stored->marketplaceID)) == text::uppercased(id)) {
            writeCatalogLine(requestLogger, "WARNING: Shipping service catalog refresh failed: " + description +
                                                ". Continuing with " +
                                                std::to_string(stored->domesticFlatRateSellableServices().size()) +
                                                " cached services.");
        } else {
            writeCatalogLine(requestLogger, "WARNING: Shipping service catalog refresh failed: " + description);
        }
    }
}

// Works like the catalog refresh but keeps its result in memory only, one policy per environment
// and key. Whether the credentials can be used is not checked here; a request that fails for lack
// of them would end as a warning.
void EbayAccountStore::refreshEbayLegacyReturnPolicyCategoryPolicyIfNeeded(
    const AsyncJobs::Context& context, EbayEnvironment environment, const std::string& marketplaceID,
    const std::string& categoryID, const EbayOAuthEnvironmentCredentials& credentials,
    const std::function<void(const std::string&)>& requestLogger)
{
    // The key joins marketplace and category into one lookup value, and an empty key stops the
    // refresh. It serves the cache only: the request below gets both ids as the caller passed
    // them.
    const std::string key = DraftCategoryFieldValueRules::legacyReturnPolicyMetadataCacheKey(marketplaceID, categoryID);
    if (key.empty()) {
        writeCatalogLine(requestLogger,
                         "Skipping legacy return policy metadata refresh because the marketplace or category is "
                         "missing.");
        return;
    }
    // An unknown environment, an unknown key and an old entry all lead to a fetch. An entry synced
    // 23 hours 59 minutes ago is still fresh; at exactly 24 hours it is fetched again.
    const bool fresh = context.onUiThread([this, environment, &key] {
        const auto& byEnvironment = ebayLegacyReturnPolicyMetadataByEnvironment_;
        const auto policies = byEnvironment.find(environment);
        if (policies == byEnvironment.end()) return false;
        const auto cached = policies->second.find(key);
        // An entry dated ahead of the clock counts as fresh too.
        return cached != policies->second.end() && root_.now() - cached->second.syncedAt < std::chrono::hours(24);
    });
    if (fresh) {
        writeCatalogLine(requestLogger,
                         "Legacy return policy metadata refresh skipped (cached less than 24 hours ago).");
        return;
    }
    writeCatalogLine(requestLogger,
                     "Refreshing legacy return policy metadata for " + marketplaceID + " category " + categoryID + ".");
    try {
        // An application token is enough: only the client keys are used, and the logger is not handed on.
        const EbayLegacyReturnPolicyCategoryPolicy policy =
            EbayLegacyReturnPolicyMetadataCoordinator::fetchCategoryPolicy(
                {.marketplaceID = marketplaceID,
                 .categoryID = categoryID,
                 .environment = environment,
                 .credentials = credentials,
                 .includeDebugDiagnostics = false},
                OpenAIItemIdentifier::ebayLegacyReturnPolicyMetadataDependencies(root_.ebayTransport(context.token())));
        context.onUiThread([this, environment, &key, &policy] {
            auto byEnvironment = ebayLegacyReturnPolicyMetadataByEnvironment_;
            // Indexing creates the environment's map on its first policy and replaces an earlier
            // policy under the same key. The syncedAt of the policy stored here is what the next
            // freshness check measures from.
            byEnvironment[environment][key] = policy;
            setEbayLegacyReturnPolicyMetadataByEnvironment(std::move(byEnvironment));
        });
        writeCatalogLine(requestLogger, "Legacy return policy metadata refresh succeeded.");
    } catch (...) {
        // Cancellation must leave before the warning is written. After any other failure the old
        // entry, if there is one, stays in the map with its old date, so the next call tries
        // again.
        rethrowIfCancelled();
        writeCatalogLine(requestLogger, "WARNING: Legacy return policy metadata refresh failed: " +
                                            catalogFailureDescription(std::current_exception()));
    }
}

} // namespace quendral
