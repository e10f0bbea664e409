#pragma once
// A draft keeps at least one photo. The draft editors, the store's photo
// operations on post-run drafts and the photo cards all ask here, so the
// remove button and the operation agree.

#include <string_view>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral::DraftPhotoRemovalPolicy {

inline constexpr int minimumPhotoCount = 1;
inline constexpr std::string_view lastPhotoErrorMessage =
    "A draft must keep at least one photo. Add another photo before removing this one.";

/// True when at least one of the ids is the draft's and a photo would remain
/// once they are gone. Repeated ids count once.
bool canRemovePhotos(const std::vector<Uuid>& imageIDs, const std::vector<Uuid>& draftImageIDs);
bool canRemovePhoto(const Uuid& imageID, const std::vector<Uuid>& draftImageIDs);

} // namespace quendral::DraftPhotoRemovalPolicy
