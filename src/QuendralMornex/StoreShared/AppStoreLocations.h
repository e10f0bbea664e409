#pragma once
// Where every file of the data folder lives. The fixed locations never change
// for the life of the store; the workspace backings follow the active seller
// workspace of each environment and start out at their single-folder (older
// layout) counterparts until the workspace folders are bound.

#include <filesystem>

namespace quendral {

struct AppStoreLocations {
    /// The data folder and the older data folder that start-up moves into its place.
    std::filesystem::path appDirectoryURL;
    std::filesystem::path legacyAppDirectoryURL;

    std::filesystem::path sellerWorkspacesDirectoryURL;
    std::filesystem::path contextDirectoryURL;
    std::filesystem::path logsDirectoryURL;
    std::filesystem::path resultsDirectoryURL;
    std::filesystem::path metadataDirectoryURL;
    std::filesystem::path runUsageReportsFileURL;
    std::filesystem::path stateURL;
    std::filesystem::path profileURL;
    std::filesystem::path ebayCategoryHierarchyURL;
    std::filesystem::path ebayCategoryHierarchyMetadataURL;
    std::filesystem::path ebayCategoryFieldCatalogURL;
    std::filesystem::path ebayCategoryFieldCatalogMetadataURL;
    std::filesystem::path ebayCategoryPolicyCatalogURL;

    // The single-folder layout, read by the start-up migrations.
    std::filesystem::path legacyImageDirectoryURL;
    std::filesystem::path legacyDraftsDirectoryURL;
    std::filesystem::path legacyDraftImagesDirectoryURL;
    std::filesystem::path legacyPublishedDraftImagesDirectoryURL;
    std::filesystem::path legacyDraftsFileURL;
    std::filesystem::path legacyPublishedDraftsFileURL;
    std::filesystem::path legacyRunSetupTemplatesFileURL;
    std::filesystem::path legacyLastRunSetupSnapshotFileURL;
    std::filesystem::path legacyEbaySellerListingImagesDirectoryURL;
    std::filesystem::path legacyEbaySellerListingProductionImagesDirectoryURL;
    std::filesystem::path legacyEbaySellerListingSandboxImagesDirectoryURL;
    std::filesystem::path legacyEbayActiveListingEditImagesDirectoryURL;
    std::filesystem::path legacyEbayActiveListingEditProductionImagesDirectoryURL;
    std::filesystem::path legacyEbayActiveListingEditSandboxImagesDirectoryURL;
    std::filesystem::path legacyEbayAccountDataProductionURL;
    std::filesystem::path legacyEbayAccountDataSandboxURL;
    std::filesystem::path legacyEbayShippingServiceCatalogProductionURL;
    std::filesystem::path legacyEbayShippingServiceCatalogSandboxURL;
    std::filesystem::path legacyEbaySellerListingsProductionURL;
    std::filesystem::path legacyEbaySellerListingsSandboxURL;

    /// Paths only; touches no file.
    static AppStoreLocations make(const std::filesystem::path& appDirectoryURL,
                                  const std::filesystem::path& legacyAppDirectoryURL);

    friend bool operator==(const AppStoreLocations&, const AppStoreLocations&) = default;
};

/// The locations through which every loader and saver reaches the seller
/// workspace data. Workspace-wide ones follow the active (production)
/// workspace; the per-environment ones follow their own environment's.
struct SellerWorkspaceBackings {
    std::filesystem::path imageDirectoryURL;
    std::filesystem::path draftsDirectoryURL;
    std::filesystem::path draftImagesDirectoryURL;
    std::filesystem::path publishedDraftImagesDirectoryURL;
    std::filesystem::path draftsFileURL;
    std::filesystem::path publishedDraftsFileURL;
    std::filesystem::path runSetupTemplatesFileURL;
    std::filesystem::path lastRunSetupSnapshotFileURL;
    std::filesystem::path ebaySellerListingImagesDirectoryURL;
    std::filesystem::path ebayActiveListingEditImagesDirectoryURL;
    std::filesystem::path ebayAccountDataProductionURL;
    std::filesystem::path ebayAccountDataSandboxURL;
    std::filesystem::path ebayShippingServiceCatalogProductionURL;
    std::filesystem::path ebayShippingServiceCatalogSandboxURL;
    std::filesystem::path ebaySellerListingsProductionURL;
    std::filesystem::path ebaySellerListingsSandboxURL;
    std::filesystem::path ebaySellerListingProductionImagesDirectoryURL;
    std::filesystem::path ebaySellerListingSandboxImagesDirectoryURL;
    std::filesystem::path ebayActiveListingEditProductionImagesDirectoryURL;
    std::filesystem::path ebayActiveListingEditSandboxImagesDirectoryURL;

    /// Each backing at its single-folder counterpart.
    static SellerWorkspaceBackings singleFolder(const AppStoreLocations& locations);

    friend bool operator==(const SellerWorkspaceBackings&, const SellerWorkspaceBackings&) = default;
};

} // namespace quendral
