#include <algorithm>
#include <set>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"

namespace quendral::EbayListingTransportCoordinator {

namespace {

std::string quotedCurrencyAttribute(std::string_view currency)
{
    return " currencyID=\"" + xmlEscaped(currency) + "\"";
}

std::string returnsAcceptedOptionText(bool accepted) { return accepted ? "ReturnsAccepted" : "ReturnsNotAccepted"; }

void appendChildNode(std::vector<TradingXMLNodeSnapshot>& children, std::optional<TradingXMLNodeSnapshot> node)
{
    if (node) children.push_back(std::move(*node));
}

TradingXMLNodeSnapshot shippingServiceOptionNode(const TradingShippingServiceEntry& service, bool international,
                                                 EbayLegacyShippingRateType rateType, std::string_view currency,
                                                 std::int64_t availableQuantity)
{
    const TradingShippingServiceEntry entry = service.normalizedLegacyShippingEntry().value_or(service);
    const std::map<std::string, std::string> currencyAttributes{{"currencyID", std::string(currency)}};
    std::vector<TradingXMLNodeSnapshot> children;
    if (entry.priority)
        appendChildNode(children, tradingChildNode("ShippingServicePriority", std::to_string(*entry.priority)));
    appendChildNode(children, tradingChildNode("ShippingService", text::trimmed(entry.serviceCode)));
    if (rateType == EbayLegacyShippingRateType::flat)
        appendChildNode(children,
                        tradingChildNode("ShippingServiceCost", text::trimmed(entry.cost), currencyAttributes));
    if (availableQuantity >= 2)
        appendChildNode(children, tradingChildNode("ShippingServiceAdditionalCost", text::trimmed(entry.additionalCost),
                                                   currencyAttributes));
    if (!international && rateType == EbayLegacyShippingRateType::flat && entry.freeShipping)
        appendChildNode(children, tradingChildNode("FreeShipping", *entry.freeShipping ? "true" : "false"));
    if (international)
        for (const auto& location : entry.shipToLocations)
            appendChildNode(children, tradingChildNode("ShipToLocation", location));
    return mergedTradingNode(
        {.defaultName = international ? "InternationalShippingServiceOption" : "ShippingServiceOptions",
         .preservedNode = entry.preservedNode,
         .replacingChildNames = shippingServiceManagedChildNames(),
         .replacementChildren = std::move(children)});
}

} // namespace

const std::vector<std::string>& shippingDetailsManagedChildNames()
{
    static const std::vector<std::string> names{"ShippingType",
                                                "ShipToLocations",
                                                "ShipToLocation",
                                                "ExcludeShipToLocation",
                                                "SellerExcludeShipToLocationsPreference",
                                                "ShippingServiceOptions",
                                                "InternationalShippingServiceOption"};
    return names;
}

const std::vector<std::string>& shippingServiceManagedChildNames()
{
    static const std::vector<std::string> names{"ShippingServicePriority",
                                                "ShippingService",
                                                "ShippingServiceCost",
                                                "ShippingServiceAdditionalCost",
                                                "FreeShipping",
                                                "ShippingTimeMin",
                                                "ShippingTimeMax",
                                                "ShippingPackage",
                                                "ShipToLocation"};
    return names;
}

const std::vector<std::string>& returnPolicyManagedChildNames()
{
    static const std::vector<std::string> names{"ReturnsAcceptedOption",
                                                "ReturnsWithinOption",
                                                "ShippingCostPaidByOption",
                                                "RefundOption",
                                                "Description",
                                                "InternationalReturnsAcceptedOption",
                                                "InternationalReturnsWithinOption",
                                                "InternationalShippingCostPaidByOption",
                                                "InternationalRefundOption"};
    return names;
}

std::string fixedPriceItemRequestBody(const RequestBody& body)
{
    std::vector<std::string> deletedFieldLines;
    for (const auto& path : body.deletedFields)
        deletedFieldLines.push_back("  <DeletedField>" + xmlEscaped(path) + "</DeletedField>");
    const std::vector<std::string> pieces{
        R"(<?xml version="1.0" encoding="utf-8"?>)",
        "<" + body.requestName + R"( xmlns="urn:ebay:apis:eBLBaseComponents">)",
        "  <WarningLevel>High</WarningLevel>",
        "  <Item>",
        text::join(body.itemLines, "\n"),
        "  </Item>",
        text::join(deletedFieldLines, "\n"),
        "</" + body.requestName + ">",
    };
    std::vector<std::string> kept;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(kept),
                 [](const std::string& piece) { return !piece.empty(); });
    return text::join(kept, "\n");
}

