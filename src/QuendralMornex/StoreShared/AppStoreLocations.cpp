#include "QuendralMornex/StoreShared/AppStoreLocations.h"

namespace quendral {

AppStoreLocations AppStoreLocations::make(const std::filesystem::path& appDirectoryURL,
                                          const std::filesystem::path& legacyAppDirectoryURL)
{
    const std::filesystem::path& app = appDirectoryURL;
    const std::filesystem::path metadata = app / "metadata";
    const std::filesystem::path drafts = app / "drafts";
    const std::filesystem::path listingImages = metadata / "ebay-seller-listing-images";
    const std::filesystem::path editImages = metadata / "ebay-active-listing-edit-images";
    return {
        .appDirectoryURL = app,
        .legacyAppDirectoryURL = legacyAppDirectoryURL,
        .sellerWorkspacesDirectoryURL = app / "seller-workspaces",
        .contextDirectoryURL = app / "contexts",
        .logsDirectoryURL = app / "logs",
        .resultsDirectoryURL = app / "results",
        .metadataDirectoryURL = metadata,
        .runUsageReportsFileURL = metadata / "run-usage-reports.json",
        .stateURL = app / "state.json",
        .profileURL = app / "profile.json",
        .ebayCategoryHierarchyURL = metadata / "ebay-us-category-paths.txt",
        .ebayCategoryHierarchyMetadataURL = metadata / "ebay-us-category-paths.meta.json",
        .ebayCategoryFieldCatalogURL = metadata / "ebay-us-category-fields.json",
        .ebayCategoryFieldCatalogMetadataURL = metadata / "ebay-us-category-fields.meta.json",
        .ebayCategoryPolicyCatalogURL = metadata / "ebay-us-category-policies.json",
        .legacyImageDirectoryURL = app / "images",
        .legacyDraftsDirectoryURL = drafts,
        .legacyDraftImagesDirectoryURL = drafts / "images",
        .legacyPublishedDraftImagesDirectoryURL = drafts / "published-images",
        .legacyDraftsFileURL = drafts / "saved-drafts.json",
        .legacyPublishedDraftsFileURL = drafts / "published-drafts.json",
        .legacyRunSetupTemplatesFileURL = app / "run-templates.json",
        .legacyLastRunSetupSnapshotFileURL = app / "last-run-setup.json",
        .legacyEbaySellerListingImagesDirectoryURL = listingImages,
        .legacyEbaySellerListingProductionImagesDirectoryURL = listingImages / "production",
        .legacyEbaySellerListingSandboxImagesDirectoryURL = listingImages / "sandbox",
        .legacyEbayActiveListingEditImagesDirectoryURL = editImages,
        .legacyEbayActiveListingEditProductionImagesDirectoryURL = editImages / "production",
        .legacyEbayActiveListingEditSandboxImagesDirectoryURL = editImages / "sandbox",
        .legacyEbayAccountDataProductionURL = metadata / "ebay-account-data-production.json",
        .legacyEbayAccountDataSandboxURL = metadata / "ebay-account-data-sandbox.json",
        .legacyEbayShippingServiceCatalogProductionURL = metadata / "ebay-shipping-services-production.json",
        .legacyEbayShippingServiceCatalogSandboxURL = metadata / "ebay-shipping-services-sandbox.json",
        .legacyEbaySellerListingsProductionURL = metadata / "ebay-seller-listings-production.json",
        .legacyEbaySellerListingsSandboxURL = metadata / "ebay-seller-listings-sandbox.json",
    };
}

SellerWorkspaceBackings SellerWorkspaceBackings::singleFolder(const AppStoreLocations& locations)
{
    const AppStoreLocations& l = locations;
    return {
        .imageDirectoryURL = l.legacyImageDirectoryURL,
        .draftsDirectoryURL = l.legacyDraftsDirectoryURL,
        .draftImagesDirectoryURL = l.legacyDraftImagesDirectoryURL,
        .publishedDraftImagesDirectoryURL = l.legacyPublishedDraftImagesDirectoryURL,
        .draftsFileURL = l.legacyDraftsFileURL,
        .publishedDraftsFileURL = l.legacyPublishedDraftsFileURL,
        .runSetupTemplatesFileURL = l.legacyRunSetupTemplatesFileURL,
        .lastRunSetupSnapshotFileURL = l.legacyLastRunSetupSnapshotFileURL,
        .ebaySellerListingImagesDirectoryURL = l.legacyEbaySellerListingImagesDirectoryURL,
        .ebayActiveListingEditImagesDirectoryURL = l.legacyEbayActiveListingEditImagesDirectoryURL,
        .ebayAccountDataProductionURL = l.legacyEbayAccountDataProductionURL,
        .ebayAccountDataSandboxURL = l.legacyEbayAccountDataSandboxURL,
        .ebayShippingServiceCatalogProductionURL = l.legacyEbayShippingServiceCatalogProductionURL,
        .ebayShippingServiceCatalogSandboxURL = l.legacyEbayShippingServiceCatalogSandboxURL,
        .ebaySellerListingsProductionURL = l.legacyEbaySellerListingsProductionURL,
        .ebaySellerListingsSandboxURL = l.legacyEbaySellerListingsSandboxURL,
        .ebaySellerListingProductionImagesDirectoryURL = l.legacyEbaySellerListingProductionImagesDirectoryURL,
        .ebaySellerListingSandboxImagesDirectoryURL = l.legacyEbaySellerListingSandboxImagesDirectoryURL,
        .ebayActiveListingEditProductionImagesDirectoryURL = l.legacyEbayActiveListingEditProductionImagesDirectoryURL,
        .ebayActiveListingEditSandboxImagesDirectoryURL = l.legacyEbayActiveListingEditSandboxImagesDirectoryURL,
    };
}

} // namespace quendral
