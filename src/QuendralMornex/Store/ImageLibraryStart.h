#pragma once
// The image library opened ahead of the first photo a folder's screens show:
// some of them size a photo on the UI thread as they first show, and opening
// the library there would hold that first show for tens of milliseconds.

#include <filesystem>
#include <vector>

namespace quendral {

class AsyncJobs;

/// On a worker: opens the image library when any of `photoFolders` holds an
/// entry. A folder with no photo never opens it (nor the two dozen libraries
/// it brings) until the seller adds one; a library that cannot start is
/// reported by the first photo read.
void startImageLibraryIfAnyHoldsPhotos(AsyncJobs& jobs, std::vector<std::filesystem::path> photoFolders);

} // namespace quendral