std::vector<std::string> bestOfferXMLLines(const BestOfferTerms& terms)
{
    if (!terms.bestOfferEnabled) return {};
    const std::string minimum = text::trimmed(terms.minimumBestOfferPrice);
    const std::string autoAccept = text::trimmed(terms.bestOfferAutoAcceptPrice);
    std::vector<std::string> lines{"    <BestOfferDetails>",
                                   std::string("      <BestOfferEnabled>") +
                                       (*terms.bestOfferEnabled ? "true" : "false") + "</BestOfferEnabled>",
                                   "    </BestOfferDetails>"};
    if (minimum.empty() && autoAccept.empty()) return lines;
    lines.push_back("    <ListingDetails>");
    if (!minimum.empty())
        lines.push_back("      <MinimumBestOfferPrice" + quotedCurrencyAttribute(terms.currency) + ">" +
                        xmlEscaped(minimum) + "</MinimumBestOfferPrice>");
    if (!autoAccept.empty())
        lines.push_back("      <BestOfferAutoAcceptPrice" + quotedCurrencyAttribute(terms.currency) + ">" +
                        xmlEscaped(autoAccept) + "</BestOfferAutoAcceptPrice>");
    lines.push_back("    </ListingDetails>");
    return lines;
}

ProductIdentifierPayload resolvedProductIdentifiers(const std::map<std::string, std::vector<std::string>>& aspects,
                                                    std::string_view identifierType, std::string_view identifierValue)
{
    ProductIdentifierPayload payload;
    for (const auto& [name, values] : aspects) {
        const std::string cleanName = text::trimmed(name);
        std::vector<std::string> cleanValues;
        for (const auto& value : values)
            if (std::string clean = text::trimmed(value); !clean.empty()) cleanValues.push_back(std::move(clean));
        if (!cleanName.empty() && !cleanValues.empty()) payload.aspectsByFieldName[cleanName] = std::move(cleanValues);
    }
    // The upload's item specifics already hold it, counted with the others;
    // this adds it only to aspects built without that list. eBay takes a name
    // once whatever its letter case, so an item specific of that name in
    // another case stands for it, as the count judged.
    const std::string_view identifierName = DraftCategoryFieldValueRules::productIdentifierAspectName;
    const bool named = std::any_of(
        payload.aspectsByFieldName.begin(), payload.aspectsByFieldName.end(),
        [&](const auto& entry) { return text::equalsCaseInsensitive(entry.first, identifierName); });
    if (auto value = DraftCategoryFieldValueRules::productIdentifierAspectValue(identifierType, identifierValue);
        value && !named)
        payload.aspectsByFieldName.emplace(std::string(identifierName), std::vector<std::string>{std::move(*value)});
    return payload;
}

std::string tradingConditionDescriptorsXML(const std::vector<EbayDraftUploadConditionDescriptor>& descriptors)
{
    std::vector<std::string> blocks;
    for (const auto& descriptor : descriptors) {
        const std::string id = text::trimmed(descriptor.descriptorID);
        std::vector<std::string> valueIDs;
        for (const auto& valueID : descriptor.valueIDs)
            if (std::string clean = text::trimmed(valueID); !clean.empty()) valueIDs.push_back(std::move(clean));
        const std::string additionalInfo = text::trimmed(descriptor.additionalInfo.value_or(""));
        if (id.empty() || (valueIDs.empty() && additionalInfo.empty())) continue;
        std::vector<std::string> lines{"      <ConditionDescriptor>", "        <Name>" + xmlEscaped(id) + "</Name>"};
        if (!additionalInfo.empty())
            lines.push_back("        <AdditionalInfo>" + xmlEscaped(additionalInfo) + "</AdditionalInfo>");
        for (const auto& valueID : valueIDs) lines.push_back("        <Value>" + xmlEscaped(valueID) + "</Value>");
        lines.push_back("      </ConditionDescriptor>");
        blocks.push_back(text::join(lines, "\n"));
    }
    if (blocks.empty()) return "";
    return "    <ConditionDescriptors>\n" + text::join(blocks, "\n") + "\n    </ConditionDescriptors>";
}

