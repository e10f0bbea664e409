#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace {

std::string draftUploadStoredConditionEnumText(const ListingEditorSnapshot& snapshot)
{
    const auto stored = snapshot.fieldValuesByName.find(std::string(EbayDraftPublishFieldKey::conditionEnum));
    return stored == snapshot.fieldValuesByName.end() ? std::string() : text::trimmed(stored->second);
}

bool draftUploadCategoryRequiresCondition(const DraftCategoryEditMetadata& categoryMetadata)
{
    return std::any_of(categoryMetadata.requiredFieldNames.begin(), categoryMetadata.requiredFieldNames.end(),
                       [](const std::string& name) {
                           const std::string key = normalizedEbayFieldKey(name);
                           return key == "condition" || key == "itemcondition";
                       });
}

/// The labels a refusal names `conditions` by, in their order; a condition without one is left out.
std::vector<std::string> draftUploadAllowedConditionLabels(const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    std::vector<std::string> labels;
    for (const EbayCategoryConditionMetadata& allowed : conditions) {
        std::string label = draftUploadAllowedConditionLabel(allowed);
        if (!label.empty()) labels.push_back(std::move(label));
    }
    return labels;
}

std::string draftUploadConditionNotAllowedMessage(std::string_view condition,
                                                  const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    return "Condition '" + refusalQuotedText(condition) + "' is not valid for this category. Allowed: " +
           text::join(draftUploadAllowedConditionLabels(conditions), ", ");
}

/// A grade the category does not list, of a kind it lists several of: the
/// seller chooses among them, as nothing in the text does.
std::string draftUploadConditionOfSeveralMessage(std::string_view condition,
                                                 const std::vector<EbayCategoryConditionMetadata>& sameKind)
{
    return "Condition '" + refusalQuotedText(condition) +
           "' is not one of this category's conditions and could be any of " +
           text::join(draftUploadAllowedConditionLabels(sameKind), ", ") + ". Choose one of them.";
}

/// What the seller wrote as the condition: the condition text, else the
/// stored eBay condition.
std::string draftUploadSellerConditionText(const ListingEditorSnapshot& snapshot)
{
    std::string conditionText = text::trimmed(snapshot.condition);
    return conditionText.empty() ? draftUploadStoredConditionEnumText(snapshot) : conditionText;
}

/// Whether the trading-card selection stands in for an unnamed condition;
/// it may still refuse a descriptor, which is not the condition's refusal.
bool draftUploadTradingCardSelectionApplies(const ListingEditorSnapshot& snapshot,
                                            const DraftCategoryEditMetadata& categoryMetadata)
{
    try {
        return resolvedTradingCardFallbackConditionSelection(snapshot, categoryMetadata).has_value();
    } catch (const OpenAIItemIdentifierError&) {
        return true;
    }
}

} // namespace

std::optional<EbayCategoryConditionMetadata> resolvedDraftUploadConditionMetadata(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryMetadata)
{
    const std::vector<EbayCategoryConditionMetadata>& conditions = categoryMetadata.conditionMetadata;
    if (conditions.empty()) return std::nullopt;
    const std::string storedEnum = draftUploadStoredConditionEnumText(snapshot);
    const std::string conditionText = text::trimmed(snapshot.condition);

    // What the seller stored as the eBay condition speaks louder than the
    // free text beside it: the condition it names, by the one rule (LIKE_NEW
    // is a used item, and Used [3000] where that is the only used one).
    if (auto matched = readDraftConditionText(storedEnum, conditions).listed) return matched;
    if (auto matched = resolvedDraftUploadConditionMetadataForEnum(storedEnum, conditions)) return matched;
    // The condition the seller chose decides which descriptors apply: a
    // grade left over from an earlier choice does not make a card Graded.
    if (auto named = resolvedDraftUploadConditionMetadata(conditionText, conditions)) return named;
    // Nor, where the conditions are Graded and Ungraded, does a text naming
    // neither: "Ungraded card" holds "Graded", and a grade may be left.
    if (unlistedSpecializedConditionText(conditionText, conditions)) return std::nullopt;
    if (const auto derived = derivedCategorySpecificConditionValue(conditionText, snapshot.fieldValuesByName,
                                                                   conditions)) {
        if (auto matched = resolvedDraftUploadConditionMetadata(*derived, conditions)) return matched;
    }
    // A text that names no listed condition goes by the id of eBay's table
    // it names, never by a listed description the text holds: "Like New" and
    // "Used - Like New" are LIKE_NEW, a used item, where "New" is listed; "New
    // other" is NEW_OTHER. A text naming none ("Not new", "New in box"), or
    // a grade of a kind the category lists several of, names no condition.
    return readDraftConditionText(conditionText, conditions).listed;
}

