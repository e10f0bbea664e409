#include "QuendralWorkflowCore/RunLifecycle/RunPhotoSelectionCoordinator.h"

#include "QuendralFoundation/Text.h"

namespace quendral::RunPhotoSelectionCoordinator {

SelectedRunPhotos selectedRunPhotos(const std::vector<ImportedImage>& photos,
                                    const std::function<Url(const ImportedImage&)>& resolveImageURL)
{
    SelectedRunPhotos selected;
    selected.imageURLs.reserve(photos.size());
    selected.displayNames.reserve(photos.size());
    for (const ImportedImage& photo : photos) {
        selected.imageURLs.push_back(resolveImageURL(photo));
        selected.displayNames.push_back(photo.originalFilename);
    }
    return selected;
}

SelectedRunPhotos selectedRunPhotos(const std::vector<Url>& imageURLs)
{
    SelectedRunPhotos selected;
    selected.imageURLs = imageURLs;
    selected.displayNames.reserve(imageURLs.size());
    for (const Url& url : imageURLs) selected.displayNames.push_back(url.lastPathComponent());
    return selected;
}

std::vector<std::string> summaryLines(const SelectedRunPhotos& photos)
{
    return {"AI Photo Count: " + std::to_string(photos.imageURLs.size()),
            "AI Photos: " + text::join(photos.displayNames, ", ")};
}

} // namespace quendral::RunPhotoSelectionCoordinator
