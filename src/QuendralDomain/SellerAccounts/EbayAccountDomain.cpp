#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

void to_json(Json& json, const EbaySellerIdentitySnapshot& value)
{
    json = JsonWriter()
               .set("userID", value.userID)
               .set("username", value.username)
               .set("accountType", value.accountType)
               .set("registrationMarketplaceID", value.registrationMarketplaceID)
               .take();
}

void from_json(const Json& json, EbaySellerIdentitySnapshot& value)
{
    JsonReader r(json);
    value.userID = r.required<std::string>("userID");
    value.username = r.required<std::string>("username");
    value.accountType = r.required<std::string>("accountType");
    value.registrationMarketplaceID = r.required<std::string>("registrationMarketplaceID");
}

void to_json(Json& json, const EbayPolicySummary& value)
{
    json = JsonWriter()
               .set("policyID", value.policyID)
               .set("name", value.name)
               .set("description", value.description)
               .set("marketplaceID", value.marketplaceID)
               .set("categoryTypes", value.categoryTypes)
               .set("detailLines", value.detailLines)
               .take();
}

void from_json(const Json& json, EbayPolicySummary& value)
{
    JsonReader r(json);
    value.policyID = r.required<std::string>("policyID");
    value.name = r.required<std::string>("name");
    value.description = r.required<std::string>("description");
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryTypes = r.required<std::vector<std::string>>("categoryTypes");
    value.detailLines = r.required<std::vector<std::string>>("detailLines");
}

void to_json(Json& json, const EbayBusinessPoliciesSnapshot& value)
{
    json = JsonWriter()
               .set("marketplaceID", value.marketplaceID)
               .set("fulfillmentPolicies", value.fulfillmentPolicies)
               .set("paymentPolicies", value.paymentPolicies)
               .set("returnPolicies", value.returnPolicies)
               .take();
}

void from_json(const Json& json, EbayBusinessPoliciesSnapshot& value)
{
    JsonReader r(json);
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.fulfillmentPolicies = r.required<std::vector<EbayPolicySummary>>("fulfillmentPolicies");
    value.paymentPolicies = r.required<std::vector<EbayPolicySummary>>("paymentPolicies");
    value.returnPolicies = r.required<std::vector<EbayPolicySummary>>("returnPolicies");
}

void to_json(Json& json, const EbayStoreCategorySummary& value)
{
    json = JsonWriter()
               .set("categoryID", value.categoryID)
               .set("name", value.name)
               .setOptional("level", value.level)
               .setOptional("order", value.order)
               .setOptional("parentCategoryID", value.parentCategoryID)
               .take();
}

void from_json(const Json& json, EbayStoreCategorySummary& value)
{
    JsonReader r(json);
    value.categoryID = r.required<std::string>("categoryID");
    value.name = r.required<std::string>("name");
    value.level = r.optional<long long>("level");
    value.order = r.optional<long long>("order");
    value.parentCategoryID = r.optional<std::string>("parentCategoryID");
}

void to_json(Json& json, const EbayInventoryLocationSummary& value)
{
    json = JsonWriter()
               .set("merchantLocationKey", value.merchantLocationKey)
               .set("name", value.name)
               .set("addressLine1", value.addressLine1)
               .set("addressLine2", value.addressLine2)
               .set("city", value.city)
               .set("stateOrProvince", value.stateOrProvince)
               .set("postalCode", value.postalCode)
               .set("country", value.country)
               .set("locationTypes", value.locationTypes)
               .set("merchantLocationStatus", value.merchantLocationStatus)
               .take();
}

void from_json(const Json& json, EbayInventoryLocationSummary& value)
{
    JsonReader r(json);
    value.merchantLocationKey = r.required<std::string>("merchantLocationKey");
    value.name = r.required<std::string>("name");
    value.addressLine1 = r.required<std::string>("addressLine1");
    value.addressLine2 = r.required<std::string>("addressLine2");
    value.city = r.required<std::string>("city");
    value.stateOrProvince = r.required<std::string>("stateOrProvince");
    value.postalCode = r.required<std::string>("postalCode");
    value.country = r.required<std::string>("country");
    value.locationTypes = r.required<std::vector<std::string>>("locationTypes");
    value.merchantLocationStatus = r.required<std::string>("merchantLocationStatus");
}

void to_json(Json& json, const EbayAccountDataSnapshot& value)
{
    json = JsonWriter()
               .set("environment", value.environment)
               .setDate("syncedAt", value.syncedAt)
               .set("identity", value.identity)
               .set("sellerProfileOptedIn", value.sellerProfileOptedIn)
               .set("policies", value.policies)
               .set("storeCategories", value.storeCategories)
               .set("storeCategoriesStatusMessage", value.storeCategoriesStatusMessage)
               .set("inventoryLocations", value.inventoryLocations)
               .set("inventoryLocationsStatusMessage", value.inventoryLocationsStatusMessage)
               .take();
}

void from_json(const Json& json, EbayAccountDataSnapshot& value)
{
    JsonReader r(json);
    value.environment = r.required<EbayEnvironment>("environment");
    value.syncedAt = r.requiredDate("syncedAt");
    value.identity = r.required<EbaySellerIdentitySnapshot>("identity");
    value.policies = r.required<EbayBusinessPoliciesSnapshot>("policies");
    // Snapshots written before the opt-in flag existed: a seller with any
    // business policy uses business policies.
    const bool hasAnyPolicy = !value.policies.fulfillmentPolicies.empty() || !value.policies.paymentPolicies.empty() ||
                              !value.policies.returnPolicies.empty();
    value.sellerProfileOptedIn = r.value<bool>("sellerProfileOptedIn", hasAnyPolicy);
    value.storeCategories = r.value<std::vector<EbayStoreCategorySummary>>("storeCategories", {});
    value.storeCategoriesStatusMessage = r.value<std::string>("storeCategoriesStatusMessage", std::string());
    value.inventoryLocations = r.value<std::vector<EbayInventoryLocationSummary>>("inventoryLocations", {});
    value.inventoryLocationsStatusMessage = r.value<std::string>("inventoryLocationsStatusMessage", std::string());
}

} // namespace quendral