std::optional<std::string> draftUploadConditionRefusal(const ListingEditorSnapshot& snapshot,
                                                       const DraftCategoryEditMetadata& categoryMetadata)
{
    const std::vector<EbayCategoryConditionMetadata>& conditions = categoryMetadata.conditionMetadata;
    if (resolvedDraftUploadConditionMetadata(snapshot, categoryMetadata)) return std::nullopt;
    // The seller's own word is what readiness names, not the enum read into it.
    if (const auto unlisted = unlistedSpecializedConditionText(snapshot.condition, conditions))
        return draftUploadConditionNotAllowedMessage(*unlisted, conditions);
    if (draftUploadTradingCardSelectionApplies(snapshot, categoryMetadata)) return std::nullopt;
    const std::string written = draftUploadSellerConditionText(snapshot);
    if (written.empty() && !draftUploadCategoryRequiresCondition(categoryMetadata)) return std::nullopt;
    if (conditions.empty()) return std::nullopt;
    const DraftConditionTextReading reading = readDraftConditionText(written, conditions);
    if (!reading.sameKindConditions.empty())
        return draftUploadConditionOfSeveralMessage(written, reading.sameKindConditions);
    return draftUploadConditionNotAllowedMessage(written, conditions);
}

std::string resolvedDraftUploadConditionID(const ListingEditorSnapshot& snapshot,
                                           const DraftCategoryEditMetadata& categoryMetadata)
{
    const auto matched = resolvedDraftUploadConditionMetadata(snapshot, categoryMetadata);
    return matched ? matched->conditionID : std::string();
}

DraftUploadConditionSelection resolvedDraftUploadConditionSelection(const ListingEditorSnapshot& snapshot,
                                                                    const DraftCategoryEditMetadata& categoryMetadata)
{
    const std::string draftEnum = resolvedDraftConditionEnum(snapshot);
    const std::set<std::string> controlledNames = ConditionDescriptorResolver::controlledFieldNames(
        categoryMetadata.conditionMetadata);
    const auto matched = resolvedDraftUploadConditionMetadata(snapshot, categoryMetadata);

    std::optional<DraftUploadConditionSelection> candidate;
    if (matched) {
        std::string conditionEnum = resolvedInventoryConditionEnum(*matched).value_or(draftEnum);
        if (!matched->conditionDescriptors.empty()) {
            return {.conditionEnum = std::move(conditionEnum),
                    .conditionDescriptors = resolvedDraftUploadConditionDescriptorPayloads(snapshot, *matched),
                    .controlledAspectFieldNames = controlledNames};
        }
        candidate = DraftUploadConditionSelection{.conditionEnum = std::move(conditionEnum),
                                                  .controlledAspectFieldNames = controlledNames};
    } else if (auto refusal = draftUploadConditionRefusal(snapshot, categoryMetadata)) {
        throw OpenAIItemIdentifierError::checkRefused(*std::move(refusal));
    }
    // A trading card's grade or card condition is sent as descriptors even
    // when the category's own policy names none.
    if (auto tradingCard = resolvedTradingCardFallbackConditionSelection(snapshot, categoryMetadata)) {
        tradingCard->controlledAspectFieldNames.insert(controlledNames.begin(), controlledNames.end());
        return *std::move(tradingCard);
    }
    if (candidate) return *std::move(candidate);

    // No condition named and none refused: a draft without a condition where
    // the category asks for none, or a category that lists no conditions.
    if (draftUploadSellerConditionText(snapshot).empty()) return {.controlledAspectFieldNames = controlledNames};
    return {.conditionEnum = draftEnum, .controlledAspectFieldNames = controlledNames};
}

std::string draftUploadConditionShownValue(const ListingEditorSnapshot& snapshot,
                                           const DraftCategoryEditMetadata& categoryMetadata)
{
    if (const auto matched = resolvedDraftUploadConditionMetadata(snapshot, categoryMetadata)) {
        std::string shown = draftUploadConditionDisplayValue(*matched);
        if (!shown.empty()) return shown;
    }
    return text::trimmed(snapshot.condition);
}

void validateDraftUploadConditionSelection(const ListingEditorSnapshot& snapshot,
                                           const DraftCategoryEditMetadata& categoryMetadata)
{
    static_cast<void>(resolvedDraftUploadConditionSelection(snapshot, categoryMetadata));
}

std::vector<EbayDraftUploadConditionDescriptor> draftUploadConditionDescriptors(
    const DraftUploadConditionSelection& selection)
{
    std::vector<EbayDraftUploadConditionDescriptor> descriptors;
    for (const DraftUploadConditionDescriptorPayload& payload : selection.conditionDescriptors) {
        descriptors.push_back(draftUploadConditionDescriptor(payload));
    }
    return descriptors;
}

} // namespace quendral::DraftCategoryFieldValueRules
