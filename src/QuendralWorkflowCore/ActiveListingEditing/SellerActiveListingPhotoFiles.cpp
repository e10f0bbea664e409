/*
 * Hands both questions, one photo's file and the readable files of a list, to
 * ActiveListingEditorRules together with the detail's image folder, and checks no path itself.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingPhotoFiles.h"

#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingEditorRules.h"

namespace quendral {
namespace SellerActiveListingPhotoFiles {

std::optional<std::filesystem::path> photoFile(const EbaySellerActiveListingDetail& detail,
                                               const SavedDraftImage& image)
{
    return ActiveListingEditorRules::sessionImageFile(detail.imageDirectoryURL, image.storedFilename);
}

std::vector<std::filesystem::path> readablePhotoFiles(const EbaySellerActiveListingDetail& detail,
                                                      const std::vector<SavedDraftImage>& images)
{
    // Only the files of the result are passed on to the caller.
    return ActiveListingEditorRules::fillImageFiles(detail.imageDirectoryURL, images).files;
}

} // namespace SellerActiveListingPhotoFiles
} // namespace quendral
