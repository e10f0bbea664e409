#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/ActiveListingStoreFixture.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/FakeEbayAccount.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

struct ActiveListingReviseTest : ::testing::Test, test_support::ActiveListingStoreFixture {
    EbaySellerActiveListingDetail detail;
    ListingEditorSnapshot working;

    ActiveListingReviseTest()
    {
        detail = load();
        working = detail.snapshot;
        working.title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 Gem Mint";
        working.listPrice = "229";
    }
};

TEST_F(ActiveListingReviseTest, TheUpdateLogTellsEveryStepOnOneLineEachAndHoldsNoToken)
{
    revise(edits(detail, working));

    const std::vector<std::string> expected = {
        "=== eBay Active Listing Update Started ===",
        "Listing ID: 110554459381",
        "Environment: Live",
        "Readiness Check: PASS",
        "Resolved Listing Payload: title=\"1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 Gem Mint\", "
        "category_id=183454, price=229.00 USD, requested_quantity=2, quantity_sold=1, published_quantity=2",
        "Image Strategy: staged_files=2, existing_picture_urls=2",
        "OAuth Readiness: PASS",
        "Reusing 2 existing eBay picture URL(s) for the live listing update.",
        "Submitting Trading ReviseFixedPriceItem request for listing 110554459381.",
        "REQUEST 1/1: POST /ws/api.dll",
        "RESPONSE 200: POST /ws/api.dll",
        "Update Succeeded: method=trading, listing_url=https://www.ebay.com/itm/110554459381",
        "Cached Seller Listing Summary: updated",
        "=== eBay Active Listing Update Finished ===",
    };
    EXPECT_EQ(updateLogLines(), expected);
    // The file is named for the listing and the local start (New York); its lines carry the UTC time.
    const auto log = logs("ebay-active-listing-update-").at(0);
    EXPECT_EQ(log.filename(), "ebay-active-listing-update-production-110554459381-20270115-030000.log");
    EXPECT_EQ(files::readTextFile(log).rfind("[2027-01-15T08:00:00Z] === eBay Active Listing Update Started ===\n", 0),
              0U);
    expectNoSecretInAnyFile();
}

TEST_F(ActiveListingReviseTest, ACachedRowThatCannotBeStoredAfterEbayAcceptedIsAWarningNotAFailure)
{
    // The listings file cannot be replaced: a folder with content stands in its place.
    const auto file = store().ebaySnapshotStore().paths(EbayEnvironment::production).sellerListingsFilePath;
    std::filesystem::remove(file);
    files::createDirectories(file / "blocked");
    const auto cachedBefore = store().sellerListings()->ebaySellerListingsByEnvironment();

    const EbaySellerActiveListingUpdateResult result = revise(edits(detail, working));

    EXPECT_EQ(result.listingID, listingID);
    EXPECT_EQ(trading.requests("ReviseFixedPriceItem").size(), 1U);
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment(), cachedBefore);
    ASSERT_TRUE(store().lastErrorMessage());
    EXPECT_EQ(store().lastErrorMessage()->rfind("The listing was updated on eBay, but the local listings list could "
                                                "not be updated. Sync your listings to refresh it. Error: ",
                                                0),
              0U)
        << *store().lastErrorMessage();
    const auto lines = updateLogLines();
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[lines.size() - 3],
              "Update Succeeded: method=trading, listing_url=https://www.ebay.com/itm/110554459381");
    EXPECT_EQ(lines[lines.size() - 2].rfind(
                  "WARNING: Listing updated on eBay, but the cached seller listing summary could not be updated: ", 0),
              0U)
        << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "=== eBay Active Listing Update Finished ===");
}

TEST_F(ActiveListingReviseTest, ARefusalIsLoggedInBothWordingsAndThrownAsTheSellersExplanation)
{
    trading.enqueue("ReviseFixedPriceItem",
                    FakeEbayTrading::xml(FakeEbayTrading::answer(
                        "ReviseFixedPriceItem", "Failure", "",
                        {{"21919189", "Listing locked.",
                          "You cannot revise this listing because it has a pending best offer.", "Error"}})));
    store().setLastErrorMessage(MessageSource::activeListingUpdate, "earlier");
    const auto cachedBefore = store().sellerListings()->ebaySellerListingsByEnvironment();

    const std::string message = messageOf([&] { revise(edits(detail, working)); });

    EXPECT_EQ(message.rfind("API request failed (", 0), 0U) << message;
    EXPECT_NE(message.find("eBay is blocking changes to this listing because there is an active buyer offer"),
              std::string::npos)
        << message;
    const auto lines = updateLogLines();
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[lines.size() - 3].rfind("User-Facing Failure: eBay is blocking changes to this listing", 0), 0U)
        << lines[lines.size() - 3];
    EXPECT_EQ(lines[lines.size() - 2].rfind("Raw Failure: API request failed (", 0), 0U) << lines[lines.size() - 2];
    EXPECT_NE(lines[lines.size() - 2].find("You cannot revise this listing because it has a pending best offer."),
              std::string::npos);
    EXPECT_EQ(lines.back(), "=== eBay Active Listing Update Finished ===");
    // Nothing local changed but the log's place.
    EXPECT_EQ(store().lastErrorMessage(), "earlier");
    EXPECT_EQ(store().sellerListings()->ebaySellerListingsByEnvironment(), cachedBefore);
    EXPECT_EQ(store().sellerListings()->latestActiveListingUpdateLogPathByListingID().at(listingID),
              logs("ebay-active-listing-update-").at(0).string());
}

