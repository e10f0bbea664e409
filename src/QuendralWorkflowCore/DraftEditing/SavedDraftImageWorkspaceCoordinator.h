#pragma once
// The photo list of a saved draft open in the editor: imports, reordering,
// quarter turns and removal work on a copy that reaches the stored draft only
// when the edit is saved. Files an import copied into the draft photo folder
// stay "staged" until a stored draft refers to them; a staged file the edit
// drops again, or that is left when the edit is thrown away, is deleted, and
// a file the stored draft or any of its versions names never is (a save
// outside the edit, such as a conversion, may have made a staged file part of
// the draft without the edit knowing).

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Per saved draft, by id; the first two maps are the edit lifecycle's maps of the same names.
struct SavedDraftImageWorkspaceState {
    /// No entry: the stored photos apply.
    std::map<Uuid, std::vector<SavedDraftImage>> imageEditsByDraftID{};
    std::map<Uuid, std::set<std::string>> stagedImportedFilenamesByDraftID{};
    /// The photo shown large in the draft's preview.
    std::map<Uuid, Uuid> selectedPreviewImageIDByDraftID{};

    friend bool operator==(const SavedDraftImageWorkspaceState&, const SavedDraftImageWorkspaceState&) = default;
};

struct SavedDraftImageWorkspaceUpdateResult {
    SavedDraftImageWorkspaceState state{};
    /// Schedule an autosave of the draft.
    bool shouldQueueAutosave = false;
};

namespace SavedDraftImageWorkspaceCoordinator {

inline constexpr int defaultMaxImagesPerListing = 24;

struct Dependencies {
    /// The stored draft's photos; nothing when the store has no such draft.
    std::function<std::optional<std::vector<SavedDraftImage>>(const Uuid& draftID)> persistedImages;
    /// Every stored name the stored draft and its versions refer to; empty
    /// when the store has no such draft. Unset: only the stored photos count.
    std::function<std::set<std::string>(const Uuid& draftID)> referencedStoredFilenames;
    /// Copies at most `maxCount` of the files into the draft photo folder under
    /// new stored names and answers their records; reports its own failures.
    std::function<std::vector<SavedDraftImage>(const std::vector<std::filesystem::path>& sourceFiles, int maxCount)>
        importImages;
    /// Deletes these stored names from the draft photo folder.
    std::function<void(const std::vector<std::string>& storedFilenames)> deleteDraftImageFiles;
    std::function<void(const std::string& message)> setLastErrorMessage;
    int maxImagesPerListing = defaultMaxImagesPerListing;
};

/// The draft being edited, with its stored photos for when the store has none.
struct DraftPhotos {
    Uuid draftID{};
    std::vector<SavedDraftImage> fallbackImages{};
};

/// The edit's photos, else the stored draft's, else the fallback.
std::vector<SavedDraftImage> workingImages(const DraftPhotos& draft, const SavedDraftImageWorkspaceState& state,
                                           const Dependencies& dependencies);

/// Makes `images` the working list. A list equal to the stored one ends the
/// photo edit; staged files no list holds any more are deleted. Asks for an
/// autosave whenever the store holds the draft.
SavedDraftImageWorkspaceUpdateResult setWorkingImages(const DraftPhotos& draft, std::vector<SavedDraftImage> images,
                                                      SavedDraftImageWorkspaceState state,
                                                      const Dependencies& dependencies);

enum class RotationDirection { clockwise, counterclockwise };

/// A quarter turn of the first photo with the id; an unknown id changes nothing.
SavedDraftImageWorkspaceUpdateResult rotateImage(const DraftPhotos& draft, const Uuid& imageID,
                                                 RotationDirection direction, SavedDraftImageWorkspaceState state,
                                                 const Dependencies& dependencies);

struct ReorderRequest {
    Uuid movingImageID{};
    /// The photo to move in front of; absent or not in the list: to the end.
    std::optional<Uuid> before{};
};

/// Moving a photo before itself, or an unknown photo, changes nothing.
SavedDraftImageWorkspaceUpdateResult reorderImage(const DraftPhotos& draft, const ReorderRequest& request,
                                                  SavedDraftImageWorkspaceState state,
                                                  const Dependencies& dependencies);

/// Refused, with the last-photo message, when it is the draft's only photo.
/// A removed preview selection moves to the first remaining photo.
SavedDraftImageWorkspaceUpdateResult removeImage(const DraftPhotos& draft, const Uuid& imageID,
                                                 SavedDraftImageWorkspaceState state, const Dependencies& dependencies);

struct ImportRequest {
    std::vector<std::filesystem::path> sourceFiles{};
    /// The photo to insert in front of; absent or not in the list: at the end.
    std::optional<Uuid> before{};
};

/// Imports no more files than the photo limit leaves room for (refused with
/// "A draft listing can include up to 24 photos." when full) and stages them.
SavedDraftImageWorkspaceUpdateResult appendImportedImages(const DraftPhotos& draft, const ImportRequest& request,
                                                          SavedDraftImageWorkspaceState state,
                                                          const Dependencies& dependencies);

/// Deletes the draft's staged files that neither its stored draft nor any of
/// its versions refers to (all of them when the draft is gone) and forgets
/// them; the working list and preview stay. A name that is not a plain file
/// name is forgotten, never deleted.
SavedDraftImageWorkspaceState discardStagedImportedFiles(const Uuid& draftID, SavedDraftImageWorkspaceState state,
                                                         const Dependencies& dependencies);
/// The same for every draft with staged files.
SavedDraftImageWorkspaceState discardAllStagedImportedFiles(SavedDraftImageWorkspaceState state,
                                                            const Dependencies& dependencies);

} // namespace SavedDraftImageWorkspaceCoordinator
} // namespace quendral
