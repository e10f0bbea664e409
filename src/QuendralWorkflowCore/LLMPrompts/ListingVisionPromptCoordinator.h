#pragma once
// The provider-neutral wording of every vision request: one fixed system prompt
// per operation and one builder per user prompt. The identification and
// preset-category prompts come in two parts, the part shared by every row of a
// run (which providers can cache) and the row's own part.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral::ListingVisionPromptCoordinator {

struct PromptSections {
    std::string sharedPrefix;  ///< run type, context, rules and answer template
    std::string dynamicSuffix; ///< the row's note, the run's instructions, known values

    /// Both parts trimmed and joined by one empty line; the other part alone
    /// when one is empty.
    std::string combined() const;

    friend bool operator==(const PromptSections&, const PromptSections&) = default;
};

using FieldValues = std::map<std::string, std::string>;

// ---------------------------------------------------------------------------
// System prompts

inline constexpr std::string_view itemIdentificationSystemPrompt =
    "You identify products and collectibles from user-supplied images.\n"
    "Distinguish a complete product from an isolated replacement part or detached component.\n"
    "Follow context and return only the requested JSON object.";
inline constexpr std::string_view fastIdentificationSystemPrompt =
    "You quickly identify items from photos and estimate a rough eBay price range.\n"
    "Respond with strict JSON only.";
inline constexpr std::string_view presetCategoryAnalysisSystemPrompt =
    "You identify products and extract preset-category listing fields from user-supplied images.\n"
    "Resolve the item identity first, then inspect every requested listing field independently in the same response.\n"
    "Distinguish a complete product from an isolated replacement part or detached component.\n"
    "Respond with strict JSON only.";
inline constexpr std::string_view fieldValueExtractionSystemPrompt =
    "You extract listing field values from photos by inspecting every requested field independently.\n"
    "Respond with strict JSON only.";
inline constexpr std::string_view categorySelectionSystemPrompt =
    "You select the best eBay category from a supplied list of valid options.\n"
    "Respond with strict JSON only.";
inline constexpr std::string_view listingTextRefinementSystemPrompt =
    "You write final eBay listing copy using category-specific instructions and verified item facts.\n"
    "Write in one consistent seller voice, never in the voice of an image analyst describing what a photo shows.\n"
    "Respond with strict JSON only.";

/// The three price-hint rules of the identification and preset-category prompts.
const std::vector<std::string_view>& fallbackShippingIncludedPricePromptRules();

// ---------------------------------------------------------------------------
// User prompts

PromptSections itemIdentificationPromptSections(std::string_view runTypeName, std::string_view contextMarkdown,
                                                std::string_view rowNote,
                                                std::string_view additionalContextInstructions,
                                                const FieldValues& knownFieldValuesByFieldName);
std::string itemIdentificationPrompt(std::string_view runTypeName, std::string_view contextMarkdown,
                                     std::string_view rowNote, std::string_view additionalContextInstructions,
                                     const FieldValues& knownFieldValuesByFieldName);

PromptSections fastIdentificationPromptSections(std::string_view runTypeName, std::string_view contextMarkdown,
                                                std::string_view rowNote,
                                                std::string_view additionalContextInstructions);
std::string fastIdentificationPrompt(std::string_view runTypeName, std::string_view contextMarkdown,
                                     std::string_view rowNote, std::string_view additionalContextInstructions);

std::string fieldValueExtractionPrompt(std::string_view itemNameHint, std::string_view searchTermHint,
                                       std::string_view titleHint, std::string_view additionalContextInstructions,
                                       const std::vector<std::string>& cleanedTargetFields,
                                       const FieldValues& lockedFieldValuesByFieldName,
                                       const std::vector<EbayCategoryConditionMetadata>& conditionMetadata,
                                       std::string_view dominantConditionHint);

PromptSections presetCategoryAnalysisPromptSections(
    std::string_view runTypeName, std::string_view contextMarkdown, std::string_view rowNote,
    std::string_view additionalContextInstructions, const FieldValues& knownFieldValuesByFieldName,
    std::string_view presetCategoryPath, std::string_view presetCategoryID,
    const std::vector<std::string>& cleanedTargetFields,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);
std::string presetCategoryAnalysisPrompt(std::string_view runTypeName, std::string_view contextMarkdown,
                                         std::string_view rowNote, std::string_view additionalContextInstructions,
                                         const FieldValues& knownFieldValuesByFieldName,
                                         std::string_view presetCategoryPath, std::string_view presetCategoryID,
                                         const std::vector<std::string>& cleanedTargetFields,
                                         const std::vector<EbayCategoryConditionMetadata>& conditionMetadata);

std::string listingTextRefinementPrompt(std::string_view categoryPath, std::string_view categoryID,
                                        std::string_view categoryPolicyMarkdown, std::string_view itemName,
                                        std::string_view currentTitle, std::string_view currentSearchTerm,
                                        std::string_view currentCatalogSearchTerm, std::string_view currentDescription,
                                        std::string_view descriptionInstructions, const FieldValues& fieldValuesByName,
                                        int titleCharacterLimit = 80);

// ---------------------------------------------------------------------------
// Building blocks shared with the OpenAI-compatible workflows

/// Trimmed; "(none)" when nothing is left.
std::string displayValue(std::string_view value);
/// "- item" lines (items unchanged); "- none" for an empty list.
std::string bulletListBlock(const std::vector<std::string>& items);
/// "- name: value" lines by name (localized, case-insensitive); "- none" when empty.
std::string orderedFieldValueBlock(const FieldValues& values);
/// The 41 extraction rules, the caller's two rules first and last.
std::string fieldValueExtractionRules(std::string_view exactFieldRule, std::string_view descriptionHandlingRule);

} // namespace quendral::ListingVisionPromptCoordinator