TEST_F(ActiveListingReviseTest, EbaysTroubleOrItsLimitIsToldInTheEditorInTheSellersWordsAndLoggedWithItsStatus)
{
    const struct {
        int status;
        const char* told;
    } cases[] = {
        {503, "eBay is having trouble right now. Try again in a few minutes."},
        {429, "eBay is limiting requests right now. Wait a minute and try again."},
    };
    for (const auto& c : cases) {
        trading.enqueue("ReviseFixedPriceItem", ScriptedResponse::text("Service answer", c.status));
        // The editor's publish, as the sheet runs it, over the store's revise.
        std::optional<std::string> failureLine;
        AppOperationStatus finished = AppOperationStatus::succeeded();
        SellerActiveListingEditWorkflowCoordinator::publish(
            {.session = {.draftID = Uuid::random(), .listing = row, .detail = detail},
             .workingSnapshot = working,
             .workingLegacyShippingDetails = detail.legacyShippingDetails,
             .workingLegacyReturnPolicy = detail.legacyReturnPolicy,
             .environment = EbayEnvironment::production,
             .displayName = "the card",
             .logPath = std::nullopt},
            {.beginOperation = [] { return Uuid::random(); },
             .publishEdits = [this](const SellerActiveListingPublishEditsRequest& request) { return revise(request); },
             .finishOperation = [&](const Uuid&, const AppOperationStatus& status, const std::string&,
                                    const std::optional<std::string>&) { finished = status; },
             .closeEditor = [] {},
             .setFailureMessage = [&](const std::optional<std::string>& line) { failureLine = line; },
             .setLastErrorMessage = {}});

        EXPECT_EQ(failureLine, std::string("Failed to publish live listing edits: ") + c.told) << c.status;
        EXPECT_EQ(finished.message, c.told) << c.status;
        const auto lines = unstampedLines(logs("ebay-active-listing-update-").back());
        EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
            return line.rfind("Raw Failure: API request failed (" + std::to_string(c.status) + "): ", 0) == 0;
        })) << text::join(lines, "\n");
    }
}

TEST_F(ActiveListingReviseTest, AResolverRefusalStopsBeforeEbayIsAsked)
{
    working.title = " ";
    const std::string message = messageOf([&] { revise(edits(detail, working)); });
    // The check's own sentence, so the log has no second, raw wording of it.
    EXPECT_EQ(message, "Listing is not ready to update on eBay. Title is required.");
    EXPECT_TRUE(trading.requests("ReviseFixedPriceItem").empty());
    const auto lines = updateLogLines();
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - 2, lines.end()),
        (std::vector<std::string>{"User-Facing Failure: Listing is not ready to update on eBay. Title is required.",
                                  "=== eBay Active Listing Update Finished ==="}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Readiness Check: PASS"), 0);
}

TEST_F(ActiveListingReviseTest, ASandboxRequestWorksInProductionAndANegativeSoldCountLogsZero)
{
    auto request = edits(detail, working);
    request.environment = EbayEnvironment::sandbox;
    request.listing.quantitySold = -1;
    revise(request);
    const auto found = logs("ebay-active-listing-update-production-");
    ASSERT_EQ(found.size(), 1U);
    const auto lines = unstampedLines(found[0]);
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(lines[2], "Environment: Live");
    EXPECT_NE(lines[4].find(", quantity_sold=0, "), std::string::npos) << lines[4];
}

TEST_F(ActiveListingReviseTest, AnIdOfBlanksIsLoggedAsUnknownAndKeepsNoLogPlace)
{
    auto request = edits(detail, working);
    request.listing.listingID = "   ";
    messageOf([&] { revise(request); });
    const auto found = logs("ebay-active-listing-update-production-unknown-");
    ASSERT_EQ(found.size(), 1U);
    const auto lines = unstampedLines(found[0]);
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[1], "Listing ID: (unknown)");
    EXPECT_TRUE(store().sellerListings()->latestActiveListingUpdateLogPathByListingID().empty());
}

TEST_F(ActiveListingReviseTest, WithoutALogTheUpdateStillRuns)
{
    std::filesystem::remove_all(appFolder / "logs");
    const EbaySellerActiveListingUpdateResult result = revise(edits(detail, working));
    EXPECT_EQ(result.listingID, listingID);
    EXPECT_FALSE(std::filesystem::exists(appFolder / "logs"));
    EXPECT_TRUE(store().sellerListings()->latestActiveListingUpdateLogPathByListingID().empty());
    EXPECT_EQ(store()
                  .sellerListings()
                  ->ebaySellerListingsByEnvironment()
                  .at(EbayEnvironment::production)
                  .activeListings.at(0)
                  .currentPrice,
              "229.00");
}

