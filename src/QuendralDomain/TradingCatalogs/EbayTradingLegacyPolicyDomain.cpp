#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

// ---------------------------------------------------------------------------
// TradingXMLNodeSnapshot

std::optional<TradingXMLNodeSnapshot> TradingXMLNodeSnapshot::normalizedTradingXMLNode() const
{
    TradingXMLNodeSnapshot result;
    result.name = text::trimmed(name);
    result.text = text::trimmed(text);
    // Walking the sorted map makes the survivor of two names that trim alike
    // the same on every run: the later name in sort order wins.
    for (const auto& [attributeName, attributeValue] : attributes) {
        std::string trimmedName = text::trimmed(attributeName);
        if (trimmedName.empty()) continue;
        result.attributes[std::move(trimmedName)] = text::trimmed(attributeValue);
    }
    for (const auto& child : children) {
        if (auto normalized = child.normalizedTradingXMLNode()) result.children.push_back(std::move(*normalized));
    }
    if (result.name.empty() && result.text.empty() && result.attributes.empty() && result.children.empty()) {
        return std::nullopt;
    }
    return result;
}

std::optional<TradingXMLNodeSnapshot> TradingXMLNodeSnapshot::firstChild(std::string_view requested) const
{
    const std::string wanted = text::trimmed(requested);
    if (wanted.empty()) return std::nullopt;
    for (const auto& child : children) {
        if (text::equalsCaseInsensitive(child.name, wanted)) return child;
    }
    return std::nullopt;
}

std::vector<TradingXMLNodeSnapshot> TradingXMLNodeSnapshot::childrenNamed(std::string_view requested) const
{
    std::vector<TradingXMLNodeSnapshot> matches;
    const std::string wanted = text::trimmed(requested);
    if (wanted.empty()) return matches;
    for (const auto& child : children) {
        if (text::equalsCaseInsensitive(child.name, wanted)) matches.push_back(child);
    }
    return matches;
}

void to_json(nlohmann::json& json, const TradingXMLNodeSnapshot& value)
{
    json = JsonWriter()
               .set("name", value.name)
               .set("attributes", value.attributes)
               .set("text", value.text)
               .set("children", value.children)
               .take();
}

namespace {

// Recursion bounded by TradingXMLNodeSnapshot::maximumDepth, whatever the file holds.
void readTradingXMLNode(const nlohmann::json& json, TradingXMLNodeSnapshot& value, int depth)
{
    JsonReader r(json);
    value.name = r.required<std::string>("name");
    value.attributes = r.required<std::map<std::string, std::string>>("attributes");
    value.text = r.required<std::string>("text");
    // Looked at in place: a copy of a deeply nested value would itself recurse once per level.
    const Json* children = r.find("children");
    if (!children) throw JsonReadError("missing key \"children\"");
    if (!children->is_array()) {
        throw JsonReadError(std::string("key \"children\": expected an array, found ") + children->type_name());
    }
    if (!children->empty() && depth >= TradingXMLNodeSnapshot::maximumDepth) {
        throw JsonReadError("key \"children\": nested deeper than " +
                            std::to_string(TradingXMLNodeSnapshot::maximumDepth) + " levels");
    }
    value.children.clear();
    value.children.reserve(children->size());
    for (const Json& child : *children) readTradingXMLNode(child, value.children.emplace_back(), depth + 1);
}

} // namespace

void from_json(const nlohmann::json& json, TradingXMLNodeSnapshot& value) { readTradingXMLNode(json, value, 1); }

// ---------------------------------------------------------------------------
// TradingReturnPolicySnapshot

bool TradingReturnPolicySnapshot::hasSeparateInternationalPolicy() const
{
    return usesSeparateInternationalPolicy.value_or(false) || internationalReturnsAccepted.has_value() ||
           !text::isBlank(internationalReturnWindow) || !text::isBlank(internationalReturnShippingCostPayer) ||
           !text::isBlank(internationalRefundOption);
}

std::optional<TradingReturnPolicySnapshot> TradingReturnPolicySnapshot::normalizedTradingReturnPolicy() const
{
    TradingReturnPolicySnapshot result;
    result.returnsAccepted = returnsAccepted;
    result.returnWindow = text::trimmed(returnWindow);
    result.returnShippingCostPayer = text::trimmed(returnShippingCostPayer);
    result.refundOption = text::trimmed(refundOption);
    result.description = text::trimmed(description);
    if (preservedNode) result.preservedNode = preservedNode->normalizedTradingXMLNode();

    const bool international = hasSeparateInternationalPolicy();
    if (!result.returnsAccepted && result.returnWindow.empty() && result.returnShippingCostPayer.empty() &&
        result.refundOption.empty() && result.description.empty() && !international && !result.preservedNode) {
        return std::nullopt;
    }

    // A normalised policy always states the flag, so that a policy switched
    // off in the editor reads back as off.
    result.usesSeparateInternationalPolicy = international;
    if (international) {
        result.internationalReturnsAccepted = internationalReturnsAccepted;
        result.internationalReturnWindow = text::trimmed(internationalReturnWindow);
        result.internationalReturnShippingCostPayer = text::trimmed(internationalReturnShippingCostPayer);
        result.internationalRefundOption = text::trimmed(internationalRefundOption);
    }
    return result;
}

void to_json(nlohmann::json& json, const TradingReturnPolicySnapshot& value)
{
    json = JsonWriter()
               .setOptional("returnsAccepted", value.returnsAccepted)
               .set("returnWindow", value.returnWindow)
               .set("returnShippingCostPayer", value.returnShippingCostPayer)
               .set("refundOption", value.refundOption)
               .set("description", value.description)
               .setOptional("usesSeparateInternationalPolicy", value.usesSeparateInternationalPolicy)
               .setOptional("internationalReturnsAccepted", value.internationalReturnsAccepted)
               .set("internationalReturnWindow", value.internationalReturnWindow)
               .set("internationalReturnShippingCostPayer", value.internationalReturnShippingCostPayer)
               .set("internationalRefundOption", value.internationalRefundOption)
               .setOptional("preservedNode", value.preservedNode)
               .take();
}

void from_json(const nlohmann::json& json, TradingReturnPolicySnapshot& value)
{
    JsonReader r(json);
    value.returnsAccepted = r.optional<bool>("returnsAccepted");
    value.returnWindow = r.required<std::string>("returnWindow");
    value.returnShippingCostPayer = r.required<std::string>("returnShippingCostPayer");
    value.refundOption = r.required<std::string>("refundOption");
    value.description = r.required<std::string>("description");
    value.usesSeparateInternationalPolicy = r.optional<bool>("usesSeparateInternationalPolicy");
    value.internationalReturnsAccepted = r.optional<bool>("internationalReturnsAccepted");
    value.internationalReturnWindow = r.required<std::string>("internationalReturnWindow");
    value.internationalReturnShippingCostPayer = r.required<std::string>("internationalReturnShippingCostPayer");
    value.internationalRefundOption = r.required<std::string>("internationalRefundOption");
    value.preservedNode = r.optional<TradingXMLNodeSnapshot>("preservedNode");
}

} // namespace quendral
