#pragma once
// Photos imported with their copies made on a worker, so that hundreds of
// large photos never hold the window: the files are copied as they are
// (never decoded) into the store's photo folder as it is when the import
// starts, and the store takes them in one step on the UI thread, where it
// decides where they go (the library in file-name order, a row, a draft's
// working photos). Copies that go nowhere (a run started meanwhile, another
// seller workspace, a row that went away) are deleted again, and so are those
// of an import cancelled when the store closes. A file that fails is told by
// name in the store's last error; the others still arrive.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class AppStore;

namespace PhotoLibraryImport {

/// Into the photo library. Refused (nothing copied, `onFinished` called at
/// once) while a run is in progress or without files. `onFinished` runs on
/// the UI thread either way, once the photos are in (or the import failed).
void importImagesInBackground(AppStore& store, const std::vector<std::filesystem::path>& filePaths,
                              std::function<void()> onFinished = {});

/// Into one row, in front of `before` (at the end without one), as many as the
/// row has room for; the store's rules and messages for rows apply.
void importImagesIntoRowInBackground(AppStore& store, const std::vector<std::filesystem::path>& filePaths,
                                     const Uuid& rowID, const std::optional<Uuid>& before,
                                     std::function<void()> onFinished = {});

/// What takes copies made for a saved draft: given the number of photos
/// that still fit, it returns those it keeps (the store's take deletes the others).
using TakeCopiedSavedDraftImages = std::function<std::vector<SavedDraftImage>(int maxCount)>;

/// Copies at most `maxCount` files into the draft photo folder on a worker,
/// then calls `take` on the UI thread, which decides how many it attaches to
/// its draft. Copies that `take` leaves untaken (or never asks for) are deleted.
void importSavedDraftImagesInBackground(AppStore& store, const std::vector<std::filesystem::path>& filePaths,
                                        int maxCount, std::function<void(const TakeCopiedSavedDraftImages&)> take,
                                        std::function<void()> onFinished = {});

} // namespace PhotoLibraryImport
} // namespace quendral
