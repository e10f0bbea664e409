#pragma once
// What the published history's detail pane shows of one record, read-only:
// which record it shows, its action bar (the listing address it may open, the
// upload log), the rows of its four cards, the order of its item specifics,
// and its archived photos (the preview chosen per record, the full-size
// viewer). A stored photo reaches a file only through storedImageFilePath,
// and only an https listing address is offered to the desktop. Pure, except
// for the photo existence check, which looks at the file system once per photo.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral::PublishedDraftDetailPresenters {

/// One label and value line of a card.
struct DetailRow {
    std::string title{};
    std::string value{};

    friend bool operator==(const DetailRow&, const DetailRow&) = default;
};

inline constexpr std::string_view gallerySectionTitle = "Archived Photos";
inline constexpr std::string_view galleryNote = "Photos are preserved for recordkeeping and duplication only.";
inline constexpr std::string_view galleryEmptyText = "No archived photos are available for this published listing";
inline constexpr std::string_view lightboxTitle = "Published Listing Photos";
inline constexpr std::string_view noPublishEventNotice =
    "No published listing details are stored for this published listing.";

/// The record shown: the selected one while the list shows it, else the
/// list's first; none for an empty list.
std::optional<Uuid> shownRecordID(const std::vector<Uuid>& filteredRecordIDs, const std::optional<Uuid>& selectedID);

/// The empty pane's title and message: the filters hide every record, or there is none.
struct EmptyDetailText {
    std::string title{};
    std::string message{};

    friend bool operator==(const EmptyDetailText&, const EmptyDetailText&) = default;
};
EmptyDetailText emptyDetailText(bool historyIsEmpty);

/// The stored text trimmed, or "-" when nothing is left.
std::string displayField(std::string_view value);

/// The latest publish's listing address when it is an https address with a
/// host: anything else (another scheme, a file, a program) is never handed
/// to the desktop. Older publishes are not consulted.
std::optional<Url> viewableListingURL(const PublishedDraftRecord& record);
/// The latest publish's upload log path, trimmed; none when blank or absent.
std::optional<std::string> latestUploadLogPath(const PublishedDraftRecord& record);

/// "Listing Snapshot": title, SKU, price, category, category id, condition,
/// identifier type and value.
std::vector<DetailRow> snapshotRows(const PublishedDraftRecord& record);
/// The item specific names: ordinary names first, then the reserved publish
/// keys; each group by its display text (a reserved key's label), then by the
/// raw name, case-insensitively in the current locale and not numeric-aware.
std::vector<std::string> itemSpecificFieldNames(const ListingEditorSnapshot& snapshot);
/// "Item Specifics": one row per name, labelled with its display text.
std::vector<DetailRow> itemSpecificRows(const ListingEditorSnapshot& snapshot);
/// "Published Listing": when, the environment (sandbox only) and the eBay
/// item id of the latest publish; empty without a publish.
std::vector<DetailRow> listingRows(const PublishedDraftRecord& record);

/// The record's photos whose stored name is a plain file name with a file in
/// `folder`, in stored order; a refused name counts as a missing file.
std::vector<SavedDraftImage> existingImages(const std::vector<SavedDraftImage>& images,
                                            const std::filesystem::path& folder);
/// The names of a folder's entries that exist as `files::exists` finds them
/// (a link counts when what it leads to exists), read in one listing of the
/// folder instead of one look per photo; none when it cannot be listed.
/// `holdsLinks`, when given, tells whether any entry was a link, whose file
/// can go without the folder itself changing.
std::unordered_set<std::string> existingFileNames(const std::filesystem::path& folder, bool* holdsLinks = nullptr);
/// The same as above, with the folder's `existingFileNames` read once for many records.
std::vector<SavedDraftImage> existingImages(const std::vector<SavedDraftImage>& images,
                                            const std::unordered_set<std::string>& existingNames);
/// The file of a photo `existingImages` kept; none for a refused name.
std::optional<std::filesystem::path> imageFile(const SavedDraftImage& image, const std::filesystem::path& folder);

/// The chosen photo while the list holds it, else the first; none for an
/// empty list. The choice itself is kept, so a photo that comes back shows again.
std::optional<SavedDraftImage> previewImage(const std::vector<SavedDraftImage>& images,
                                            const std::optional<Uuid>& chosenImageID);

/// The full-size viewer over the photos, the first primary, "Photo n of m"
/// captions, opened on `initialImageID` (the first when absent). None for no photos.
std::optional<PhotoViewerContext> lightboxContext(const std::vector<SavedDraftImage>& images,
                                                  const std::filesystem::path& folder, const Uuid& initialImageID);

} // namespace quendral::PublishedDraftDetailPresenters
