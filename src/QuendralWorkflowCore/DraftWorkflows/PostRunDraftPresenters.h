#pragma once
// What the draft queue's buttons hand on: the photo viewer of a queue draft,
// the photos offered to Fill Blank Specifics, a gallery photo's caption and
// preview, the item name the category picker searches for, and the ticked
// rows a bulk publish confirms. A photo reaches a file only through
// storedImageFilePath: a stored name that is not a plain file name is left
// out, never opened. Pure.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

struct RowRunResult;

namespace PostRunDraftPresenters {

/// "Photo 2 of 5" for the second of five ids; "Photo" for an id not in the list.
std::string previewImageCaption(const Uuid& imageID, const std::vector<Uuid>& imageIDs);

/// The photo chosen for the preview when the row still has it, else the row's first; none without photos.
std::optional<ImportedImage> selectedListingPreviewImage(const ImageRow& row, const std::optional<Uuid>& chosenImageID);

/// The title when it is not blank (as written), else the run's identified item.
std::string categoryPickerItemName(const ListingEditorSnapshot& snapshot, const RowRunResult& result);

/// The ticked rows among `rowIDs` (the rows with results), in that order.
std::vector<Uuid> selectedRowIDsInOrder(const std::vector<Uuid>& rowIDs, const std::set<Uuid>& selectedRowIDs);

/// One photo of a row with its file in the photo folder.
struct StoredRowPhoto {
    ImportedImage image{};
    std::filesystem::path file{};
};

/// The row's photos, in order, whose stored name is a plain file name inside `photoFolder`.
std::vector<StoredRowPhoto> storedRowPhotos(const std::vector<ImportedImage>& photos,
                                            const std::filesystem::path& photoFolder);

/// The full-size viewer of a queue draft's photos, titled "Draft Photos":
/// rotations as stored, the first photo primary, captions over the photos
/// shown, starting at `initialImageID` or the first. None without a photo to show.
std::optional<PhotoViewerContext> listingPhotoLightbox(const std::vector<ImportedImage>& photos,
                                                       const std::filesystem::path& photoFolder,
                                                       const std::optional<Uuid>& initialImageID);

/// A photo offered to Fill Blank Specifics: the draft image (rotation in 0 to 359) and its file.
struct FillPhotoChoice {
    SavedDraftImage image{};
    std::filesystem::path file{};

    friend bool operator==(const FillPhotoChoice&, const FillPhotoChoice&) = default;
};

/// The row's photos that have a file, in order.
std::vector<FillPhotoChoice> fillBlankSpecificsPhotoChoices(const std::vector<ImportedImage>& photos,
                                                            const std::filesystem::path& photoFolder);

/// One title and value row of a panel.
struct PanelRow {
    std::string title{};
    std::string value{};

    friend bool operator==(const PanelRow&, const PanelRow&) = default;
};

/// The rows of the panel a row whose draft build failed shows: its photo
/// count, the run's setup, when it ran (abbreviated date and short time in
/// the user's locale and time zone) and what it identified, "Draft build
/// failed" when nothing.
std::vector<PanelRow> failedResultEditorRows(std::size_t photoCount, const RowRunResult& result);

/// The remove button's help text on a gallery photo: why it is off for a
/// draft's only photo, what it does otherwise.
std::string photoRemoveHelpText(bool canRemove);

/// Shown by the Fill Blank Specifics photo choice of a queue draft without photos.
inline constexpr std::string_view fillBlankSpecificsEmptyPhotosDescription =
    "Add photos to the draft group, then try Fill Blank Specifics again.";

} // namespace PostRunDraftPresenters
} // namespace quendral
