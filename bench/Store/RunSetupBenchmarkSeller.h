#pragma once
// The seller the run setup benchmarks measure: a legacy-shipping seller (its
// draft defaults in the workspace's state file) on the production
// environment, and a category file of 20,000 leaves.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral::bench {

/// A scratch folder of this process, removed with it.
struct RunSetupBenchmarkFolder {
    std::filesystem::path root;
    explicit RunSetupBenchmarkFolder(const std::string& name)
        : root(std::filesystem::temp_directory_path() / ("quendral-" + name + "-" + std::to_string(::getpid())))
    {
    }
    ~RunSetupBenchmarkFolder() { std::filesystem::remove_all(root); }
};

/// Opens the Draft Builder setup on leaf 119999, whose metadata names six
/// free-text fields, two of them required.
inline void openRunSetupOnBenchmarkCategory(MainViewState& viewState)
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand", "Type"};
    metadata.recommendedFieldNames = {"Color", "Material", "Era", "Theme"};
    for (const std::string& field : {"Brand", "Type", "Color", "Material", "Era", "Theme"}) {
        metadata.fieldMetadataByNormalizedName[normalizedListingFieldKey(field)] = {
            .fieldName = field, .aspectMode = "FREE_TEXT", .allowedValues = {"One", "Two", "Three", "Four"}};
    }
    viewState.updateShellState([&metadata](ShellViewState& s) {
        s.activeRunSetupPresetID = RunPresetID::generalItemIdentification;
        s.runSetupPreferredCategoryID = "119999";
        s.runSetupCategoryMetadata = metadata;
    });
}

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
