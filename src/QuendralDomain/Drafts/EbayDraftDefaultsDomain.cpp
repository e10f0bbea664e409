#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

const EbayDraftDefaults& EbayDraftDefaults::empty()
{
    static const EbayDraftDefaults value{};
    return value;
}

void to_json(Json& json, const EbayDraftDefaults& value)
{
    json = JsonWriter()
               .set("fulfillmentPolicyID", value.fulfillmentPolicyID)
               .set("paymentPolicyID", value.paymentPolicyID)
               .set("returnPolicyID", value.returnPolicyID)
               .set("merchantLocationKey", value.merchantLocationKey)
               .set("legacyLocationName", value.legacyLocationName)
               .set("legacyPostalCode", value.legacyPostalCode)
               .set("legacyCountry", value.legacyCountry)
               .set("legacyDispatchTimeMax", value.legacyDispatchTimeMax)
               .set("legacyShippingRateType", value.legacyShippingRateType)
               .set("legacyShippingServiceCode", value.legacyShippingServiceCode)
               .set("legacyShippingCost", value.legacyShippingCost)
               .set("legacyFreeShipping", value.legacyFreeShipping)
               .setOptional("legacyShippingDetails", value.legacyShippingDetails)
               .set("legacyReturnsAccepted", value.legacyReturnsAccepted)
               .set("legacyReturnWindow", value.legacyReturnWindow)
               .set("legacyReturnShippingCostPayer", value.legacyReturnShippingCostPayer)
               .take();
}

void from_json(const Json& json, EbayDraftDefaults& value)
{
    // Files from older versions lack some keys: each missing setting is simply empty.
    JsonReader r(json);
    const auto text = [&r](std::string_view key) { return r.value<std::string>(key, std::string()); };
    value.fulfillmentPolicyID = text("fulfillmentPolicyID");
    value.paymentPolicyID = text("paymentPolicyID");
    value.returnPolicyID = text("returnPolicyID");
    value.merchantLocationKey = text("merchantLocationKey");
    value.legacyLocationName = text("legacyLocationName");
    value.legacyPostalCode = text("legacyPostalCode");
    value.legacyCountry = text("legacyCountry");
    value.legacyDispatchTimeMax = text("legacyDispatchTimeMax");
    value.legacyShippingRateType = text("legacyShippingRateType");
    value.legacyShippingServiceCode = text("legacyShippingServiceCode");
    value.legacyShippingCost = text("legacyShippingCost");
    value.legacyFreeShipping = text("legacyFreeShipping");
    value.legacyShippingDetails = r.optional<TradingShippingDetailsSnapshot>("legacyShippingDetails");
    value.legacyReturnsAccepted = text("legacyReturnsAccepted");
    value.legacyReturnWindow = text("legacyReturnWindow");
    value.legacyReturnShippingCostPayer = text("legacyReturnShippingCostPayer");
}

} // namespace quendral
