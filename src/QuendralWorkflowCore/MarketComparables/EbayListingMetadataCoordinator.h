#pragma once
// Turns eBay metadata into what listing prompts and drafts use: a Catalog
// product object into its summary of listing fields, and a category's allowed
// conditions into the compact guideline block of the field-value prompts.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportModels.h"

namespace quendral::EbayListingMetadataCoordinator {

/// Reads one Catalog product object tolerantly (keys in any letter case,
/// values as text, numbers, lists or nested objects). Never fails: absent keys
/// give empty texts and no fields.
EbayCatalogProductSearchResponse::EbayCatalogProductSummary catalogProductSummary(const nlohmann::json& product);

/// "- none" for no conditions; otherwise one line per condition (at most 12)
/// with its descriptor lines, help texts shortened.
std::string summarizedConditionGuidelines(const std::vector<EbayCategoryConditionMetadata>& conditions);

} // namespace quendral::EbayListingMetadataCoordinator
