#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ListingPublishTestStore.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"
#include "support/ScratchFolder.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Resolver = EbayListingPayloadResolver;

/// A live listing of a seller on business policies, its edit staged with two
/// photos on disk and two pictures on eBay.
struct LiveEdit {
    test_support::ScratchFolder scratch;
    test::ListingPublishTestStore::Store store;
    Resolver::ActiveListingUpdatePayloadRequest request;
    std::vector<std::string> currencyTexts;

    LiveEdit()
    {
        auto& listing = request.listing;
        listing.listingID = "110554459381";
        listing.currency = "USD";
        listing.quantityAvailable = 7;
        listing.quantitySold = 2;
        auto& snapshot = request.snapshot;
        snapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
        snapshot.title = " Vintage Pyrex Mixing Bowl Set ";
        snapshot.sku = " PYX-001 ";
        snapshot.listPrice = "42";
        snapshot.categoryID = " 20625 ";
        snapshot.categoryPath = "Home & Garden > Kitchen";
        snapshot.conditionDescription = " Light wear. ";
        snapshot.description = "Three bowls.";
        snapshot.fieldValuesByName = {{"__ebay_source_listing_type", " FixedPriceItem "},
                                      {"__ebay_legacy_location_name", "Portland, OR"},
                                      {"__ebay_legacy_postal_code", "97201"},
                                      {"__ebay_legacy_country", "US"},
                                      {"__ebay_fulfillment_policy_id", "F1"},
                                      {"__ebay_payment_policy_id", "P1"},
                                      {"__ebay_return_policy_id", "R1"},
                                      {"__ebay_legacy_dispatch_time_max", "2"},
                                      {"__ebay_legacy_shipping_service_code", "USPSPriority"},
                                      {"__ebay_legacy_shipping_cost", "5.00"},
                                      {"__ebay_source_description_html", " <p>Three bowls.</p> "},
                                      {"Brand", "Pyrex"}};
        request.originalSnapshot = snapshot;
        request.imageDirectory = scratch.path();
        for (const char* name : {"A.jpg", "B.jpg"}) {
            files::writeAtomically(scratch.path() / name, std::string_view("JPEG"));
            request.images.emplace_back(Uuid::random(), name, name);
        }
        request.sourcePictureURLs = {*Url::parse("https://i.ebayimg.com/a.jpg"),
                                     *Url::parse("https://i.ebayimg.com/b.jpg")};
        EbayAccountDataSnapshot account;
        account.sellerProfileOptedIn = true;
        account.policies.marketplaceID = "EBAY_US";
        account.policies.fulfillmentPolicies = {{.policyID = "F1", .name = "Ship"}};
        account.policies.paymentPolicies = {{.policyID = "P1", .name = "Pay"}};
        account.policies.returnPolicies = {{.policyID = "R1", .name = "Returns"}};
        request.accountSnapshot = account;
    }

    void legacy()
    {
        request.accountSnapshot->sellerProfileOptedIn = false;
        request.originalSnapshot = request.snapshot;
    }
    void set(const std::string& key, std::string value) { request.snapshot.fieldValuesByName[key] = std::move(value); }

    Resolver::Dependencies dependencies()
    {
        auto d = store.dependencies();
        d.cachedLegacyReturnPolicyCategoryPolicy = [](EbayEnvironment, const std::string&, const std::string&) {
            return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
        };
        d.normalizedSellerActiveListingUpdateQuantityToPublish =
            [](std::int64_t requested, std::optional<std::int64_t>) { return std::max<std::int64_t>(requested, 0); };
        d.resolvedDraftCurrencyCode = [this](const std::string& text) {
            currencyTexts.push_back(text);
            return text;
        };
        return d;
    }
    Resolver::ActiveListingUpdatePayload resolve()
    {
        return Resolver::resolveActiveListingUpdatePayload(request, dependencies());
    }
    std::string refusal()
    {
        return test::thrownBy<OpenAIItemIdentifierError>([&] { resolve(); }).message();
    }
};

