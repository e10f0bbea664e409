// A cached live listing opened for editing against the fake Trading GetItem
// (its photos from the fake picture host), its title and price changed and
// revised with ReviseFixedPriceItem, through the real store, resolver, token
// handling, request runner and Trading reader; then what the cached listings
// and the update log hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/ActiveListingStoreFixture.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

namespace quendral {
namespace {

struct ActiveListingReviseEndToEndTest : ::testing::Test, test_support::ActiveListingStoreFixture {};

TEST_F(ActiveListingReviseEndToEndTest, ACachedListingIsOpenedEditedAndRevisedAndTheCacheShowsTheEdit)
{
    const EbaySellerActiveListingDetail detail = load();
    ASSERT_EQ(detail.images.size(), 2U) << detail.statusMessage;
    EXPECT_EQ(files::readTextFile(*detail.imageDirectoryURL.filePath() / detail.images[1].storedFilename), "PNG slab");
    EXPECT_EQ(detail.snapshot.title, "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10");

    ListingEditorSnapshot working = detail.snapshot;
    working.title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 Gem Mint";
    working.listPrice = "229";
    const EbaySellerActiveListingUpdateResult result = revise(edits(detail, working));

    EXPECT_EQ(result.listingID, listingID);
    EXPECT_EQ(result.method, EbaySellerActiveListingUpdateMethod::trading);
    const auto revisions = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(revisions.size(), 1U);
    const auto sent = [&](const char* path) { return FakeEbayTrading::requestElementTexts(revisions[0], path); };
    EXPECT_EQ(sent("Item/ItemID"), std::vector<std::string>{listingID});
    EXPECT_EQ(sent("Item/Title"),
              std::vector<std::string>{"1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 Gem Mint"});
    EXPECT_EQ(sent("Item/StartPrice"), std::vector<std::string>{"229.00"});
    EXPECT_EQ(sent("SellerShippingProfile/ShippingProfileID"), std::vector<std::string>{"6200001"});
    EXPECT_EQ(sent("PictureDetails/PictureURL"),
              (std::vector<std::string>{pictureURLs[0].string(), pictureURLs[1].string()}));
    EXPECT_TRUE(media.uploads().empty()) << "the listing's own pictures stay";

    // The cached listings show the edit, on disk and in the listings model.
    const auto cached = store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production);
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->activeListings.size(), 1U);
    EXPECT_EQ(cached->activeListings[0].title, "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 Gem Mint");
    EXPECT_EQ(cached->activeListings[0].currentPrice, "229.00");
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production), *cached);
    EXPECT_FALSE(store().lastErrorMessage());

    const auto lines = updateLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "=== eBay Active Listing Update Started ===");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Cached Seller Listing Summary: updated"), lines.end())
        << text::join(lines, "\n");
    EXPECT_EQ(lines.back(), "=== eBay Active Listing Update Finished ===");
    EXPECT_EQ(store().sellerListings()->latestActiveListingUpdateLogPathByListingID().at(listingID),
              logs("ebay-active-listing-update-").at(0).string());
    expectNoSecretInAnyFile();
}

// A live listing holding a colour eBay's own Color does not list opens with
// that colour and is revised with it as it stands. Before, opening it read
// Teal as Multicolor and Navy Blue as Blue, and the revise sent that.
TEST_F(ActiveListingReviseEndToEndTest, ALiveListingsColourIsOpenedAndRevisedAsItStands)
{
    std::size_t revised = 0;
    for (const std::string color :
         {"Teal", "Navy", "Burgundy", "Turquoise", "Charcoal", "Cream", "Dark Green", "Navy Blue", "Rose Gold"}) {
        SCOPED_TRACE(color);
        std::string content = getItemContent();
        content.replace(content.find("<CategoryID>183454</CategoryID>"), 31,
                        "<CategoryID>" + std::string(freeColorCategoryID) + "</CategoryID>");
        content.replace(content.find("</ItemSpecifics>"), 16,
                        "<NameValueList><Name>Color</Name><Value>" + color +
                            "</Value></NameValueList></ItemSpecifics>");
        trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", content));
        const EbaySellerActiveListingDetail detail = load();
        EXPECT_EQ(detail.snapshot.fieldValue("Color"), color) << detail.statusMessage;

        ListingEditorSnapshot working = detail.snapshot;
        working.listPrice = std::to_string(200 + revised) + ".00";
        revise(edits(detail, working));
        const auto revisions = trading.requests("ReviseFixedPriceItem");
        ASSERT_EQ(revisions.size(), ++revised);
        const auto names = FakeEbayTrading::requestElementTexts(revisions.back(), "ItemSpecifics/NameValueList/Name");
        const auto values = FakeEbayTrading::requestElementTexts(revisions.back(), "ItemSpecifics/NameValueList/Value");
        const auto found = std::find(names.begin(), names.end(), "Color");
        ASSERT_NE(found, names.end());
        ASSERT_EQ(names.size(), values.size());
        EXPECT_EQ(values.at(static_cast<std::size_t>(found - names.begin())), color);
    }
}

