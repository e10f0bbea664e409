#pragma once
// The files of a live listing's downloaded photos. The names come from the
// edit session's detail, which was built from what eBay sent; a photo is read,
// shown or sent to an AI provider only when its stored name is a plain file
// name whose file, links resolved, lies inside the session's image folder.
// Anything else is treated as unreadable and left out.

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"

namespace quendral {
namespace SellerActiveListingPhotoFiles {

/// The photo's file inside the detail's image folder, or nothing when it is unreadable.
std::optional<std::filesystem::path> photoFile(const EbaySellerActiveListingDetail& detail,
                                               const SavedDraftImage& image);

/// The readable files of `images`, in their order; unreadable photos are left out.
std::vector<std::filesystem::path> readablePhotoFiles(const EbaySellerActiveListingDetail& detail,
                                                      const std::vector<SavedDraftImage>& images);

} // namespace SellerActiveListingPhotoFiles
} // namespace quendral
