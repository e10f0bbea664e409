#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::PackageMeasurementSystemRules {

namespace {

std::string packageMarketplaceID(std::string_view marketplaceID)
{
    const std::string id = text::uppercased(text::trimmed(marketplaceID));
    return id.empty() ? EbayDraftPublishFieldKey::defaultMarketplaceID() : id;
}

/// Canada's sites read both systems; every other site only its own.
bool marketplaceReads(std::string_view marketplaceID, System system)
{
    const std::string id = packageMarketplaceID(marketplaceID);
    if (id == "EBAY_CA" || id == "EBAY_ENCA" || id == "EBAY_FRCA") return true;
    return marketplaceSystem(id) == system;
}

std::string marketplaceName(std::string_view marketplaceID)
{
    const std::string id = packageMarketplaceID(marketplaceID);
    if (const auto marketplace = EbayMarketplace::supported(id)) return "eBay " + marketplace->displayName;
    return "eBay " + id;
}

std::string unitsOf(System system)
{
    return system == System::english ? "pounds, ounces and inches" : "kilograms, grams and centimeters";
}

/// "pounds", "centimeters": the code as a seller reads it.
std::string unitName(std::string_view unitCode)
{
    std::string name = text::lowercased(unitCode);
    if (name == "inch") return "inches";
    if (name == "feet") return name;
    return name + "s";
}

} // namespace

std::optional<System> weightUnitSystem(std::string_view unitCode)
{
    if (unitCode == "POUND" || unitCode == "OUNCE") return System::english;
    if (unitCode == "KILOGRAM" || unitCode == "GRAM") return System::metric;
    return std::nullopt;
}

std::optional<System> dimensionUnitSystem(std::string_view unitCode)
{
    if (unitCode == "INCH" || unitCode == "FEET") return System::english;
    if (unitCode == "CENTIMETER" || unitCode == "METER") return System::metric;
    return std::nullopt;
}

System marketplaceSystem(std::string_view marketplaceID)
{
    const std::string id = packageMarketplaceID(marketplaceID);
    return id == "EBAY_US" || id == "EBAY_MOTORS_US" ? System::english : System::metric;
}

Resolution resolvedPackageSystem(const PackageUnits& units, std::string_view marketplaceID)
{
    std::optional<System> weight;
    std::optional<System> dimensions;
    if (units.hasWeight) {
        weight = weightUnitSystem(units.weightUnit);
        if (!weight)
            return {.refusal = "Package weight unit \"" + units.weightUnit +
                               "\" is not one eBay reads: use pounds and ounces or kilograms and grams."};
    }
    if (units.hasDimensions) {
        dimensions = dimensionUnitSystem(units.dimensionUnit);
        if (!dimensions)
            return {.refusal = "Package dimensions unit \"" + units.dimensionUnit +
                               "\" is not one eBay reads: use inches or centimeters."};
    }
    if (weight && dimensions && *weight != *dimensions)
        return {.refusal = "Package weight is in " + unitName(units.weightUnit) + " but its dimensions are in " +
                           unitName(units.dimensionUnit) +
                           ": eBay reads both in one measurement system, so enter them in the same one."};
    const std::optional<System> system = weight ? weight : dimensions;
    if (!system || marketplaceReads(marketplaceID, *system)) return {.system = system};
    const std::string part = weight ? "Package weight is in " + unitName(units.weightUnit)
                                    : "Package dimensions are in " + unitName(units.dimensionUnit);
    return {.refusal = part + ", but " + marketplaceName(marketplaceID) + " reads packages only in " +
                       unitsOf(marketplaceSystem(marketplaceID)) + ": clear the package boxes and enter them again."};
}

} // namespace quendral::PackageMeasurementSystemRules
