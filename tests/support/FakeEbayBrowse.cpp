#include "support/FakeEbayBrowse.h"

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Url.h"

namespace quendral::FakeEbayBrowse {

ScriptedResponse searchAnswer(const std::vector<Listing>& listings)
{
    nlohmann::json summaries = nlohmann::json::array();
    for (const auto& listing : listings) {
        nlohmann::json summary = {{"itemId", listing.itemId},
                                  {"title", listing.title},
                                  {"price", {{"value", listing.price}, {"currency", "USD"}}},
                                  {"condition", listing.condition},
                                  {"conditionId", listing.conditionId},
                                  {"buyingOptions", {"FIXED_PRICE"}},
                                  {"itemLocation", {{"country", "US"}}},
                                  {"leafCategoryIds", {listing.leafCategoryId}},
                                  {"categories", {{{"categoryId", listing.leafCategoryId}}}},
                                  {"shippingOptions",
                                   {{{"shippingCostType", "FIXED"},
                                     {"shippingCost", {{"value", listing.shippingCost}, {"currency", "USD"}}}}}},
                                  {"itemWebUrl", "https://www.ebay.com/itm/" + listing.itemId}};
        if (!listing.epid.empty()) summary["epid"] = listing.epid;
        summaries.push_back(std::move(summary));
    }
    const nlohmann::json body = {{"href", "https://api.ebay.com/buy/browse/v1/item_summary/search"},
                                 {"total", listings.size()},
                                 {"limit", 200},
                                 {"offset", 0},
                                 {"itemSummaries", summaries}};
    return ScriptedResponse::json(body.dump());
}

void addSearchRoute(FakeEbayService& ebay, std::vector<Listing> listings)
{
    ebay.addRoute("GET", std::string(searchPath),
                  [listings = std::move(listings)](const RecordedRequest&) { return searchAnswer(listings); });
}

std::vector<std::map<std::string, std::string>> searchQueries(const FakeEbayService& ebay)
{
    std::vector<std::map<std::string, std::string>> queries;
    for (const auto& request : ebay.requests(searchPath)) {
        std::map<std::string, std::string> values;
        if (const auto url = Url::parse("http://fake/?" + request.query)) {
            for (const auto& item : url->queryItems()) values[item.name] = item.value.value_or("");
        }
        queries.push_back(std::move(values));
    }
    return queries;
}

} // namespace quendral::FakeEbayBrowse
