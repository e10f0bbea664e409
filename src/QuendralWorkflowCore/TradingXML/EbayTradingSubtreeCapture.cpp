#include "QuendralWorkflowCore/TradingXML/EbayTradingSubtreeCapture.h"

#include <set>
#include <utility>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"

namespace quendral {

void TradingXMLNodeCapture::openIfNeeded(const std::string& localName, const XmlAttributes& attributes)
{
    if (stack_.empty() && localName != "ShippingDetails" && localName != "ReturnPolicy") return;
    if (stack_.size() >= static_cast<std::size_t>(TradingXMLNodeSnapshot::maximumDepth)) {
        throw XmlParseError("the " + stack_.front().name + " element nests deeper than " +
                                std::to_string(TradingXMLNodeSnapshot::maximumDepth) + " levels",
                            0, 0);
    }
    TradingXMLNodeCaptureFrame frame;
    frame.name = localName;
    for (const auto& [name, value] : attributes) frame.attributes[name] = value;
    stack_.push_back(std::move(frame));
}

void TradingXMLNodeCapture::addText(std::string_view text)
{
    if (!stack_.empty()) stack_.back().textFragments.emplace_back(text);
}

std::optional<TradingXMLNodeSnapshot> TradingXMLNodeCapture::finishCapturedNodeIfNeeded(std::string_view localName)
{
    if (stack_.empty() || stack_.back().name != localName) return std::nullopt;
    TradingXMLNodeCaptureFrame frame = std::move(stack_.back());
    stack_.pop_back();
    TradingXMLNodeSnapshot node;
    node.name = std::move(frame.name);
    node.attributes = std::move(frame.attributes);
    node.text = text::join(frame.textFragments, "");
    node.children = std::move(frame.children);
    auto normalized = node.normalizedTradingXMLNode();
    if (normalized && !stack_.empty()) stack_.back().children.push_back(*normalized);
    return normalized;
}

namespace EbayTradingSubtreeNormalization {

using EbayCategoryMetadataCoordinator::deduplicatedStringsPreservingOrder;

std::optional<TradingShippingServiceEntry> normalizedShippingServiceEntry(const TradingShippingServiceEntry& entry)
{
    TradingShippingServiceEntry result = entry;
    result.serviceCode = text::trimmed(entry.serviceCode);
    result.cost = text::trimmed(entry.cost);
    result.additionalCost = text::trimmed(entry.additionalCost);
    result.packageType = text::trimmed(entry.packageType);
    result.shipToLocations = deduplicatedStringsPreservingOrder(entry.shipToLocations);
    result.preservedNode = entry.preservedNode ? entry.preservedNode->normalizedTradingXMLNode() : std::nullopt;
    const bool statesNothing = result.serviceCode.empty() && result.cost.empty() && result.additionalCost.empty() &&
                               result.packageType.empty() && result.shipToLocations.empty() && !result.freeShipping &&
                               !result.priority && !result.shippingTimeMin && !result.shippingTimeMax;
    if (statesNothing && !result.preservedNode) return std::nullopt;
    return result;
}

std::optional<TradingShippingDetailsSnapshot> normalizedShippingDetailsSnapshot(
    const TradingShippingDetailsSnapshot& details)
{
    TradingShippingDetailsSnapshot result;
    result.shippingType = text::trimmed(details.shippingType);
    result.shipToLocations = deduplicatedStringsPreservingOrder(details.shipToLocations);
    result.preservedNode = details.preservedNode ? details.preservedNode->normalizedTradingXMLNode() : std::nullopt;

    // A listing that follows the seller's own exclusion list still names the
    // exclusions in force, and the editor shows them: a revision then sends
    // them back with the seller's changes instead of only what was added.
    result.excludeShipToLocations = EbayLegacyShippingLocationCatalog::normalizedValues(
        details.excludeShipToLocations, EbayLegacyShippingLocationCatalog::Purpose::exclude);
    for (const auto& entry : details.domesticServices) {
        if (auto normalized = normalizedShippingServiceEntry(entry)) result.domesticServices.push_back(*normalized);
    }
    for (const auto& entry : details.internationalServices) {
        if (auto normalized = normalizedShippingServiceEntry(entry)) {
            result.internationalServices.push_back(*normalized);
        }
    }
    if (result.shippingType.empty() && result.shipToLocations.empty() && result.excludeShipToLocations.empty() &&
        result.domesticServices.empty() && result.internationalServices.empty() && !result.preservedNode) {
        return std::nullopt;
    }
    return result;
}

std::vector<Url> deduplicatedURLs(const std::vector<Url>& urls)
{
    std::vector<Url> kept;
    std::set<std::string> seen;
    for (const auto& url : urls) {
        if (seen.insert(url.string()).second) kept.push_back(url);
    }
    return kept;
}

} // namespace EbayTradingSubtreeNormalization
} // namespace quendral
