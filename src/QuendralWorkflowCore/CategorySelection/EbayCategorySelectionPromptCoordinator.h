#pragma once
// The category-selection request to the model and the reading of its answer:
// the local category list is cleaned and scored, the best 20 to 36 paths are
// offered together with the item's texts, the market's category evidence and
// eBay's own recommendations, and the answer is resolved to one category with
// deterministic fallbacks (it never fails).
//
//   const auto preparation = EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(
//       localCategories, {.suggestions = s, .marketSnapshot = m, .recommendationContext = context});
//   ... send preparation.promptText with the category-selection contract ...
//   const EbayCategorySelection selection =
//       EbayCategorySelectionPromptCoordinator::resolveSelection(answerText, preparation);

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral {

class EbayCategoryCandidateIndex;
struct ItemRunSuggestions;
struct EbayBrowseMarketSnapshot;

/// eBay's own category advice for a row: the Inventory Mapping category and
/// the Taxonomy suggestions, best first.
struct EbayCategoryRecommendationContext {
    std::optional<EbayCategoryOption> inventoryMappingCategory{};
    std::vector<EbayCategoryOption> taxonomyCategories{};

    /// No mapping category, no taxonomy categories.
    static const EbayCategoryRecommendationContext& empty();

    /// The mapping path (when present), then the taxonomy paths.
    std::vector<std::string> preferredCategoryPaths() const;
    /// The paths a parts-category check anchors to: the mapping path joins the
    /// taxonomy paths only when one of them shares its top-level branch (or
    /// when there are no taxonomy paths).
    std::vector<std::string> partsCategoryAnchorPaths() const;
    /// The recommendation lines of the prompt ("- Inventory Mapping: [id] path",
    /// "- Taxonomy rank n: [id] path"), or "- none".
    std::string promptBlock() const;

    friend bool operator==(const EbayCategoryRecommendationContext&,
                           const EbayCategoryRecommendationContext&) = default;
};

/// The prepared category-selection request; its answer is resolved against it.
struct EbayCategorySelectionPromptPreparation {
    std::vector<EbayCategoryOption> cleanedCategoryOptions;
    /// The paths of the cleaned options, in the same order.
    std::vector<std::string> cleanedCategoryPaths;
    /// The paths offered to the model, best first; 1 to 36 of them.
    std::vector<std::string> candidatePaths;
    /// The item's own texts joined, read again when the answer is resolved.
    std::string itemEvidenceText;
    std::string promptText;

    friend bool operator==(const EbayCategorySelectionPromptPreparation&,
                           const EbayCategorySelectionPromptPreparation&) = default;
};

namespace EbayCategorySelectionPromptCoordinator {

/// The item the prompt is written for.
struct SelectionPromptRequest {
    const ItemRunSuggestions& suggestions;
    const EbayBrowseMarketSnapshot& marketSnapshot;
    EbayCategoryRecommendationContext recommendationContext{};
    /// The seller's instructions for the run (printed up to 1,200 characters).
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
};

/// Cleans and scores the local categories (prepared once per list and shared)
/// and writes the prompt. Throws OpenAIItemIdentifierError::requestFailed(-1,
/// "Local eBay category list is empty.") when no public category remains, and
/// (-1, "No valid eBay category candidates were generated.") when scoring
/// offers none.
EbayCategorySelectionPromptPreparation prepareSelectionPrompt(
    const std::vector<EbayCategoryOption>& availableCategories, const SelectionPromptRequest& request);
/// The same over a list prepared with EbayCategoryCandidateIndex::forCategories.
EbayCategorySelectionPromptPreparation prepareSelectionPrompt(const EbayCategoryCandidateIndex& preparedCategories,
                                                              const SelectionPromptRequest& request);

/// The model's answer as a category. Reads the path under "category_path"
/// (or "categoryPath", "ebay_category_path", "ebayCategoryPath", "category"),
/// "confidence" and "notes" (or "note", "reason"); maps the path to a
/// candidate or a known path. An answer that names none gives the first
/// candidate with confidence "low"; a pick that contradicts costume-mask
/// evidence gives a compatible candidate with confidence "low". Never fails.
EbayCategorySelection resolveSelection(std::string_view answerText,
                                       const EbayCategorySelectionPromptPreparation& preparation);

} // namespace EbayCategorySelectionPromptCoordinator
} // namespace quendral
