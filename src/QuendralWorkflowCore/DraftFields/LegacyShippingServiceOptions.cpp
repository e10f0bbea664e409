/*
 * Filters a cached eBay service catalog down to what one shipping row may pick, and translates
 * between service codes and the labels shown for them. The free functions choose services by
 * marketplace, side and rate type; a list of that kind builds the display lookup or drives the
 * clearing of codes it does not hold. The lookup depends on the duplicate counter, which has to
 * see the whole list before the first label is final. Texts are trimmed and compared without
 * regard to case.
 */
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

#include <set>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"

namespace quendral {

// Each service with a code adds one element to labels_, codes_ and names_, so an index found in
// one list names the same service in the others. Skipping a service must skip all three pushes, or
// resolvedCode returns a neighbour's code.
EbayShippingServiceDisplayLookup::EbayShippingServiceDisplayLookup(
    const std::vector<EbayShippingServiceSummary>& services)
{
    // Counted before the loop because the first of two equal labels must already carry its code.
    // Services without a code count too, so a label shared with one of them gets brackets although
    // only one of the pair is listed.
    const auto labelCounts = LegacyShippingServiceOptions::ebayShippingServiceDuplicateLabelCounts(services);
    for (const EbayShippingServiceSummary& service : services) {
        const std::string code = text::trimmed(service.serviceCode);
        if (code.empty()) continue;
        const std::string codeKey = normalizedListingFieldKey(code);
        std::string label = service.displayLabel();
        const auto count = labelCounts.find(normalizedListingFieldKey(label));
        if (count != labelCounts.end() && count->second >= 2) label += " [" + code + "]";
        labels_.push_back(label);
        // Codes that differ only in case share a key, and the later label replaces the earlier one
        // here, while both stay in the lists.
        labelByCodeKey_[codeKey] = label;
        codes_.push_back(code);
        names_.push_back(service.displayName());
    }
}

std::string EbayShippingServiceDisplayLookup::displayLabel(std::string_view code) const
{
    const std::string trimmedCode = text::trimmed(code);
    if (trimmedCode.empty()) return {};
    const auto found = labelByCodeKey_.find(normalizedListingFieldKey(trimmedCode));
    return found == labelByCodeKey_.end() ? trimmedCode : found->second;
}

std::optional<std::string> EbayShippingServiceDisplayLookup::resolvedCode(std::string_view text) const
{
    const std::string trimmedText = text::trimmed(text);
    if (trimmedText.empty()) return std::nullopt;
    // A code, its label, or the service's own name without its carrier
    // ("Next Day" for "UPS Next Day"), each as the seller spells it.
    for (const std::vector<std::string>* listed : {&codes_, &labels_, &names_}) {
        const auto index = sellerSpelledEntryIndex(
            trimmedText,
            {.count = listed->size(), .text = [listed](std::size_t i) -> std::string_view { return (*listed)[i]; }});
        if (index) return codes_[*index];
    }
    // Reached only when the full text matched nothing. "Old name [USPSGround]" is then retried as
    // "USPSGround", through the same three lists.
    if (const auto inner = DraftCategoryFieldValueRules::lastBracketedText(trimmedText)) {
        if (auto code = resolvedCode(*inner)) return code;
    }
    return std::nullopt;
}

namespace LegacyShippingServiceOptions {

namespace {

// Expects marketplaceID already trimmed, as both callers do; a value of spaces would not count as
// blank and would match no real marketplace.
bool catalogServesMarketplace(const EbayShippingServiceCatalogSnapshot& catalog, std::string_view marketplaceID)
{
    return marketplaceID.empty() || text::equalsCaseInsensitive(catalog.marketplaceID, marketplaceID);
}

} // namespace

const std::vector<EbayLegacyTradingOption>& ebayLegacyShippingRateTypeOptionPairs()
{
    // Built once on the first call and kept for the life of the program, so callers may hold the
    // returned reference.
    static const std::vector<EbayLegacyTradingOption> pairs = [] {
        std::vector<EbayLegacyTradingOption> built;
        for (const EbayLegacyShippingRateType rate : allEbayLegacyShippingRateTypes) {
            built.push_back({std::string(rawValue(rate)), std::string(displayLabel(rate))});
        }
        return built;
    }();
    return pairs;
}

const std::vector<EbayLegacyTradingOption>& ebayLegacyReturnWindowOptionPairs()
{
    return EbayLegacyReturnWindowOptionCatalog::activeOptions();
}

std::string ebayLegacyOptionLabel(std::string_view selectedValue, const std::vector<EbayLegacyTradingOption>& options)
{
    const std::string value = text::trimmed(selectedValue);
    if (value.empty()) return {};
    for (const EbayLegacyTradingOption& option : options) {
        if (text::equalsCaseInsensitive(option.value, value)) return option.label;
    }
    return value;
}

std::vector<EbayShippingServiceSummary> ebayLegacyShippingServices(
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog, std::string_view marketplaceID,
    EbayLegacyShippingRateType shippingRateType)
{
    const std::string marketplace = text::trimmed(marketplaceID);
    if (!catalog || !catalogServesMarketplace(*catalog, marketplace)) return {};
    // Calculated is the only rate tested for; every other value takes the flat rate list.
    const auto candidates = shippingRateType == EbayLegacyShippingRateType::calculated
                                ? catalog->domesticCalculatedRateSellableServices()
                                : catalog->domesticFlatRateSellableServices();
    return EbayLegacyShippingServiceSupport::supportedDomesticSelectionServices(candidates, marketplace);
}

std::vector<EbayShippingServiceSummary> ebayLegacyInternationalShippingServices(
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog, std::string_view marketplaceID,
    EbayLegacyShippingRateType shippingRateType)
{
    if (!catalog || !catalogServesMarketplace(*catalog, text::trimmed(marketplaceID))) return {};
    const auto candidates = shippingRateType == EbayLegacyShippingRateType::calculated
                                ? catalog->internationalCalculatedRateSellableServices()
                                : catalog->internationalFlatRateSellableServices();
    return EbayLegacyShippingServiceSupport::supportedInternationalSelectionServices(candidates);
}

void clearInvalidLegacyShippingServiceSelections(TradingShippingDetailsSnapshot& details,
                                                 ActiveLegacyShippingServiceScope scope,
                                                 const std::vector<EbayShippingServiceSummary>& serviceOptions)
{
    std::set<std::string> known;
    for (const auto& option : serviceOptions) known.insert(text::lowercased(text::trimmed(option.serviceCode)));
    // An empty list gives nothing to judge by. Without this return, a catalog that is not there
    // would blank every chosen code.
    if (known.empty()) return;
    for (TradingShippingServiceEntry& entry : LegacyShippingWorkingDetails::services(details, scope)) {
        const std::string code = text::lowercased(text::trimmed(entry.serviceCode));
        // Only the code goes. The row keeps its cost, destinations and place in the list.
        if (!code.empty() && !known.contains(code)) entry.serviceCode.clear();
    }
}

std::unordered_map<std::string, int> ebayShippingServiceDuplicateLabelCounts(
    const std::vector<EbayShippingServiceSummary>& services)
{
    std::unordered_map<std::string, int> counts;
    // A new key starts at 0 before the increment, so two services labelled "USPS Ground" give 2,
    // the count from which the lookup adds brackets.
    for (const auto& service : services) ++counts[normalizedListingFieldKey(service.displayLabel())];
    return counts;
}

} // namespace LegacyShippingServiceOptions
} // namespace quendral
