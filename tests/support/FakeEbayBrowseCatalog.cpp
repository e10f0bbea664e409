#include "FakeEbayBrowseCatalog.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral {
namespace {

bool fakeBrowseAuthorized(const RecordedRequest& request)
{
    const auto authorization = request.header("Authorization").value_or("");
    return text::startsWith(authorization, "Bearer ") && !text::isBlank(authorization.substr(7));
}

ScriptedResponse fakeBrowseUnauthorized()
{
    return FakeEbayService::restErrors(
        401, {{1001, "Invalid access token",
               "Invalid access token. Check the value of the Authorization HTTP request header.", "OAuth", "REQUEST"}});
}

/// The parts of a filter value, split at commas outside braces and brackets.
std::vector<std::string> fakeBrowseFilterParts(std::string_view value)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (char c : value) {
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

/// The "a|b" values of a "name:{a|b}" filter part, when it is one of that name.
std::optional<std::set<std::string>> fakeBrowseFilterValues(const std::string& part, std::string_view name)
{
    const auto colon = part.find(':');
    if (colon == std::string::npos || !text::equalsCaseInsensitive(text::trimmed(part.substr(0, colon)), name)) {
        return std::nullopt;
    }
    std::string inner = part.substr(colon + 1);
    inner.erase(std::remove(inner.begin(), inner.end(), '{'), inner.end());
    inner.erase(std::remove(inner.begin(), inner.end(), '}'), inner.end());
    std::set<std::string> values;
    for (const auto& v : text::split(inner, "|")) values.insert(text::trimmed(v));
    return values;
}

bool fakeBrowseTextMatches(std::string_view query, std::string_view title, const std::vector<std::string>& gtins)
{
    if (std::find(gtins.begin(), gtins.end(), std::string(query)) != gtins.end()) return true;
    const std::string lowered = text::lowercased(title);
    for (const auto& word : text::split(text::collapsingWhitespace(text::lowercased(query)), " ")) {
        if (!word.empty() && !text::contains(lowered, word)) return false;
    }
    return true;
}

} // namespace

struct FakeEbayBrowseCatalog::State {
    std::mutex mutex;
    std::vector<Listing> listings;
    std::vector<Product> products;
};

FakeEbayBrowseCatalog::FakeEbayBrowseCatalog(FakeEbayService& ebay) : ebay_(ebay), state_(std::make_shared<State>())
{
    auto state = state_;
    ebay_.addRoute("GET", std::string(searchPath), [state](const RecordedRequest& request) {
        if (!fakeBrowseAuthorized(request)) return fakeBrowseUnauthorized();
        const std::string query = request.queryValue("q").value_or("");
        std::set<std::string> categories;
        for (const auto& id : text::split(request.queryValue("category_ids").value_or(""), ",")) {
            if (!id.empty()) categories.insert(id);
        }
        std::optional<std::set<std::string>> epids;
        std::optional<std::set<std::string>> conditions;
        for (const auto& part : fakeBrowseFilterParts(request.queryValue("filter").value_or(""))) {
            if (auto values = fakeBrowseFilterValues(part, "epid")) epids = values;
            if (auto values = fakeBrowseFilterValues(part, "conditionIds")) conditions = values;
        }
        std::vector<Json> summaries;
        std::lock_guard lock(state->mutex);
        for (const auto& listing : state->listings) {
            if (!query.empty() && !fakeBrowseTextMatches(query, listing.title, listing.gtins)) continue;
            if (!categories.empty() && !categories.count(listing.categoryId)) continue;
            if (epids && !epids->count(listing.epid)) continue;
            if (conditions && !conditions->count(listing.conditionId)) continue;
            summaries.push_back(itemSummary(listing));
        }
        return searchAnswer(summaries);
    });
    ebay_.addRoute("GET", std::string(productSearchPath), [state](const RecordedRequest& request) {
        if (!fakeBrowseAuthorized(request)) return fakeBrowseUnauthorized();
        const std::string query = request.queryValue("q").value_or("");
        Json summaries = Json::array();
        std::lock_guard lock(state->mutex);
        for (const auto& product : state->products) {
            if (!fakeBrowseTextMatches(query, product.title, product.gtins)) continue;
            Json summary = productJson(product);
            summary["productHref"] = "https://api.ebay.com/commerce/catalog/v1_beta/product/" + product.epid;
            summaries.push_back(std::move(summary));
        }
        Json answer = {{"href", "https://api.ebay.com/commerce/catalog/v1_beta/product_summary/search?q=" +
                                    percentEncodeQueryValue(query) + "&limit=30&offset=0"},
                       {"limit", 30},
                       {"offset", 0},
                       {"total", summaries.size()}};
        if (!summaries.empty()) answer["productSummaries"] = std::move(summaries);
        return ScriptedResponse::json(compact(answer));
    });
}

void FakeEbayBrowseCatalog::addListing(Listing listing)
{
    std::lock_guard lock(state_->mutex);
    state_->listings.push_back(std::move(listing));
}

void FakeEbayBrowseCatalog::addProduct(Product product)
{
    const std::string path = std::string(productPathPrefix) + percentEncodePathSegment(product.epid);
    Json body = productJson(product);
    ebay_.addRoute("GET", path, [body](const RecordedRequest& request) {
        if (!fakeBrowseAuthorized(request)) return fakeBrowseUnauthorized();
        return ScriptedResponse::json(compact(body));
    });
    std::lock_guard lock(state_->mutex);
    state_->products.push_back(std::move(product));
}

nlohmann::json FakeEbayBrowseCatalog::itemSummary(const Listing& listing)
{
    Json summary = {
        {"itemId", listing.itemId},
        {"title", listing.title},
        {"leafCategoryIds", Json::array({listing.categoryId})},
        {"categories", Json::array({{{"categoryId", listing.categoryId}, {"categoryName", "Fake Category"}}})},
        {"price", {{"value", listing.price}, {"currency", listing.currency}}},
        {"itemHref", "https://api.ebay.com/buy/browse/v1/item/" + percentEncodePathSegment(listing.itemId)},
        {"seller", {{"username", "fake_seller"}, {"feedbackPercentage", "99.8"}, {"feedbackScore", 1520}}},
        {"condition", listing.condition},
        {"conditionId", listing.conditionId},
        {"buyingOptions", Json::array({"FIXED_PRICE"})},
        {"itemWebUrl", "https://www.ebay.com/itm/110551234567"},
        {"itemLocation", {{"postalCode", "951**"}, {"country", "US"}}},
        {"adultOnly", false},
        {"legacyItemId", "110551234567"},
        {"listingMarketplaceId", "EBAY_US"},
    };
    if (!listing.shippingCostType.empty()) {
        Json option = {{"shippingCostType", listing.shippingCostType}};
        if (listing.shippingCostType == "FIXED") {
            option["shippingCost"] = {{"value", listing.shippingCost}, {"currency", listing.currency}};
        } else if (listing.shippingCostType == "FREE") {
            option["shippingCost"] = {{"value", "0.00"}, {"currency", listing.currency}};
        }
        summary["shippingOptions"] = Json::array({option});
    }
    if (!listing.epid.empty()) summary["epid"] = listing.epid;
    if (!listing.gtins.empty()) summary["gtin"] = listing.gtins;
    return summary;
}

nlohmann::json FakeEbayBrowseCatalog::productJson(const Product& product)
{
    Json aspects = Json::array();
    for (const auto& [name, values] : product.aspects) {
        aspects.push_back({{"localizedName", name}, {"localizedValues", values}});
    }
    Json json = {{"epid", product.epid},
                 {"title", product.title},
                 {"aspects", aspects},
                 {"productWebUrl", "https://www.ebay.com/p/" + product.epid}};
    if (!product.brand.empty()) json["brand"] = product.brand;
    if (!product.mpn.empty()) json["mpn"] = Json::array({product.mpn});
    if (!product.gtins.empty()) json["gtin"] = product.gtins;
    return json;
}

ScriptedResponse FakeEbayBrowseCatalog::searchAnswer(const std::vector<nlohmann::json>& summaries)
{
    Json answer = {{"href", "https://api.ebay.com/buy/browse/v1/item_summary/search?limit=200&offset=0"},
                   {"total", summaries.size()},
                   {"limit", 200},
                   {"offset", 0}};
    if (!summaries.empty()) answer["itemSummaries"] = summaries;
    return ScriptedResponse::json(compact(answer));
}

} // namespace quendral
