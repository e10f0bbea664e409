#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"

#include <utility>

#include "QuendralFoundation/Json.h"

namespace quendral {

void to_json(nlohmann::json& json, const EbayPricingCompSnapshot& value)
{
    json = JsonWriter()
               .set("itemID", value.itemID)
               .set("title", value.title)
               .set("analyzedPrice", value.analyzedPrice)
               .set("source", value.source)
               .set("pricingBasis", value.pricingBasis)
               .take();
}

void from_json(const nlohmann::json& json, EbayPricingCompSnapshot& value)
{
    const JsonReader r(json);
    value.itemID = r.required<std::string>("itemID");
    value.title = r.required<std::string>("title");
    value.analyzedPrice = r.required<std::string>("analyzedPrice");
    value.source = r.required<std::string>("source");
    value.pricingBasis = r.required<std::string>("pricingBasis");
}

EbayBrowseMarketSnapshot EbayBrowseMarketSnapshot::empty(std::string query)
{
    EbayBrowseMarketSnapshot snapshot;
    snapshot.query = std::move(query);
    return snapshot;
}

} // namespace quendral
