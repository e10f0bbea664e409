#pragma once
// Which photos of a row go to the model, and the two log lines that say so.
// Every photo of the row goes, in the row's order, for every preset: nothing
// is filtered, reordered, de-duplicated or capped, and no file is opened.

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

struct SelectedRunPhotos {
    std::vector<Url> imageURLs{};            ///< the files sent to the model, in the row's order
    std::vector<std::string> displayNames{}; ///< one per photo, for log lines only

    friend bool operator==(const SelectedRunPhotos&, const SelectedRunPhotos&) = default;
};

namespace RunPhotoSelectionCoordinator {

/// Each photo's location through `resolveImageURL`, named by its original file name.
SelectedRunPhotos selectedRunPhotos(const std::vector<ImportedImage>& photos,
                                    const std::function<Url(const ImportedImage&)>& resolveImageURL);
/// The locations as given, named by their last path component.
SelectedRunPhotos selectedRunPhotos(const std::vector<Url>& imageURLs);

/// "AI Photo Count: 2" and "AI Photos: front.jpg, back.jpg".
std::vector<std::string> summaryLines(const SelectedRunPhotos& photos);

} // namespace RunPhotoSelectionCoordinator
} // namespace quendral
