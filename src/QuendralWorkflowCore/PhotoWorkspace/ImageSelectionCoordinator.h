#pragma once
// Selections are sets of photo ids; whenever selected photos are listed,
// counted or marked they follow the library's or the row's own order.

#include <map>
#include <set>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::ImageSelectionCoordinator {

using RowImageSelections = std::map<Uuid, std::set<Uuid>>;

/// The selected ids in library order; ids of photos not in the library are left out.
std::vector<Uuid> orderedSelectedPoolImageIDs(const std::vector<ImportedImage>& availableImages,
                                              const std::set<Uuid>& selectedImageIDs);
/// The size of the row's selection, 0 without one (ids of photos that left
/// the row count until the workspace is cleaned).
int selectedRowImageCount(const RowImageSelections& selectedRowImageIDsByRow, const Uuid& rowID);
bool isRowImageSelected(const RowImageSelections& selectedRowImageIDsByRow, const Uuid& rowID, const Uuid& imageID);
/// The selected ids in the row's photo order; the selection is looked up by
/// `rowID`, not by the row's own id. Empty without a row (null) or a selection.
std::vector<Uuid> orderedSelectedRowImageIDs(const ImageRow* row, const RowImageSelections& selectedRowImageIDsByRow,
                                             const Uuid& rowID);

} // namespace quendral::ImageSelectionCoordinator