TEST(EbayListingUpdatePayloadResolutionTest, ABusinessPolicyEditResolvesWithTheListingsOwnValues)
{
    LiveEdit edit;
    const auto payload = edit.resolve();
    EXPECT_EQ(payload.publishStructureMode, EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(payload.marketplaceID, "EBAY_US");
    EXPECT_EQ(payload.sku, " PYX-001 "); // as edited
    EXPECT_EQ(payload.title, "Vintage Pyrex Mixing Bowl Set");
    EXPECT_EQ(payload.categoryID, "20625");
    EXPECT_EQ(payload.description, "<p>Three bowls.</p>"); // unchanged: eBay's own HTML goes back
    EXPECT_EQ(payload.priceText, "42.00");
    EXPECT_EQ(payload.currency, "USD");
    EXPECT_EQ(payload.requestedQuantity, 7); // the listing's, as the field is blank
    EXPECT_EQ(payload.publishedQuantity, 7);
    EXPECT_EQ(payload.fulfillmentPolicyID, "F1");
    EXPECT_EQ(payload.returnPolicyID, "R1");
    EXPECT_EQ(payload.locationName, "Portland, OR");
    EXPECT_EQ(payload.country, "US");
    EXPECT_EQ(payload.shippingRateType, "flat");
    EXPECT_TRUE(payload.shippingServiceCode.empty());
    EXPECT_FALSE(payload.dispatchTimeMax);
    EXPECT_FALSE(payload.legacyShippingDetails);
    EXPECT_FALSE(payload.legacyReturnPolicy);
    EXPECT_EQ(payload.conditionID, "3000");
    EXPECT_EQ(payload.conditionDescription, "Light wear.");
    EXPECT_EQ(payload.listingDuration, "GTC");
    EXPECT_EQ(payload.format, "FIXED_PRICE");
    EXPECT_EQ(payload.aspectsByFieldName.at("Brand"), std::vector<std::string>{"Pyrex"});
    EXPECT_EQ(payload.existingImageURLs,
              (std::vector<std::string>{"https://i.ebayimg.com/a.jpg", "https://i.ebayimg.com/b.jpg"}));
    EXPECT_EQ(payload.imageFilePaths,
              (std::vector<std::filesystem::path>{edit.scratch.path() / "A.jpg", edit.scratch.path() / "B.jpg"}));
}

TEST(EbayListingUpdatePayloadResolutionTest, EveryRefusalNamesItsRemedy)
{
    struct Case {
        const char* name;
        std::function<void(LiveEdit&)> change;
        std::string message;
    };
    const auto legacy = [](LiveEdit& e) { e.legacy(); };
    const std::vector<Case> cases{
        {"auction", [](LiveEdit& e) { e.set("__ebay_source_listing_type", " Chinese "); },
         "This editor can only publish fixed-price listings; eBay reports this listing as Chinese."},
        {"readiness",
         [](LiveEdit& e) {
             e.store.readinessIssues = {"One.", "Two.", "Three.", "Four.", "Five."};
         },
         "Listing is not ready to update on eBay. One. Two. Three. Four. (+1 more issue)."},
        {"legacy location",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_location_name", " ");
             e.set("__ebay_legacy_postal_code", "");
         },
         "Legacy Trading live edits require an item location or postal code."},
        {"legacy country",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_country", "");
         },
         "Legacy Trading live edits require a country."},
        {"handling time blank",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_dispatch_time_max", " ");
         },
         "Legacy Trading live edits require handling time to be a whole number zero or greater."},
        {"handling time with units",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_dispatch_time_max", "2 days");
         },
         "Legacy Trading live edits require handling time to be a whole number zero or greater."},
        {"handling time negative",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_dispatch_time_max", "-1");
         },
         "Legacy Trading live edits require handling time to be a whole number zero or greater."},
        {"handling time beyond 64 bits",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_dispatch_time_max", "99999999999999999999");
         },
         "Legacy Trading live edits require handling time to be a whole number zero or greater."},
        {"service code",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_shipping_service_code", " ");
         },
         "Legacy Trading live edits require a shipping service code."},
        {"flat cost",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_shipping_cost", "-1");
         },
         "Legacy Trading live edits require a flat-rate shipping cost that is zero or greater when free shipping "
         "is off."},
        {"payer before window",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_returns_accepted", "yes");
             e.set("__ebay_legacy_return_window", "Days_45");
         },
         "Legacy Trading live edits require a return window and return shipping paid by value when returns are "
         "accepted."},
        {"inactive window",
         [&](LiveEdit& e) {
             legacy(e);
             e.set("__ebay_legacy_returns_accepted", "true");
             e.set("__ebay_legacy_return_window", "Days_45");
             e.set("__ebay_legacy_return_shipping_cost_payer", "Buyer");
         },
         "Legacy Trading live edits require an active eBay return window when returns are accepted."},
        {"compatibility",
         [&](LiveEdit& e) {
             legacy(e);
             TradingShippingDetailsSnapshot details;
             details.shippingType = "Flat";
             details.domesticServices.push_back({});
             details.domesticServices.back().serviceCode = "USPSPriority";
             details.domesticServices.back().cost = "5.00";
             e.request.originalLegacyShippingDetails = details;
             details.domesticServices.back().serviceCode = " ";
             e.request.workingLegacyShippingDetails = details;
         },
         "Listing is not ready to update on eBay. Domestic shipping row 1 needs a shipping service."},
        {"business location",
         [](LiveEdit& e) {
             e.set("__ebay_legacy_location_name", "");
             e.set("__ebay_legacy_postal_code", "");
         },
         "The live listing must retain an item location or postal code."},
        {"business country", [](LiveEdit& e) { e.set("__ebay_legacy_country", ""); },
         "The live listing must retain its country."},
        {"two of three policies", [](LiveEdit& e) { e.set("__ebay_payment_policy_id", "P9"); },
         "Missing one or more business policy IDs. Sync eBay Account data and verify fulfillment, payment, and "
         "return policies."},
        {"quantity", [](LiveEdit& e) { e.set("__ebay_available_quantity", "1.5"); },
         "Quantity must be a whole number zero or greater."},
        {"title", [](LiveEdit& e) { e.request.snapshot.title = "   "; }, "Title is required before publishing edits."},
        {"category", [](LiveEdit& e) { e.request.snapshot.categoryID = " "; },
         "Category ID is required before publishing edits."},
        {"price", [](LiveEdit& e) { e.request.snapshot.listPrice = "0.50"; },
         "List price is required and must be at least 0.99."},
        {"condition",
         [](LiveEdit& e) {
             e.store.categoryMetadata.requiredFieldNames = {"Item Condition"};
             e.store.conditionID = "";
         },
         "A valid eBay condition is required before publishing edits."},
        {"staged photo gone",
         [](LiveEdit& e) {
             e.request.sourcePictureURLs.clear();
             std::filesystem::remove(e.scratch.path() / "B.jpg");
         },
         "Missing staged listing photo B.jpg. Reopen the listing and try again."},
    };
    for (const auto& c : cases) {
        LiveEdit edit;
        c.change(edit);
        EXPECT_EQ(edit.refusal(), c.message) << c.name;
    }
}

