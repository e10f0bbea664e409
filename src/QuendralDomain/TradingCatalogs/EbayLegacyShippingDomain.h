#pragma once
// The vocabularies of legacy Trading shipping: flat or calculated rates, the
// Trading "ShippingType" that names both sides together, and which shipping
// services a seller may pick in a domestic or an international row.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

struct EbayShippingServiceCatalogSnapshot;
struct EbayShippingServiceSummary;

// ---------------------------------------------------------------------------
// EbayLegacyShippingRateType

enum class EbayLegacyShippingRateType { flat, calculated };

inline constexpr auto ebayLegacyShippingRateTypeTable = makeEnumTable<EbayLegacyShippingRateType>(
    EnumCase<EbayLegacyShippingRateType>{EbayLegacyShippingRateType::flat, "flat"},
    EnumCase<EbayLegacyShippingRateType>{EbayLegacyShippingRateType::calculated, "calculated"});

/// Flat, then calculated: the order editors offer them in.
inline constexpr std::array<EbayLegacyShippingRateType, 2> allEbayLegacyShippingRateTypes =
    ebayLegacyShippingRateTypeTable.allCases();

/// The stored value, "flat" or "calculated".
constexpr std::string_view rawValue(EbayLegacyShippingRateType rateType)
{
    return ebayLegacyShippingRateTypeTable.raw(rateType);
}
/// Exact raw values only: no trimming, no change of case.
constexpr std::optional<EbayLegacyShippingRateType> ebayLegacyShippingRateTypeFromRawValue(std::string_view raw)
{
    return ebayLegacyShippingRateTypeTable.fromRaw(raw);
}
/// "Flat rate" or "Calculated".
std::string_view displayLabel(EbayLegacyShippingRateType rateType);
/// The Trading form, "Flat" or "Calculated".
std::string_view tradingValue(EbayLegacyShippingRateType rateType);

/// A stored rate-type text read leniently: trimmed and lower-cased "flat" or
/// "calculated", anything else `defaultValue`.
EbayLegacyShippingRateType resolvedEbayLegacyShippingRateType(std::string_view value,
                                                              EbayLegacyShippingRateType defaultValue);
/// The raw value of the resolved rate type: always "flat" or "calculated".
std::string normalizedEbayLegacyShippingRateTypeCode(std::string_view value, EbayLegacyShippingRateType defaultValue);

/// Written as the raw value; reading accepts exactly the raw values.
void to_json(nlohmann::json& json, const EbayLegacyShippingRateType& value);
void from_json(const nlohmann::json& json, EbayLegacyShippingRateType& value);

// ---------------------------------------------------------------------------
// Shipping type

/// The rate types of both sides; no international one when the listing does
/// not ship abroad.
struct EbayLegacyShippingTypeConfiguration {
    EbayLegacyShippingRateType domesticRateType = EbayLegacyShippingRateType::flat;
    std::optional<EbayLegacyShippingRateType> internationalRateType;

    /// The Trading "ShippingType" for the pair.
    std::string tradingValue() const;

    friend bool operator==(const EbayLegacyShippingTypeConfiguration&,
                           const EbayLegacyShippingTypeConfiguration&) = default;
};

namespace EbayLegacyShippingTypeResolver {

/// Reads a Trading "ShippingType" (trimmed, any case). The mixed types always
/// set an international rate type; the others only when `hasInternationalServices`.
/// "Free", blank and unknown texts read as flat.
EbayLegacyShippingTypeConfiguration configuration(std::string_view shippingType, bool hasInternationalServices);
std::string tradingValue(EbayLegacyShippingRateType domesticRateType,
                         std::optional<EbayLegacyShippingRateType> internationalRateType);

} // namespace EbayLegacyShippingTypeResolver

// ---------------------------------------------------------------------------
// Selectable services

namespace EbayLegacyShippingServiceSupport {

/// True for eBay's catch-all code "Other" (trimmed, any case).
bool isUnsupportedGenericServiceCode(std::string_view serviceCode);
/// True when the service may not be picked in a domestic row of the marketplace.
bool isUnsupportedMarketplaceDomesticSelectionService(const EbayShippingServiceSummary& service,
                                                      std::string_view marketplaceID);
/// The services of the list a domestic row may pick, in order.
std::vector<EbayShippingServiceSummary> supportedDomesticSelectionServices(
    const std::vector<EbayShippingServiceSummary>& services, std::string_view marketplaceID);
/// Another name of supportedDomesticSelectionServices.
std::vector<EbayShippingServiceSummary> supportedSelectionServices(
    const std::vector<EbayShippingServiceSummary>& services, std::string_view marketplaceID);
/// The catalog's domestic sellable services of the rate type that a domestic row may pick.
std::vector<EbayShippingServiceSummary> supportedDomesticSelectionServices(
    const EbayShippingServiceCatalogSnapshot& catalog, std::string_view marketplaceID,
    EbayLegacyShippingRateType rateType);
/// True for a domestic service and for the international "Other".
bool isUnsupportedMarketplaceInternationalSelectionService(const EbayShippingServiceSummary& service);
std::vector<EbayShippingServiceSummary> supportedInternationalSelectionServices(
    const std::vector<EbayShippingServiceSummary>& services);
/// The catalog's international sellable services of the rate type that an international row may pick.
std::vector<EbayShippingServiceSummary> supportedInternationalSelectionServices(
    const EbayShippingServiceCatalogSnapshot& catalog, EbayLegacyShippingRateType rateType);

} // namespace EbayLegacyShippingServiceSupport

} // namespace quendral
