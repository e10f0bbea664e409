#pragma once
// Where every file of the data folder lives. The fixed locations never change
// for the life of the store; the workspace backings follow the active seller
// workspace of each environment and start out at their single-folder (older
// layout) counterparts until the workspace folders are bound.

#include <filesystem>

namespace quendral {

struct AppStoreLocations {
    /// The data folder and the older data folder that start-up moves into its place.
    std::filesystem::path appFolder;
    std::filesystem::path legacyAppFolder;

    std::filesystem::path sellerWorkspacesDirectoryPath;
    std::filesystem::path contextFolder;
    std::filesystem::path logsDirectoryPath;
    std::filesystem::path resultsDirectoryPath;
    std::filesystem::path metadataFolder;
    std::filesystem::path runUsageReportsFilePath;
    std::filesystem::path statePath;
    std::filesystem::path profilePath;
    std::filesystem::path ebayCategoryHierarchyPath;
    std::filesystem::path ebayCategoryHierarchyMetadataPath;
    std::filesystem::path ebayCategoryFieldCatalogPath;
    std::filesystem::path ebayCategoryFieldCatalogMetadataPath;
    std::filesystem::path ebayCategoryPolicyCatalogPath;

    // The single-folder layout, read by the start-up migrations.
    std::filesystem::path legacyImageFolder;
    std::filesystem::path legacyDraftsFolder;
    std::filesystem::path legacyDraftImagesFolder;
    std::filesystem::path legacyPublishedDraftImagesFolder;
    std::filesystem::path legacyDraftsFilePath;
    std::filesystem::path legacyPublishedDraftsFilePath;
    std::filesystem::path legacyRunSetupTemplatesFilePath;
    std::filesystem::path legacyLastRunSetupSnapshotFilePath;
    std::filesystem::path legacyEbaySellerListingImagesFolder;
    std::filesystem::path legacyEbaySellerListingProductionImagesFolder;
    std::filesystem::path legacyEbaySellerListingSandboxImagesFolder;
    std::filesystem::path legacyEbayActiveListingEditImagesFolder;
    std::filesystem::path legacyEbayActiveListingEditProductionImagesFolder;
    std::filesystem::path legacyEbayActiveListingEditSandboxImagesFolder;
    std::filesystem::path legacyEbayAccountDataProductionPath;
    std::filesystem::path legacyEbayAccountDataSandboxPath;
    std::filesystem::path legacyEbayShippingServiceCatalogProductionPath;
    std::filesystem::path legacyEbayShippingServiceCatalogSandboxPath;
    std::filesystem::path legacyEbaySellerListingsProductionPath;
    std::filesystem::path legacyEbaySellerListingsSandboxPath;

    /// Paths only; touches no file.
    static AppStoreLocations make(const std::filesystem::path& appFolder, const std::filesystem::path& legacyAppFolder);

    friend bool operator==(const AppStoreLocations&, const AppStoreLocations&) = default;
};

/// The locations through which every loader and saver reaches the seller
/// workspace data. Workspace-wide ones follow the active (production)
/// workspace; the per-environment ones follow their own environment's.
struct SellerWorkspaceBackings {
    std::filesystem::path imageFolder;
    std::filesystem::path draftsFolder;
    std::filesystem::path draftImagesDirectoryPath;
    std::filesystem::path publishedDraftImagesFolder;
    std::filesystem::path draftsFilePath;
    std::filesystem::path publishedDraftsFilePath;
    std::filesystem::path runSetupTemplatesFilePath;
    std::filesystem::path lastRunSetupSnapshotFilePath;
    std::filesystem::path ebaySellerListingImagesFolder;
    std::filesystem::path ebayActiveListingEditImagesFolder;
    std::filesystem::path ebayAccountDataProductionPath;
    std::filesystem::path ebayAccountDataSandboxPath;
    std::filesystem::path ebayShippingServiceCatalogProductionPath;
    std::filesystem::path ebayShippingServiceCatalogSandboxPath;
    std::filesystem::path ebaySellerListingsProductionPath;
    std::filesystem::path ebaySellerListingsSandboxPath;
    std::filesystem::path ebaySellerListingProductionImagesFolder;
    std::filesystem::path ebaySellerListingSandboxImagesFolder;
    std::filesystem::path ebayActiveListingEditProductionImagesFolder;
    std::filesystem::path ebayActiveListingEditSandboxImagesFolder;

    /// Each backing at its single-folder counterpart.
    static SellerWorkspaceBackings singleFolder(const AppStoreLocations& locations);

    friend bool operator==(const SellerWorkspaceBackings&, const SellerWorkspaceBackings&) = default;
};

} // namespace quendral
