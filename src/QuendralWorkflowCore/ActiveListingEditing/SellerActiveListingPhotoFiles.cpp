#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingPhotoFiles.h"

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"

namespace quendral {
namespace SellerActiveListingPhotoFiles {

std::optional<std::filesystem::path> photoFile(const EbaySellerActiveListingDetail& detail,
                                               const SavedDraftImage& image)
{
    const auto folder = detail.imageDirectoryURL.filePath();
    if (!folder || folder->empty()) return std::nullopt;
    return readableStoredImageFile(*folder, image.storedFilename);
}

std::vector<std::filesystem::path> readablePhotoFiles(const EbaySellerActiveListingDetail& detail,
                                                      const std::vector<SavedDraftImage>& images)
{
    std::vector<std::filesystem::path> files;
    for (const SavedDraftImage& image : images) {
        if (auto file = photoFile(detail, image)) files.push_back(std::move(*file));
    }
    return files;
}

} // namespace SellerActiveListingPhotoFiles
} // namespace quendral
