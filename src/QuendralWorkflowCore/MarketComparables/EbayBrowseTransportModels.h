#pragma once
// Records of eBay's Browse and Catalog answers. The Catalog product summaries
// are built from generic JSON by EbayListingMetadataCoordinator.

#include <map>
#include <string>
#include <vector>

namespace quendral {

struct EbayCatalogProductSearchResponse {
    /// One product of the eBay catalog, with the listing fields it supplies.
    struct EbayCatalogProductSummary {
        std::string epid;
        std::string title;
        std::map<std::string, std::string> fieldValuesByFieldName;

        friend bool operator==(const EbayCatalogProductSummary&, const EbayCatalogProductSummary&) = default;
    };

    /// In the order of the answer.
    std::vector<EbayCatalogProductSummary> productSummaries;

    friend bool operator==(const EbayCatalogProductSearchResponse&, const EbayCatalogProductSearchResponse&) = default;
};

} // namespace quendral
