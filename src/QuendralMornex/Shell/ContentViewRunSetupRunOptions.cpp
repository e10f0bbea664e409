// The run setup's run options: over the main view's state and the run setup form.

#include "QuendralMornex/RunSetup/RunSetupRunOptions.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeRunSetupRunOptions()
{
    runSetupRunOptions_ = std::make_unique<RunSetupRunOptions>(viewState_, runSetupForm_, this);
}

} // namespace quendral
