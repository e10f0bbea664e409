// The Active Listing Editor body's wiring: it opens its sections over the
// draft working copies and the live listing's legacy shipping card.

#include "QuendralMornex/SellerListings/ActiveListingEditBody.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeActiveListingEditBody()
{
    activeListingEditBody_ = std::make_unique<ActiveListingEditBody>(
        viewState_, store_, draftWorkingCopies_, customItemSpecifics_, liveListingLegacyShippingSection_, this);
}

} // namespace quendral
