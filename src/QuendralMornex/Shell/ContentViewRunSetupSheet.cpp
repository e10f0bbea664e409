// The run setup sheet's wiring: its inputs over the run setup form and the
// store, and its frame over the inputs and the field controls.

#include "QuendralMornex/RunSetup/RunSetupSheet.h"
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeRunSetupSheet()
{
    runSetupSheetInputs_ = std::make_unique<RunSetupSheetInputs>(viewState_, store_, runSetupForm_, this);
    runSetupSheet_ = std::make_unique<RunSetupSheet>(viewState_, store_, runSetupForm_, *runSetupSheetInputs_,
                                                     runSetupFieldControls_, std::nullopt, this);
}

} // namespace quendral
