#pragma once
// Which of the category's allowed conditions a draft's condition names, and
// what the upload sends for it: the numeric condition id the listing call
// carries, and the selection (inventory enum, descriptor payloads, the item
// specifics the condition already stands for). Readiness and the publish
// payload ask the same question, so both go through here. Pure; the selection
// refuses a condition the category does not allow with a sentence for the
// seller.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"

namespace quendral::DraftCategoryFieldValueRules {

/// The allowed condition the draft names, trying in turn the condition its
/// stored enum names, the condition its condition text names among the
/// listed ids and descriptions, the category-specific value its fields point
/// to, and the condition the text names by eBay's table of ids
/// (readDraftConditionText, one rule for all of them; never a default enum);
/// nothing when the category lists no conditions or none matches, and
/// nothing when the category's conditions stand outside the new/used ladder
/// (Graded, Ungraded) and the condition text names none of them, whatever the
/// fields beside it hold. A text is never read as a listed description it
/// only holds, and a listed condition means what its id means.
std::optional<EbayCategoryConditionMetadata> resolvedDraftUploadConditionMetadata(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryMetadata);

/// The sentence by which the upload refuses the draft's condition itself,
/// quoting what the seller wrote (the condition text, else the stored eBay
/// condition, cut to refusalQuotedCharacterLimit characters): where the
/// category lists conditions and the draft names none of them, or, where it
/// must have one, names none at all; a grade of a kind the category lists
/// several of is refused naming those several. Nothing when the draft names a
/// listed condition, when the trading-card selection stands in for it, or
/// when the category lists no conditions. The editor marks the condition row
/// by it.
std::optional<std::string> draftUploadConditionRefusal(const ListingEditorSnapshot& snapshot,
                                                       const DraftCategoryEditMetadata& categoryMetadata);

/// The matched condition's id exactly as the category lists it; "" for none.
std::string resolvedDraftUploadConditionID(const ListingEditorSnapshot& snapshot,
                                           const DraftCategoryEditMetadata& categoryMetadata);

/// The condition to upload. A matched condition with descriptors gives its
/// payloads; otherwise the trading-card selection, when the category is one,
/// wins over the matched condition's enum. A draft without condition text in
/// a category that does not require one gives the empty enum. Throws
/// OpenAIItemIdentifierError::checkRefused with draftUploadConditionRefusal
/// when the draft names no condition the category allows ("Condition 'X' is
/// not valid for this category. Allowed: New [1000], ...", X as the seller
/// wrote it), or with the descriptor and trading-card refusals.
DraftUploadConditionSelection resolvedDraftUploadConditionSelection(const ListingEditorSnapshot& snapshot,
                                                                    const DraftCategoryEditMetadata& categoryMetadata);

/// The condition the editor shows, so that it shows what the upload sends:
/// the display value of the allowed condition the draft names (above), else
/// the draft's condition text trimmed.
std::string draftUploadConditionShownValue(const ListingEditorSnapshot& snapshot,
                                           const DraftCategoryEditMetadata& categoryMetadata);

/// The selection resolved for its refusal only, as readiness checks it.
void validateDraftUploadConditionSelection(const ListingEditorSnapshot& snapshot,
                                           const DraftCategoryEditMetadata& categoryMetadata);

/// The selection's descriptors as the publish request carries them, in order
/// (an empty additional text is no text).
std::vector<EbayDraftUploadConditionDescriptor> draftUploadConditionDescriptors(
    const DraftUploadConditionSelection& selection);

} // namespace quendral::DraftCategoryFieldValueRules
