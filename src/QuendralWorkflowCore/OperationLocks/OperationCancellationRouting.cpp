#include "QuendralWorkflowCore/OperationLocks/OperationCancellationRouting.h"

namespace quendral {

OperationCancellationRoute operationCancellationRoute(AppOperationKind kind)
{
    switch (kind) {
    case AppOperationKind::identificationRun: return OperationCancellationRoute::stopRun;
    case AppOperationKind::publishSavedDraft:
    case AppOperationKind::publishPostRunDraft:
    case AppOperationKind::bulkPublishSavedDrafts:
    case AppOperationKind::bulkPublishPostRunDrafts: return OperationCancellationRoute::requestDraftPublishCancellation;
    case AppOperationKind::syncEbayAccountData: return OperationCancellationRoute::cancelEbayAccountDataSync;
    case AppOperationKind::syncEbaySellerListings: return OperationCancellationRoute::cancelEbaySellerListingsSync;
    case AppOperationKind::saveRowsAsDrafts: return OperationCancellationRoute::cancelAwaitedDraftSaves;
    case AppOperationKind::updateSellerActiveListing:
    case AppOperationKind::fillSellerActiveListingSpecifics:
    case AppOperationKind::changeSavedDraftCategory:
    case AppOperationKind::changePostRunDraftCategory:
    case AppOperationKind::toldFailure: return OperationCancellationRoute::none;
    }
    return OperationCancellationRoute::none;
}

} // namespace quendral
