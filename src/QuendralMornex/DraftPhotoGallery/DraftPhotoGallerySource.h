#pragma once
// What a draft's photo gallery reads and asks of the draft it shows. The
// gallery is one backend for every kind of draft (a draft queue row, a saved
// draft, a published record); where a kind differs (where its photos live,
// which preview choice is its own, how a drop, a turn or a reorder lands, and
// that a published record's photos are read only) its source says so, so no
// second gallery repeats the rest.

#include <QList>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

class DraftPhotoGallery;

/// What stays the same for every draft a source shows.
struct DraftPhotoGalleryTraits {
    std::string title;
    std::string note;
    /// The drop box's or the placeholder's text when the draft has no photos.
    std::string emptyText;
    /// Imports, drops, drags, turns and removals are taken; false: the photos are only looked at.
    bool editable = false;
    /// The placing view names the draft shown; otherwise the source follows its own detail.
    bool namedByView = false;
    /// The viewer opens only on a preview whose file the photo folder gives.
    bool viewerNeedsFile = false;
    /// The `PhotoDropTarget` kind of the cards and the grid.
    int photoDropKind = 0;
    /// A card dropped on the free grid asks the gallery's reorder (else the drop target's actions do it).
    bool reordersThroughGallery = false;
};

class DraftPhotoGallerySource {
public:
    virtual ~DraftPhotoGallerySource() = default;

    virtual const DraftPhotoGalleryTraits& traits() const = 0;

    /// Connects what changes the shown draft, its photos or its highlight to the gallery's refresh.
    virtual void follow(DraftPhotoGallery& gallery) = 0;
    /// A kind named by its placing view takes the draft to show here.
    virtual void showDraft(const std::optional<Uuid>&) {}

    // --- What the gallery reads ------------------------------------------------------------------------

    /// The draft shown; none for none.
    virtual std::optional<Uuid> draftID() const = 0;
    /// Its photos in their order; none while no draft is there to show.
    virtual std::optional<std::vector<SavedDraftImage>> photos() const = 0;
    /// The folder the stored names are read in (storedImageFilePath).
    virtual std::filesystem::path photoFolder() const = 0;
    /// The preview the seller chose for the draft shown, kept in the main view's state.
    virtual std::optional<Uuid> chosenPreviewID() const = 0;
    /// A file drag is over this draft's drop box or preview.
    virtual bool isDropTargeted() const { return false; }
    /// The full-size viewer's context, opened on `previewID`.
    virtual std::optional<PhotoViewerContext> viewerContext(const std::vector<SavedDraftImage>& photos,
                                                            const Uuid& previewID) const = 0;
    /// Where a removal's confirmation says the photo belongs.
    virtual std::optional<DraftPhotoDeletionSource> deletionSource() const { return std::nullopt; }

    // --- What it asks ----------------------------------------------------------------------------------

    virtual void choosePreview(const Uuid& imageID) = 0;
    /// The viewer opened on `previewID`.
    virtual void viewerOpened(const Uuid&) {}
    /// "Import Photos" with room for more.
    virtual void importPhotos() {}
    /// Files dropped on the drop box or the preview: `files` are the local ones of `urls`.
    /// False when the drop is refused.
    virtual bool dropFiles(const QList<QUrl>&, const std::vector<std::filesystem::path>&) { return false; }
    virtual void setDropTargeted(bool) {}
    virtual void beginPhotoDrag(const Uuid&) {}
    /// `moving` before `before` (none: to the end).
    virtual void reorderPhoto(const Uuid&, const std::optional<Uuid>&) {}
    virtual void rotatePhotoClockwise(const Uuid&) {}
};

} // namespace quendral
