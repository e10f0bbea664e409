#include "QuendralWorkflowCore/SpecificsFill/FillPhotoChoiceRules.h"

#include "QuendralWorkflowCore/SpecificsFill/ListingFillPhotoSelectionCoordinator.h"

namespace quendral::FillPhotoChoiceRules {

Presentation presentation(const std::vector<SavedDraftImage>& images, const std::set<Uuid>& selectedImageIDs)
{
    const std::size_t selected = ListingFillPhotoSelectionCoordinator::selectedImages(images, selectedImageIDs).size();
    return {
        .photoCount = images.size(),
        .selectedCount = selected,
        .countText = std::to_string(selected) + " selected",
        .canSelectAll = !images.empty() && selected != images.size(),
        .canDeselectAll = selected != 0,
    };
}

std::string photoAccessibilityLabel(std::size_t index)
{
    std::string label = "Photo " + std::to_string(index + 1);
    if (index == 0) label += ", main photo";
    return label;
}

std::string_view photoAccessibilityValue(bool isSelected) { return isSelected ? "Selected" : "Not selected"; }

ConfirmOutcome confirm(const std::vector<SavedDraftImage>& images, const std::set<Uuid>& selectedImageIDs)
{
    try {
        return {
            .selectedImages = ListingFillPhotoSelectionCoordinator::validatedSelectedImages(images, selectedImageIDs),
            .errorMessage = std::nullopt};
    } catch (const ListingFillPhotoSelectionError& error) {
        return {.selectedImages = {}, .errorMessage = std::string(error.what())};
    }
}

} // namespace quendral::FillPhotoChoiceRules
