#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"

#include <stdexcept>

namespace quendral::DraftCategoryFieldValueRules {

std::optional<EbayCategoryConditionMetadata> resolvedDraftUploadConditionMetadata(const ListingEditorSnapshot&,
                                                                                  const DraftCategoryEditMetadata&)
{
    throw std::logic_error("not built");
}

std::string resolvedDraftUploadConditionID(const ListingEditorSnapshot&, const DraftCategoryEditMetadata&)
{
    throw std::logic_error("not built");
}

DraftUploadConditionSelection resolvedDraftUploadConditionSelection(const ListingEditorSnapshot&,
                                                                    const DraftCategoryEditMetadata&)
{
    throw std::logic_error("not built");
}

void validateDraftUploadConditionSelection(const ListingEditorSnapshot&, const DraftCategoryEditMetadata&)
{
    throw std::logic_error("not built");
}

std::vector<EbayDraftUploadConditionDescriptor> draftUploadConditionDescriptors(const DraftUploadConditionSelection&)
{
    throw std::logic_error("not built");
}

} // namespace quendral::DraftCategoryFieldValueRules
