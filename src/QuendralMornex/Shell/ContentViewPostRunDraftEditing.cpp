// The draft queue's edit action bar and photo gallery: the bar reads the
// working copies and saves through the queue's save orchestration; its
// readiness is the detail's, so the bar and the sections never disagree.

#include <utility>

#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"
#include "QuendralMornex/DraftQueue/PostRunDraftEditActionBar.h"
#include "QuendralMornex/DraftQueue/PostRunDraftPhotoSource.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makePostRunDraftEditing()
{
    PostRunDraftEditActionBar::Wiring bar{
        .workingSnapshot =
            [this](const Uuid& rowID, const ListingEditorSnapshot& fallback) {
                return draftWorkingCopies_.savedDraftSnapshot(rowID, fallback);
            },
        .readiness =
            [this](const ImageRow& row, const ListingEditorSnapshot&) {
                return postRunDraftDetail_->postRunDraftReadiness(row.id);
            },
        .startDraftSave =
            [this](const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshots) {
                draftSaveOrchestration_.startDraftSave(rowIDs, snapshots);
            },
    };
    postRunDraftEditActionBar_ = std::make_unique<PostRunDraftEditActionBar>(viewState_, store_, draftWorkflows_,
                                                                             std::move(bar));
    postRunDraftPhotoGallery_ = std::make_unique<DraftPhotoGallery>(
        viewState_, std::make_unique<PostRunDraftPhotoSource>(viewState_, store_, dragState_));
}

} // namespace quendral
