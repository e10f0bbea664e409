#pragma once
// Photos imported into the photo library with their copies made on a worker,
// so that hundreds of large photos never hold the window: the files are
// copied as they are (never decoded) into the library's folder as it is when
// the import starts, and the library takes them in one step on the UI thread,
// in file-name order. A run that started meanwhile, or another seller
// workspace, takes none of them: their copies are deleted again. A file that
// fails is told by name in the store's last error; the others still arrive.

#include <filesystem>
#include <functional>
#include <vector>

namespace quendral {

class AppStore;

namespace PhotoLibraryImport {

/// Refused (nothing copied, `onFinished` called at once) while a run is in
/// progress or without files. `onFinished` runs on the UI thread either way.
void importImagesInBackground(AppStore& store, const std::vector<std::filesystem::path>& fileURLs,
                              std::function<void()> onFinished = {});

} // namespace PhotoLibraryImport
} // namespace quendral
