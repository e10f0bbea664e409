#pragma once
// Whether the selected drafts' condition can be set all at once: only when
// every draft follows the same condition rules, compared by names and tokens
// rather than eBay's ids. Also the condition-driven field rows of a chosen
// condition, and the check of the sheet's condition entry before an update.
// The listing editor's own condition rules arrive as closures, so the sheet,
// the editor and the update agree on what a condition and its fields are.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralWorkflowCore/DraftConditionFields/ConditionDrivenFieldRules.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral::MassUpdateConditionCoordinator {

/// Every closure must be pure. The four editor rules have no default: the
/// caller wires them (see `editorDependencies`).
struct Dependencies {
    /// Trimmed, blank and case-insensitive repeats dropped, order kept.
    std::function<std::vector<std::string>(const std::vector<std::string>& values)> normalizeAllowedValues =
        defaultNormalizeAllowedValues;
    std::function<std::string(const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata)>
        resolvedEditorConditionValue;
    std::function<std::vector<std::string>(const DraftCategoryEditMetadata& metadata)> editorConditionDisplayValues;
    std::function<std::optional<std::string>(const std::string& text, const std::vector<std::string>& allowedValues)>
        resolvedMatchingConditionDisplayValue;
    /// normalizedListingFieldKey.
    std::function<std::string(const std::string& text)> semanticToken = defaultSemanticToken;
    std::function<std::string(const std::string& descriptorName)> descriptorFieldName = defaultDescriptorFieldName;
    std::function<std::string(const EbayCategoryConditionDescriptorValueMetadata& value)> descriptorValueDisplayName =
        defaultDescriptorValueDisplayName;
    std::function<std::map<std::string, std::string>(const std::map<std::string, std::string>& fieldValuesByName,
                                                     const std::vector<std::string>& fieldNames,
                                                     const std::string& selectedCondition)>
        synchronizedConditionFieldValues;
    std::function<ConditionDrivenFieldRules(const ListingEditorSnapshot& snapshot,
                                            const DraftCategoryEditMetadata& metadata)>
        conditionDrivenFieldRules;

    static std::vector<std::string> defaultNormalizeAllowedValues(const std::vector<std::string>& values);
    static std::string defaultSemanticToken(const std::string& text);
    static std::string defaultDescriptorFieldName(const std::string& descriptorName);
    static std::string defaultDescriptorValueDisplayName(const EbayCategoryConditionDescriptorValueMetadata& value);
};

/// The closures wired to the draft editor's condition field rules.
Dependencies editorDependencies(const DraftConditionFieldCoordinator::Dependencies& editor);

inline constexpr std::string_view noSelectionReason = "Select at least one draft to bulk edit condition.";
inline constexpr std::string_view missingCategoryReason =
    "Condition can't be bulk edited because one or more selected drafts do not have an eBay category.";
inline constexpr std::string_view unavailableRulesReason =
    "Condition can't be bulk edited because condition rules are unavailable for one or more selected drafts.";
inline constexpr std::string_view differentOptionsReason =
    "Condition can't be bulk edited because the selected drafts do not share the same allowed condition values.";
inline constexpr std::string_view differentRulesReason =
    "Condition can't be bulk edited because the selected drafts use different condition rules.";

/// The first refusal in this order: no draft, a draft without category, a
/// draft without condition values, then draft by draft against the first:
/// other option tokens, other rules. Every refusal but the first keeps the
/// current-value summary.
MassUpdateConditionAvailability availability(const std::vector<MassUpdateConditionContext>& contexts,
                                             const Dependencies& dependencies);

/// Nothing when the entry may be applied (or condition is not being edited);
/// else "Select a condition to apply." or "'Grade' is required for condition 'Graded'.".
std::optional<std::string> validationMessage(const MassUpdateConditionAvailability& availability,
                                             const SavedDraftMassUpdateConditionState& conditionState,
                                             const Dependencies& dependencies);

struct FieldDefinitionsRequest {
    const std::string& selectedCondition;
    /// Entered values laid over the draft's own (a blank one removes it).
    const std::map<std::string, std::string>& currentFieldValuesByNormalizedName;
    const ListingEditorSnapshot& snapshot;
    const DraftCategoryEditMetadata& categoryEditMetadata;
};

/// The rows a chosen condition brings in this draft's category, in the rules'
/// order; none for a blank condition.
std::vector<MassUpdateConditionFieldDefinition> resolvedFieldDefinitions(const FieldDefinitionsRequest& request,
                                                                         const Dependencies& dependencies);

/// Nothing when the category offers no condition value.
std::optional<MassUpdateConditionSignature> signature(const ListingEditorSnapshot& snapshot,
                                                      const DraftCategoryEditMetadata& categoryEditMetadata,
                                                      const Dependencies& dependencies);

/// The category's offered condition values, as offered.
std::vector<std::string> displayOptions(const ListingEditorSnapshot& snapshot,
                                        const DraftCategoryEditMetadata& categoryEditMetadata,
                                        const Dependencies& dependencies);

/// The category's condition metadata by names and tokens, sorted.
std::vector<MassUpdateConditionSemanticSignature> semanticSignatures(
    const DraftCategoryEditMetadata& categoryEditMetadata, const Dependencies& dependencies);

} // namespace quendral::MassUpdateConditionCoordinator
