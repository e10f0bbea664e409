#include "QuendralWorkflowCore/ListingPublish/EbaySellerListingTransportCoordinator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"
#include "support/FakeEbayTrading.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Transport = EbaySellerListingTransportCoordinator;
namespace Runner = EbayRequestRuntimeCoordinator;

/// A token that the XML escapes must change and that no log line may show.
const std::string hostileToken = "v^1.1#i^1&r<SECRET>t0ken";
const Date observed = *date::parseIso8601("2026-12-16T20:26:00Z");

/// The real request runner against the fake Trading service, every log line kept.
struct ListingTransportHarness {
    FakeEbayService ebay;
    FakeEbayTrading trading{ebay};
    std::vector<std::string> lines;

    ListingTransportHarness() { trading.acceptUserAccessToken(hostileToken); }

    EbayTradingRuntimeCoordinator::Dependencies dependencies()
    {
        auto runner = Runner::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        return {Runner::makePerformRequest(runner), EbayServiceAddresses::allAt(ebay.origin())};
    }
    EbayRequestLogger logger()
    {
        return [this](const std::string& line) { lines.push_back(line); };
    }
    Transport::ActiveSellerListingsPageRequest page(int pageNumber, int entriesPerPage)
    {
        return {.environment = EbayEnvironment::sandbox,
                .accessToken = hostileToken,
                .marketplaceID = "EBAY_GB",
                .pageNumber = pageNumber,
                .entriesPerPage = entriesPerPage,
                .observedAt = observed,
                .requestLogger = logger()};
    }
    Transport::ActiveSellerListingDetailRequest detail(std::string listingID)
    {
        return {.environment = EbayEnvironment::sandbox,
                .accessToken = hostileToken,
                .marketplaceID = "EBAY_US",
                .listingID = std::move(listingID),
                .requestLogger = logger()};
    }
};

std::string sellerItemXML(std::string_view id, std::string_view quantities)
{
    return "      <Item>\n        <ItemID>" + std::string(id) +
           "</ItemID>\n        <Title> Brass Compass </Title>\n        <SKU>QM-7</SKU>\n" + std::string(quantities) +
           "        <SellingStatus><CurrentPrice currencyID=\"GBP\">24.50</CurrentPrice>"
           "<ListingStatus>Active</ListingStatus></SellingStatus>\n"
           "        <ListingDetails><StartTime>2026-11-01T10:00:00.000Z</StartTime>"
           "<EndTime>2026-12-01T10:00:00.000Z</EndTime>"
           "<ViewItemURL>https://www.ebay.co.uk/itm/" +
           std::string(id) +
           "</ViewItemURL></ListingDetails>\n"
           "        <PictureDetails><GalleryURL>https://i.ebayimg.com/g/" +
           std::string(id) + ".jpg</GalleryURL></PictureDetails>\n      </Item>\n";
}

std::string activeListAnswer(std::string_view ack, std::string_view items, std::string_view pages = "3",
                             const std::vector<FakeEbayTrading::TradingError>& errors = {})
{
    return FakeEbayTrading::answer(
        "GetMyeBaySelling", ack,
        "  <ActiveList>\n    <ItemArray>\n" + std::string(items) +
            "    </ItemArray>\n    <PaginationResult><TotalNumberOfPages>" + std::string(pages) +
            "</TotalNumberOfPages></PaginationResult>\n  </ActiveList>\n  <HasMoreItems>true</HasMoreItems>",
        errors);
}

