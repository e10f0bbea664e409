// The draft queue detail's wiring: the preparation of the queue after a run
// reveals the selected row's sections through it.

#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makePostRunDraftDetail()
{
    postRunDraftDetail_ = std::make_unique<PostRunDraftDetail>(viewState_, store_, draftWorkingCopies_, draftWorkflows_,
                                                               customItemSpecifics_);
    draftWorkflows_.wiring().hydratePostRunDetailSections = [this](const Uuid& rowID) {
        postRunDraftDetail_->hydratePostRunDetailSections(rowID);
    };
    postRunDraftDetail_->refresh();
}

} // namespace quendral
