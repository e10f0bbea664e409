// The run setup sheet's template shortcuts: they load templates and last
// setups into the run setup form and save it through the form.

#include "QuendralMornex/RunSetup/RunSetupTemplateShortcuts.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeRunSetupTemplateShortcuts()
{
    runSetupTemplateShortcuts_ = std::make_unique<RunSetupTemplateShortcuts>(viewState_, store_, runSetupForm_, this);
}

} // namespace quendral
