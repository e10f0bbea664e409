#include "QuendralWorkflowCore/EbayAccountSync/EbaySellerListingsTradingBinding.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/FakeEbayTrading.h"

namespace quendral {
namespace {

namespace Sync = EbaySyncCoordinator;

Date at(const char* iso) { return *date::parseIso8601(iso); }

TEST(EbaySellerListingsTradingBindingTest, APageCountBeyondTheSyncsIntegersIsHeldAtTheLargest)
{
    const std::optional<std::int64_t> stated[] = {3, std::nullopt, 4294967297LL, -4294967297LL};
    const std::optional<int> expected[] = {3, std::nullopt, std::numeric_limits<int>::max(),
                                           std::numeric_limits<int>::min()};
    for (std::size_t i = 0; i < std::size(stated); ++i) {
        EbaySellerActiveListing listing;
        listing.listingID = "110001";
        const auto page = Sync::activeSellerListingsPage({{listing}, stated[i], true});
        EXPECT_EQ(page.totalPages, expected[i]) << i;
        EXPECT_EQ(page.items, std::vector<EbaySellerActiveListing>{listing});
        EXPECT_TRUE(page.hasMoreItems);
    }
}

// 2^32 + 1 pages would read as one page if cut to 32 bits, and the rest of the
// seller's listings would silently drop out of the cache.
TEST(EbaySellerListingsTradingBindingTest, TheBoundSyncAsksTheMarketplacesSiteAndFollowsAHugePageCount)
{
    std::vector<std::string> pageNumbers;
    std::vector<std::string> sites;
    EbayTradingRuntimeCoordinator::Dependencies trading;
    trading.addresses = EbayServiceAddresses::allAt(*Url::parse("https://api.ebay.test"));
    trading.performRequest = [&](const HttpRequest& request, const std::string&, const EbayRequestLogger&) {
        RecordedRequest recorded;
        recorded.body = std::string(request.body.begin(), request.body.end());
        pageNumbers.push_back(FakeEbayTrading::requestElementTexts(recorded, "Pagination/PageNumber").at(0));
        for (const auto& [name, value] : request.headers) {
            if (name == "X-EBAY-API-SITEID") sites.push_back(value);
        }
        const std::string items = pageNumbers.size() == 1
                                      ? "<ItemArray><Item><ItemID>110001</ItemID></Item></ItemArray>"
                                      : "<ItemArray/>";
        const std::string answer = FakeEbayTrading::answer(
            "GetMyeBaySelling", "Success",
            "<ActiveList>" + items +
                "<PaginationResult><TotalNumberOfPages>4294967297</TotalNumberOfPages></PaginationResult>"
                "</ActiveList>");
        return std::vector<std::uint8_t>(answer.begin(), answer.end());
    };
    Sync::Dependencies dependencies;
    Sync::bindSellerListingRequests(dependencies, "EBAY_DE", trading);

    Sync::SellerListingsSyncRequest request;
    request.startedAt = at("2026-05-01T12:00:00Z");
    request.ensureAuthorization = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials& credentials) {
        auto ready = credentials;
        ready.accessToken = "user-token";
        return ready;
    };
    const auto snapshot = Sync::syncSellerListings(request, dependencies);

    EXPECT_EQ(pageNumbers, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sites, (std::vector<std::string>{"77", "77"}));
    ASSERT_EQ(snapshot.activeListings.size(), 1u);
    EXPECT_EQ(snapshot.activeListings[0].lastSeenAt, request.startedAt);
}

} // namespace
} // namespace quendral