void expectTradingHeaders(const RecordedRequest& sent, std::string_view call, std::string_view site)
{
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/ws/api.dll");
    EXPECT_EQ(sent.header("Content-Type"), "text/xml");
    EXPECT_EQ(sent.header("X-EBAY-API-REQUEST-ENCODING"), "xml");
    EXPECT_EQ(sent.header("X-EBAY-API-CALL-NAME"), std::string(call));
    EXPECT_EQ(sent.header("X-EBAY-API-COMPATIBILITY-LEVEL"), "1451");
    EXPECT_EQ(sent.header("X-EBAY-API-SITEID"), std::string(site));
    EXPECT_FALSE(sent.header("Authorization").has_value());
    // The token only in its header, unescaped; the body carries no credentials.
    EXPECT_EQ(sent.header("X-EBAY-API-IAF-TOKEN"), hostileToken);
    EXPECT_EQ(sent.body.find("RequesterCredentials"), std::string::npos);
    EXPECT_EQ(sent.body.find("t0ken"), std::string::npos);
}

void expectTokenNowhere(const std::vector<std::string>& lines, const std::string& errorText = {})
{
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("t0ken"), std::string::npos) << line;
    }
    EXPECT_EQ(errorText.find("SECRET"), std::string::npos) << errorText;
    EXPECT_EQ(errorText.find("t0ken"), std::string::npos) << errorText;
}

TEST(EbaySellerListingTransportCoordinatorTest, APageGoesOutAsTheWrittenBodyAndComesBackAsListings)
{
    ListingTransportHarness h;
    h.trading.setAnswer(
        "GetMyeBaySelling",
        activeListAnswer("Success", sellerItemXML("1101", "        <QuantityAvailable>4</QuantityAvailable>\n"
                                                          "        <Quantity>9</Quantity>\n") +
                                        sellerItemXML("1102", "")));

    const auto page = Transport::fetchActiveSellerListingsPage(h.page(2, 200), h.dependencies());

    const auto sent = h.trading.requests("GetMyeBaySelling");
    ASSERT_EQ(sent.size(), 1u);
    expectTradingHeaders(sent[0], "GetMyeBaySelling", "3");
    EXPECT_EQ(sent[0].body, R"(<?xml version="1.0" encoding="utf-8"?>
<GetMyeBaySellingRequest xmlns="urn:ebay:apis:eBLBaseComponents">
  <ActiveList>
    <Include>true</Include>
    <Pagination>
      <EntriesPerPage>200</EntriesPerPage>
      <PageNumber>2</PageNumber>
    </Pagination>
  </ActiveList>
  <HideVariations>true</HideVariations>
    <OutputSelector>ActiveList.PaginationResult.TotalNumberOfPages</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.ItemID</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.Title</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.SKU</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.Quantity</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.QuantityAvailable</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.SellingStatus.CurrentPrice</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.SellingStatus.ListingStatus</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.SellingStatus.QuantitySold</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.ListingDetails.StartTime</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.ListingDetails.EndTime</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.ListingDetails.ViewItemURL</OutputSelector>
  <OutputSelector>ActiveList.ItemArray.Item.PictureDetails.GalleryURL</OutputSelector>
</GetMyeBaySellingRequest>)");
    EXPECT_EQ(FakeEbayTrading::requestToken(sent[0]), hostileToken);

    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.totalPages, 3);
    EXPECT_TRUE(page.hasMoreItems);
    const auto& first = page.items[0];
    EXPECT_EQ(first.listingID, "1101");
    EXPECT_EQ(first.title, "Brass Compass"); // the reader trims element text; nothing more is done here
    EXPECT_EQ(first.sku, "QM-7");
    EXPECT_EQ(first.listingStatus, "Active");
    EXPECT_EQ(first.currentPrice, "24.50");
    EXPECT_EQ(first.currency, "GBP");
    EXPECT_EQ(first.quantityAvailable, 4);
    EXPECT_EQ(first.startTime, date::parseIso8601("2026-11-01T10:00:00Z"));
    EXPECT_EQ(first.endTime, date::parseIso8601("2026-12-01T10:00:00Z"));
    EXPECT_EQ(first.viewItemURL->string(), "https://www.ebay.co.uk/itm/1101");
    EXPECT_EQ(first.imageURL->string(), "https://i.ebayimg.com/g/1101.jpg");
    EXPECT_EQ(page.items[1].listingID, "1102");
    EXPECT_FALSE(page.items[1].quantityAvailable.has_value());
    for (const auto& listing : page.items) EXPECT_EQ(listing.lastSeenAt, observed);
    EXPECT_FALSE(h.lines.empty());
    expectTokenNowhere(h.lines);
}

