#pragma once
// Decides which eBay condition ids the comparables searches of one item may
// use: an exact filter (the conditions that match the chosen one) and a wider
// compatible filter (neighbouring conditions of the same kind), both as Browse
// condition filters ("conditionIds:{3000|4000}"). A product variant read from
// the photos (sealed, parts, graded, ungraded) overrides the chosen condition;
// without category conditions a fixed table of eBay condition ids is used.
// Pure; never fails.

#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral::EbayPricingConditionCoordinator {

struct Plan {
    /// The chosen condition, trimmed.
    std::string selectedCondition{};
    /// "conditionIds:{…}" of the matching conditions; empty for no restriction.
    std::string exactFilter{};
    /// "conditionIds:{…}" of the neighbouring conditions; empty when they are the exact ones.
    std::string compatibleFilter{};

    /// The exact filter restricts the searches.
    bool hasConditionRestriction() const { return !exactFilter.empty(); }

    friend bool operator==(const Plan&, const Plan&) = default;
};

/// The plan for the chosen condition, the product variant ("sealed",
/// "parts", "graded", "ungraded"; anything else plays no part) and the
/// category's allowed conditions (may be empty).
Plan resolve(std::string_view selectedCondition, std::string_view productVariant,
             const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

/// True when the text before the filter's first colon, trimmed, is
/// "conditionIds" in any letter case.
bool isConditionFilter(std::string_view filter);

/// "conditionIds:{" and the trimmed, distinct, non-empty ids joined by "|" and
/// "}"; empty when no id is left.
std::string conditionFilter(const std::vector<std::string>& ids);

} // namespace quendral::EbayPricingConditionCoordinator