std::vector<std::string> defaultLegacyShippingDetailsXMLLines(const DefaultLegacyShipping& shipping)
{
    const bool calculated = !shipping.freeShipping &&
                            shipping.resolvedShippingRateType == EbayLegacyShippingRateType::calculated;
    std::vector<std::string> lines{
        "    <ShippingDetails>",
        std::string("      <ShippingType>") + (calculated ? "Calculated" : "Flat") + "</ShippingType>",
        "      <ShippingServiceOptions>", "        <ShippingServicePriority>1</ShippingServicePriority>",
        "        <ShippingService>" + xmlEscaped(shipping.shippingServiceCode) + "</ShippingService>"};
    const std::string costStart = "        <ShippingServiceCost" + quotedCurrencyAttribute(shipping.currency) + ">";
    if (shipping.freeShipping) {
        lines.push_back(costStart + "0</ShippingServiceCost>");
        lines.push_back("        <FreeShipping>true</FreeShipping>");
    } else if (!calculated) {
        lines.push_back(costStart + xmlEscaped(shipping.shippingCost) + "</ShippingServiceCost>");
        lines.push_back("        <FreeShipping>false</FreeShipping>");
    }
    lines.push_back("      </ShippingServiceOptions>");
    lines.push_back("    </ShippingDetails>");
    return lines;
}

std::vector<std::string> defaultLegacyReturnPolicyXMLLines(const DefaultLegacyReturns& returns)
{
    std::vector<std::string> lines{"    <ReturnPolicy>", "      <ReturnsAcceptedOption>" +
                                                             returnsAcceptedOptionText(returns.returnsAccepted) +
                                                             "</ReturnsAcceptedOption>"};
    if (returns.returnsAccepted) {
        lines.push_back("      <ReturnsWithinOption>" + xmlEscaped(returns.returnWindow) + "</ReturnsWithinOption>");
        lines.push_back("      <ShippingCostPaidByOption>" + xmlEscaped(returns.returnShippingCostPayer) +
                        "</ShippingCostPaidByOption>");
    }
    lines.push_back("    </ReturnPolicy>");
    return lines;
}

std::vector<std::string> legacyItemShipToLocationXMLLines(const TradingShippingDetailsSnapshot& shippingDetails)
{
    const TradingShippingDetailsSnapshot details = shippingDetails.normalizedLegacyShippingDetails().value_or(
        shippingDetails);
    std::vector<std::string> lines;
    if (!details.hasInternationalShipping()) return lines;
    for (const auto& location : details.shipToLocations)
        lines.push_back("    <ShipToLocations>" + xmlEscaped(location) + "</ShipToLocations>");
    return lines;
}

std::vector<std::string> legacyShippingDetailsXMLLines(const TradingShippingDetailsSnapshot& shippingDetails,
                                                       std::string_view currency, std::int64_t availableQuantity)
{
    const TradingShippingDetailsSnapshot details = shippingDetails.normalizedLegacyShippingDetails().value_or(
        shippingDetails);
    const std::string shippingType = text::trimmed(details.shippingType);
    const bool international = details.hasInternationalShipping();
    const auto configuration = EbayLegacyShippingTypeResolver::configuration(shippingType, international);
    const auto internationalRateType = configuration.internationalRateType.value_or(configuration.domesticRateType);

    std::vector<TradingXMLNodeSnapshot> children;
    appendChildNode(children, tradingChildNode("ShippingType", shippingType));
    for (auto& node : legacyExcludeShipToLocationNodes(details)) children.push_back(std::move(node));
    for (const auto& service : details.domesticServices)
        children.push_back(
            shippingServiceOptionNode(service, false, configuration.domesticRateType, currency, availableQuantity));
    for (const auto& service : details.internationalServices)
        children.push_back(
            shippingServiceOptionNode(service, true, internationalRateType, currency, availableQuantity));
    const auto merged = mergedTradingNode({.defaultName = "ShippingDetails",
                                           .preservedNode = details.preservedNode,
                                           .replacingChildNames = shippingDetailsManagedChildNames(),
                                           .replacementChildren = std::move(children)});
    return tradingXMLLines(merged, 2);
}

