#pragma once
// Opens the Fill Blank Specifics photo choice through the view state, the
// same way for a draft-queue row and a saved draft.

#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"

namespace quendral {

class MainViewState;

/// The choice opens with every photo ticked and no error shown.
void openDraftFillPhotoSelection(MainViewState& viewState, DraftFillPhotoSelectionContext context);

} // namespace quendral
