#pragma once
// The eBay calls of a run: the market snapshot of the pricing stage, the
// category's aspects and condition policy of the field requirements stage,
// the catalog values of an EPID, and the category recommendations (Taxonomy
// suggestions, photo upload and Inventory Mapping). Every call takes its
// environment and credentials as arguments; LiveRunEbayServices is the one
// real implementation.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"

namespace quendral {

class RunEbayServices {
public:
    RunEbayServices() = default;
    RunEbayServices(const RunEbayServices&) = delete;
    RunEbayServices& operator=(const RunEbayServices&) = delete;
    virtual ~RunEbayServices() = default;

    /// The Buy-It-Now snapshot, searched on the request's marketplace.
    virtual EbayBrowseMarketSnapshot fetchMarketSnapshot(const EbayMarketSnapshotCoordinator::Request& request) = 0;
    virtual EbayCategoryFieldRequirements fetchFieldRequirements(
        const EbayCategoryMetadataCoordinator::Request& request) = 0;
    virtual EbayCategoryConditionRequirements fetchConditionRequirements(
        const EbayCategoryMetadataCoordinator::Request& request) = 0;
    /// The catalog product's item specifics, looked up on the default
    /// marketplace whatever the seller's, with the seller's user token.
    virtual EbayCatalogFieldResolution fetchCatalogFieldValuesForEPID(
        const std::string& epid, EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) = 0;
    virtual std::vector<EbayTaxonomyCategoryRecommendation> fetchTaxonomySuggestions(
        const EbayTaxonomyCategorySuggestionCoordinator::SuggestionRequest& request) = 0;
    virtual std::vector<std::string> uploadMappingImages(
        const OpenAIItemIdentifier::InventoryMappingImageUpload& upload) = 0;
    virtual std::optional<EbayInventoryMappingRecommendation> fetchInventoryMapping(
        const EbayInventoryMappingCoordinator::FetchRequest& request) = 0;
};

/// Every call through the transports of OpenAIItemIdentifier, so each request
/// honours the transport's cancellation and the eBay addresses it names.
class LiveRunEbayServices final : public RunEbayServices {
public:
    explicit LiveRunEbayServices(OpenAIItemIdentifier::Transport transport);

    EbayBrowseMarketSnapshot fetchMarketSnapshot(const EbayMarketSnapshotCoordinator::Request& request) override;
    EbayCategoryFieldRequirements fetchFieldRequirements(
        const EbayCategoryMetadataCoordinator::Request& request) override;
    EbayCategoryConditionRequirements fetchConditionRequirements(
        const EbayCategoryMetadataCoordinator::Request& request) override;
    EbayCatalogFieldResolution fetchCatalogFieldValuesForEPID(
        const std::string& epid, EbayEnvironment environment,
        const EbayOAuthEnvironmentCredentials& credentials) override;
    std::vector<EbayTaxonomyCategoryRecommendation> fetchTaxonomySuggestions(
        const EbayTaxonomyCategorySuggestionCoordinator::SuggestionRequest& request) override;
    std::vector<std::string> uploadMappingImages(
        const OpenAIItemIdentifier::InventoryMappingImageUpload& upload) override;
    std::optional<EbayInventoryMappingRecommendation> fetchInventoryMapping(
        const EbayInventoryMappingCoordinator::FetchRequest& request) override;

private:
    OpenAIItemIdentifier::Transport transport_;
};

} // namespace quendral
