#include "QuendralWorkflowCore/OperationLocks/OperationCancellationRouting.h"

#include <gtest/gtest.h>

#include <utility>

namespace quendral {
namespace {

TEST(OperationCancellationRouting, EveryKindRoutesToItsOwnStop)
{
    using Route = OperationCancellationRoute;
    const std::pair<AppOperationKind, Route> cases[] = {
        {AppOperationKind::identificationRun, Route::stopRun},
        {AppOperationKind::publishSavedDraft, Route::requestDraftPublishCancellation},
        {AppOperationKind::publishPostRunDraft, Route::requestDraftPublishCancellation},
        {AppOperationKind::bulkPublishSavedDrafts, Route::requestDraftPublishCancellation},
        {AppOperationKind::bulkPublishPostRunDrafts, Route::requestDraftPublishCancellation},
        {AppOperationKind::updateSellerActiveListing, Route::none},
        {AppOperationKind::fillSellerActiveListingSpecifics, Route::none},
        {AppOperationKind::changeSavedDraftCategory, Route::none},
        {AppOperationKind::changePostRunDraftCategory, Route::none},
        {AppOperationKind::syncEbayAccountData, Route::cancelEbayAccountDataSync},
        {AppOperationKind::syncEbaySellerListings, Route::cancelEbaySellerListingsSync},
        {AppOperationKind::saveRowsAsDrafts, Route::cancelAwaitedDraftSaves},
    };
    for (const auto& [kind, route] : cases) {
        EXPECT_EQ(operationCancellationRoute(kind), route) << static_cast<int>(kind);
    }
}

} // namespace
} // namespace quendral
