/*
 * Converts eBay's account JSON into the transport records and writes the body for creating an
 * inventory location. Reading is lenient: many fields accept several key spellings, lists may
 * arrive as a single value, and some records may arrive as bare text. Each from_json is found by
 * the JSON library through its argument type, so the response readers reach the element readers
 * without naming them. Store categories are the exception: they go through a pair of mutually
 * recursive functions that carry a depth, which from_json has no parameter for.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountTransportModels.h"

#include <string>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

/// A bare JSON text, trimmed; nothing for a blank text or any other kind.
std::optional<std::string> accountPayloadBareText(const Json& json)
{
    // The kind is checked first because get_ref throws when the value is not a string.
    if (!json.is_string()) return std::nullopt;
    std::string trimmed = text::trimmed(json.get_ref<const std::string&>());
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

/// A bare text or number read as the flexible text reader reads it; flags and
/// containers give nothing.
std::optional<std::string> accountPayloadBareTextOrNumber(const Json& json)
{
    if (json.is_string()) return accountPayloadBareText(json);
    if (!json.is_number()) return std::nullopt;
    // The flexible reader works on a key of an object, so the bare number is wrapped as {"value":
    // 5} and read back. That way it gets the same text as a number found in an ordinary field.
    const Json wrapper = {{"value", json}};
    return JsonReader(wrapper).decodeFlexibleStringIfPresent("value");
}

/// A nested object-only record under `key`; absent when the key holds no object.
template <class Record>
std::optional<Record> accountPayloadNestedRecord(const Json& json, std::string_view key)
{
    // A missing key and a value of another kind both give nothing here, so the record's own reader
    // only ever sees an object.
    const Json* object = memberObject(json, key);
    if (!object) return std::nullopt;
    // A nested record that cannot be read counts as absent, so one bad address or duration does
    // not cost the whole policy or location around it.
    try {
        return object->get<Record>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

using StoreCategoryNode = EbayStoreCategoriesResponse::EbayStoreCategoryNode;

// Declared ahead because the list reader and the node reader call each other.
StoreCategoryNode decodedStoreCategoryNode(const Json& json, int depth);

/// The list-or-single reader over lenient nodes, with the tree's depth counted.
std::optional<std::vector<StoreCategoryNode>> decodedStoreCategoryNodes(const Json& object,
                                                                        std::initializer_list<std::string_view> keys,
                                                                        int depth)
{
    // The first key present wins and the rest are not looked at, even when its list is empty. The
    // order of the keys is therefore their priority.
    for (const auto key : keys) {
        const auto found = object.find(std::string(key));
        if (found == object.end()) continue;
        // The depth is tested once a key is found and before its nodes are read, so a leaf at the
        // deepest level passes as long as it has no children key. The limit bounds the recursion
        // on deeply nested input. Nothing in these functions catches the error, so a tree that is
        // too deep is rejected as a whole instead of being cut short.
        if (depth > EbayStoreCategoriesResponse::maximumTreeDepth) {
            throw JsonReadError(JsonReadError::Kind::dataCorrupted, std::string(key), std::string(key),
                                "store category tree deeper than 64 levels");
        }
        std::vector<StoreCategoryNode> nodes;
        if (found->is_array()) {
            nodes.reserve(found->size());
            for (const auto& element : *found) nodes.push_back(decodedStoreCategoryNode(element, depth));
        } else {
            // A single value in place of a list becomes a list of one node, at the same depth its
            // array elements would have.
            nodes.push_back(decodedStoreCategoryNode(*found, depth));
        }
        return nodes;
    }
    return std::nullopt;
}

StoreCategoryNode decodedStoreCategoryNode(const Json& json, int depth)
{
    StoreCategoryNode node;
    // A bare text serves as both id and name: "Shoes" gives a node with id "Shoes" and name
    // "Shoes". Other non-objects, numbers included, leave both unset.
    if (!json.is_object()) {
        node.categoryId = accountPayloadBareText(json);
        node.categoryName = node.categoryId;
        return node;
    }
    const JsonReader r(json);
    node.categoryId = r.decodeFlexibleStringIfPresent({"categoryId", "categoryID", "storeCategoryId"});
    node.categoryName = r.decodeFlexibleStringIfPresent({"categoryName", "categoryname", "name", "storeCategoryName"});
    // The Stores API names a node's level "level" and its children "childrenCategories";
    // Taxonomy's "categoryTreeNodeLevel" and "childCategoryTreeNodes" are no keys of it.
    node.categoryTreeNodeLevel = r.decodeFlexibleIntIfPresent("level");
    node.order = r.decodeFlexibleIntIfPresent({"order", "sortOrder"});
    // Children sit one level below this node, so a root at depth 1 reads its children at depth 2.
    // With none of the keys present the field stays unset, which differs from an empty list.
    node.childCategoryTreeNodes = decodedStoreCategoryNodes(
        json, {"childrenCategories", "childStoreCategories", "childCategories", "children"}, depth + 1);
    return node;
}

} // namespace

void from_json(const Json& json, EbayPolicyCategoryType& value)
{
    // An entry may be the bare name instead of an object holding one. Numbers are accepted here
    // too, unlike in the shipping readers below.
    if (!json.is_object()) {
        value.name = accountPayloadBareTextOrNumber(json);
        return;
    }
    value.name = JsonReader(json).decodeFlexibleStringIfPresent("name");
}

void from_json(const Json& json, EbayPolicyTimeDuration& value)
{
    // Reached through accountPayloadNestedRecord in this file, so an error raised here leaves the
    // duration unset and the policy intact.
    const JsonReader r(json);
    value.value = r.decodeFlexibleStringIfPresent("value");
    value.unit = r.decodeFlexibleStringIfPresent("unit");
}

void from_json(const Json& json, EbayFulfillmentPoliciesResponse::EbayShippingOption::EbayShippingService& value)
{
    // A bare text is taken as the service code; carrier and free-shipping flag are then left
    // untouched, because the text says nothing about them.
    if (!json.is_object()) {
        value.shippingServiceCode = accountPayloadBareText(json);
        return;
    }
    const JsonReader r(json);
    value.shippingServiceCode = r.decodeFlexibleStringIfPresent("shippingServiceCode");
    value.shippingCarrierCode = r.decodeFlexibleStringIfPresent("shippingCarrierCode");
    value.freeShipping = r.decodeFlexibleBoolIfPresent("freeShipping");
}

void from_json(const Json& json, EbayFulfillmentPoliciesResponse::EbayShippingOption& value)
{
    // A bare text names the option type alone, leaving the cost type and the services as they
    // were.
    if (!json.is_object()) {
        value.optionType = accountPayloadBareText(json);
        return;
    }
    const JsonReader r(json);
    value.optionType = r.decodeFlexibleStringIfPresent("optionType");
    value.costType = r.decodeFlexibleStringIfPresent("costType");
    value.shippingServices =
        r.decodeArrayOrSingle<EbayFulfillmentPoliciesResponse::EbayShippingOption::EbayShippingService>(
            "shippingServices");
}

void from_json(const Json& json, EbayFulfillmentPoliciesResponse::EbayFulfillmentPolicy& value)
{
    const JsonReader r(json);
    value.fulfillmentPolicyId = r.decodeFlexibleStringIfPresent("fulfillmentPolicyId");
    value.name = r.decodeFlexibleStringIfPresent("name");
    value.description = r.decodeFlexibleStringIfPresent("description");
    value.marketplaceId = r.decodeFlexibleStringIfPresent("marketplaceId");
    // A lone value is accepted as a list of one, so {"name": "X"} and [{"name": "X"}] read alike.
    value.categoryTypes = r.decodeArrayOrSingle<EbayPolicyCategoryType>("categoryTypes");
    value.handlingTime = accountPayloadNestedRecord<EbayPolicyTimeDuration>(json, "handlingTime");
    value.shippingOptions = r.decodeArrayOrSingle<EbayFulfillmentPoliciesResponse::EbayShippingOption>(
        "shippingOptions");
    value.globalShipping = r.decodeFlexibleBoolIfPresent("globalShipping");
    value.freightShipping = r.decodeFlexibleBoolIfPresent("freightShipping");
    value.localPickup = r.decodeFlexibleBoolIfPresent("localPickup");
}

void from_json(const Json& json, EbayFulfillmentPoliciesResponse& value)
{
    // Falls back to an empty list. The outer list is read as a plain vector, without the
    // list-or-single leniency its elements use for their own lists.
    value.fulfillmentPolicies =
        JsonReader(json).value<std::vector<EbayFulfillmentPoliciesResponse::EbayFulfillmentPolicy>>(
            "fulfillmentPolicies", {});
}

void from_json(const Json& json, EbayPaymentPoliciesResponse::EbayPaymentMethod& value)
{
    // A bare value fills both fields, so code that looks at either one finds the method. An object
    // keeps the two apart, and either may be unset.
    if (!json.is_object()) {
        value.paymentMethodType = accountPayloadBareTextOrNumber(json);
        value.paymentMethod = value.paymentMethodType;
        return;
    }
    const JsonReader r(json);
    value.paymentMethodType = r.decodeFlexibleStringIfPresent("paymentMethodType");
    value.paymentMethod = r.decodeFlexibleStringIfPresent("paymentMethod");
}

void from_json(const Json& json, EbayPaymentPoliciesResponse::EbayPaymentPolicy& value)
{
    const JsonReader r(json);
    value.paymentPolicyId = r.decodeFlexibleStringIfPresent("paymentPolicyId");
    value.name = r.decodeFlexibleStringIfPresent("name");
    value.description = r.decodeFlexibleStringIfPresent("description");
    value.marketplaceId = r.decodeFlexibleStringIfPresent("marketplaceId");
    value.categoryTypes = r.decodeArrayOrSingle<EbayPolicyCategoryType>("categoryTypes");
    value.immediatePay = r.decodeFlexibleBoolIfPresent("immediatePay");
    // Entries may mix objects and bare values, since the method reader above takes both.
    value.paymentMethods = r.decodeArrayOrSingle<EbayPaymentPoliciesResponse::EbayPaymentMethod>("paymentMethods");
}

void from_json(const Json& json, EbayPaymentPoliciesResponse& value)
{
    value.paymentPolicies = JsonReader(json).value<std::vector<EbayPaymentPoliciesResponse::EbayPaymentPolicy>>(
        "paymentPolicies", {});
}

void from_json(const Json& json, EbayReturnPoliciesResponse::EbayReturnPolicy& value)
{
    const JsonReader r(json);
    value.returnPolicyId = r.decodeFlexibleStringIfPresent("returnPolicyId");
    value.name = r.decodeFlexibleStringIfPresent("name");
    value.description = r.decodeFlexibleStringIfPresent("description");
    value.marketplaceId = r.decodeFlexibleStringIfPresent("marketplaceId");
    value.categoryTypes = r.decodeArrayOrSingle<EbayPolicyCategoryType>("categoryTypes");
    value.returnsAccepted = r.decodeFlexibleBoolIfPresent("returnsAccepted");
    // Read like the handling time of a fulfillment policy: a period that is no object, or cannot
    // be read, is left unset.
    value.returnPeriod = accountPayloadNestedRecord<EbayPolicyTimeDuration>(json, "returnPeriod");
    value.returnShippingCostPayer = r.decodeFlexibleStringIfPresent("returnShippingCostPayer");
    value.refundMethod = r.decodeFlexibleStringIfPresent("refundMethod");
}

void from_json(const Json& json, EbayReturnPoliciesResponse& value)
{
    value.returnPolicies = JsonReader(json).value<std::vector<EbayReturnPoliciesResponse::EbayReturnPolicy>>(
        "returnPolicies", {});
}

void from_json(const Json& json, EbayStoreCategoriesResponse::EbayStoreCategoryNode& value)
{
    // A node read on its own counts as a root, so it gets the same depth allowance as one in a
    // full response.
    value = decodedStoreCategoryNode(json, 1);
}

void from_json(const Json& json, EbayStoreCategoriesResponse& value)
{
    const JsonReader r(json); // object only
    // Root nodes start at depth 1. If a body held both "storeCategories" and "categories", only
    // the former would be read; with none of the keys the result is an empty list, not an error.
    value.storeCategories = decodedStoreCategoryNodes(r.json(),
                                                      {"storeCategories", "storecategories", "storeCategoryTreeNodes",
                                                       "categories", "categoryTreeNodes"},
                                                      1)
                                .value_or(std::vector<StoreCategoryNode>{});
}

void from_json(const Json& json, EbayInventoryLocationsResponse::EbayInventoryLocationAddress& value)
{
    const JsonReader r(json);
    value.addressLine1 = r.decodeFlexibleStringIfPresent({"addressLine1", "line1"});
    value.addressLine2 = r.decodeFlexibleStringIfPresent({"addressLine2", "line2"});
    value.city = r.decodeFlexibleStringIfPresent("city");
    value.stateOrProvince = r.decodeFlexibleStringIfPresent({"stateOrProvince", "state"});
    value.postalCode = r.decodeFlexibleStringIfPresent({"postalCode", "zipCode"});
    value.country = r.decodeFlexibleStringIfPresent({"country", "countryCode"});
}

void from_json(const Json& json, EbayInventoryLocationsResponse::EbayInventoryLocationDetail& value)
{
    const JsonReader r(json);
    // The address may be nested or lie flat beside it. Both forms are stored separately and not
    // merged here, so a user of this record has to look in both places.
    value.address = accountPayloadNestedRecord<EbayInventoryLocationsResponse::EbayInventoryLocationAddress>(json,
                                                                                                             "address");
    value.city = r.decodeFlexibleStringIfPresent("city");
    value.stateOrProvince = r.decodeFlexibleStringIfPresent({"stateOrProvince", "state"});
    value.postalCode = r.decodeFlexibleStringIfPresent({"postalCode", "zipCode"});
    value.country = r.decodeFlexibleStringIfPresent({"country", "countryCode"});
}

void from_json(const Json& json, EbayInventoryLocationsResponse::EbayInventoryLocation& value)
{
    const JsonReader r(json);
    value.merchantLocationKey = r.decodeFlexibleStringIfPresent({"merchantLocationKey", "locationKey"});
    value.name = r.decodeFlexibleStringIfPresent("name");
    value.merchantLocationStatus = r.decodeFlexibleStringIfPresent({"merchantLocationStatus", "status"});
    value.locationTypes = r.decodeArrayOrSingle<std::string>("locationTypes");
    // Tests whether a list was read at all, not whether it is empty. Only without one does the
    // singular key count: "locationType": "WAREHOUSE" becomes a list holding "WAREHOUSE".
    if (!value.locationTypes) {
        if (auto single = r.decodeFlexibleStringIfPresent("locationType")) value.locationTypes = {{*single}};
    }
    value.location = accountPayloadNestedRecord<EbayInventoryLocationsResponse::EbayInventoryLocationDetail>(
        json, "location");
    // An address directly on the location is kept apart from the one inside "location"; neither
    // overrides the other here.
    value.address = accountPayloadNestedRecord<EbayInventoryLocationsResponse::EbayInventoryLocationAddress>(json,
                                                                                                             "address");
}

void from_json(const Json& json, EbayInventoryLocationsResponse& value)
{
    const JsonReader r(json);
    // The singular "location" is tried last and may hold one object, which becomes a list of one.
    value.locations = r.decodeArrayOrSingle<EbayInventoryLocationsResponse::EbayInventoryLocation>(
                           {"locations", "inventoryLocations", "location"})
                          .value_or(std::vector<EbayInventoryLocationsResponse::EbayInventoryLocation>{});
}

void to_json(Json& json, const EbayCreateInventoryLocationRequest& value)
{
    // The doubled braces matter: the JSON library builds an object only from a list of key-value
    // pairs. With one pair of braces fewer around "address", the value of "location" would become
    // an array of the key and its value. The address carries just the postal code and the country.
    json = Json{{"name", value.name},
                {"location",
                 {{"address",
                   {{"postalCode", value.location.address.postalCode}, {"country", value.location.address.country}}}}},
                {"locationTypes", value.locationTypes},
                {"merchantLocationStatus", value.merchantLocationStatus}};
}

} // namespace quendral
