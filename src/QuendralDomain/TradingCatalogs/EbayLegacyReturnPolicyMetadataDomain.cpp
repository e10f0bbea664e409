#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

void to_json(nlohmann::json& json, const EbayLegacyReturnPolicyRuleSet& value)
{
    json = JsonWriter()
               .set("returnsAcceptedEnabled", value.returnsAcceptedEnabled)
               .set("refundOptions", value.refundOptions)
               .set("returnWindows", value.returnWindows)
               .set("shippingCostPayers", value.shippingCostPayers)
               .set("descriptionEnabled", value.descriptionEnabled)
               .take();
}

void from_json(const nlohmann::json& json, EbayLegacyReturnPolicyRuleSet& value)
{
    JsonReader r(json);
    value.returnsAcceptedEnabled = r.required<bool>("returnsAcceptedEnabled");
    value.refundOptions = r.required<std::vector<std::string>>("refundOptions");
    value.returnWindows = r.required<std::vector<std::string>>("returnWindows");
    value.shippingCostPayers = r.required<std::vector<std::string>>("shippingCostPayers");
    value.descriptionEnabled = r.required<bool>("descriptionEnabled");
}

void to_json(nlohmann::json& json, const EbayLegacyReturnPolicyCategoryPolicy& value)
{
    json = JsonWriter()
               .set("marketplaceID", value.marketplaceID)
               .set("categoryID", value.categoryID)
               .set("returnPolicyRequired", value.returnPolicyRequired)
               .set("domestic", value.domestic)
               .set("international", value.international)
               .setDate("syncedAt", value.syncedAt)
               .take();
}

void from_json(const nlohmann::json& json, EbayLegacyReturnPolicyCategoryPolicy& value)
{
    JsonReader r(json);
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryID = r.required<std::string>("categoryID");
    value.returnPolicyRequired = r.required<bool>("returnPolicyRequired");
    value.domestic = r.required<EbayLegacyReturnPolicyRuleSet>("domestic");
    value.international = r.required<EbayLegacyReturnPolicyRuleSet>("international");
    value.syncedAt = r.requiredDate("syncedAt");
}

namespace EbayLegacyReturnPolicyOptionResolver {

std::string refundOptionLabel(std::string_view value)
{
    std::string trimmed = text::trimmed(value);
    const std::string key = text::lowercased(trimmed);
    if (key == "moneyback") return "Money back";
    if (key == "moneybackorreplacement") return "Money back or replacement";
    return trimmed;
}

} // namespace EbayLegacyReturnPolicyOptionResolver

} // namespace quendral
