#pragma once
// The account calls of the fake eBay, answering as eBay publishes them: the
// three business-policy lists of the Account API, the seller's store
// categories (Stores API), inventory locations (list and create) and the
// Metadata shipping services of a marketplace. Policy, store and location
// reads want an accepted user token, the Metadata call an issued token;
// otherwise they answer eBay's 401.
//
//   FakeEbayService ebay;
//   FakeEbayAccount account(ebay);
//   account.setPolicies("payment", R"({"paymentPolicies":[...]})");
//   ebay.enqueue("GET", FakeEbayAccount::policyPath("payment"), FakeEbayService::restErrors(503, {...}));

#include <memory>
#include <string>

#include "FakeEbayService.h"

namespace quendral {

class FakeEbayAccount {
public:
    explicit FakeEbayAccount(FakeEbayService& ebay);

    /// "/sell/account/v1/<kind>_policy" for "fulfillment", "payment" or "return".
    static std::string policyPath(const std::string& kind);
    static std::string storeCategoriesPath() { return "/sell/stores/v1/store/categories"; }
    static std::string locationsPath() { return "/sell/inventory/v1/location"; }
    static std::string shippingServicesPath(const std::string& marketplaceID);

    /// The whole answer of one policy list ({"total":0,"<kind>Policies":[]} until set).
    void setPolicies(const std::string& kind, std::string json);
    /// The store category answer ({"storeCategories":[]} until set).
    void setStoreCategories(std::string json);
    /// The location objects of the list (none until set); a create adds one.
    void setLocations(std::string locationsArrayJson);
    /// A POST to ".../location/<key>" creates the location (204) from then on.
    void acceptLocationCreate(const std::string& merchantLocationKey);
    /// get_shipping_services of the marketplace answers this JSON.
    void setShippingServices(const std::string& marketplaceID, std::string json);

private:
    struct State;
    FakeEbayService& ebay_;
    std::shared_ptr<State> state_;
};

} // namespace quendral
