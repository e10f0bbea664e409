#pragma once
// The seller changes, signing in or switching, while saves of rows as drafts
// are under way: as the profile sheet and the sign-in ask it of the store.

#include <exception>
#include <optional>
#include <vector>

#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

namespace quendral::test_support {

/// Signs each of `sellers` in on production, in this order: the last is the one in use.
inline void signInSellers(AppStore& store, const std::vector<SellerWorkspaceID>& sellers)
{
    for (const SellerWorkspaceID& seller : sellers) {
        store.activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);
    }
}

/// Asks a switch to `seller` in the profile sheet once the saves under way
/// settle; `changed` and `told` are set when it has run, and must outlive it.
inline void switchOnceDraftSavesSettle(AppStore& store, const SellerWorkspaceID& seller,
                                       std::optional<std::exception_ptr>& changed,
                                       std::optional<DraftSaveWaitRules::Told>& told)
{
    store.changeSellerWorkspaceOnceDraftSavesSettle(
        [&store, seller] { store.switchSellerWorkspace(seller); },
        [&changed, &told](std::exception_ptr error, const std::optional<DraftSaveWaitRules::Told>& wasTold) {
            changed = error;
            told = wasTold;
        });
}

} // namespace quendral::test_support
