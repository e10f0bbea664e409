#include "QuendralWorkflowCore/OperationLocks/AppOperationRevealCoordinator.h"

namespace quendral::AppOperationRevealCoordinator {

MainScreenMode runScreenMode(RunPresetID preset)
{
    return preset == RunPresetID::fastItemIdentification ? MainScreenMode::fastID : MainScreenMode::draftBuilder;
}

AppOperationRevealTarget target(const AppOperationLock& lock, RunPresetID runPreset)
{
    using Scope = AppOperationScope::Kind;
    switch (lock.scope.kind) {
    case Scope::savedDraft:
        return {.mainScreenMode = MainScreenMode::drafts, .selectedSavedDraftID = lock.scope.entityID};
    case Scope::postRunDraft:
        return {.mainScreenMode = MainScreenMode::draftBuilder, .expandedRunRowID = lock.scope.entityID};
    case Scope::sellerActiveListings: return {.mainScreenMode = MainScreenMode::sellerActiveListings};
    case Scope::accountSheet: return {.showsEbayAccountDataSheet = true};
    case Scope::workspace:
        if (lock.kind == AppOperationKind::syncEbaySellerListings) {
            return {.mainScreenMode = MainScreenMode::sellerActiveListings};
        }
        return {.mainScreenMode = runScreenMode(runPreset)};
    case Scope::app: break;
    }
    switch (lock.kind) {
    case AppOperationKind::publishSavedDraft:
    case AppOperationKind::publishPostRunDraft:
    case AppOperationKind::changeSavedDraftCategory:
    case AppOperationKind::changePostRunDraftCategory:
    case AppOperationKind::saveRowsAsDrafts: return {};
    case AppOperationKind::bulkPublishSavedDrafts: return {.mainScreenMode = MainScreenMode::drafts};
    case AppOperationKind::updateSellerActiveListing:
    case AppOperationKind::fillSellerActiveListingSpecifics:
    case AppOperationKind::syncEbaySellerListings: return {.mainScreenMode = MainScreenMode::sellerActiveListings};
    case AppOperationKind::syncEbayAccountData: return {.showsEbayAccountDataSheet = true};
    case AppOperationKind::identificationRun:
    case AppOperationKind::bulkPublishPostRunDrafts: break;
    }
    return {.mainScreenMode = runScreenMode(runPreset)};
}

} // namespace quendral::AppOperationRevealCoordinator