/// The same card listed with its own shipping and returns in place of business policies.
struct AppStoreActiveListingLegacyReviseTest : ::testing::Test, test_support::ActiveListingStoreFixture {
    EbaySellerActiveListingDetail detail;
    ListingEditorSnapshot working;

    AppStoreActiveListingLegacyReviseTest()
    {
        account.setShippingServices("EBAY_US", R"({"shippingServices":[
            {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
             "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
             "packageLimits":{},"validForSellingFlow":true}]})");
        taxonomy.setReturnPolicy("EBAY_US", categoryID, R"({"categoryId":"183454","categoryTreeId":"0",
            "required":true,"domestic":{"returnsAcceptanceEnabled":true,"returnPeriods":[{"unit":"DAY","value":30}],
            "returnShippingCostPayers":["BUYER"]}})");
        trading.setAnswer("GetItem",
                          FakeEbayTrading::answer(
                              "GetItem", "Success",
                              legacyGetItemContent("<ShippingDetails><ShippingType>Flat</ShippingType>"
                                                   "<ShippingServiceOptions>"
                                                   "<ShippingServicePriority>1</ShippingServicePriority>"
                                                   "<ShippingService>USPSGroundAdvantage</ShippingService>"
                                                   "<ShippingServiceCost currencyID=\"USD\">4.50</ShippingServiceCost>"
                                                   "</ShippingServiceOptions></ShippingDetails>",
                                                   "<ReturnPolicy>"
                                                   "<ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>"
                                                   "<ReturnsWithinOption>Days_30</ReturnsWithinOption>"
                                                   "<ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption>"
                                                   "</ReturnPolicy>")));
        detail = load();
        working = detail.snapshot;
        working.listPrice = "229";
    }

    std::size_t catalogFetches() const
    {
        return ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size();
    }
    std::size_t returnRuleFetches() const
    {
        return ebay.requests(FakeEbayTaxonomy::returnPoliciesPath("EBAY_US")).size();
    }
};

TEST_F(AppStoreActiveListingLegacyReviseTest, TheShippingCatalogAndReturnRulesAreLoadedBeforeTheLegacyRevision)
{
    ASSERT_EQ(working.publishStructureMode, EbayDraftPublishStructureMode::legacyTrading);
    ASSERT_EQ(catalogFetches(), 0U);

    revise(edits(detail, working));

    EXPECT_EQ(catalogFetches(), 1U);
    EXPECT_EQ(returnRuleFetches(), 1U);
    const auto revisions = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(revisions.size(), 1U);
    const auto texts = [&](std::string_view path) { return FakeEbayTrading::requestElementTexts(revisions[0], path); };
    EXPECT_EQ(texts("ShippingServiceOptions/ShippingService"), std::vector<std::string>{"USPSGroundAdvantage"});
    EXPECT_EQ(texts("ShippingServiceOptions/ShippingServiceCost"), std::vector<std::string>{"4.50"});
    EXPECT_EQ(texts("ReturnPolicy/ReturnsWithinOption"), std::vector<std::string>{"Days_30"});
    EXPECT_TRUE(texts("SellerProfiles/SellerShippingProfile/ShippingProfileID").empty());

    const std::vector<std::string> expected = {
        "=== eBay Active Listing Update Started ===",
        "Listing ID: 110554459381",
        "Environment: Live",
        "Refreshing legacy return policy metadata for EBAY_US category 183454.",
        "Legacy return policy metadata refresh succeeded.",
        "Readiness Check: PASS",
        "Resolved Listing Payload: title=\"1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10\", "
        "category_id=183454, price=229.00 USD, requested_quantity=2, quantity_sold=1, published_quantity=2",
        "Image Strategy: staged_files=2, existing_picture_urls=2",
        "OAuth Readiness: PASS",
        "Reusing 2 existing eBay picture URL(s) for the live listing update.",
        "Submitting Trading ReviseFixedPriceItem request for listing 110554459381.",
        "REQUEST 1/1: POST /ws/api.dll",
        "RESPONSE 200: POST /ws/api.dll",
        "Update Succeeded: method=trading, listing_url=https://www.ebay.com/itm/110554459381",
        "Cached Seller Listing Summary: updated",
        "=== eBay Active Listing Update Finished ===",
    };
    EXPECT_EQ(updateLogLines(), expected);
    expectNoSecretInAnyFile();
}

TEST_F(AppStoreActiveListingLegacyReviseTest, WithoutClientKeysNeitherCatalogIsAskedForAndTheRevisionIsRefused)
{
    UserProfile profile = store().profile();
    profile.ebayProductionCredentials.clientSecret = "";
    store().setProfile(profile);

    const std::string message = messageOf([&] { revise(edits(detail, working)); });

    EXPECT_EQ(message, "Missing eBay Client ID or Client Secret for Live.");
    EXPECT_EQ(catalogFetches(), 0U);
    EXPECT_EQ(returnRuleFetches(), 0U);
    EXPECT_TRUE(trading.requests("ReviseFixedPriceItem").empty());
    const auto lines = updateLogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("return policy") != std::string::npos; }),
              0);
}

} // namespace
} // namespace quendral
