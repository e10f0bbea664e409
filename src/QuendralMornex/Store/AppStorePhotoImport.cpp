// Importing photo files the seller picked or dropped: into the photo
// library, straight into a row, or into the draft photo folder for a saved
// draft. Files are copied as they are (never decoded); the store decides
// only where they go and how many fit. Each is the copy and the take of
// AppStorePhotoImportSteps on this thread; the photo intake runs the copy on
// a worker instead.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <utility>

#include "QuendralMornex/Store/AppStorePhotoImportSteps.h"

namespace quendral {

namespace fs = std::filesystem;

void AppStore::importImages(const std::vector<fs::path>& fileURLs)
{
    if (runs_->isRunInProgress() || fileURLs.empty()) return;
    const fs::path& folder = backings_.imageDirectoryURL;
    AppStorePhotoImportSteps::takeIntoLibrary(
        *this, AppStorePhotoImportSteps::copyLibraryImages(fileURLs, folder, now()), folder);
}

bool AppStore::importImagesIntoRow(const std::vector<fs::path>& fileURLs, const Uuid& rowID,
                                   const std::optional<Uuid>& before)
{
    const std::optional<std::size_t> room = AppStorePhotoImportSteps::rowImportRoom(*this, rowID, fileURLs.size());
    if (!room) return false;
    const fs::path& folder = backings_.imageDirectoryURL;
    const std::vector<fs::path> taken(fileURLs.begin(), fileURLs.begin() + static_cast<long>(*room));
    return AppStorePhotoImportSteps::takeIntoRow(*this,
                                                 AppStorePhotoImportSteps::copyLibraryImages(taken, folder, now()),
                                                 folder, fileURLs.size(), rowID, before);
}

std::vector<SavedDraftImage> AppStore::importSavedDraftImages(const std::vector<fs::path>& fileURLs, int maxCount)
{
    const std::size_t taken = std::min(fileURLs.size(), static_cast<std::size_t>(std::max(maxCount, 0)));
    return AppStorePhotoImportSteps::takeIntoSavedDraft(
        *this,
        AppStorePhotoImportSteps::copySavedDraftImages(
            std::vector<fs::path>(fileURLs.begin(), fileURLs.begin() + static_cast<long>(taken)),
            backings_.draftImagesDirectoryURL),
        fileURLs.size(), maxCount);
}

} // namespace quendral
