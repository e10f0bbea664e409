#pragma once
// Decides whether the item condition the vision model proposed may stand, and
// otherwise replaces it with a conservative condition the category allows, or
// clears it, naming the rule that acted. Pure; the caller logs the reason.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral::EbayConditionEvidenceCoordinator {

struct Resolution {
    /// The condition to use; empty when the draft gets no condition.
    std::string value{};
    /// Absent when the condition passed unchanged; otherwise a snake-case
    /// reason code such as "new_unverified_downgraded".
    std::optional<std::string> adjustmentReason{};

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct AIConditionRequest {
    std::string condition{};
    /// The category's allowed conditions; only id and description are read.
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string itemEvidenceText{};
    std::string userNotes{};
    /// The seller chose the condition: it is kept as given.
    bool isUserProvided = false;
};

/// The final guard's reason when the model's condition named none the
/// category lists and the draft's condition is left for the seller.
inline constexpr std::string_view unlistedConditionRemovedReason = "unlisted_condition_removed";

/// The model's proposed condition, kept only when no rule argues against it.
Resolution resolveAICondition(const AIConditionRequest& request);

struct FinalDraftConditionRequest {
    std::string condition{};
    std::string categoryID{};
    std::string categoryPath{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string itemEvidenceText{};
    std::string userNotes{};
    /// The model's confidence word for the condition ("high", "medium", ...).
    std::string conditionConfidence{};
    /// The model's stated evidence for the condition.
    std::string conditionEvidenceText{};
    bool isUserProvided = false;
    /// The model's condition text when it names none of the category's
    /// conditions (the caller's matcher found none). An empty `condition`
    /// beside it is an answer that says nothing the category lists, not a
    /// missing answer: the draft gets no condition and the seller picks one.
    std::string unlistedModelCondition{};
};

/// The condition the draft keeps: the model's proposal through
/// `resolveAICondition`, then the book, media and apparel wear rules, and a
/// category-aware fallback when no usable condition is left (also for a
/// seller's condition that says nothing, such as "N/A"). A model's answer
/// that names no listed condition gets no fallback: the draft's condition is
/// left empty for the seller.
Resolution resolveFinalDraftCondition(const FinalDraftConditionRequest& request);

} // namespace quendral::EbayConditionEvidenceCoordinator
