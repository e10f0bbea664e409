#pragma once
// The Browse item-summary search of the fake eBay
// (GET /buy/browse/v1/item_summary/search), answering in the published
// SearchPagedCollection shape with the listings given:
//
//   FakeEbayBrowse::addSearchRoute(ebay, {{.itemId = "v1|1|0", .price = "199.99"}, ...});
//   ... a market lookup against ebay.origin() ...
//   EXPECT_EQ(FakeEbayBrowse::searchQueries(ebay).at(0)["q"], "nintendo switch");

#include <map>
#include <string>
#include <vector>

#include "support/FakeEbayService.h"

namespace quendral::FakeEbayBrowse {

inline constexpr std::string_view searchPath = "/buy/browse/v1/item_summary/search";

/// One fixed-price listing located in the United States.
struct Listing {
    std::string itemId{};
    std::string title{};
    std::string price = "100.00";      ///< USD
    std::string shippingCost = "0.00"; ///< a FIXED shipping option with this cost
    std::string condition = "Used";
    std::string conditionId = "3000";
    std::string leafCategoryId = "139971";
    std::string epid{}; ///< left out when empty
};

/// The search answer with `listings` (total = their number).
ScriptedResponse searchAnswer(const std::vector<Listing>& listings);
/// Every search on the route gets the same listings.
void addSearchRoute(FakeEbayService& ebay, std::vector<Listing> listings);
/// The decoded query parameters of each search, in order.
std::vector<std::map<std::string, std::string>> searchQueries(const FakeEbayService& ebay);

} // namespace quendral::FakeEbayBrowse
