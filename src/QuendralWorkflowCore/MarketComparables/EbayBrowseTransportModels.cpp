#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportModels.h"

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

std::vector<std::string> browseLeafCategoryIDs(const JsonReader& reader)
{
    if (const Json* list = reader.find("leafCategoryIds"); list && list->is_array()) {
        bool allText = true;
        for (const Json& entry : *list) allText = allText && entry.is_string();
        if (allText) {
            std::vector<std::string> ids;
            for (const Json& entry : *list) {
                std::string id = text::trimmed(entry.get_ref<const std::string&>());
                if (!id.empty()) ids.push_back(std::move(id));
            }
            return ids;
        }
    }
    auto single = reader.decodeFlexibleStringIfPresent("leafCategoryIds");
    if (!single) single = reader.decodeFlexibleStringIfPresent("categoryId");
    if (!single) return {};
    return {text::trimmed(*single)};
}

std::optional<std::string> browseGTINObjectValue(const Json& value)
{
    if (!value.is_object()) return std::nullopt;
    const auto found = value.find("value");
    if (found == value.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::vector<std::string> browseGTINValues(const JsonReader& reader)
{
    if (auto single = reader.decodeFlexibleStringIfPresent("gtin")) return {*single};
    const Json* value = reader.find("gtin");
    if (!value) return {};
    if (value->is_array()) {
        std::vector<std::string> texts;
        bool allText = true;
        for (const Json& entry : *value) {
            if (!entry.is_string()) {
                allText = false;
                break;
            }
            texts.push_back(entry.get<std::string>());
        }
        if (allText) return texts;
    }
    if (auto objectValue = browseGTINObjectValue(*value)) return {*objectValue};
    if (value->is_array()) {
        std::vector<std::string> values;
        for (const Json& entry : *value) {
            auto objectValue = browseGTINObjectValue(entry);
            if (!objectValue) return {};
            values.push_back(std::move(*objectValue));
        }
        return values;
    }
    return {};
}

} // namespace

void from_json(const nlohmann::json& json, EbayBrowseItemSummary::EbayBrowsePrice& value)
{
    const JsonReader reader(json);
    value.value = reader.required<std::string>("value");
    value.currency = reader.required<std::string>("currency");
}

void from_json(const nlohmann::json& json, EbayBrowseItemSummary::EbayBrowseShippingOption& value)
{
    const JsonReader reader(json);
    value.shippingCostType = reader.optional<std::string>("shippingCostType");
    value.shippingCost = reader.optional<EbayBrowseItemSummary::EbayBrowsePrice>("shippingCost");
}

void from_json(const nlohmann::json& json, EbayBrowseItemSummary& value)
{
    const JsonReader reader(json);
    value.itemId = reader.decodeFlexibleStringIfPresent("itemId");
    value.title = reader.decodeFlexibleStringIfPresent("title");
    value.price = reader.optional<EbayBrowseItemSummary::EbayBrowsePrice>("price");
    value.shippingOptions = reader.value<std::vector<EbayBrowseItemSummary::EbayBrowseShippingOption>>(
        "shippingOptions", {});
    value.condition = reader.decodeFlexibleStringIfPresent("condition");
    value.conditionId = reader.decodeFlexibleStringIfPresent("conditionId").value_or("");
    value.epid = reader.decodeFlexibleStringIfPresent("epid").value_or("");
    value.leafCategoryIDs = browseLeafCategoryIDs(reader);
    value.gtinValues = browseGTINValues(reader);
}

void from_json(const nlohmann::json& json, EbayBrowseSearchResponse& value)
{
    const JsonReader reader(json);
    value.total = reader.value<long long>("total", 0);
    value.itemSummaries = reader.value<std::vector<EbayBrowseItemSummary>>("itemSummaries", {});
}

} // namespace quendral