TEST(EbayListingUpdatePayloadResolutionTest, AStoredPhotoNameOutsideTheFolderCountsAsMissing)
{
    // The staged names come from the edit session's records; one that is not a
    // plain name would point the upload at another file.
    LiveEdit edit;
    files::writeAtomically(edit.scratch.path() / "outside.jpg", std::string_view("JPEG"));
    edit.request.imageDirectory = edit.scratch.path() / "staged";
    std::filesystem::create_directories(edit.request.imageDirectory);
    edit.request.images = {SavedDraftImage(Uuid::random(), "front.jpg", "../outside.jpg")};
    edit.request.sourcePictureURLs.clear();
    EXPECT_EQ(edit.refusal(), "Missing staged listing photo ../outside.jpg. Reopen the listing and try again.");

    // With the listing's own pictures nothing is uploaded, and the name is left out.
    edit.request.sourcePictureURLs = {*Url::parse("https://i.ebayimg.com/a.jpg")};
    EXPECT_TRUE(edit.resolve().imageFilePaths.empty());
}

TEST(EbayListingUpdatePayloadResolutionTest, ASellerWithoutBusinessPoliciesRevisesInLegacyMode)
{
    LiveEdit edit;
    edit.request.accountSnapshot->sellerProfileOptedIn = false; // the snapshot still says businessPolicies
    edit.set("__ebay_legacy_dispatch_time_max", "+3");
    auto payload = edit.resolve();
    EXPECT_EQ(payload.publishStructureMode, EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(payload.dispatchTimeMax, 3);
    EXPECT_TRUE(payload.fulfillmentPolicyID.empty());
    EXPECT_TRUE(payload.merchantLocationKey.empty());
    EXPECT_EQ(payload.shippingServiceCode, "USPSPriority");
    EXPECT_EQ(payload.shippingCostText, "5");
    EXPECT_FALSE(payload.returnsAccepted);

    edit.set("__ebay_legacy_dispatch_time_max", "-0");
    edit.set("__ebay_legacy_free_shipping", "true");
    edit.set("__ebay_legacy_shipping_rate_type", "calculated");
    edit.set("__ebay_legacy_shipping_cost", "");
    edit.request.originalSnapshot = edit.request.snapshot;
    payload = edit.resolve();
    EXPECT_EQ(payload.dispatchTimeMax, 0);
    EXPECT_TRUE(payload.freeShipping);
    EXPECT_EQ(payload.shippingCostText, "0");

    // Without account data the snapshot's own mode holds.
    edit.request.accountSnapshot.reset();
    payload = edit.resolve();
    EXPECT_EQ(payload.publishStructureMode, EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(payload.paymentPolicyID, "P1");
    EXPECT_FALSE(payload.dispatchTimeMax);
}

TEST(EbayListingUpdatePayloadResolutionTest, TheListingsPreservedPrimaryServiceWinsOverTheFlatFields)
{
    struct Case {
        std::string shippingType;
        std::string cost;
        std::optional<bool> freeShipping;
        std::string rateText;
        std::string costText;
        bool free;
    };
    for (const auto& c : std::vector<Case>{{"Flat", " 7.50 ", false, "flat", "7.5", false},
                                           {"Flat", "7.50", true, "flat", "0", true},
                                           {"Calculated", "", std::nullopt, "calculated", "", false}}) {
        LiveEdit edit;
        edit.legacy();
        TradingShippingDetailsSnapshot details;
        details.shippingType = c.shippingType;
        TradingShippingServiceEntry service;
        service.serviceCode = "UPSGround";
        service.cost = c.cost;
        service.freeShipping = c.freeShipping;
        service.priority = 1;
        details.domesticServices = {service};
        edit.request.originalLegacyShippingDetails = details;
        edit.request.workingLegacyShippingDetails = details;
        if (c.shippingType == "Calculated") {
            edit.set("__ebay_package_type", "Package");
            edit.set("__ebay_package_weight_value", "2");
            edit.set("__ebay_package_dimension_length", "10");
            edit.set("__ebay_package_dimension_width", "8");
            edit.set("__ebay_package_dimension_height", "4");
        }
        const auto payload = edit.resolve();
        EXPECT_EQ(payload.shippingServiceCode, "UPSGround") << c.shippingType;
        EXPECT_EQ(payload.shippingRateType, c.rateText) << c.shippingType;
        EXPECT_EQ(payload.shippingCostText, c.costText) << c.shippingType;
        EXPECT_EQ(payload.freeShipping, c.free) << c.shippingType;
        ASSERT_TRUE(payload.legacyShippingDetails) << c.shippingType;
        EXPECT_EQ(payload.legacyShippingDetails->domesticServices.at(0).serviceCode, "UPSGround");
    }
}

TEST(EbayListingUpdatePayloadResolutionTest, QuantityCurrencyTitleAndConditionNotes)
{
    LiveEdit edit;
    edit.set("__ebay_available_quantity", "0");
    edit.request.snapshot.title = std::string(100, 'T');
    EXPECT_EQ(edit.refusal(), "Title has 100 characters; eBay takes at most 80. Shorten it and save again.");
    edit.request.snapshot.title = std::string(80, 'T');
    edit.request.snapshot.conditionDescription = std::string(1200, 'c');
    EXPECT_EQ(edit.refusal(),
              "Condition description has 1200 characters; eBay takes at most 1000. Shorten it and save again.");
    edit.request.snapshot.conditionDescription = std::string(1000, 'c');
    auto payload = edit.resolve();
    EXPECT_EQ(payload.requestedQuantity, 0);
    EXPECT_EQ(payload.publishedQuantity, 0);
    EXPECT_EQ(payload.title, std::string(80, 'T'));
    EXPECT_EQ(payload.conditionDescription, std::string(1000, 'c'));

    edit.request.snapshot.fieldValuesByName.erase("__ebay_available_quantity");
    edit.request.listing.quantityAvailable.reset();
    edit.request.listing.currency = " ";
    edit.currencyTexts.clear();
    edit.store.conditionSelection.conditionDescriptors = {{.descriptorID = "27501", .valueIDs = {"275010"}}};
    payload = edit.resolve();
    EXPECT_EQ(payload.requestedQuantity, 1);
    EXPECT_EQ(edit.currencyTexts, std::vector<std::string>{"USD"});
    EXPECT_TRUE(payload.conditionDescription.empty()); // descriptors say it instead
}

TEST(EbayListingUpdatePayloadResolutionTest, AnUntouchedDescriptionGoesBackAsTheListingsHtml)
{
    ListingEditorSnapshot original;
    original.description = "Three bowls.";
    original.fieldValuesByName = {{"__ebay_source_description_html", " <p>Original</p> "}};
    ListingEditorSnapshot edited = original;
    edited.description = "  Three bowls.\n";
    edited.fieldValuesByName.clear();
    EXPECT_EQ(Resolver::resolvedActiveListingDescription(original, edited), "<p>Original</p>");
    edited.fieldValuesByName = {{"__ebay_source_description_html", "<p>Edited copy</p>"}};
    EXPECT_EQ(Resolver::resolvedActiveListingDescription(original, edited), "<p>Edited copy</p>");
    edited.description = " Three bowls, one lid. ";
    EXPECT_EQ(Resolver::resolvedActiveListingDescription(original, edited), "Three bowls, one lid.");
    EXPECT_EQ(Resolver::resolvedActiveListingDescription(std::nullopt, original), "Three bowls.");
    original.fieldValuesByName.clear();
    EXPECT_EQ(Resolver::resolvedActiveListingDescription(original, original), "Three bowls.");
}

TEST(EbayListingUpdatePayloadResolutionTest, PictureAddressesDropBlanksAndSkipTheFileCheck)
{
    LiveEdit edit;
    edit.request.sourcePictureURLs = {*Url::parse("https://i.ebayimg.com/a.jpg"), Url(),
                                      *Url::parse("https://i.ebayimg.com/c.jpg")};
    std::filesystem::remove(edit.scratch.path() / "A.jpg");
    const auto payload = edit.resolve();
    EXPECT_EQ(payload.existingImageURLs,
              (std::vector<std::string>{"https://i.ebayimg.com/a.jpg", "https://i.ebayimg.com/c.jpg"}));
    EXPECT_EQ(payload.imageFilePaths.size(), 2U);
}

} // namespace
} // namespace quendral
