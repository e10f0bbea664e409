// The two Fill Blank Specifics photo choices. Each works on the main view's
// state alone; what a confirmed choice fills is connected to its
// `confirmed` (draft) or `liveListingConfirmed` (live listing) signal.

#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"

namespace quendral {

void ContentView::makeFillPhotoChoices()
{
    draftFillPhotoChoice_ = std::make_unique<FillPhotoChoice>(FillPhotoChoice::Kind::draft, viewState_, this);
    sellerActiveListingFillPhotoChoice_ = std::make_unique<FillPhotoChoice>(FillPhotoChoice::Kind::sellerActiveListing,
                                                                            viewState_, this);
}

} // namespace quendral