std::vector<std::string> legacyReturnPolicyXMLLines(const TradingReturnPolicySnapshot& returnPolicy)
{
    const TradingReturnPolicySnapshot policy = returnPolicy.normalizedTradingReturnPolicy().value_or(returnPolicy);
    std::vector<TradingXMLNodeSnapshot> children;
    if (policy.returnsAccepted) {
        appendChildNode(children,
                        tradingChildNode("ReturnsAcceptedOption", returnsAcceptedOptionText(*policy.returnsAccepted)));
        if (*policy.returnsAccepted) {
            appendChildNode(children, tradingChildNode("ReturnsWithinOption", policy.returnWindow));
            appendChildNode(children, tradingChildNode("ShippingCostPaidByOption", policy.returnShippingCostPayer));
        }
    }
    appendChildNode(children, tradingChildNode("RefundOption", policy.refundOption));
    appendChildNode(children, tradingChildNode("Description", policy.description));
    if (policy.hasSeparateInternationalPolicy()) {
        if (policy.internationalReturnsAccepted) {
            appendChildNode(children,
                            tradingChildNode("InternationalReturnsAcceptedOption",
                                             returnsAcceptedOptionText(*policy.internationalReturnsAccepted)));
            if (*policy.internationalReturnsAccepted) {
                appendChildNode(children,
                                tradingChildNode("InternationalReturnsWithinOption", policy.internationalReturnWindow));
                appendChildNode(children, tradingChildNode("InternationalShippingCostPaidByOption",
                                                           policy.internationalReturnShippingCostPayer));
            }
        }
        appendChildNode(children, tradingChildNode("InternationalRefundOption", policy.internationalRefundOption));
    }
    const auto merged = mergedTradingNode({.defaultName = "ReturnPolicy",
                                           .preservedNode = policy.preservedNode,
                                           .replacingChildNames = returnPolicyManagedChildNames(),
                                           .replacementChildren = std::move(children)});
    return tradingXMLLines(merged, 2);
}

std::vector<std::string> tradingXMLLines(const TradingXMLNodeSnapshot& node, int indentLevel)
{
    const int level = std::max(indentLevel, 0);
    const std::string indent(static_cast<std::size_t>(level) * 2, ' ');
    const std::string name = text::trimmed(node.name);
    if (name.empty()) return {};
    const std::string attributes = tradingXMLAttributesText(node.attributes);
    const std::string nodeText = text::trimmed(node.text);
    if (node.children.empty())
        return {indent + "<" + name + attributes + ">" + xmlEscaped(nodeText) + "</" + name + ">"};
    std::vector<std::string> lines{indent + "<" + name + attributes + ">"};
    if (!nodeText.empty()) lines.push_back(indent + "  " + xmlEscaped(nodeText));
    for (const auto& child : node.children) {
        auto childLines = tradingXMLLines(child, level + 1);
        lines.insert(lines.end(), childLines.begin(), childLines.end());
    }
    lines.push_back(indent + "</" + name + ">");
    return lines;
}

TradingXMLNodeSnapshot mergedTradingNode(const NodeMerge& merge)
{
    const std::optional<TradingXMLNodeSnapshot> base = merge.preservedNode
                                                           ? merge.preservedNode->normalizedTradingXMLNode()
                                                           : std::nullopt;
    std::set<std::string> replaced;
    for (const auto& name : merge.replacingChildNames) replaced.insert(text::lowercased(text::trimmed(name)));

    TradingXMLNodeSnapshot result;
    const std::string baseName = base ? text::trimmed(base->name) : std::string();
    result.name = baseName.empty() ? merge.defaultName : baseName;
    if (base) {
        result.attributes = base->attributes;
        result.text = base->text;
    }
    result.children = merge.replacementChildren;
    if (base)
        for (const auto& child : base->children)
            if (!replaced.contains(text::lowercased(text::trimmed(child.name)))) result.children.push_back(child);
    return result;
}

