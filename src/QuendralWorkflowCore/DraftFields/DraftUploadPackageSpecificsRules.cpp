#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"

#include <stdexcept>

namespace quendral::DraftCategoryFieldValueRules {

std::optional<DraftUploadPackageWeightAndSize> resolvedDraftPackageWeightAndSize(const DraftUploadPackageTexts&)
{
    throw std::logic_error("not built");
}

bool isReservedDraftUploadAspectFieldName(std::string_view) { throw std::logic_error("not built"); }

std::map<std::string, std::vector<std::string>> draftUploadAspectValues(const ListingEditorSnapshot&,
                                                                        const DraftCategoryEditMetadata&,
                                                                        const std::set<std::string>&)
{
    throw std::logic_error("not built");
}

std::string resolvedDraftUploadSKU(const ListingEditorSnapshot&) { throw std::logic_error("not built"); }

std::optional<std::filesystem::path> draftImageURL(const std::filesystem::path& draftImagesFolder,
                                                   const SavedDraftImage& image)
{
    return storedImageFilePath(draftImagesFolder, image.storedFilename);
}

} // namespace quendral::DraftCategoryFieldValueRules
