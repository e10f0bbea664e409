#include "QuendralMornex/MainViewState/DraftFillPhotoSelection.h"

#include <set>
#include <utility>

#include "QuendralMornex/MainViewState/MainViewState.h"

namespace quendral {

void openDraftFillPhotoSelection(MainViewState& viewState, DraftFillPhotoSelectionContext context)
{
    std::set<Uuid> every;
    for (const DraftFillPhotoSelectionPhoto& photo : context.photos) every.insert(photo.id());
    viewState.updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftFillPhotoSelectionContext = std::move(context);
        state.draftFillSelectedImageIDs = std::move(every);
        state.draftFillPhotoSelectionErrorMessage.reset();
    });
}

} // namespace quendral
