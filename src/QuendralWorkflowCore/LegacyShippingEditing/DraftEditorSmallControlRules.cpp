#include "QuendralWorkflowCore/LegacyShippingEditing/DraftEditorSmallControlRules.h"

#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

namespace quendral::DraftEditorSmallControlRules {

CustomItemSpecificEditorContext customItemSpecificEditContext(const Uuid& draftID,
                                                              const ListingEditorSnapshot& workingSnapshot,
                                                              const ListingEditorSnapshot& fallbackSnapshot,
                                                              std::string_view fieldName,
                                                              const DraftCategoryEditMetadata& categoryEditMetadata)
{
    const std::string name(fieldName);
    return CustomItemSpecificEditorContext(draftID, fallbackSnapshot, categoryEditMetadata, name, name,
                                           DraftFieldInputRules::draftStoredAspectFieldValue(workingSnapshot, name));
}

} // namespace quendral::DraftEditorSmallControlRules
