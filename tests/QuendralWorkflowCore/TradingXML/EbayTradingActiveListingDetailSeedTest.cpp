/*
 * Pins down how a listing detail seed works out its available quantity and when two seeds count as
 * equal. The quantity cases run through the seller listings seed too, so the two types cannot
 * drift apart in that rule. The equality test changes one pair of seeds step by step, so its
 * statements depend on their order.
 */
#include "QuendralWorkflowCore/TradingXML/EbayTradingActiveListingDetailSeed.h"

#include <gtest/gtest.h>

#include <limits>

#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"

namespace quendral {
namespace {

using Quantity = std::optional<std::int64_t>;

TEST(EbayTradingActiveListingDetailSeedTest, ResolvedQuantityAvailable)
{
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        Quantity available, total, sold, expected;
    };
    // A reported available count wins over the subtraction, even when it is 0, and is raised to 0
    // when negative. Without one, the result is total less sold, but not below 0: 10 and 12 give
    // 0. A missing or negative sold count takes nothing off, and a missing total leaves no answer.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {-3, 10, 2, 0},
        {4, 10, 9, 4},
        {0, 5, 2, 0},
        {std::nullopt, 10, std::nullopt, 10},
        {std::nullopt, 10, 3, 7},
        {std::nullopt, 10, 12, 0},
        {std::nullopt, 10, -5, 10},
        {std::nullopt, 5, 2, 3},
        {std::nullopt, lowest, 1, 0}, // would fall below the smallest 64-bit value
        {std::nullopt, lowest + 1, 1, 0},
    };
    for (const auto& c : cases) {
        EbayTradingActiveListingDetailSeed seed;
        seed.quantityAvailable = c.available;
        seed.totalQuantity = c.total;
        seed.quantitySold = c.sold;
        EXPECT_EQ(seed.resolvedQuantityAvailable(), c.expected);
        // The seller listings rows follow the same rule.
        EbayTradingSellerListingSeed row;
        row.quantityAvailable = c.available;
        row.totalQuantity = c.total;
        row.quantitySold = c.sold;
        EXPECT_EQ(row.resolvedQuantityAvailable(), c.expected);
    }
}

TEST(EbayTradingActiveListingDetailSeedTest, EqualityCountsEveryFieldAndOrder)
{
    const Url a = *Url::parse("https://i.ebayimg.com/images/g/a/s-l1600.jpg");
    const Url b = *Url::parse("https://i.ebayimg.com/images/g/b/s-l1600.jpg");
    EbayTradingActiveListingDetailSeed first{.title = "Lamp", .pictureURLs = {a, b}};
    EbayTradingActiveListingDetailSeed second{.title = "Lamp", .pictureURLs = {b, a}};
    EXPECT_NE(first, second);

    // The specifics are added in opposite orders, but the map sorts its keys, so that order does
    // not count, unlike the order of the pictures.
    second.pictureURLs = {a, b};
    first.itemSpecificValuesByName["Color"] = {"Red"};
    first.itemSpecificValuesByName["Brand"] = {"Acme"};
    second.itemSpecificValuesByName["Brand"] = {"Acme"};
    second.itemSpecificValuesByName["Color"] = {"Red"};
    EXPECT_EQ(first, second);

    second.title = "Lamp ";
    EXPECT_NE(first, second);

    EbayTradingActiveListingDetailSeed absentFlag;
    EbayTradingActiveListingDetailSeed falseFlag{.freeShipping = false};
    EXPECT_NE(absentFlag, falseFlag);
    const EbayTradingActiveListingDetailResponse response{.ack = "Success", .errorMessages = {}};
    EXPECT_EQ(response.item, std::nullopt);
}

} // namespace
} // namespace quendral
