// The post-run draft queue's wiring: the workspace over the draft workflows,
// and the card of a queue row rebuilt as soon as its working copy changes.

#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeDraftQueueWorkspace()
{
    draftQueueWorkspace_ = std::make_unique<DraftQueueWorkspace>(viewState_, store_, draftWorkflows_, this);
    connect(&draftWorkingCopies_, &DraftWorkingCopies::workingCopyChanged, this,
            [this](const Uuid& draftID) { draftWorkflows_.refreshPostRunListingEntry(draftID); });
}

} // namespace quendral