TEST(EbaySellerListingTransportCoordinatorTest, PageNumberAndSizeAreClampedBeforeSending)
{
    struct Case {
        int pageNumber;
        int entriesPerPage;
        std::string sentPage;
        std::string sentSize;
    };
    const std::vector<Case> cases{
        {1, 0, "1", "1"},     {0, -5, "1", "1"},    {-3, 500, "1", "200"},
        {7, 200, "7", "200"}, {4, 201, "4", "200"}, {1, 1, "1", "1"},
    };
    ListingTransportHarness h;
    h.trading.setAnswer("GetMyeBaySelling", activeListAnswer("Success", ""));
    for (const auto& c : cases) {
        const auto page = Transport::fetchActiveSellerListingsPage(h.page(c.pageNumber, c.entriesPerPage),
                                                                   h.dependencies());
        EXPECT_TRUE(page.items.empty());
        const auto sent = h.trading.requests("GetMyeBaySelling").back();
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(sent, "Pagination/PageNumber"),
                  std::vector<std::string>{c.sentPage})
            << c.pageNumber;
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(sent, "Pagination/EntriesPerPage"),
                  std::vector<std::string>{c.sentSize})
            << c.entriesPerPage;
    }
}

TEST(EbaySellerListingTransportCoordinatorTest, OnlyFailureAndPartialFailureFailTheCall)
{
    struct Case {
        std::string ack;
        std::vector<FakeEbayTrading::TradingError> errors;
        std::optional<std::string> failure; // nothing: the page comes back
    };
    const FakeEbayTrading::TradingError expired{"21917053", "Token expired.", "The auth token has expired."};
    const std::vector<Case> cases{
        {"  Failure\n", {expired}, "GetMyeBaySelling failed: Token expired. The auth token has expired."},
        {"pArTiAlFaIlUrE", {expired}, "GetMyeBaySelling failed: Token expired. The auth token has expired."},
        {"Failure", {}, "GetMyeBaySelling failed: Unknown Trading API failure."},
        {"Warning", {{"21917", "Heads up.", "", "Warning"}}, std::nullopt},
        {"Success", {}, std::nullopt},
        {"", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        ListingTransportHarness h;
        h.trading.setAnswer("GetMyeBaySelling", activeListAnswer(c.ack, sellerItemXML("1101", ""), "1", c.errors));
        if (!c.failure) {
            const auto page = Transport::fetchActiveSellerListingsPage(h.page(1, 50), h.dependencies());
            EXPECT_EQ(page.items.size(), 1u) << c.ack;
            continue;
        }
        const auto error = test::thrownBy<OpenAIItemIdentifierError>(
            [&] { Transport::fetchActiveSellerListingsPage(h.page(1, 50), h.dependencies()); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), *c.failure) << c.ack;
        expectTokenNowhere(h.lines, error.what());
    }
}

TEST(EbaySellerListingTransportCoordinatorTest, AvailableQuantityFollowsTheStatedOrRemainingUnits)
{
    struct Case {
        std::optional<std::int64_t> available;
        std::optional<std::int64_t> total;
        std::optional<std::int64_t> sold;
        std::optional<int> expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, 5, 7, 0},
        {std::nullopt, 5, std::nullopt, 5},
        {std::nullopt, std::nullopt, 2, std::nullopt},
        {-3, 10, 4, 0},
        {6, 10, 9, 6},
        {std::nullopt, 5, -2, 5},
        {std::nullopt, 9, 0, 9},
        {5'000'000'000, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EbayTradingSellerListingSeed seed;
        seed.listingID = "1";
        seed.quantityAvailable = c.available;
        seed.totalQuantity = c.total;
        seed.quantitySold = c.sold;
        const auto listing = Transport::activeListing(seed, observed);
        EXPECT_EQ(listing.quantityAvailable, c.expected)
            << c.available.value_or(-99) << " " << c.total.value_or(-99) << " " << c.sold.value_or(-99);
        // The sold count is copied as eBay sent it.
        EXPECT_EQ(listing.quantitySold, c.sold ? std::optional<int>(static_cast<int>(*c.sold)) : std::nullopt);
        EXPECT_EQ(listing.lastSeenAt, observed);
    }
}

TEST(EbaySellerListingTransportCoordinatorTest, SellerEventsSendTheWindowInUtcMillisecondsAndMapEveryItem)
{
    ListingTransportHarness h;
    h.trading.setAnswer("GetSellerEvents",
                        FakeEbayTrading::answer("GetSellerEvents", "Success",
                                                "  <ItemArray>\n" +
                                                    sellerItemXML("2201", "        <Quantity>3</Quantity>\n") +
                                                    sellerItemXML("2202", "") + "  </ItemArray>"));
    const Date from = *date::parseIso8601("2026-12-16T18:00:00.5Z");
    const Date to = *date::parseIso8601("2026-12-16T17:00:00.123Z"); // sent as given, never reordered

    const auto listings = Transport::fetchSellerEventListings({.environment = EbayEnvironment::production,
                                                               .accessToken = hostileToken,
                                                               .marketplaceID = "",
                                                               .modifiedFrom = from,
                                                               .modifiedTo = to,
                                                               .observedAt = observed,
                                                               .requestLogger = h.logger()},
                                                              h.dependencies());

    const auto sent = h.trading.requests("GetSellerEvents");
    ASSERT_EQ(sent.size(), 1u);
    expectTradingHeaders(sent[0], "GetSellerEvents", "0");
    EXPECT_EQ(sent[0].body, R"(<?xml version="1.0" encoding="utf-8"?>
<GetSellerEventsRequest xmlns="urn:ebay:apis:eBLBaseComponents">
  <ModTimeFrom>2026-12-16T18:00:00.500Z</ModTimeFrom>
  <ModTimeTo>2026-12-16T17:00:00.123Z</ModTimeTo>
  <HideVariations>true</HideVariations>
    <OutputSelector>ItemArray.Item.ItemID</OutputSelector>
  <OutputSelector>ItemArray.Item.Title</OutputSelector>
  <OutputSelector>ItemArray.Item.SKU</OutputSelector>
  <OutputSelector>ItemArray.Item.Quantity</OutputSelector>
  <OutputSelector>ItemArray.Item.QuantityAvailable</OutputSelector>
  <OutputSelector>ItemArray.Item.SellingStatus.CurrentPrice</OutputSelector>
  <OutputSelector>ItemArray.Item.SellingStatus.ListingStatus</OutputSelector>
  <OutputSelector>ItemArray.Item.SellingStatus.QuantitySold</OutputSelector>
  <OutputSelector>ItemArray.Item.ListingDetails.StartTime</OutputSelector>
  <OutputSelector>ItemArray.Item.ListingDetails.EndTime</OutputSelector>
  <OutputSelector>ItemArray.Item.ListingDetails.ViewItemURL</OutputSelector>
  <OutputSelector>ItemArray.Item.PictureDetails.GalleryURL</OutputSelector>
</GetSellerEventsRequest>)");
    ASSERT_EQ(listings.size(), 2u);
    EXPECT_EQ(listings[0].listingID, "2201");
    EXPECT_EQ(listings[0].quantityAvailable, 3);
    EXPECT_EQ(listings[1].listingID, "2202");
    for (const auto& listing : listings) EXPECT_EQ(listing.lastSeenAt, observed);
    expectTokenNowhere(h.lines);

    // A failed acknowledgement names the call.
    h.trading.enqueue("GetSellerEvents", FakeEbayTrading::xml(FakeEbayTrading::answer(
                                             "GetSellerEvents", "Failure", "", {{"340", "Time range too wide.", ""}})));
    const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] {
        Transport::fetchSellerEventListings({.accessToken = hostileToken, .requestLogger = h.logger()},
                                            h.dependencies());
    });
    EXPECT_EQ(error.message(), "GetSellerEvents failed: Time range too wide.");
    expectTokenNowhere(h.lines, error.what());
}