std::optional<TradingXMLNodeSnapshot> tradingChildNode(std::string_view name, std::string_view nodeText,
                                                       const std::map<std::string, std::string>& attributes)
{
    std::string trimmedName = text::trimmed(name);
    std::string trimmedText = text::trimmed(nodeText);
    if (trimmedName.empty() || trimmedText.empty()) return std::nullopt;
    return TradingXMLNodeSnapshot{
        .name = std::move(trimmedName), .attributes = attributes, .text = std::move(trimmedText), .children = {}};
}

std::vector<TradingXMLNodeSnapshot> legacyExcludeShipToLocationNodes(
    const TradingShippingDetailsSnapshot& shippingDetails)
{
    using EbayLegacyShippingLocationCatalog::Purpose;
    const auto edited = EbayLegacyShippingLocationCatalog::normalizedValues(shippingDetails.excludeShipToLocations,
                                                                            Purpose::exclude);
    const auto exclusionNode = [](std::string value) {
        return TradingXMLNodeSnapshot{
            .name = "ExcludeShipToLocation", .attributes = {}, .text = std::move(value), .children = {}};
    };
    std::vector<TradingXMLNodeSnapshot> nodes;
    const auto preserved = shippingDetails.preservedNode ? shippingDetails.preservedNode->normalizedTradingXMLNode()
                                                         : std::nullopt;
    if (!preserved) {
        // A new listing names only exclusions of its own; with none, eBay applies
        // the seller's account-wide list, which NONE would switch off.
        for (auto value : edited) nodes.push_back(exclusionNode(std::move(value)));
        return nodes;
    }

    // What the editor was shown: the exclusions in force, the seller's
    // account list included while the listing follows it.
    const auto given = preserved->childrenNamed("ExcludeShipToLocation");
    const auto preference = preserved->firstChild("SellerExcludeShipToLocationsPreference");
    std::vector<std::string> givenValues;
    for (const auto& node : given) givenValues.push_back(node.text);
    const auto shown = EbayLegacyShippingLocationCatalog::normalizedValues(givenValues, Purpose::exclude);
    const auto lowered = [](const std::vector<std::string>& values) {
        std::set<std::string> set;
        for (const auto& value : values) set.insert(text::lowercased(value));
        return set;
    };
    if (lowered(edited) == lowered(shown)) {
        // Untouched: eBay gets back exactly what it gave, the preference included.
        nodes = given;
        if (preference) nodes.push_back(*preference);
        return nodes;
    }
    // Edited: the listing's own list from now on, the whole of it, since any
    // exclusion sent replaces the account list. Leaving the element out would
    // keep eBay's old exclusions, so a cleared list is sent as NONE.
    for (auto value : edited) nodes.push_back(exclusionNode(std::move(value)));
    if (nodes.empty())
        nodes.push_back(exclusionNode(std::string(EbayLegacyShippingLocationCatalog::noExclusionsRequestValue)));
    if (preference)
        nodes.push_back(
            {.name = "SellerExcludeShipToLocationsPreference", .attributes = {}, .text = "false", .children = {}});
    return nodes;
}

std::string tradingXMLAttributesText(const std::map<std::string, std::string>& attributes)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, value] : attributes)
        if (std::string trimmedName = text::trimmed(name); !trimmedName.empty())
            pairs.emplace_back(std::move(trimmedName), text::trimmed(value));
    if (pairs.empty()) return "";
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return text::localizedCaseInsensitiveCompare(a.first, b.first) < 0;
    });
    std::vector<std::string> pieces;
    for (const auto& [name, value] : pairs) pieces.push_back(name + "=\"" + xmlEscaped(value) + "\"");
    return " " + text::join(pieces, " ");
}

} // namespace quendral::EbayListingTransportCoordinator
