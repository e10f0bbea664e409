/*
 * Looks into the photo folders on a worker job and starts the image library there as soon as one
 * of them proves to have an entry.
 */
#include "QuendralMornex/Store/ImageLibraryStart.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "QuendralFoundation/Images.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

void startImageLibraryIfAnyHoldsPhotos(AsyncJobs& jobs, std::vector<std::filesystem::path> photoFolders)
{
    jobs.start(
        [photoFolders = std::move(photoFolders)](const AsyncJobs::Context&) {
            // Uses the error_code form, so a missing or unreadable folder yields the end iterator
            // and counts as empty instead of throwing. Any entry counts, whatever its kind.
            const auto holdsAny = [](const std::filesystem::path& folder) {
                std::error_code error;
                return std::filesystem::directory_iterator(folder, error) != std::filesystem::directory_iterator();
            };
            if (std::none_of(photoFolders.begin(), photoFolders.end(), holdsAny)) return;
            try {
                images::start();
            } catch (const ImageError&) {
                // The first photo read reports it.
            }
        },
        [] {}, [](const std::exception_ptr&) {});
}

} // namespace quendral