TEST(EbaySellerListingTransportCoordinatorTest, GetItemSendsTheTrimmedEscapedIdAndReturnsTheDetail)
{
    ListingTransportHarness h;
    h.trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Warning",
                                                           "  <Item>\n    <ItemID>3301&amp;</ItemID>\n"
                                                           "    <Title>Walnut Box</Title>\n  </Item>",
                                                           {{"21919", "Deprecated field.", "", "Warning"}}));

    const auto detail = Transport::fetchActiveSellerListingDetail(h.detail("  3301&\n"), h.dependencies());

    const auto sent = h.trading.requests("GetItem");
    ASSERT_EQ(sent.size(), 1u);
    expectTradingHeaders(sent[0], "GetItem", "0");
    EXPECT_EQ(sent[0].body, R"(<?xml version="1.0" encoding="utf-8"?>
<GetItemRequest xmlns="urn:ebay:apis:eBLBaseComponents">
  <ItemID>3301&amp;</ItemID>
  <DetailLevel>ReturnAll</DetailLevel>
  <IncludeItemSpecifics>true</IncludeItemSpecifics>
</GetItemRequest>)");
    EXPECT_EQ(detail.listingID, "3301&");
    EXPECT_EQ(detail.title, "Walnut Box");
    expectTokenNowhere(h.lines);
}

