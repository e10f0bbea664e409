// The mass update sheet's wiring: which selection it works on and the
// update's closures, from the draft workflows and the working copies.

#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeMassUpdateSheet()
{
    MassUpdateSheet::Wiring wiring{
        .isPostRunBulkMode = [this] { return draftWorkflows_.shouldShowPostRunListingWorkspace(); },
        .selectedConditionContexts =
            [this](bool isPostRunBulkMode) {
                return draftWorkflows_.selectedMassUpdateConditionContexts(isPostRunBulkMode);
            },
        .marketplaceID = [this] { return runSetupForm_.activeDraftMarketplaceIDForMassUpdate(); },
        .executionDependencies = [this] { return draftWorkflowBundles_.draftMassUpdateExecutionDependencies(); },
        .queueAutosave = [this](const Uuid& draftID) { savedDraftAutosave_.queueSavedDraftAutosave(draftID); },
    };
    massUpdateSheet_ = std::make_unique<MassUpdateSheet>(viewState_, store_, std::move(wiring), this);
    sheets_->setMassUpdateSheet(massUpdateSheet_.get());
}

} // namespace quendral
