#pragma once
// The draft editor's rules for the item condition: which field is the root
// condition field and which fields support it (grade, grader, card
// condition), which condition values the editor offers for a category and
// which it shows for a draft, a specialised Graded or Ungraded value derived
// from the supporting fields, the root field's title, the fields a condition
// makes visible or required, and writing a chosen condition back into the
// draft's values. Pure and synchronous; never fails.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralWorkflowCore/DraftConditionFields/ConditionDrivenFieldRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

namespace quendral::DraftConditionFieldCoordinator {

struct Dependencies {
    /// normalizedListingFieldKey.
    std::function<std::string(const std::string& text)> normalizeFieldKey;
    /// Cleans a list of field names, order kept.
    std::function<std::vector<std::string>(const std::vector<std::string>& names)> normalizeDraftFieldNames;
    /// The upload's condition rules, so that the editor offers and shows what
    /// the publish reads and sends: the category's specialised values
    /// (specializedConditionDisplayValues), the allowed condition the upload
    /// sends for a draft (resolvedDraftUploadConditionMetadata) and the value
    /// shown for it (draftUploadConditionShownValue).
    std::function<std::vector<std::string>(const std::vector<EbayCategoryConditionMetadata>& conditions)>
        specializedConditionValues;
    std::function<std::optional<EbayCategoryConditionMetadata>(const ListingEditorSnapshot& snapshot,
                                                               const DraftCategoryEditMetadata& metadata)>
        sentCondition;
    std::function<std::string(const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata)>
        shownCondition;
    std::function<bool(const std::string& categoryID)> isTradingCardCategory;
    std::function<std::optional<EbayCategoryAspectMetadata>(const std::string& normalizedFieldName,
                                                            const std::string& categoryID)>
        tradingCardFieldMetadata;
    /// ConditionDescriptorResolver::resolveFields.
    std::function<ResolvedConditionDescriptorFields(const EbayCategoryConditionMetadata& condition,
                                                    const std::map<std::string, std::string>& fieldValuesByName,
                                                    const std::set<std::string>& excludedNormalizedFieldNames)>
        resolveDescriptorFields;
};

/// The condition enumeration values the editor falls back on.
const std::vector<std::string>& defaultConditionEnumValueList();

/// The name is the root condition field (Condition, Item Condition).
bool isGenericConditionFieldName(const std::string& name, const Dependencies& dependencies);
/// The name supports the condition (Card Condition, Condition Type, Grade,
/// Graded, Professional Grader); never the root field itself.
bool isConditionSupportFieldName(const std::string& name, const Dependencies& dependencies);

/// The category's allowed values; where some condition lies outside the
/// new/used ladder (Graded, Ungraded), the upload's list of specialised
/// values (specializedConditionDisplayValues), without "Used".
std::vector<std::string> editorConditionDisplayValues(const DraftCategoryEditMetadata& categoryEditMetadata,
                                                      const Dependencies& dependencies);

/// The allowed value the text names, by the one matcher of a seller's text
/// (sellerSpelledAllowedValue).
std::optional<std::string> resolvedMatchingConditionDisplayValue(const std::string& text,
                                                                 const std::vector<std::string>& allowedValues,
                                                                 const Dependencies& dependencies);

/// The condition the upload sends for the draft, by its display value, else
/// the trimmed condition (draftUploadConditionShownValue): the editor shows
/// what the publish sends.
std::string resolvedEditorConditionValue(const ListingEditorSnapshot& snapshot,
                                         const DraftCategoryEditMetadata& categoryEditMetadata,
                                         const Dependencies& dependencies);

/// "Condition", or "Condition Type" (or the category's own name for it) where
/// the root field is a condition type.
std::string rootConditionFieldTitle(const ListingEditorSnapshot& snapshot,
                                    const DraftCategoryEditMetadata& categoryEditMetadata,
                                    const Dependencies& dependencies);

/// The descriptor fields of the draft's condition, else the trading-card
/// rules for a graded or ungraded card, else the empty rules.
ConditionDrivenFieldRules conditionDrivenFieldRules(const ListingEditorSnapshot& snapshot,
                                                    const DraftCategoryEditMetadata& categoryEditMetadata,
                                                    const Dependencies& dependencies);

/// The values with the chosen condition written into the first root
/// condition field (removed when the condition is empty) and, for Graded or
/// Ungraded, "Yes" or "No" into the first Graded field.
std::map<std::string, std::string> synchronizedConditionFieldValues(
    const std::map<std::string, std::string>& fieldValuesByName, const std::vector<std::string>& fieldNames,
    const std::string& selectedCondition, const Dependencies& dependencies);

} // namespace quendral::DraftConditionFieldCoordinator
