#include "QuendralWorkflowCore/PhotoWorkspace/ImageSelectionCoordinator.h"

namespace quendral::ImageSelectionCoordinator {

std::vector<Uuid> orderedSelectedPoolImageIDs(const std::vector<ImportedImage>& availableImages,
                                              const std::set<Uuid>& selectedImageIDs)
{
    std::vector<Uuid> ordered;
    for (const ImportedImage& image : availableImages) {
        if (selectedImageIDs.contains(image.id)) ordered.push_back(image.id);
    }
    return ordered;
}

int selectedRowImageCount(const RowImageSelections& selectedRowImageIDsByRow, const Uuid& rowID)
{
    const auto selection = selectedRowImageIDsByRow.find(rowID);
    return selection == selectedRowImageIDsByRow.end() ? 0 : static_cast<int>(selection->second.size());
}

bool isRowImageSelected(const RowImageSelections& selectedRowImageIDsByRow, const Uuid& rowID, const Uuid& imageID)
{
    const auto selection = selectedRowImageIDsByRow.find(rowID);
    return selection != selectedRowImageIDsByRow.end() && selection->second.contains(imageID);
}

std::vector<Uuid> orderedSelectedRowImageIDs(const ImageRow* row, const RowImageSelections& selectedRowImageIDsByRow,
                                             const Uuid& rowID)
{
    const auto selection = selectedRowImageIDsByRow.find(rowID);
    if (!row || selection == selectedRowImageIDsByRow.end()) return {};
    std::vector<Uuid> ordered;
    for (const ImportedImage& image : row->images) {
        if (selection->second.contains(image.id)) ordered.push_back(image.id);
    }
    return ordered;
}

} // namespace quendral::ImageSelectionCoordinator
