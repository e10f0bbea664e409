// The live listings workspace's two cache operations: loading one cached
// listing's full, editable detail from eBay, and clearing the cached listings.

#include "QuendralMornex/Store/AppStore.h"

#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingDetailAssembly.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/ListingPublish/EbayActiveListingDetailCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbaySellerListingTransportCoordinator.h"

namespace quendral {

namespace Detail = EbayActiveListingDetailCoordinator;

EbaySellerActiveListingDetail AppStore::refreshEbaySellerActiveListingDetail(const AsyncJobs::Context& context,
                                                                             const std::string& listingID,
                                                                             EbayEnvironment environment,
                                                                             bool /*forceRefresh*/)
{
    const EbayEnvironment resolved = context.onUiThread(
        [&] { return EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment, profile_); });
    const std::string shownEnvironment(displayName(resolved));
    const std::string id = text::trimmed(listingID);
    if (id.empty()) throw OpenAIItemIdentifierError::checkRefused("Missing eBay listing ID.");
    resolvePendingSellerWorkspace(context, resolved, std::nullopt);

    // The checks and the mark in one step, so a clearing in between sees the load.
    const Detail::Request request = context.onUiThread([&] {
        const auto& cached = sellerListings_->ebaySellerListingsByEnvironment();
        const auto snapshot = cached.find(resolved);
        const std::string notCached = "The selected eBay listing is not cached. Run a listings sync first.";
        if (snapshot == cached.end()) throw OpenAIItemIdentifierError::checkRefused(notCached);
        const auto& listings = snapshot->second.activeListings;
        const auto summary = std::find_if(listings.begin(), listings.end(), [&](const EbaySellerActiveListing& row) {
            return text::equalsCaseInsensitive(row.listingID, id);
        });
        if (summary == listings.end()) throw OpenAIItemIdentifierError::checkRefused(notCached);
        const EbayOAuthEnvironmentCredentials credentials = activeWorkspaceEbayCredentials(resolved);
        if (!credentials.holdsSession()) {
            throw OpenAIItemIdentifierError::checkRefused("Authorize eBay OAuth for " + shownEnvironment +
                                                          " in Profile before loading active listing details.");
        }
        // Compared as they are: blanks pass, and the authorization step reports them.
        if (credentials.clientID.empty() || credentials.clientSecret.empty()) {
            throw OpenAIItemIdentifierError::checkRefused("Missing eBay Client ID or Client Secret for " +
                                                          shownEnvironment + ".");
        }
        auto refreshing = sellerListings_->refreshingEbaySellerActiveListingDetailIDs();
        refreshing.insert(id);
        sellerListings_->setRefreshingEbaySellerActiveListingDetailIDs(std::move(refreshing));
        return Detail::Request{.environment = resolved,
                               .listingID = id,
                               .summary = *summary,
                               .credentials = credentials,
                               .accountSnapshot = cachedEbayAccountData(resolved),
                               .cancellation = context.token()};
    });

    const auto unmark = [&] {
        try {
            context.onUiThread([&] {
                auto refreshing = sellerListings_->refreshingEbaySellerActiveListingDetailIDs();
                refreshing.erase(id);
                sellerListings_->setRefreshingEbaySellerActiveListingDetailIDs(std::move(refreshing));
            });
        } catch (const CancellationError&) {
        }
    };
    try {
        EbaySellerActiveListingDetail detail = Detail::refreshDetail(
            request,
            {.missingStoredTokenMessage = "Authorize eBay OAuth for " + shownEnvironment +
                                          " in Profile before loading active listing details.",
             .missingClientCredentialsMessage = "Missing eBay Client ID or Client Secret for " + shownEnvironment +
                                                "."},
            ebayActiveListingDetailCoordinatorDependencies(context));
        unmark();
        return detail;
    } catch (...) {
        unmark();
        throw;
    }
}

