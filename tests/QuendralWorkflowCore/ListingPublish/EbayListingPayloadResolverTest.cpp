#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListingPublishTestStore.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Resolver = EbayListingPayloadResolver;
using test::ListingPublishTestStore::Store;

std::string refusal(const std::function<void()>& call)
{
    return test::thrownBy<OpenAIItemIdentifierError>(call).message();
}

/// A legacy Trading draft that resolves: flat shipping, returns accepted.
ListingEditorSnapshot legacyDraft()
{
    ListingEditorSnapshot snapshot;
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    snapshot.title = "  Vintage Pyrex Mixing Bowl Set  ";
    snapshot.sku = "PYX-001";
    snapshot.listPrice = "49.5";
    snapshot.categoryID = " 20625 ";
    snapshot.categoryPath = "Home & Garden > Kitchen";
    snapshot.conditionDescription = "Light wear.";
    snapshot.description = "Three bowls.";
    snapshot.fieldValuesByName = {{"__ebay_legacy_location_name", "Portland, OR"},
                                  {"__ebay_legacy_postal_code", "97201"},
                                  {"__ebay_legacy_country", "US"},
                                  {"__ebay_legacy_dispatch_time_max", "2"},
                                  {"__ebay_legacy_shipping_service_code", "USPSPriority"},
                                  {"__ebay_legacy_shipping_cost", "12.50"},
                                  {"__ebay_legacy_returns_accepted", "true"},
                                  {"__ebay_legacy_return_window", "Days_30"},
                                  {"__ebay_legacy_return_shipping_cost_payer", "Buyer"},
                                  {"Brand", "Pyrex"}};
    return snapshot;
}

SavedDraftImage photo(std::string original, std::string stored)
{
    SavedDraftImage image;
    image.id = Uuid::random();
    image.originalFilename = std::move(original);
    image.storedFilename = std::move(stored);
    return image;
}

EbayAccountDataSnapshot businessAccount()
{
    EbayAccountDataSnapshot account;
    account.sellerProfileOptedIn = true;
    account.policies.marketplaceID = "EBAY_US";
    account.policies.fulfillmentPolicies = {{.policyID = "F1",
                                             .name = "Ground",
                                             .description = {},
                                             .marketplaceID = {},
                                             .categoryTypes = {},
                                             .detailLines = {}}};
    account.policies.paymentPolicies = {{.policyID = "P1",
                                         .name = "Pay",
                                         .description = {},
                                         .marketplaceID = {},
                                         .categoryTypes = {},
                                         .detailLines = {}}};
    account.policies.returnPolicies = {{.policyID = "R1",
                                        .name = "30 days",
                                        .description = {},
                                        .marketplaceID = {},
                                        .categoryTypes = {},
                                        .detailLines = {}}};
    EbayInventoryLocationSummary warehouse;
    warehouse.merchantLocationKey = "WH-1";
    warehouse.name = "Warehouse";
    warehouse.postalCode = "97202";
    warehouse.country = "US";
    account.inventoryLocations = {warehouse};
    account.storeCategories = {
        {.categoryID = "555", .name = "Kitchen", .level = 1, .order = 1, .parentCategoryID = {}}};
    return account;
}

struct ResolverState {
    Store store;
    ListingEditorSnapshot snapshot = legacyDraft();
    std::vector<SavedDraftImage> images{photo("front.jpg", "A1.jpg"), photo("back.jpg", "A2.jpg")};
    std::optional<TradingShippingDetailsSnapshot> details;
    std::optional<EbayAccountDataSnapshot> account;

    ResolverState() { store.imagesFolder = "/seller/drafts/images"; }

    Resolver::DraftUploadPayload resolve()
    {
        return Resolver::resolveDraftUploadPayload({.draftID = Uuid::random(),
                                                    .snapshot = snapshot,
                                                    .images = images,
                                                    .legacyShippingDetails = details,
                                                    .environment = EbayEnvironment::production,
                                                    .accountSnapshot = account ? &*account : nullptr},
                                                   store.dependencies());
    }
};

struct ResolverTest : ::testing::Test, ResolverState {};

