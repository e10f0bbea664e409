// The run setup sheet's "Draft Defaults" fields, over the run setup form and the store.

#include "QuendralMornex/RunSetup/RunSetupDraftDefaultsFields.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeRunSetupDraftDefaultsFields()
{
    runSetupDraftDefaultsFields_ = std::make_unique<RunSetupDraftDefaultsFields>(runSetupForm_, store_, this);
}

} // namespace quendral
