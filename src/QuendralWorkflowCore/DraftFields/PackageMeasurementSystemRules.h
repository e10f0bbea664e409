#pragma once
// The one measurement system a package goes to eBay in. eBay reads WeightMajor,
// WeightMinor and the dimensions in the system of MeasurementUnit, else in the
// site's own; it ignores the unit attributes of a request, and most sites take
// only their own system (the US site English, the UK and Australian sites
// Metric; Canada either). So weight and dimensions travel in one system, which
// the request names, and a package the site would misread is refused with the
// unit named instead of sent. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace quendral::PackageMeasurementSystemRules {

enum class System { english, metric };

/// POUND and OUNCE are English, KILOGRAM and GRAM Metric; nothing for any other code.
std::optional<System> weightUnitSystem(std::string_view unitCode);
/// INCH and FEET are English, CENTIMETER and METER Metric; nothing for any other code.
std::optional<System> dimensionUnitSystem(std::string_view unitCode);
/// The system a marketplace's sellers type packages in: English on EBAY_US and
/// on a blank id (a draft begun before a sign-in publishes to the default
/// marketplace, the US one), Metric on every other marketplace.
System marketplaceSystem(std::string_view marketplaceID);

/// A package's units as publishing reads them (eBay codes, upper case), and
/// which of the two parts it carries.
struct PackageUnits {
    bool hasWeight = false;
    std::string weightUnit;
    bool hasDimensions = false;
    std::string dimensionUnit;
};

/// The system the package goes in on the marketplace, or the whole sentence
/// that refuses it: a unit that is no eBay code, weight and dimensions in two
/// systems, or a system the marketplace's site does not read. Nothing to send
/// gives neither.
struct Resolution {
    std::optional<System> system;
    std::string refusal;
};
Resolution resolvedPackageSystem(const PackageUnits& units, std::string_view marketplaceID);

} // namespace quendral::PackageMeasurementSystemRules
