#pragma once
// What the edit button of a custom item specific's row opens: the custom item
// specific sheet for that specific, filled with the value the draft holds for
// it now (under any spelling of its name). Pure.

#include <string_view>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral::DraftEditorSmallControlRules {

/// The sheet's record for editing `fieldName` of the draft: a new id, the
/// name as both the existing and the initial name, and the working
/// snapshot's stored value as the initial value ("" when none or blank).
CustomItemSpecificEditorContext customItemSpecificEditContext(const Uuid& draftID,
                                                              const ListingEditorSnapshot& workingSnapshot,
                                                              const ListingEditorSnapshot& fallbackSnapshot,
                                                              std::string_view fieldName,
                                                              const DraftCategoryEditMetadata& categoryEditMetadata);

} // namespace quendral::DraftEditorSmallControlRules
