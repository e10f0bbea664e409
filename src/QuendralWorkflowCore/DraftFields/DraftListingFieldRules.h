#pragma once
// What each listing field control of the draft editor reads from a draft's
// working snapshot and what a write changes in it: a plain snapshot field, an
// item specific, a product identifier, the condition, and the reserved publish
// settings as text, yes/no, an option shown by its label or a business policy
// shown by its label. Each write changes only its own fields; the caller reads
// the working snapshot, applies the write and stores the whole snapshot. Pure.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"

namespace quendral::DraftListingFieldRules {

/// A text member of the snapshot (title, SKU, list price, condition description, ...).
using SnapshotTextField = std::string ListingEditorSnapshot::*;
using OptionLabel = std::function<std::string(std::string_view value)>;

/// The condition rules bound to this system's own field-name, condition and
/// trading-card rules.
const DraftConditionFieldCoordinator::Dependencies& draftConditionFieldDependencies();

/// The text as the seller left it: never trimmed and never cut. The field's
/// box refuses growth past its limit; a longer value is kept for readiness to
/// name and the seller to shorten.
void setSnapshotText(ListingEditorSnapshot& snapshot, SnapshotTextField field, std::string_view text);

/// The value under the exact name as stored; "" when absent.
std::string aspectFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldName);
/// Stored under the name, cut to the field's limit; an empty text stays as an
/// empty value, except under a second spelling (a name no list holds beside
/// another spelling of its key), which it leaves without an entry.
void setAspectFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldName, std::string_view text);

/// Where a row of that name keeps its value: the name itself while it holds
/// a value that is not blank, else the first other spelling of it (same field
/// key) that does, as readiness and the upload read it; the name when none does.
std::string aspectValueFieldName(const ListingEditorSnapshot& snapshot, std::string_view fieldName);
/// The spellings of the name, other than the one its row keeps its value
/// under, that hold a value of their own (not blank), in the map's order.
std::vector<std::string> otherValueSpellings(const ListingEditorSnapshot& snapshot, std::string_view fieldName);

/// The draft's identifier value, else the field's own value.
std::string identifierFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldName);
/// The identifier type follows the field, the value goes to both places; an
/// empty value removes the field's entry.
void setIdentifierFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldName, std::string_view text);

/// The condition the editor shows for the category.
std::string conditionValue(const ListingEditorSnapshot& snapshot,
                           const DraftCategoryEditMetadata& categoryEditMetadata);
/// The trimmed condition, copied into the draft's own condition field.
void setConditionValue(ListingEditorSnapshot& snapshot, std::string_view text);

/// The trimmed stored value, else the default.
std::string publishFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey,
                              std::string_view defaultValue);
/// Stored trimmed; a blank text removes the key.
void setPublishFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text);

/// Yes when the stored value is affirmative; the default when blank.
bool booleanFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey, bool defaultValue);
/// "true" or "false"; the key is never removed.
void setBooleanFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, bool value);

/// The label of the allowed value the stored value (else the default) names,
/// else the label of that value itself; "" when both are blank.
std::string mappedOptionLabel(const ListingEditorSnapshot& snapshot, std::string_view fieldKey,
                              std::string_view defaultValue, const std::vector<std::string>& allowedValues,
                              const OptionLabel& labelForValue);
/// Stores the allowed value a label or value names; other text is stored as
/// typed, or removes the key when only allowed values may be stored.
void setMappedOption(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
                     const std::vector<std::string>& allowedValues, bool requiresKnownOption,
                     const OptionLabel& labelForValue);

/// The label of the policy the stored id (else the default id) names, else
/// "Unavailable policy [<id>]"; "" when both are blank.
std::string policyLabel(const ListingEditorSnapshot& snapshot, std::string_view fieldKey,
                        std::string_view defaultPolicyID, const std::vector<EbayPolicySummary>& policies);
/// Stores the id of the policy the text names; other text is stored as typed,
/// unless only known policies may be stored and there are policies to know.
void setPolicy(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
               const std::vector<EbayPolicySummary>& policies, bool requiresKnownPolicy);

} // namespace quendral::DraftListingFieldRules
