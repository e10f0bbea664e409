#pragma once
// eBay's Browse item-summary search and Catalog product search and product
// lookup on a FakeEbayService, answering in eBay's published shapes from the
// listings and products a test adds:
//
//   FakeEbayService ebay;
//   FakeEbayBrowseCatalog browse(ebay);
//   browse.addListing({.itemId = "v1|110551234567|0", .title = "LEGO Star Wars 75192", .price = "649.99"});
//   browse.addProduct({.epid = "2254553614", .title = "LEGO Star Wars Millennium Falcon 75192"});
//
// A search answers the listings whose title holds every word of "q" (or
// whose GTIN is "q"), narrowed by "category_ids" and by the "epid:{…}" and
// "conditionIds:{…}" filters. Odd answers (numeric ids, GTIN forms, prices as
// numbers, "{}", error bodies) are scripted with FakeEbayService::enqueue.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeEbayService.h"

namespace quendral {

class FakeEbayBrowseCatalog {
public:
    static constexpr std::string_view searchPath = "/buy/browse/v1/item_summary/search";
    static constexpr std::string_view productSearchPath = "/commerce/catalog/v1_beta/product_summary/search";
    static constexpr std::string_view productPathPrefix = "/commerce/catalog/v1_beta/product/";

    /// One fixed-price listing.
    struct Listing {
        std::string itemId{};
        std::string title{};
        std::string price = "19.99";
        std::string currency = "USD";
        std::string conditionId = "3000";
        std::string condition = "Used";
        /// "FIXED", "FREE", "CALCULATED"; empty: no shipping options.
        std::string shippingCostType = "FIXED";
        /// The cost of a FIXED option.
        std::string shippingCost = "4.99";
        std::string epid{};
        std::string categoryId = "9355";
        std::vector<std::string> gtins{};
    };

    /// One catalog product.
    struct Product {
        std::string epid{};
        std::string title{};
        std::string brand{};
        std::string mpn{};
        std::vector<std::string> gtins{};
        /// Aspect name and values.
        std::vector<std::pair<std::string, std::vector<std::string>>> aspects{};
    };

    explicit FakeEbayBrowseCatalog(FakeEbayService& ebay);

    void addListing(Listing listing);
    /// Found by the product search and served at its own product address.
    void addProduct(Product product);

    /// A listing as the search publishes it.
    static nlohmann::json itemSummary(const Listing& listing);
    /// A product as the Catalog publishes it.
    static nlohmann::json productJson(const Product& product);
    /// A 200 search answer holding these item summaries.
    static ScriptedResponse searchAnswer(const std::vector<nlohmann::json>& summaries);

private:
    struct State;
    FakeEbayService& ebay_;
    std::shared_ptr<State> state_;
};

} // namespace quendral
