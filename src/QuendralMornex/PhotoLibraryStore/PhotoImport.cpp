// Importing photo files the seller picked or dropped: into the photo
// library, straight into a row, or into the draft photo folder for a saved
// draft. Files are copied as they are (never decoded); the library decides
// only where they go and how many fit. Each is the copy and the take of
// PhotoImportSteps on this thread; the photo intake runs the copy on
// a worker instead.

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

#include <algorithm>
#include <utility>

#include "QuendralMornex/PhotoLibraryStore/PhotoImportSteps.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStoreRoot.h"
#include "QuendralMornex/StoreShared/AppStoreLocations.h"

namespace quendral {

namespace fs = std::filesystem;

void PhotoLibraryStore::importImages(const std::vector<fs::path>& filePaths)
{
    if (root_.isRunInProgress() || filePaths.empty()) return;
    const fs::path& folder = root_.backings().imageFolder;
    PhotoImportSteps::takeIntoLibrary(*this, root_, PhotoImportSteps::copyLibraryImages(filePaths, folder, root_.now()),
                                      folder);
}

bool PhotoLibraryStore::importImagesIntoRow(const std::vector<fs::path>& filePaths, const Uuid& rowID,
                                            const std::optional<Uuid>& before)
{
    const std::optional<std::size_t> room = PhotoImportSteps::rowImportRoom(*this, root_, rowID, filePaths.size());
    if (!room) return false;
    const fs::path& folder = root_.backings().imageFolder;
    const std::vector<fs::path> taken(filePaths.begin(), filePaths.begin() + static_cast<long>(*room));
    return PhotoImportSteps::takeIntoRow(*this, root_, PhotoImportSteps::copyLibraryImages(taken, folder, root_.now()),
                                         folder, filePaths.size(), rowID, before);
}

std::vector<SavedDraftImage> PhotoLibraryStore::importSavedDraftImages(const std::vector<fs::path>& filePaths,
                                                                       int maxCount)
{
    const std::size_t taken = std::min(filePaths.size(), static_cast<std::size_t>(std::max(maxCount, 0)));
    return PhotoImportSteps::takeIntoSavedDraft(
        root_,
        PhotoImportSteps::copySavedDraftImages(
            std::vector<fs::path>(filePaths.begin(), filePaths.begin() + static_cast<long>(taken)),
            root_.backings().draftImagesDirectoryPath),
        filePaths.size(), maxCount);
}

} // namespace quendral
