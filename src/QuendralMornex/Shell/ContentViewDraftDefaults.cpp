// The profile sheet's eBay draft defaults rows: over the sheet's copies and
// the legacy shipping options, handed to the sheet for its card.

#include "QuendralMornex/SellerSettings/DraftDefaultsEditor.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeDraftDefaultsEditor()
{
    draftDefaultsEditor_ = std::make_unique<DraftDefaultsEditor>(profileSheet_, legacyShippingOptions_, this);
    profileSheet_.setDraftDefaultsEditor(draftDefaultsEditor_.get());
}

} // namespace quendral
