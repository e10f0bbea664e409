#pragma once
// The seller the run setup benchmarks measure: a legacy-shipping seller (its
// draft defaults in the workspace's state file) on the production
// environment, and a category file of 20,000 leaves.

#include <filesystem>
#include <string>

#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral::bench {

/// Activates the seller with `account` (its identity and marketplace set
/// here), writes the workspace's draft defaults and the category file, and
/// returns the category file's path.
inline std::filesystem::path prepareRunSetupBenchmarkSeller(AppStore& store, EbayAccountDataSnapshot account)
{
    store.activateSellerWorkspace(EbayIdentityUserResponse{.userId = "bench-seller",
                                                           .username = "bench_seller",
                                                           .accountType = "INDIVIDUAL",
                                                           .registrationMarketplaceId = "EBAY_US"},
                                  EbayEnvironment::production);
    account.identity.userID = "bench-seller";
    account.identity.registrationMarketplaceID = "EBAY_US";
    account.policies.marketplaceID = "EBAY_US";
    store.ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    const auto& storage = store.sellerWorkspaceStorageCoordinator();
    SellerWorkspaceLocalState local;
    local.draftDefaults.legacyPostalCode = "97201";
    local.draftDefaults.legacyShippingRateType = "flat";
    local.draftDefaults.legacyShippingServiceCode = "USPSGround";
    local.draftDefaults.legacyShippingCost = "5.00";
    storage.saveLocalState(local, storage.workspacePaths(*store.activeSellerWorkspaceID(EbayEnvironment::production)));

    const std::filesystem::path categoryFile = store.ebayCategoryStorageURLs(std::nullopt).hierarchy;
    std::string leaves = "# category_tree_id: 0\n";
    for (int i = 0; i < 20'000; ++i) {
        leaves += std::to_string(100'000 + i) + "\tCollectibles > Group " + std::to_string(i / 100) + " > Leaf " +
                  std::to_string(i) + "\n";
    }
    files::writeAtomically(categoryFile, leaves);
    return categoryFile;
}

} // namespace quendral::bench
