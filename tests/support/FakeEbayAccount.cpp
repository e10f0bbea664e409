#include "FakeEbayAccount.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

std::string bearerToken(const RecordedRequest& request)
{
    const auto authorization = request.header("Authorization").value_or("");
    return text::startsWith(authorization, "Bearer ") ? text::trimmed(authorization.substr(7)) : std::string();
}

ScriptedResponse invalidToken()
{
    return FakeEbayService::restErrors(401, {{1001, "Invalid access token",
                                              "Invalid access token. Check the value of the Authorization HTTP "
                                              "request header.",
                                              "OAuth", "REQUEST"}});
}

} // namespace

struct FakeEbayAccount::State {
    std::mutex mutex;
    std::map<std::string, std::string> policies;
    std::string storeCategories = R"({"storeCategories":[]})";
    Json locations = Json::array();
};

FakeEbayAccount::FakeEbayAccount(FakeEbayService& ebay) : ebay_(ebay), state_(std::make_shared<State>())
{
    for (const std::string kind : {"fulfillment", "payment", "return"}) {
        ebay_.addRoute("GET", policyPath(kind), [this, kind](const RecordedRequest& request) {
            if (!ebay_.acceptsUserAccessToken(bearerToken(request))) return invalidToken();
            if (!request.queryValue("marketplace_id")) {
                return FakeEbayService::restErrors(400, {{20401, "Missing field marketplaceId."}});
            }
            std::lock_guard lock(state_->mutex);
            const auto found = state_->policies.find(kind);
            if (found != state_->policies.end()) return ScriptedResponse::json(found->second);
            return ScriptedResponse::json(compact(Json{{"total", 0}, {kind + "Policies", Json::array()}}));
        });
    }
    ebay_.addRoute("GET", storeCategoriesPath(), [this](const RecordedRequest& request) {
        if (!ebay_.acceptsUserAccessToken(bearerToken(request))) return invalidToken();
        std::lock_guard lock(state_->mutex);
        return ScriptedResponse::json(state_->storeCategories);
    });
    ebay_.addRoute("GET", locationsPath(), [this](const RecordedRequest& request) {
        if (!ebay_.acceptsUserAccessToken(bearerToken(request))) return invalidToken();
        std::lock_guard lock(state_->mutex);
        return ScriptedResponse::json(compact(Json{
            {"total", state_->locations.size()}, {"limit", 200}, {"offset", 0}, {"locations", state_->locations}}));
    });
}

std::string FakeEbayAccount::policyPath(const std::string& kind) { return "/sell/account/v1/" + kind + "_policy"; }

std::string FakeEbayAccount::shippingServicesPath(const std::string& marketplaceID)
{
    return "/sell/metadata/v1/shipping/marketplace/" + marketplaceID + "/get_shipping_services";
}

void FakeEbayAccount::setPolicies(const std::string& kind, std::string json)
{
    std::lock_guard lock(state_->mutex);
    state_->policies[kind] = std::move(json);
}

void FakeEbayAccount::setStoreCategories(std::string json)
{
    std::lock_guard lock(state_->mutex);
    state_->storeCategories = std::move(json);
}

void FakeEbayAccount::setLocations(std::string locationsArrayJson)
{
    std::lock_guard lock(state_->mutex);
    state_->locations = parseJson(locationsArrayJson);
}

void FakeEbayAccount::acceptLocationCreate(const std::string& merchantLocationKey)
{
    ebay_.addRoute("POST", locationsPath() + "/" + merchantLocationKey,
                   [this, merchantLocationKey](const RecordedRequest& request) {
                       if (!ebay_.acceptsUserAccessToken(bearerToken(request))) return invalidToken();
                       Json location = parseJson(request.body);
                       std::lock_guard lock(state_->mutex);
                       for (const auto& existing : state_->locations) {
                           if (existing.value("merchantLocationKey", "") == merchantLocationKey) {
                               return FakeEbayService::restErrors(409, {{25803, "Location already exists."}});
                           }
                       }
                       location["merchantLocationKey"] = merchantLocationKey;
                       state_->locations.push_back(std::move(location));
                       return ScriptedResponse::status(204);
                   });
}

void FakeEbayAccount::setShippingServices(const std::string& marketplaceID, std::string json)
{
    ebay_.addRoute("GET", shippingServicesPath(marketplaceID), [this, json](const RecordedRequest& request) {
        const std::string token = bearerToken(request);
        const auto issued = ebay_.issuedTokens();
        if (token.empty() || std::find(issued.begin(), issued.end(), token) == issued.end()) return invalidToken();
        return ScriptedResponse::json(json);
    });
}

} // namespace quendral
