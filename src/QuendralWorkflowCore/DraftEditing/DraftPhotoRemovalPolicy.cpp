#include "QuendralWorkflowCore/DraftEditing/DraftPhotoRemovalPolicy.h"

#include <algorithm>
#include <set>

namespace quendral::DraftPhotoRemovalPolicy {

bool canRemovePhotos(const std::vector<Uuid>& imageIDs, const std::vector<Uuid>& draftImageIDs)
{
    const std::set<Uuid> requested(imageIDs.begin(), imageIDs.end());
    const auto removable = std::count_if(requested.begin(), requested.end(), [&](const Uuid& id) {
        return std::find(draftImageIDs.begin(), draftImageIDs.end(), id) != draftImageIDs.end();
    });
    if (removable == 0) return false;
    return static_cast<std::ptrdiff_t>(draftImageIDs.size()) - removable >= minimumPhotoCount;
}

bool canRemovePhoto(const Uuid& imageID, const std::vector<Uuid>& draftImageIDs)
{
    return canRemovePhotos({imageID}, draftImageIDs);
}

} // namespace quendral::DraftPhotoRemovalPolicy
