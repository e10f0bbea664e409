#include "QuendralMornex/StoreShared/AppStoreLocations.h"

namespace quendral {

AppStoreLocations AppStoreLocations::make(const std::filesystem::path& appFolder,
                                          const std::filesystem::path& legacyAppFolder)
{
    const std::filesystem::path& app = appFolder;
    const std::filesystem::path metadata = app / "metadata";
    const std::filesystem::path drafts = app / "drafts";
    const std::filesystem::path listingImages = metadata / "ebay-seller-listing-images";
    const std::filesystem::path editImages = metadata / "ebay-active-listing-edit-images";
    return {
        .appFolder = app,
        .legacyAppFolder = legacyAppFolder,
        .sellerWorkspacesDirectoryPath = app / "seller-workspaces",
        .contextFolder = app / "contexts",
        .logsDirectoryPath = app / "logs",
        .resultsDirectoryPath = app / "results",
        .metadataFolder = metadata,
        .runUsageReportsFilePath = metadata / "run-usage-reports.json",
        .statePath = app / "state.json",
        .profilePath = app / "profile.json",
        .ebayCategoryHierarchyPath = metadata / "ebay-us-category-paths.txt",
        .ebayCategoryHierarchyMetadataPath = metadata / "ebay-us-category-paths.meta.json",
        .ebayCategoryFieldCatalogPath = metadata / "ebay-us-category-fields.json",
        .ebayCategoryFieldCatalogMetadataPath = metadata / "ebay-us-category-fields.meta.json",
        .ebayCategoryPolicyCatalogPath = metadata / "ebay-us-category-policies.json",
        .legacyImageFolder = app / "images",
        .legacyDraftsFolder = drafts,
        .legacyDraftImagesFolder = drafts / "images",
        .legacyPublishedDraftImagesFolder = drafts / "published-images",
        .legacyDraftsFilePath = drafts / "saved-drafts.json",
        .legacyPublishedDraftsFilePath = drafts / "published-drafts.json",
        .legacyRunSetupTemplatesFilePath = app / "run-templates.json",
        .legacyLastRunSetupSnapshotFilePath = app / "last-run-setup.json",
        .legacyEbaySellerListingImagesFolder = listingImages,
        .legacyEbaySellerListingProductionImagesFolder = listingImages / "production",
        .legacyEbaySellerListingSandboxImagesFolder = listingImages / "sandbox",
        .legacyEbayActiveListingEditImagesFolder = editImages,
        .legacyEbayActiveListingEditProductionImagesFolder = editImages / "production",
        .legacyEbayActiveListingEditSandboxImagesFolder = editImages / "sandbox",
        .legacyEbayAccountDataProductionPath = metadata / "ebay-account-data-production.json",
        .legacyEbayAccountDataSandboxPath = metadata / "ebay-account-data-sandbox.json",
        .legacyEbayShippingServiceCatalogProductionPath = metadata / "ebay-shipping-services-production.json",
        .legacyEbayShippingServiceCatalogSandboxPath = metadata / "ebay-shipping-services-sandbox.json",
        .legacyEbaySellerListingsProductionPath = metadata / "ebay-seller-listings-production.json",
        .legacyEbaySellerListingsSandboxPath = metadata / "ebay-seller-listings-sandbox.json",
    };
}

SellerWorkspaceBackings SellerWorkspaceBackings::singleFolder(const AppStoreLocations& locations)
{
    const AppStoreLocations& l = locations;
    return {
        .imageFolder = l.legacyImageFolder,
        .draftsFolder = l.legacyDraftsFolder,
        .draftImagesDirectoryPath = l.legacyDraftImagesFolder,
        .publishedDraftImagesFolder = l.legacyPublishedDraftImagesFolder,
        .draftsFilePath = l.legacyDraftsFilePath,
        .publishedDraftsFilePath = l.legacyPublishedDraftsFilePath,
        .runSetupTemplatesFilePath = l.legacyRunSetupTemplatesFilePath,
        .lastRunSetupSnapshotFilePath = l.legacyLastRunSetupSnapshotFilePath,
        .ebaySellerListingImagesFolder = l.legacyEbaySellerListingImagesFolder,
        .ebayActiveListingEditImagesFolder = l.legacyEbayActiveListingEditImagesFolder,
        .ebayAccountDataProductionPath = l.legacyEbayAccountDataProductionPath,
        .ebayAccountDataSandboxPath = l.legacyEbayAccountDataSandboxPath,
        .ebayShippingServiceCatalogProductionPath = l.legacyEbayShippingServiceCatalogProductionPath,
        .ebayShippingServiceCatalogSandboxPath = l.legacyEbayShippingServiceCatalogSandboxPath,
        .ebaySellerListingsProductionPath = l.legacyEbaySellerListingsProductionPath,
        .ebaySellerListingsSandboxPath = l.legacyEbaySellerListingsSandboxPath,
        .ebaySellerListingProductionImagesFolder = l.legacyEbaySellerListingProductionImagesFolder,
        .ebaySellerListingSandboxImagesFolder = l.legacyEbaySellerListingSandboxImagesFolder,
        .ebayActiveListingEditProductionImagesFolder = l.legacyEbayActiveListingEditProductionImagesFolder,
        .ebayActiveListingEditSandboxImagesFolder = l.legacyEbayActiveListingEditSandboxImagesFolder,
    };
}

} // namespace quendral
