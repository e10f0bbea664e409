#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::string_view displayLabel(EbayLegacyShippingRateType rateType)
{
    return rateType == EbayLegacyShippingRateType::calculated ? "Calculated" : "Flat rate";
}

std::string_view tradingValue(EbayLegacyShippingRateType rateType)
{
    return rateType == EbayLegacyShippingRateType::calculated ? "Calculated" : "Flat";
}

EbayLegacyShippingRateType resolvedEbayLegacyShippingRateType(std::string_view value,
                                                              EbayLegacyShippingRateType defaultValue)
{
    const std::string normalized = text::lowercased(text::trimmed(value));
    if (normalized == "flat") return EbayLegacyShippingRateType::flat;
    if (normalized == "calculated") return EbayLegacyShippingRateType::calculated;
    return defaultValue;
}

std::string normalizedEbayLegacyShippingRateTypeCode(std::string_view value, EbayLegacyShippingRateType defaultValue)
{
    return std::string(rawValue(resolvedEbayLegacyShippingRateType(value, defaultValue)));
}

QUENDRAL_JSON_ENUM(EbayLegacyShippingRateType, ebayLegacyShippingRateTypeTable)

std::string EbayLegacyShippingTypeConfiguration::tradingValue() const
{
    return EbayLegacyShippingTypeResolver::tradingValue(domesticRateType, internationalRateType);
}

namespace EbayLegacyShippingTypeResolver {

EbayLegacyShippingTypeConfiguration configuration(std::string_view shippingType, bool hasInternationalServices)
{
    using Rate = EbayLegacyShippingRateType;
    const std::string normalized = text::lowercased(text::trimmed(shippingType));
    if (normalized == "calculateddomesticflatinternational") return {Rate::calculated, Rate::flat};
    if (normalized == "flatdomesticcalculatedinternational") return {Rate::flat, Rate::calculated};
    const Rate rate = normalized == "calculated" ? Rate::calculated : Rate::flat;
    return {rate, hasInternationalServices ? std::optional<Rate>(rate) : std::nullopt};
}

std::string tradingValue(EbayLegacyShippingRateType domesticRateType,
                         std::optional<EbayLegacyShippingRateType> internationalRateType)
{
    using Rate = EbayLegacyShippingRateType;
    if (!internationalRateType || *internationalRateType == domesticRateType) {
        return std::string(quendral::tradingValue(domesticRateType));
    }
    return domesticRateType == Rate::flat ? "FlatDomesticCalculatedInternational"
                                          : "CalculatedDomesticFlatInternational";
}

} // namespace EbayLegacyShippingTypeResolver

