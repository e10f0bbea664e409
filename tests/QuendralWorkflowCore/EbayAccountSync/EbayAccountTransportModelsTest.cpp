/*
 * Pins down how JSON answers from eBay are turned into account models, and which odd shapes are
 * forgiven. Each test feeds a literal body through decoded() and looks at the resulting fields.
 * The policy lists are strict, so a wrong shape there throws. Inside a record the reading is
 * lenient: text is trimmed, bare values are accepted and unusable parts are left unset. Where
 * several keys can carry one value, the tests also fix which key wins.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountTransportModels.h"

#include <gtest/gtest.h>

#include <string>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

// Parsing and conversion both happen here, and either may throw. Bodies in these tests are valid
// JSON, so an expected exception comes from the conversion.
template <class T>
T decoded(const std::string& text)
{
    return parseJson(text).get<T>();
}

using Fulfillment = EbayFulfillmentPoliciesResponse;
using Payment = EbayPaymentPoliciesResponse;
using Returns = EbayReturnPoliciesResponse;
using StoreCategories = EbayStoreCategoriesResponse;
using Locations = EbayInventoryLocationsResponse;

// A missing key and a null both give an empty list. An object in place of the list, a string
// inside it, or an array at the top level throws, so a broken answer is not mistaken for a seller
// without policies.
TEST(EbayAccountTransportModelsTest, PolicyListsArePlainArraysOfObjects)
{
    EXPECT_TRUE(decoded<Fulfillment>("{}").fulfillmentPolicies.empty());
    EXPECT_TRUE(decoded<Payment>(R"({"paymentPolicies":null})").paymentPolicies.empty());
    EXPECT_ANY_THROW(decoded<Fulfillment>(R"({"fulfillmentPolicies":{"name":"One"}})"));
    EXPECT_ANY_THROW(decoded<Returns>(R"({"returnPolicies":["One"]})"));
    EXPECT_ANY_THROW(decoded<Fulfillment>("[]"));
}

TEST(EbayAccountTransportModelsTest, CategoryTypesTakeOneElementOrABareValue)
{
    struct Case {
        const char* categoryTypes;
        std::vector<std::optional<std::string>> names;
    };
    // A single value counts as a list of one, text is trimmed and the number 42 becomes "42". Null
    // is kept as one entry without a name, not as an empty list.
    const std::vector<Case> cases = {
        {R"({"name":"ALL_EXCLUDING_MOTORS_VEHICLES"})", {"ALL_EXCLUDING_MOTORS_VEHICLES"}},
        {R"(" MOTORS_VEHICLES ")", {"MOTORS_VEHICLES"}},
        {"42", {"42"}},
        {"null", {std::nullopt}},
        {R"([{"name":"A"},"B",7])", {"A", "B", "7"}},
    };
    for (const auto& c : cases) {
        const auto response = decoded<Payment>(std::string(R"({"paymentPolicies":[{"categoryTypes":)") +
                                               c.categoryTypes + "}]}");
        const auto& types = response.paymentPolicies.at(0).categoryTypes;
        // Stops the case here, because the loop below dereferences `types`.
        ASSERT_TRUE(types) << c.categoryTypes;
        std::vector<std::optional<std::string>> names;
        for (const auto& type : *types) names.push_back(type.categoryTypeNameValue());
        EXPECT_EQ(names, c.names) << c.categoryTypes;
    }
}

// Contrasts two treatments of a bare string. "DOMESTIC" can fill a shipping option, so it becomes
// a list of one. "3 days" cannot be split into value and unit, so handlingTime is left unset and
// the rest of the policy is kept.
TEST(EbayAccountTransportModelsTest, NestedRecordsAreDroppedNotFatalAndFlagsAreLenient)
{
    const auto policy = decoded<Fulfillment>(R"({"fulfillmentPolicies":[
        {"fulfillmentPolicyId":" 61 ","handlingTime":{"value":30,"unit":"DAY"},"globalShipping":" Yes ",
         "localPickup":0,"freightShipping":"maybe","shippingOptions":"DOMESTIC"},
        {"handlingTime":"3 days","shippingOptions":[{"optionType":"DOMESTIC","shippingServices":"USPSPriority"}]}]})")
                            .fulfillmentPolicies;
    ASSERT_EQ(policy.size(), 2u);
    EXPECT_EQ(policy[0].fulfillmentPolicyId, "61");
    EXPECT_EQ(policy[0].handlingTime->value, "30");
    EXPECT_EQ(policy[0].globalShipping, true);
    EXPECT_EQ(policy[0].localPickup, false);
    // Three outcomes for a flag: " Yes " is true, 0 is false, and "maybe" is unset, so an unknown
    // word is not taken for a no.
    EXPECT_FALSE(policy[0].freightShipping);
    EXPECT_EQ(policy[0].shippingOptions->at(0).optionType, "DOMESTIC");
    EXPECT_FALSE(policy[1].handlingTime);
    EXPECT_EQ(policy[1].shippingOptions->at(0).shippingServices->at(0).shippingServiceCode, "USPSPriority");

    const auto returns = decoded<Returns>(R"({"returnPolicies":[{"returnPeriod":"30 DAY","returnsAccepted":"n"}]})");
    EXPECT_FALSE(returns.returnPolicies.at(0).returnPeriod);
    EXPECT_EQ(returns.returnPolicies.at(0).returnsAccepted, false);

    const auto payment = decoded<Payment>(R"({"paymentPolicies":[{"paymentMethods":" CREDIT_CARD "}]})");
    const auto& method = payment.paymentPolicies.at(0).paymentMethods->at(0);
    // A bare payment method fills both fields, so a reader of either one finds it.
    EXPECT_EQ(method.paymentMethodType, "CREDIT_CARD");
    EXPECT_EQ(method.paymentMethod, "CREDIT_CARD");
}

// Uses the fallback key "categories" for the list and mixes a bare string with objects. A bare
// string serves as both ID and name.
TEST(EbayAccountTransportModelsTest, StoreCategoryNodesReadFallbackKeysAndBareValues)
{
    const auto response = decoded<StoreCategories>(R"({"categories":[
        " Lamps ",
        {"categoryId":"  ","storeCategoryId":"S2","name":"Clocks","level":" 2 ","categoryTreeNodeLevel":"x",
         "sortOrder":"1.5","children":null},
        {"categoryID":"S3","categoryTreeNodeLevel":3,"level":9,
         "childCategoryTreeNodes":[{"categoryId":"T"}],"childrenCategories":[{"categoryId":"S4","level":2}]}]})");
    ASSERT_EQ(response.storeCategories.size(), 3u);
    EXPECT_EQ(response.storeCategories[0].categoryId, "Lamps");
    EXPECT_EQ(response.storeCategories[0].categoryName, "Lamps");
    const auto& clocks = response.storeCategories[1];
    // The blank categoryId counts as missing, so the search goes on to storeCategoryId.
    EXPECT_EQ(clocks.categoryId, "S2");
    EXPECT_EQ(clocks.categoryTreeNodeLevel, 2);
    // "1.5" is not a whole number, so the order is unset and not rounded.
    EXPECT_FALSE(clocks.order);
    // Null under "children" gives one child without an ID, so code that walks the tree must expect
    // nodes with no ID.
    ASSERT_EQ(clocks.childCategoryTreeNodes->size(), 1u);
    EXPECT_FALSE(clocks.childCategoryTreeNodes->at(0).categoryId);
    // Taxonomy's names for level and children are no Stores API keys.
    const auto& third = response.storeCategories[2];
    // The value 9 comes from "level", although categoryTreeNodeLevel is present with 3. The child
    // is likewise S4 and not T.
    EXPECT_EQ(third.categoryTreeNodeLevel, 9);
    ASSERT_EQ(third.childCategoryTreeNodes->size(), 1u);
    EXPECT_EQ(third.childCategoryTreeNodes->at(0).categoryId, "S4");
    EXPECT_EQ(third.childCategoryTreeNodes->at(0).categoryTreeNodeLevel, 2);

    // An empty array under the first key ends the search.
    EXPECT_TRUE(decoded<StoreCategories>(R"({"storeCategories":[],"categories":["A"]})").storeCategories.empty());
    EXPECT_TRUE(decoded<StoreCategories>("{}").storeCategories.empty());
}

TEST(EbayAccountTransportModelsTest, AStoreCategoryTreeDeeperThan64LevelsFailsToDecode)
{
    // Wraps a leaf in `levels` parents, so the tree is one level deeper than the argument:
    // nested(63) has 64 levels and decodes, nested(64) has 65 and throws.
    const auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"categoryId":"c","children":[)";
        text += R"({"categoryId":"leaf"})";
        for (int i = 0; i < levels; ++i) text += "]}";
        return R"({"storeCategories":[)" + text + "]}";
    };
    EXPECT_NO_THROW(decoded<StoreCategories>(nested(63)));
    EXPECT_THROW(decoded<StoreCategories>(nested(64)), JsonReadError);
    // A far deeper tree ends in the same catchable error, so the depth limit applies before
    // recursion can exhaust the stack.
    EXPECT_THROW(decoded<StoreCategories>(nested(5000)), JsonReadError);
}

TEST(EbayAccountTransportModelsTest, LocationsTakeObjectsOnlyAndReadTheirAddressesInTwoPlaces)
{
    // One string among the objects empties the whole list; the valid location beside it is not
    // kept.
    EXPECT_TRUE(decoded<Locations>(R"({"locations":[{"name":"A"},"B"]})").locations.empty());
    const auto single = decoded<Locations>(R"({"location":{"locationKey":"WH1"}})");
    ASSERT_EQ(single.locations.size(), 1u);
    // A lone object under "location" is read as a list of one, and locationKey stands in for
    // merchantLocationKey.
    EXPECT_EQ(single.locations[0].merchantLocationKey, "WH1");

    const auto locations = decoded<Locations>(R"({"inventoryLocations":[
        {"merchantLocationKey":"A","locationType":" WAREHOUSE ","status":"ENABLED","address":"nowhere",
         "location":{"zipCode":"12345","address":{"line1":"1 Main St","countryCode":"US"}}},
        {"merchantLocationKey":"B","locationTypes":" STORE ","locationType":"WAREHOUSE"}]})")
                               .locations;
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_EQ(locations[0].locationTypes, std::vector<std::string>{"WAREHOUSE"});
    EXPECT_EQ(locations[0].merchantLocationStatus, "ENABLED");
    // The outer address is a string and is dropped, while the one nested under "location" is still
    // read, with its own fallback keys such as line1 and countryCode.
    EXPECT_FALSE(locations[0].address);
    EXPECT_EQ(locations[0].location->postalCode, "12345");
    EXPECT_EQ(locations[0].location->address->addressLine1, "1 Main St");
    EXPECT_EQ(locations[0].location->address->country, "US");
    // The plural key wins over locationType. Its bare string keeps its spaces, whereas the
    // singular one above was trimmed, so compare these values with care.
    EXPECT_EQ(locations[1].locationTypes, std::vector<std::string>{" STORE "});
}

TEST(EbayAccountTransportModelsTest, IdentityReadsItsFallbackKeys)
{
    EXPECT_EQ(decoded<EbayIdentityUserResponse>(R"({"user_id":"u1"})").userId, "u1");
    const auto user = decoded<EbayIdentityUserResponse>(
        R"({"userId":" ","ebayUserId":"u2","registrationMarketplaceID":"EBAY_GB"})");
    // A blank userId is passed over like a missing one, so the next key supplies the ID.
    EXPECT_EQ(user.userId, "u2");
    EXPECT_EQ(user.registrationMarketplaceId, "EBAY_GB");
}

TEST(EbayAccountTransportModelsTest, TheCreateRequestWritesEveryKey)
{
    const Json json = EbayCreateInventoryLocationRequest{};
    // Empty fields are written as empty strings or an empty array and not left out. Comparing the
    // compact text also fixes the order of the keys.
    EXPECT_EQ(
        compact(json),
        R"({"location":{"address":{"country":"","postalCode":""}},"locationTypes":[],"merchantLocationStatus":"","name":""})");
}

} // namespace
} // namespace quendral
