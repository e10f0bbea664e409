#pragma once
// Turns a draft's item specifics into the texts the rest of a run lists and
// searches with, under its category's resolved policy: the title within its
// character limit, the market and catalog search terms, a trading card's
// graded or ungraded variant with its Browse filter, the fields that
// contributed, and warnings.

#include <map>
#include <span>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral::EbayListingProjectionCoordinator {

struct ProjectionRequest {
    /// Values by field name as the seller sees them ("Brand", "US Shoe Size").
    /// Placeholders ("N/A", "None", "Does not apply", "-") count as no value.
    std::map<std::string, std::string> fieldValuesByName{};
    /// The category's allowed conditions; a trading card's variant is matched
    /// to the one described "Graded" or "Ungraded".
    std::span<const EbayCategoryConditionMetadata> conditionMetadata{};
    /// A condition text that may tell graded from ungraded ("Ungraded card").
    std::string conditionHint{};
    std::string itemNameFallback{};
    std::string titleFallback{};
    std::string searchTermFallback{};
    std::string catalogSearchTermFallback{};
    /// Counted in user-perceived characters; below 1 counts as 1.
    int titleCharacterLimit = 80;
};

/// The projection of the field values under `policy`. Each text starts from
/// its fallback and gains the policy's fields in order, skipping values the
/// text already holds as whole words; the title skips a field that would pass
/// the limit and tries the next. Never fails.
EbayListingProjection makeProjection(const EbayResolvedCategoryPolicy& policy, const ProjectionRequest& request);

} // namespace quendral::EbayListingProjectionCoordinator
