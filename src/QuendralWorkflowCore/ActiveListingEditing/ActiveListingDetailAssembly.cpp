#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingDetailAssembly.h"

namespace quendral::ActiveListingDetailAssembly {

EbaySellerActiveListingDetail makeEbaySellerActiveListingDetail(
    const EbayActiveListingDetailCoordinator::DetailBuildContext& context, const StoreContext& store)
{
    // Placeholder while the rules are written: the photos and the time only.
    EbaySellerActiveListingDetail detail;
    detail.images = context.downloadedImages;
    detail.sourcePictureURLs = context.detailSeed.pictureURLs;
    detail.imageDirectoryURL = Url::fromFilePath(context.imageDirectory);
    detail.fetchedAt = store.fetchedAt;
    return detail;
}

} // namespace quendral::ActiveListingDetailAssembly
