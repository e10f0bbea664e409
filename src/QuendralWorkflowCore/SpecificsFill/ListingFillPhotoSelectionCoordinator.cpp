#include "QuendralWorkflowCore/SpecificsFill/ListingFillPhotoSelectionCoordinator.h"

namespace quendral {

const char* ListingFillPhotoSelectionError::what() const noexcept
{
    return "Select at least one photo before running Fill Blank Specifics.";
}

namespace ListingFillPhotoSelectionCoordinator {

std::set<Uuid> allImageIDs(const std::vector<SavedDraftImage>& images)
{
    std::set<Uuid> ids;
    for (const SavedDraftImage& image : images) ids.insert(image.id);
    return ids;
}

std::set<Uuid> toggledSelection(const Uuid& imageID, const std::set<Uuid>& selectedImageIDs)
{
    std::set<Uuid> out = selectedImageIDs;
    if (!out.erase(imageID)) out.insert(imageID);
    return out;
}

std::vector<SavedDraftImage> selectedImages(const std::vector<SavedDraftImage>& images,
                                            const std::set<Uuid>& selectedImageIDs)
{
    std::vector<SavedDraftImage> out;
    for (const SavedDraftImage& image : images) {
        if (selectedImageIDs.contains(image.id)) out.push_back(image);
    }
    return out;
}

std::vector<SavedDraftImage> validatedSelectedImages(const std::vector<SavedDraftImage>& images,
                                                     const std::set<Uuid>& selectedImageIDs)
{
    std::vector<SavedDraftImage> out = selectedImages(images, selectedImageIDs);
    if (out.empty()) throw ListingFillPhotoSelectionError(ListingFillPhotoSelectionError::Kind::noPhotosSelected);
    return out;
}

} // namespace ListingFillPhotoSelectionCoordinator

} // namespace quendral
