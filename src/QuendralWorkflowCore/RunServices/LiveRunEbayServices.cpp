/*
 * Forwards the run's eBay calls to the shared coordinators, adding the one thing they lack:
 * dependencies built from the transport given at construction. Those dependencies are made anew
 * for each call, so the transport is the only state kept between calls. Results and exceptions
 * pass through unchanged, with no retry or caching at this level.
 */
#include "QuendralWorkflowCore/RunServices/RunEbayServices.h"

#include <utility>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"

namespace quendral {

LiveRunEbayServices::LiveRunEbayServices(OpenAIItemIdentifier::Transport transport) : transport_(std::move(transport))
{
}

EbayBrowseMarketSnapshot LiveRunEbayServices::fetchMarketSnapshot(const EbayMarketSnapshotCoordinator::Request& request)
{
    // The marketplace is needed twice: inside the request and again when the dependencies are
    // built, so both are taken from the same request and cannot disagree.
    return EbayMarketSnapshotCoordinator::fetchUSBuyItNowMarketSnapshot(
        request, OpenAIItemIdentifier::ebayMarketSnapshotDependencies(request.marketplaceID, transport_));
}

EbayCategoryFieldRequirements LiveRunEbayServices::fetchFieldRequirements(
    const EbayCategoryMetadataCoordinator::Request& request)
{
    return EbayCategoryMetadataCoordinator::fetchFieldRequirements(
        request, OpenAIItemIdentifier::ebayCategoryMetadataDependencies(transport_));
}

EbayCategoryConditionRequirements LiveRunEbayServices::fetchConditionRequirements(
    const EbayCategoryMetadataCoordinator::Request& request)
{
    return EbayCategoryMetadataCoordinator::fetchConditionRequirements(
        request, OpenAIItemIdentifier::ebayCategoryMetadataDependencies(transport_));
}

EbayCatalogFieldResolution LiveRunEbayServices::fetchCatalogFieldValuesForEPID(
    const std::string& epid, EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials)
{
    // The token has to be resolved first, because the browse call takes a ready access token and
    // not the credentials. If resolving throws, the catalog is not asked. The caller passes no
    // marketplace, so the lookup uses the default one.
    const std::string accessToken = OpenAIItemIdentifier::userTokenResolver(transport_)(environment, credentials);
    return EbayBrowseTransportCoordinator::fetchCatalogFieldValuesForEPID(
        epid,
        {.environment = environment,
         .accessToken = accessToken,
         .marketplaceID = EbayMarketplace::defaultMarketplace().id},
        OpenAIItemIdentifier::ebayBrowseTransportDependencies(transport_));
}

std::vector<EbayTaxonomyCategoryRecommendation> LiveRunEbayServices::fetchTaxonomySuggestions(
    const EbayTaxonomyCategorySuggestionCoordinator::SuggestionRequest& request)
{
    return OpenAIItemIdentifier::fetchEbayTaxonomyCategorySuggestions(request, transport_);
}

std::vector<std::string> LiveRunEbayServices::uploadMappingImages(
    const OpenAIItemIdentifier::InventoryMappingImageUpload& upload)
{
    return OpenAIItemIdentifier::uploadEbayInventoryMappingImages(upload, transport_);
}

std::optional<EbayInventoryMappingRecommendation> LiveRunEbayServices::fetchInventoryMapping(
    const EbayInventoryMappingCoordinator::FetchRequest& request)
{
    return OpenAIItemIdentifier::fetchEbayInventoryMappingRecommendation(request, transport_);
}

} // namespace quendral
