// The seller's category catalog refresh the profile sheet runs: the tree of
// the seller's own marketplace, at most once a calendar day, and the policy
// catalog generated from it.

#include "QuendralMornex/Store/AppStore.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

namespace quendral {

// A refresh and a skip both come back as a line of text. Refusals, failures and cancellation leave
// as exceptions.
std::string AppStore::refreshSellerEbayCategoryCatalog(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                       const std::optional<std::string>& marketplaceID)
{
    // The rule reads the profile, which belongs to the UI thread, hence the hop.
    const EbayEnvironment resolved = context.onUiThread([this, environment] {
        return EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment, profile_);
    });
    // Has to come before the seller is read below, so that marketplace and credentials are those
    // in force after the workspace is settled.
    resolvePendingSellerWorkspace(context, resolved, std::nullopt);

    struct Seller {
        std::string marketplaceID;
        EbayOAuthEnvironmentCredentials credentials;
    };
    // Both values are taken in one UI step, so no account change can slip between them.
    const Seller seller = context.onUiThread([this, resolved, &marketplaceID] {
        const EbayMarketplace connected = requiredSellerMarketplace(resolved);
        // Blanks and case are evened out first: " ebay_us " is compared as "EBAY_US". A missing or
        // blank request skips the check and takes the connected marketplace.
        const std::string requested = text::uppercased(text::trimmed(marketplaceID.value_or("")));
        if (!requested.empty() && requested != connected.id) {
            throw OpenAIItemIdentifierError::checkRefused("The connected seller marketplace is " + connected.id +
                                                          ", but taxonomy refresh was requested for " + requested +
                                                          ".");
        }
        const EbayOAuthEnvironmentCredentials credentials = activeWorkspaceEbayCredentials(resolved);
        // Checked before the authorization step, so a missing client is named plainly.
        if (credentials.clientID.empty() || credentials.clientSecret.empty()) {
            throw OpenAIItemIdentifierError::checkRefused("Missing eBay Client ID or Client Secret for " +
                                                          std::string(displayName(resolved)) + ".");
        }
        return Seller{connected.id, credentials};
    });
    const EbayOAuthEnvironmentCredentials ready = ensureEbayAuthorizationReadyForRun(context, resolved,
                                                                                     seller.credentials);
    // The last chance to stop before the update starts.
    context.token().throwIfCancelled();

    const EbayMarketplace marketplace = EbayMarketplace::resolve(seller.marketplaceID);
    // Uses the credentials returned by the authorization step, not the ones read earlier.
    const EbayCategoryHierarchyUpdate update = updateEbayCategoryHierarchyIfDue(context, marketplace.id, resolved,
                                                                                ready);
    // Nothing was downloaded, so there are no counts to report.
    if (!update.downloaded) return "SKIPPED for " + marketplace.displayName + " (already updated today).";
    return "SUCCESS for " + marketplace.displayName + " (" + update.reason +
           "): " + std::to_string(update.leafCategoryCount) + " leaf category paths and " +
           std::to_string(update.policyCount) + " generated category policies in tree version " +
           update.categoryTreeVersion + ".";
}

} // namespace quendral
