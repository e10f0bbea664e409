#pragma once
// The seller's choice of which draft photos the model may see for "Fill Blank
// Specifics": all chosen when the choice opens, a tap toggles one, and the
// fill refuses to start with none. Pure.

#include <exception>
#include <set>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class ListingFillPhotoSelectionError : public std::exception {
public:
    enum class Kind { noPhotosSelected };

    explicit ListingFillPhotoSelectionError(Kind kind = Kind::noPhotosSelected) : kind_(kind) {}
    Kind kind() const { return kind_; }
    /// "Select at least one photo before running Fill Blank Specifics."
    const char* what() const noexcept override;

    // By kind: a defaulted one would also compare the std::exception base, which has no ==.
    friend bool operator==(const ListingFillPhotoSelectionError& a, const ListingFillPhotoSelectionError& b)
    {
        return a.kind_ == b.kind_;
    }

private:
    Kind kind_;
};

namespace ListingFillPhotoSelectionCoordinator {

std::set<Uuid> allImageIDs(const std::vector<SavedDraftImage>& images);
/// The set without the photo when it holds it, else with it.
std::set<Uuid> toggledSelection(const Uuid& imageID, const std::set<Uuid>& selectedImageIDs);
/// The chosen photos in the draft's own order; identifiers of photos no
/// longer in the list are ignored.
std::vector<SavedDraftImage> selectedImages(const std::vector<SavedDraftImage>& images,
                                            const std::set<Uuid>& selectedImageIDs);
/// The same; throws ListingFillPhotoSelectionError when none is left.
std::vector<SavedDraftImage> validatedSelectedImages(const std::vector<SavedDraftImage>& images,
                                                     const std::set<Uuid>& selectedImageIDs);

} // namespace ListingFillPhotoSelectionCoordinator

} // namespace quendral
