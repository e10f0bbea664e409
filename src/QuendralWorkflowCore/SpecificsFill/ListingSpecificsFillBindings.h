#pragma once
// The store's rules behind "Fill Blank Specifics": which fields count as the
// seller's own custom aspects, what a listing already holds for a field, and
// how the condition fields follow a condition the model filled in. Pure; the
// store binds them, with the shared category policy library, into the fill's
// Dependencies and adds only what reaches its state, eBay or a model.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillCoordinator.h"

namespace quendral {

struct ResolvedLLMConfiguration;

namespace ListingSpecificsFillBindings {

/// A field the category does not define and that is none of the listing's
/// own fields (title, price, category, SKU, identifiers, the condition and its
/// supporting fields, a reserved publish setting). Never true for a name
/// without letters or digits.
bool isCustomAspectFieldName(std::string_view fieldName, const DraftCategoryEditMetadata& categoryMetadata);

/// What the listing holds for the field, trimmed: the fixed fields and
/// reserved settings first, the condition for "Condition Type", the
/// identifier for an identifier field, else the stored item specific. Empty
/// when nothing is there.
std::string ebaySnapshotFieldValue(std::string_view fieldName, const ListingEditorSnapshot& snapshot,
                                   const DraftCategoryEditMetadata* categoryMetadata);

/// The condition as the editor holds it: the stored condition enum, else the
/// condition text, else (with metadata) the specialised condition the
/// supporting fields point to. Trimmed; empty when none.
std::string resolvedEditorConditionFieldValueForFill(const ListingEditorSnapshot& snapshot,
                                                     const DraftCategoryEditMetadata* categoryMetadata);

/// The field's trimmed value under its own name, else under the first name
/// (in map order) with the same key and a value that is not blank. Empty when
/// none.
std::string ebayStoredFieldValue(std::string_view fieldName,
                                 const std::map<std::string, std::string>& fieldValuesByName);

/// The values with the first root condition field (Condition, Item Condition,
/// Condition Type; the map's names before the given ones) set to the trimmed
/// condition, or removed when it is empty, and the first Graded field set to
/// "Yes" for Graded or "No" for Ungraded. Other entries pass untouched.
std::map<std::string, std::string> synchronizedConditionFieldValuesForFill(
    const std::map<std::string, std::string>& fieldValuesByName, const std::vector<std::string>& fieldNames,
    std::string_view selectedCondition);

/// The fill's configuration of a resolved one, with the provider's display
/// name and its key's name in the Profile screen.
ListingSpecificsFillCoordinator::LLMConfiguration llmConfiguration(const ResolvedLLMConfiguration& configuration);

/// Sets every member that is a rule of its own: photo selection and its
/// summary, field name clean-up, the four rules above, aspect submission
/// values and the category policy over the process's shared library. The
/// configuration, the marketplace, the category metadata, the model call and
/// the clock are left to the caller.
void bindFieldRules(ListingSpecificsFillCoordinator::Dependencies& dependencies);

} // namespace ListingSpecificsFillBindings
} // namespace quendral