namespace EbayLegacyShippingServiceSupport {

namespace {

constexpr std::string_view genericServiceCode = "Other";
constexpr std::string_view usMarketplaceID = "EBAY_US";

/// Case-folded, so that membership ignores case.
const std::set<std::string>& ebayUSUnsupportedSelectionServiceCodes()
{
    static const std::set<std::string> codes = [] {
        std::set<std::string> folded;
        for (std::string_view code :
             {"EconomyShippingFromOutsideUS", "ExpeditedShippingFromOutsideUS", "ePacketChina", "ePacketHongKong",
              "US_EconomySppedPAK", "US_ExpeditedSppedPAK", "US_ExpressSpeedPAK", "US_FedExIntlEconomy",
              "US_MailServiceFromIndia", "US_speedpakInternationalStandardImport", "US_StandardSppedPAK"}) {
            folded.insert(text::folded(code, true, false));
        }
        return folded;
    }();
    return codes;
}

constexpr std::array<std::string_view, 11> ebayUSUnsupportedSelectionServicePrefixes = {
    "US_DGMSmartMailExpedited",
    "US_DGMSmartMailGround",
    "US_DHLGlobalMailParcelDirect",
    "US_EconomyShippingFrom",
    "US_ExpeditedShippingFrom",
    "US_StandardShippingFrom",
    "US_UPSSurePostFrom",
    "US_UPSWorldwide",
    "USPSExpressMailInternational",
    "USPSFirstClassMailInternational",
    "USPSPriorityMailInternational",
};

constexpr std::array<std::string_view, 7> unsupportedDomesticSelectionFragments = {
    "international", "intl", "speedpak", "epacket", "fromoutsideus", "fromabroad", "worldwide",
};

std::string normalizedServiceCode(std::string_view serviceCode)
{
    std::string code = text::trimmed(serviceCode);
    std::erase_if(code, [](char c) { return c == '/' || c == '-' || c == '_'; });
    return text::lowercased(code);
}

bool isUSUnsupportedDomesticCode(std::string_view serviceCode)
{
    if (ebayUSUnsupportedSelectionServiceCodes().count(text::folded(serviceCode, true, false))) return true;
    return std::any_of(ebayUSUnsupportedSelectionServicePrefixes.begin(),
                       ebayUSUnsupportedSelectionServicePrefixes.end(),
                       [&](std::string_view prefix) { return text::startsWithCaseInsensitive(serviceCode, prefix); });
}

template <class Predicate>
std::vector<EbayShippingServiceSummary> keeping(const std::vector<EbayShippingServiceSummary>& services, Predicate keep)
{
    std::vector<EbayShippingServiceSummary> kept;
    std::copy_if(services.begin(), services.end(), std::back_inserter(kept), keep);
    return kept;
}

} // namespace

bool isUnsupportedGenericServiceCode(std::string_view serviceCode)
{
    return text::equalsCaseInsensitive(text::trimmed(serviceCode), genericServiceCode);
}

bool isUnsupportedMarketplaceDomesticSelectionService(const EbayShippingServiceSummary& service,
                                                      std::string_view marketplaceID)
{
    if (service.isInternational) return true;
    if (isUnsupportedGenericServiceCode(service.serviceCode)) return true;
    if (text::uppercased(text::trimmed(marketplaceID)) == usMarketplaceID &&
        isUSUnsupportedDomesticCode(service.serviceCode)) {
        return true;
    }
    const std::string normalized = normalizedServiceCode(service.serviceCode);
    return std::any_of(unsupportedDomesticSelectionFragments.begin(), unsupportedDomesticSelectionFragments.end(),
                       [&](std::string_view fragment) { return text::contains(normalized, fragment); });
}

std::vector<EbayShippingServiceSummary> supportedDomesticSelectionServices(
    const std::vector<EbayShippingServiceSummary>& services, std::string_view marketplaceID)
{
    return keeping(services, [&](const EbayShippingServiceSummary& service) {
        return !isUnsupportedMarketplaceDomesticSelectionService(service, marketplaceID);
    });
}

std::vector<EbayShippingServiceSummary> supportedSelectionServices(
    const std::vector<EbayShippingServiceSummary>& services, std::string_view marketplaceID)
{
    return supportedDomesticSelectionServices(services, marketplaceID);
}

std::vector<EbayShippingServiceSummary> supportedDomesticSelectionServices(
    const EbayShippingServiceCatalogSnapshot& catalog, std::string_view marketplaceID,
    EbayLegacyShippingRateType rateType)
{
    return supportedDomesticSelectionServices(rateType == EbayLegacyShippingRateType::flat
                                                  ? catalog.domesticFlatRateSellableServices()
                                                  : catalog.domesticCalculatedRateSellableServices(),
                                              marketplaceID);
}

bool isUnsupportedMarketplaceInternationalSelectionService(const EbayShippingServiceSummary& service)
{
    if (!service.isInternational) return true;
    return isUnsupportedGenericServiceCode(service.serviceCode);
}

std::vector<EbayShippingServiceSummary> supportedInternationalSelectionServices(
    const std::vector<EbayShippingServiceSummary>& services)
{
    return keeping(services, [](const EbayShippingServiceSummary& service) {
        return !isUnsupportedMarketplaceInternationalSelectionService(service);
    });
}

std::vector<EbayShippingServiceSummary> supportedInternationalSelectionServices(
    const EbayShippingServiceCatalogSnapshot& catalog, EbayLegacyShippingRateType rateType)
{
    return supportedInternationalSelectionServices(rateType == EbayLegacyShippingRateType::flat
                                                       ? catalog.internationalFlatRateSellableServices()
                                                       : catalog.internationalCalculatedRateSellableServices());
}

} // namespace EbayLegacyShippingServiceSupport

} // namespace quendral