// A live listing's package as GetItem writes it (each weight with its unit
// attributes, MeasurementUnit or not) opens in the boxes as the listing holds
// it, and a revise that does not touch it sends it back as eBay gave it.
// Before, the unit attributes were not read: the minor weight was added to
// the major as it stood, and every revise sent 1 lb 8 oz as 9 lb, 12 oz as
// 12 lb and 1 kg 500 g as 501 lb under English.
TEST_F(ActiveListingReviseEndToEndTest, ALiveListingsPackageOpensAsItHoldsAndEveryReviseSendsItBackUnchanged)
{
    using Package = FakeEbayTrading::GetItemPackage;
    const struct Case {
        const char* name;
        const char* marketplace;
        Package package;
        std::vector<std::string> boxes; ///< primary, secondary, dimension captions then texts
        std::vector<std::string> wire;  ///< the weight lines, MeasurementUnit, then the dimensions
    } cases[] = {
        {"lbs and oz with MeasurementUnit",
         "EBAY_US",
         {},
         {"lbs.", "oz.", "in.", "1", "8"},
         {R"(<WeightMajor unit="lbs">1</WeightMajor>)", R"(<WeightMinor unit="oz">8</WeightMinor>)",
          "<MeasurementUnit>English</MeasurementUnit>", "<PackageLength>10</PackageLength>",
          "<PackageWidth>6</PackageWidth>", "<PackageDepth>4</PackageDepth>"}},
        {"lbs and oz without MeasurementUnit",
         "EBAY_US",
         {.withMeasurementUnit = false, .weightMajor = "0", .weightMinor = "12"},
         {"lbs.", "oz.", "in.", "", "12"},
         {R"(<WeightMajor unit="lbs">0</WeightMajor>)", R"(<WeightMinor unit="oz">12</WeightMinor>)",
          "<MeasurementUnit>English</MeasurementUnit>", "<PackageLength>10</PackageLength>",
          "<PackageWidth>6</PackageWidth>", "<PackageDepth>4</PackageDepth>"}},
        {"ounces only, no size",
         "EBAY_US",
         {.withMeasurementUnit = false,
          .weightMajor = std::nullopt,
          .weightMinor = "12",
          .length = std::nullopt,
          .width = std::nullopt,
          .depth = std::nullopt},
         {"lbs.", "oz.", "in.", "", "12"},
         {R"(<WeightMajor unit="lbs">0</WeightMajor>)", R"(<WeightMinor unit="oz">12</WeightMinor>)",
          "<MeasurementUnit>English</MeasurementUnit>"}},
        {"Metric kg, gr and cm",
         "EBAY_AU",
         {.measurementSystem = "Metric",
          .weightMajor = "1",
          .weightMinor = "500",
          .length = "30",
          .width = "20",
          .depth = "10"},
         {"kg.", "g.", "cm.", "1", "500"},
         {R"(<WeightMajor unit="kg">1</WeightMajor>)", R"(<WeightMinor unit="gr">500</WeightMinor>)",
          "<MeasurementUnit>Metric</MeasurementUnit>", "<PackageLength>30</PackageLength>",
          "<PackageWidth>20</PackageWidth>", "<PackageDepth>10</PackageDepth>"}},
    };
    std::size_t revised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.marketplace) != "EBAY_US") {
            sellOn(c.marketplace);
            cacheListing();
        }
        std::string content = getItemContent();
        content.insert(content.rfind("</Item>"), FakeEbayTrading::shippingPackageDetails(c.package));
        trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", content));

        // Open the listing: the boxes hold its weight in its own units.
        const EbaySellerActiveListingDetail detail = load();
        ASSERT_FALSE(store().lastErrorMessage()) << *store().lastErrorMessage();
        const auto weightBoxes = DraftPackageFieldRules::packageWeightBoxDesignation(detail.snapshot, c.marketplace);
        const auto shown = DraftPackageFieldRules::savedDraftPackageWeightComponents(detail.snapshot, c.marketplace);
        EXPECT_EQ((std::vector<std::string>{
                      weightBoxes.primary, weightBoxes.secondary,
                      DraftPackageFieldRules::packageDimensionBoxDesignation(detail.snapshot, c.marketplace).label,
                      shown.primary, shown.secondary}),
                  c.boxes);

        // A title-only revise and a price revise each send GetItem's package back.
        for (const bool title : {true, false}) {
            SCOPED_TRACE(title ? "title-only revise" : "price revise");
            ListingEditorSnapshot working = detail.snapshot;
            if (title) working.title += " Gem Mint";
            if (!title) working.listPrice = std::to_string(230 + revised) + ".00";
            revise(edits(detail, working));
            const auto revisions = trading.requests("ReviseFixedPriceItem");
            ASSERT_EQ(revisions.size(), ++revised) << store().lastErrorMessage().value_or("");
            const std::string& body = revisions.back().body;
            for (const std::string& line : c.wire) EXPECT_NE(body.find(line), std::string::npos) << line << body;
            const auto sent = [&](const char* path) {
                return FakeEbayTrading::requestElementTexts(revisions.back(), path);
            };
            EXPECT_EQ(sent("ShippingPackageDetails/WeightMajor").size(), 1U);
            EXPECT_EQ(sent("ShippingPackageDetails/MeasurementUnit").size(), 1U);
            EXPECT_EQ(sent("ShippingPackageDetails/PackageLength").size(), c.wire.size() == 6 ? 1U : 0U);
        }
    }
}

} // namespace
} // namespace quendral