Detail::Dependencies AppStore::ebayActiveListingDetailCoordinatorDependencies(const AsyncJobs::Context& context)
{
    Detail::Dependencies dependencies;
    dependencies.ensureAuthorizationReadyForRun = [this, &context](EbayEnvironment environment,
                                                                   const EbayOAuthEnvironmentCredentials& credentials) {
        return ensureEbayAuthorizationReadyForRun(context, environment, credentials);
    };
    dependencies.fetchActiveSellerListingDetail = [this, &context](EbayEnvironment environment,
                                                                   const std::string& listingID,
                                                                   const EbayOAuthEnvironmentCredentials& credentials) {
        const std::string marketplaceID = context.onUiThread([&] { return requiredSellerMarketplace(environment).id; });
        // GetItem writes to no operation log.
        return EbaySellerListingTransportCoordinator::fetchActiveSellerListingDetail(
            {.environment = environment,
             .accessToken = credentials.accessToken,
             .marketplaceID = marketplaceID,
             .listingID = listingID,
             .requestLogger = {}},
            OpenAIItemIdentifier::ebayTradingRuntimeDependencies(ebayTransport(context.token())));
    };
    dependencies.resolveCategoryOption = [this, &context](const EbayCategoryOption& option) {
        const std::shared_ptr<const EbayLeafCategoryFile> leaves = context.onUiThread(
            [this] { return ebayAccount_->leafCategoryFile(ebayCategoryStorageURLs(std::nullopt).hierarchy); });
        return leaves->resolveCategoryOption(option);
    };
    dependencies.resolveCategoryFieldResolution = [this, &context](const std::string& categoryID,
                                                                   const std::string& categoryPath,
                                                                   const std::string& marketplaceID) {
        const DraftCategoryFieldResolution resolution = resolvedDraftCategoryFieldResolution(
            context, categoryID, categoryPath, marketplaceID);
        return Detail::CategoryFieldResolution{.requirements = resolution.requirements,
                                               .itemConditionRequired = resolution.itemConditionRequired,
                                               .conditionMetadata = resolution.conditionMetadata};
    };
    dependencies.makeEditDirectory = [this, &context](EbayEnvironment environment, const Uuid& sessionID) {
        return context.onUiThread(
            [&] { return ebaySnapshotStore().transientActiveListingEditFolder(environment, sessionID); });
    };
    dependencies.maxImagesPerListing = Detail::defaultMaxImagesPerListing;
    dependencies.createDirectory = [](const std::filesystem::path& folder) { files::createDirectories(folder); };
    // The store's own eBay addresses are https in the application; tests put the loopback fake there.
    std::vector<Url> trustedOrigins;
    for (const EbayEnvironment environment : {EbayEnvironment::production, EbayEnvironment::sandbox}) {
        trustedOrigins.push_back(environment_.addresses.ebay.apiBaseURL(environment));
        trustedOrigins.push_back(environment_.addresses.ebay.mediaAPIBaseURL(environment));
    }
    dependencies.downloadResponse = Detail::secureListingImageDownload(Detail::liveDownloadResponse(context.token()),
                                                                       std::move(trustedOrigins));
    dependencies.writeData = [](const Bytes& data, const std::filesystem::path& file) {
        files::writeAtomically(file, data);
    };
    dependencies.makeDetail = [this, &context](const Detail::DetailBuildContext& build) {
        // The published drafts are read where they live rather than copied.
        return context.onUiThread([&] {
            return ActiveListingDetailAssembly::makeEbaySellerActiveListingDetail(
                build, {.publishedDrafts = drafts_->publishedDrafts(),
                        .activeSellerMarketplace = activeSellerMarketplace(build.environment),
                        .fetchedAt = now()});
        });
    };
    return dependencies;
}

void AppStore::clearCachedEbaySellerListings(EbayEnvironment environment)
{
    if (sellerListings_->isSyncingEbaySellerListings()) {
        throw OpenAIItemIdentifierError::checkRefused(
            "Wait for the active listings sync to finish before clearing the local cache.");
    }
    if (!sellerListings_->refreshingEbaySellerActiveListingDetailIDs().empty()) {
        throw OpenAIItemIdentifierError::checkRefused(
            "Wait for the current listing detail refresh to finish before clearing the local cache.");
    }
    ebaySnapshotStore().clearSellerListingsCache(environment);
    auto cached = sellerListings_->ebaySellerListingsByEnvironment();
    cached.erase(environment);
    sellerListings_->setEbaySellerListingsByEnvironment(std::move(cached));
    sellerListings_->setEbaySellerListingsSyncStatusMessage("Cleared cached active listings for " +
                                                            std::string(displayName(environment)) + ".");
    setLastErrorMessage(MessageSource::listingsCache, std::nullopt);
}

} // namespace quendral
