#pragma once
// The two steps of every photo import: the copy, which touches nothing but
// the folder it copies into and so may run on a worker, and the take on the
// UI thread, which decides in one step where the copies go (the library in
// file-name order, a row, a saved draft) and deletes the copies that have no
// place any more (a run started meanwhile, another seller workspace, a row
// that went away, a row or draft that filled up). The library's own imports are
// the two steps on one thread; the photo intake runs the copy on a worker.
// The takes change the photo library and tell the store's last error, so they
// are given the area and its root.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class PhotoLibraryStore;
class PhotoLibraryStoreRoot;

namespace PhotoImportSteps {

template <typename Record>
struct CopiedPhotos {
    std::vector<Record> records;
    /// "<file name>: <reason>", in file order.
    std::vector<std::string> failures;
};

/// Library photos imported at `importedAt`, copied byte for byte into `folder`
/// as "<new UUID>.<extension>"; a file that fails is told and the others
/// still copy. When the token is cancelled the copies made so far are deleted
/// and CancellationError thrown.
CopiedPhotos<ImportedImage> copyLibraryImages(const std::vector<std::filesystem::path>& filePaths,
                                              const std::filesystem::path& folder, Date importedAt,
                                              const CancellationToken& token = {});
/// Saved draft photos copied into `folder`; failures and cancellation as copyLibraryImages.
CopiedPhotos<SavedDraftImage> copySavedDraftImages(const std::vector<std::filesystem::path>& filePaths,
                                                   const std::filesystem::path& folder,
                                                   const CancellationToken& token = {});
/// Deletes the copies' files from `folder`.
void deleteCopies(const std::vector<ImportedImage>& records, const std::filesystem::path& folder);
void deleteCopies(const std::vector<SavedDraftImage>& records, const std::filesystem::path& folder);

/// Adds copies made in `folder` to the library, in name order, as one change,
/// and tells their failures (or clears the last error). While a run is in
/// progress, or when `folder` is no longer the library's, they are deleted instead.
void takeIntoLibrary(PhotoLibraryStore& library, PhotoLibraryStoreRoot& root, CopiedPhotos<ImportedImage> copied,
                     const std::filesystem::path& folder);

/// How many of `pickedCount` files an import into the row copies; none while
/// a run is in progress, for no files or no such row, and, with the limit's
/// message, for a full row.
std::optional<std::size_t> rowImportRoom(const PhotoLibraryStore& library, PhotoLibraryStoreRoot& root,
                                         const Uuid& rowID, std::size_t pickedCount);
/// Puts copies made in `folder` of the first of `pickedCount` picked files in
/// front of `before` in the row (at the end without it) and selects them; what
/// no longer fits is deleted and told. True when a photo was added.
bool takeIntoRow(PhotoLibraryStore& library, PhotoLibraryStoreRoot& root, CopiedPhotos<ImportedImage> copied,
                 const std::filesystem::path& folder, std::size_t pickedCount, const Uuid& rowID,
                 const std::optional<Uuid>& before);

/// At most `maxCount` of copies made in the draft photo folder of the first of
/// `pickedCount` picked files, in order, for the caller to attach to its
/// draft; the others are deleted, and the limit told when files were left out.
std::vector<SavedDraftImage> takeIntoSavedDraft(PhotoLibraryStoreRoot& root, CopiedPhotos<SavedDraftImage> copied,
                                                std::size_t pickedCount, int maxCount);

} // namespace PhotoImportSteps
} // namespace quendral