TEST(EbaySellerListingTransportCoordinatorTest, GetItemFailuresNameTheListingAndABlankIdSendsNothing)
{
    ListingTransportHarness h;
    const auto blank = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Transport::fetchActiveSellerListingDetail(h.detail(" \n\t "), h.dependencies()); });
    EXPECT_EQ(blank.statusCode(), -1);
    EXPECT_EQ(blank.message(), "Missing eBay listing ID for GetItem.");
    EXPECT_TRUE(h.trading.requests().empty());

    h.trading.enqueue("GetItem", FakeEbayTrading::xml(FakeEbayTrading::answer("GetItem", "Success", "")));
    const auto missing = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Transport::fetchActiveSellerListingDetail(h.detail(" 4401\n"), h.dependencies()); });
    EXPECT_EQ(missing.statusCode(), -1);
    EXPECT_EQ(missing.message(), "GetItem returned no item detail for listing 4401.");

    h.trading.enqueue("GetItem", FakeEbayTrading::xml(FakeEbayTrading::answer(
                                     "GetItem", "PartialFailure", "  <Item><ItemID>4401</ItemID></Item>",
                                     {{"17", "This item cannot be accessed.", "Item 4401 is not yours."}})));
    const auto failed = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Transport::fetchActiveSellerListingDetail(h.detail("4401"), h.dependencies()); });
    EXPECT_EQ(failed.message(), "GetItem failed: This item cannot be accessed. Item 4401 is not yours.");

    // An HTTP failure comes from the runner once, with the call's prefix.
    h.trading.enqueue("GetItem", FakeEbayTrading::xml("<html>down</html>", 503));
    const auto http = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Transport::fetchActiveSellerListingDetail(h.detail("4401"), h.dependencies()); });
    EXPECT_EQ(http.statusCode(), 503);
    EXPECT_TRUE(text::startsWith(http.message(), "eBay GetItem request failed: ")) << http.message();
    EXPECT_EQ(h.trading.requests("GetItem").size(), 3u);
    for (const auto* error : {&missing, &failed, &http}) expectTokenNowhere(h.lines, error->what());
}

} // namespace
} // namespace quendral