TEST_F(ResolverTest, ALegacyDraftResolvesIntoItsPayload)
{
    const auto payload = resolve();
    EXPECT_EQ(payload.publishStructureMode, EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(payload.marketplaceID, "EBAY_US");
    EXPECT_EQ(payload.title, "Vintage Pyrex Mixing Bowl Set");
    EXPECT_EQ(payload.categoryID, "20625");
    EXPECT_EQ(payload.locationName, "Portland, OR");
    EXPECT_EQ(payload.postalCode, "97201");
    EXPECT_EQ(payload.country, "US");
    EXPECT_EQ(payload.merchantLocationKey, "");
    EXPECT_EQ(payload.dispatchTimeMax, 2);
    EXPECT_EQ(payload.shippingRateType, "flat");
    EXPECT_EQ(payload.shippingCostText, "12.5");
    EXPECT_TRUE(payload.returnsAccepted);
    EXPECT_EQ(payload.returnWindow, "Days_30");
    EXPECT_EQ(payload.priceText, "49.50");
    EXPECT_EQ(payload.currency, "USD");
    EXPECT_EQ(payload.listingDuration, "GTC");
    EXPECT_EQ(payload.format, "FIXED_PRICE");
    EXPECT_EQ(payload.availableQuantity, 1);
    EXPECT_EQ(payload.bestOfferEnabled, false);
    EXPECT_EQ(payload.conditionDescription, "Light wear.");
    EXPECT_EQ(payload.fulfillmentPolicyID, "");
    EXPECT_FALSE(payload.legacyShippingDetails);
    EXPECT_FALSE(payload.packageWeightAndSize);
    EXPECT_EQ(payload.aspectsByFieldName.at("Brand"), std::vector<std::string>{"Pyrex"});
    EXPECT_EQ(payload.imageFilePaths,
              (std::vector<std::filesystem::path>{"/seller/drafts/images/A1.jpg", "/seller/drafts/images/A2.jpg"}));
}

TEST_F(ResolverTest, AmountsReadinessAcceptsAsTypedPublishAsReadinessReadThem)
{
    EbayAccountDataSnapshot legacySeller;
    legacySeller.sellerProfileOptedIn = false;
    legacySeller.policies.marketplaceID = "EBAY_US";
    store.realReadinessAccount = std::make_shared<const EbayAccountDataSnapshot>(legacySeller);
    store.categoryMetadata.requiredFieldNames = {"Brand"};
    store.shippingCatalog = test::ListingPublishTestStore::priorityMailCatalog();
    struct Case {
        const char* shippingCost;
        const char* offerMinimum;
        const char* offerAutoAccept;
        const char* sentShippingCost;
        const char* sentMinimum;
        const char* sentAutoAccept;
    };
    for (const Case& c : {Case{"5,50", "5,50", "$9", "5.5", "5.5", "9"}, Case{"$7", "$1,2", "12,5", "7", "1.2", "12.5"},
                          Case{"12.50", "", " 20 ", "12.5", "", "20"}}) {
        snapshot.fieldValuesByName["__ebay_legacy_shipping_cost"] = c.shippingCost;
        snapshot.fieldValuesByName["__ebay_allow_offers"] = "true";
        snapshot.fieldValuesByName["__ebay_offer_minimum_amount"] = c.offerMinimum;
        snapshot.fieldValuesByName["__ebay_offer_auto_accept_amount"] = c.offerAutoAccept;
        // A second service row, its costs typed with a decimal comma.
        TradingShippingServiceEntry second;
        second.serviceCode = "USPSPriority";
        second.cost = "3,25";
        second.additionalCost = "$1";
        second.freeShipping = false;
        second.priority = 2;
        TradingShippingServiceEntry first = second;
        first.priority = 1;
        details = TradingShippingDetailsSnapshot{};
        details->shippingType = "Flat";
        details->domesticServices = {first, second};
        Resolver::DraftUploadPayload payload;
        ASSERT_NO_THROW(payload = resolve()) << c.shippingCost;
        EXPECT_EQ(payload.shippingCostText, c.sentShippingCost);
        EXPECT_EQ(payload.bestOfferEnabled, true);
        EXPECT_EQ(payload.minimumBestOfferPriceText, c.sentMinimum);
        EXPECT_EQ(payload.bestOfferAutoAcceptPriceText, c.sentAutoAccept);
        ASSERT_TRUE(payload.legacyShippingDetails);
        ASSERT_EQ(payload.legacyShippingDetails->domesticServices.size(), 2U);
        EXPECT_EQ(payload.legacyShippingDetails->domesticServices[0].cost, c.sentShippingCost);
        EXPECT_EQ(payload.legacyShippingDetails->domesticServices[1].cost, "3.25");
        EXPECT_EQ(payload.legacyShippingDetails->domesticServices[1].additionalCost, "1");
    }
}

TEST_F(ResolverTest, ASellerWithoutBusinessPoliciesIsResolvedInLegacyMode)
{
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    account = businessAccount();
    account->sellerProfileOptedIn = false;
    snapshot.fieldValuesByName["__ebay_store_category_id"] = "Kitchen";
    const auto payload = resolve();
    EXPECT_EQ(payload.publishStructureMode, EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(payload.fulfillmentPolicyID, "");
    EXPECT_EQ(payload.shippingServiceCode, "USPSPriority");
    EXPECT_EQ(payload.storeCategoryID, "555");
    // A longer text than the category's name goes as no store category.
    snapshot.fieldValuesByName["__ebay_store_category_id"] = "Kitchen Clearance";
    EXPECT_EQ(resolve().storeCategoryID, "");
}

TEST_F(ResolverTest, ABusinessPolicyDraftTakesTheFirstSyncedPoliciesAndLocation)
{
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    snapshot.fieldValuesByName.erase("__ebay_legacy_location_name");
    snapshot.fieldValuesByName.erase("__ebay_legacy_postal_code");
    account = businessAccount();
    const auto payload = resolve();
    EXPECT_EQ(payload.fulfillmentPolicyID, "F1");
    EXPECT_EQ(payload.paymentPolicyID, "P1");
    EXPECT_EQ(payload.returnPolicyID, "R1");
    EXPECT_EQ(payload.merchantLocationKey, "WH-1");
    EXPECT_EQ(payload.locationName, "Warehouse");
    EXPECT_EQ(payload.postalCode, "97202");
    EXPECT_FALSE(payload.dispatchTimeMax);
    EXPECT_EQ(payload.shippingServiceCode, "");
    EXPECT_FALSE(payload.returnsAccepted);
}

TEST_F(ResolverTest, FreeShippingIsAlwaysFlatAndCalculatedShippingGetsItsPackageChosen)
{
    snapshot.fieldValuesByName["__ebay_legacy_shipping_rate_type"] = "Calculated";
    snapshot.fieldValuesByName["__ebay_legacy_free_shipping"] = "yes";
    auto payload = resolve();
    EXPECT_EQ(payload.shippingRateType, "flat");
    EXPECT_EQ(payload.shippingCostText, "0");

    snapshot.fieldValuesByName["__ebay_legacy_free_shipping"] = "false";
    snapshot.fieldValuesByName["__ebay_legacy_shipping_cost"] = "not a cost";
    snapshot.fieldValuesByName["__ebay_package_weight_value"] = "2";
    snapshot.fieldValuesByName["__ebay_package_dimension_length"] = "12";
    snapshot.fieldValuesByName["__ebay_package_dimension_width"] = "9";
    snapshot.fieldValuesByName["__ebay_package_dimension_height"] = "4";
    EbayShippingServiceSummary priority;
    priority.serviceCode = "USPSPriority";
    priority.packageTypes = {"PackageThickEnvelope", "Package"};
    priority.isValidForSellingFlow = true;
    store.shippingCatalog = EbayShippingServiceCatalogSnapshot{};
    store.shippingCatalog->marketplaceID = "EBAY_US";
    store.shippingCatalog->services = {priority};
    payload = resolve();
    EXPECT_EQ(payload.shippingRateType, "calculated");
    EXPECT_EQ(payload.shippingCostText, "");
    ASSERT_TRUE(payload.packageWeightAndSize);
    EXPECT_EQ(payload.packageWeightAndSize->packageType, std::optional<std::string>("PackageThickEnvelope"));
    EXPECT_EQ(payload.packageWeightAndSize->weightUnit, std::optional<std::string>("POUND"));
}

TEST_F(ResolverTest, AStoredPhotoNameThatIsNotAPlainFileNameStopsTheResolution)
{
    images[1].storedFilename = "../../../.ssh/id_ed25519";
    EXPECT_EQ(refusal([&] { resolve(); }),
              "The stored file name of photo back.jpg is not a plain file name inside the draft photo folder, so "
              "nothing was uploaded.");
    images[1].storedFilename = "/etc/passwd";
    EXPECT_NE(refusal([&] { resolve(); }).find("photo back.jpg"), std::string::npos);
}

TEST_F(ResolverTest, EveryRefusalIsOneSentenceForTheSeller)
{
    struct Case {
        const char* name;
        std::function<void(ResolverState&)> change;
        std::string message;
    };
    const std::vector<Case> cases{
        {"readiness", [](ResolverState& t) { t.store.readinessIssues = {"A.", "B.", "C.", "D.", "E.", "F."}; },
         "Draft is not ready to list on eBay. A. B. C. D. (+2 more issues)."},
        {"no location",
         [](ResolverState& t) {
             t.snapshot.fieldValuesByName.erase("__ebay_legacy_location_name");
             t.snapshot.fieldValuesByName.erase("__ebay_legacy_postal_code");
             t.snapshot.fieldValuesByName["__ebay_merchant_location_key"] = "WH-1";
             t.account = businessAccount();
             t.account->sellerProfileOptedIn = false;
         },
         "Legacy Trading drafts require an item location or postal code."},
        {"handling time",
         [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_legacy_dispatch_time_max"] = "1.5"; },
         "Legacy Trading drafts require handling time to be a whole number zero or greater."},
        {"negative handling time",
         [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_legacy_dispatch_time_max"] = "-1"; },
         "Legacy Trading drafts require handling time to be a whole number zero or greater."},
        {"service", [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_legacy_shipping_service_code"] = " "; },
         "Legacy Trading drafts require a shipping service code."},
        {"flat cost", [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_legacy_shipping_cost"] = "12,5000"; },
         "Legacy Trading drafts require a flat-rate shipping cost that is zero or greater when free shipping is off."},
        {"return payer",
         [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_legacy_return_shipping_cost_payer"] = ""; },
         "Legacy Trading drafts require a return window and return shipping paid by value when returns are accepted."},
        {"return window",
         [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_legacy_return_window"] = "Days_7"; },
         "Legacy Trading drafts require an active eBay return window when returns are accepted."},
        {"policies",
         [](ResolverState& t) {
             t.snapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
             t.account = businessAccount();
             t.account->policies.returnPolicies.clear();
         },
         "Missing one or more business policy IDs. Sync eBay Account data and set fulfillment, payment, and "
         "return policy IDs."},
        {"calculated package",
         [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_legacy_shipping_rate_type"] = "calculated"; },
         "Calculated shipping requires a package weight greater than zero."},
        {"quantity", [](ResolverState& t) { t.snapshot.fieldValuesByName["__ebay_available_quantity"] = "0"; },
         "Available quantity must be a whole number greater than zero."},
        {"title", [](ResolverState& t) { t.snapshot.title = "   "; }, "Title is required before uploading to eBay."},
        {"category", [](ResolverState& t) { t.snapshot.categoryID = ""; },
         "Category ID is required before uploading to eBay."},
        {"price", [](ResolverState& t) { t.snapshot.listPrice = "0.5"; },
         "List price is required and must be at least 0.99."},
        {"best offer",
         [](ResolverState& t) {
             t.snapshot.fieldValuesByName["__ebay_allow_offers"] = "true";
             t.snapshot.fieldValuesByName["__ebay_offer_minimum_amount"] = "0";
         },
         "Best Offer minimum offer must be a number greater than zero."},
        {"condition",
         [](ResolverState& t) {
             t.store.categoryMetadata.requiredFieldNames = {"Item Condition"};
             t.store.conditionID = "";
         },
         "A valid eBay condition is required before uploading to eBay."},
        {"no photos", [](ResolverState& t) { t.images.clear(); },
         "At least one draft photo is required for eBay upload."},
    };
    for (const auto& c : cases) {
        ResolverState fresh;
        c.change(fresh);
        EXPECT_EQ(refusal([&] { fresh.resolve(); }), c.message) << c.name;
    }
}

TEST_F(ResolverTest, LongTextsAreRefusedNeverCutAndDescriptorsClearTheConditionNotes)
{
    snapshot.title = std::string(95, 'x');
    EXPECT_EQ(refusal([&] { resolve(); }),
              "Title has 95 characters; eBay takes at most 80. Shorten it and save again.");
    snapshot.title = std::string(80, 'x');
    snapshot.conditionDescription = std::string(1001, 'c');
    EXPECT_EQ(refusal([&] { resolve(); }),
              "Condition description has 1001 characters; eBay takes at most 1000. Shorten it and save again.");
    store.conditionSelection.conditionDescriptors = {
        {.descriptorID = "27501", .valueIDs = {"275010"}, .additionalInfo = {}}};
    const auto payload = resolve();
    EXPECT_EQ(payload.title, std::string(80, 'x'));
    EXPECT_EQ(payload.conditionDescription, "") << "a description a card's descriptors replace is not sent";
    EXPECT_EQ(payload.conditionDescriptors.size(), 1U);
}

} // namespace
} // namespace quendral
