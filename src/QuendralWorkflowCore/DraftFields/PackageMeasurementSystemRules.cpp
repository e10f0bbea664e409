#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"

#include <algorithm>
#include <limits>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"

namespace quendral::PackageMeasurementSystemRules {

namespace {

using DraftCategoryFieldValueRules::normalizedConditionEnumToken;

/// How a country's sellers type a package and what its site reads.
struct CountrySystem {
    std::string_view countryCode;
    System typed;
    bool readsBoth;
};

/// Countries whose site is not Metric only; every other country's is.
constexpr CountrySystem nonMetricCountries[] = {
    {"US", System::english, false},
    {"CA", System::metric, true},
};

/// A blank id is a draft begun before a sign-in: it publishes to the default marketplace.
std::string packageMarketplaceID(std::string_view marketplaceID)
{
    const std::string id = text::uppercased(text::trimmed(marketplaceID));
    return id.empty() ? EbayDraftPublishFieldKey::defaultMarketplaceID() : id;
}

CountrySystem countrySystem(std::string_view marketplaceID)
{
    const std::string country = EbayCountryResolver::defaultCountryCode(std::nullopt,
                                                                        packageMarketplaceID(marketplaceID));
    for (const CountrySystem& known : nonMetricCountries) {
        if (known.countryCode == country) return known;
    }
    return {"", System::metric, false};
}

std::string marketplaceName(std::string_view marketplaceID)
{
    const std::string id = packageMarketplaceID(marketplaceID);
    if (const auto marketplace = EbayMarketplace::supported(id)) return "eBay " + marketplace->displayName;
    return "eBay " + id;
}

/// "pounds", "centimeters": a unit as a sentence names it.
std::string spokenName(std::string_view unitCode)
{
    if (const PackageUnit* unit = packageUnit(unitCode)) return text::lowercased(unit->label);
    return text::lowercased(unitCode);
}

/// "pounds, ounces and inches": the box units of a system.
std::string unitsOf(System system)
{
    const SystemUnits& units = systemUnits(system);
    return spokenName(units.weightMajor) + ", " + spokenName(units.weightMinor) + " and " + spokenName(units.dimension);
}

/// "pounds and ounces or kilograms and grams", "inches or centimeters".
std::string unitChoices(UnitKind kind)
{
    std::vector<std::string> choices;
    for (const System system : {System::english, System::metric}) {
        const SystemUnits& units = systemUnits(system);
        choices.push_back(kind == UnitKind::weight
                              ? spokenName(units.weightMajor) + " and " + spokenName(units.weightMinor)
                              : spokenName(units.dimension));
    }
    return text::join(choices, " or ");
}

const PackageUnit* unitWithToken(std::string_view token, UnitKind kind)
{
    if (token.empty()) return nullptr;
    for (const PackageUnit& unit : packageUnits()) {
        if (unit.kind != kind) continue;
        if (normalizedConditionEnumToken(unit.code) == token || normalizedConditionEnumToken(unit.label) == token)
            return &unit;
        if (std::find(unit.spellings.begin(), unit.spellings.end(), token) != unit.spellings.end()) return &unit;
    }
    return nullptr;
}

std::string weightUnitRefusal(const std::string& unit)
{
    return "Package weight unit \"" + EbayItemSpecificConstraintPolicy::refusalQuote(unit) +
           "\" is not one eBay reads: clear the package weight boxes and enter it in " + unitChoices(UnitKind::weight) +
           ".";
}

std::string dimensionUnitRefusal(const std::string& unit)
{
    return "Package dimensions unit \"" + EbayItemSpecificConstraintPolicy::refusalQuote(unit) +
           "\" is not one eBay reads: clear the package dimension boxes and enter them in " +
           unitChoices(UnitKind::dimension) + ".";
}

} // namespace

const std::vector<PackageUnit>& packageUnits()
{
    using enum UnitKind;
    using enum System;
    static const std::vector<PackageUnit> units = {
        {"POUND", weight, english, "Pounds", "lbs.", 16, {"pound", "lb", "lbs"}},
        {"OUNCE", weight, english, "Ounces", "oz.", 1, {"ounce", "oz", "ozs"}},
        {"KILOGRAM",
         weight,
         metric,
         "Kilograms",
         "kg.",
         1000,
         {"kg", "kgs", "kilo", "kilos", "kilogramme", "kilogrammes"}},
        {"GRAM", weight, metric, "Grams", "g.", 1, {"g", "gr", "grs", "gm", "gms", "gramme", "grammes"}},
        {"INCH", dimension, english, "Inches", "in.", 1, {"in"}},
        {"FEET", dimension, english, "Feet", "ft.", 12, {"ft", "foot"}},
        {"CENTIMETER", dimension, metric, "Centimeters", "cm.", 1, {"cm", "cms", "centimetre", "centimetres"}},
        {"METER", dimension, metric, "Meters", "m.", 100, {"m", "metre", "metres"}},
    };
    return units;
}

const PackageUnit* packageUnit(std::string_view code)
{
    for (const PackageUnit& unit : packageUnits()) {
        if (unit.code == code) return &unit;
    }
    return nullptr;
}

const PackageUnit* packageUnitSpelled(std::string_view text, UnitKind kind)
{
    if (const PackageUnit* unit = unitWithToken(normalizedConditionEnumToken(text), kind)) return unit;
    if (const auto inner = DraftCategoryFieldValueRules::lastBracketedText(text::trimmed(text)))
        return unitWithToken(normalizedConditionEnumToken(*inner), kind);
    return nullptr;
}

const SystemUnits& systemUnits(System system)
{
    static const SystemUnits english{System::english, "English", "POUND", "OUNCE", "INCH", "lbs", "oz", 16};
    static const SystemUnits metric{System::metric, "Metric", "KILOGRAM", "GRAM", "CENTIMETER", "kg", "gr", 1000};
    return system == System::english ? english : metric;
}

std::optional<System> systemNamed(std::string_view word)
{
    const std::string token = normalizedConditionEnumToken(word);
    for (const System system : {System::english, System::metric}) {
        if (normalizedConditionEnumToken(systemUnits(system).measurementUnit) == token) return system;
    }
    return std::nullopt;
}

std::optional<System> weightUnitSystem(std::string_view unitCode)
{
    const PackageUnit* unit = packageUnit(unitCode);
    if (!unit || unit->kind != UnitKind::weight) return std::nullopt;
    return unit->system;
}

std::optional<System> dimensionUnitSystem(std::string_view unitCode)
{
    const PackageUnit* unit = packageUnit(unitCode);
    if (!unit || unit->kind != UnitKind::dimension) return std::nullopt;
    return unit->system;
}

System marketplaceSystem(std::string_view marketplaceID) { return countrySystem(marketplaceID).typed; }

bool marketplaceReads(std::string_view marketplaceID, System system)
{
    const CountrySystem country = countrySystem(marketplaceID);
    return country.readsBoth || country.typed == system;
}

std::optional<SentWeight> sentWeight(const Decimal& weight, std::string_view unitCode)
{
    if (weight <= Decimal(0)) return std::nullopt;
    const PackageUnit* unit = packageUnit(unitCode);
    if (!unit || unit->kind != UnitKind::weight) unit = packageUnit(systemUnits(System::english).weightMajor);
    const SystemUnits& system = systemUnits(unit->system);
    try {
        const Decimal minorUnits = weight * Decimal(unit->smallestUnits);
        const Decimal whole = minorUnits.rounded(0, DecimalRounding::up);
        // Beyond a 64-bit count of ounces or grams no real package goes.
        if (whole >= Decimal(std::numeric_limits<std::int64_t>::max() / 2)) return std::nullopt;
        const std::int64_t count = std::stoll(whole.toString());
        return SentWeight{.system = unit->system,
                          .major = count / system.minorPerMajor,
                          .minor = count % system.minorPerMajor,
                          .roundedUp = whole != minorUnits};
    } catch (const DecimalOverflowError&) {
        return std::nullopt;
    }
}

std::string sentWeightText(const SentWeight& weight)
{
    const bool english = weight.system == System::english;
    std::vector<std::string> parts;
    if (weight.major > 0) parts.push_back(std::to_string(weight.major) + (english ? " lb" : " kg"));
    if (weight.minor > 0 || parts.empty()) parts.push_back(std::to_string(weight.minor) + (english ? " oz" : " g"));
    return text::join(parts, " ");
}

std::string roundedWeightNote(const SentWeight& weight)
{
    const std::string minor = spokenName(systemUnits(weight.system).weightMinor);
    return "Package weight goes to eBay as " + sentWeightText(weight) + ": eBay takes whole " + minor +
           ", so a fraction of one is rounded up.";
}

Resolution resolvedPackageSystem(const PackageUnits& units, std::string_view marketplaceID)
{
    std::optional<System> weight;
    std::optional<System> dimensions;
    if (units.hasWeight) {
        weight = weightUnitSystem(units.weightUnit);
        if (!weight) return {.refusal = weightUnitRefusal(units.weightUnit)};
    }
    if (units.hasDimensions) {
        dimensions = dimensionUnitSystem(units.dimensionUnit);
        if (!dimensions) return {.refusal = dimensionUnitRefusal(units.dimensionUnit)};
    }
    if (weight && dimensions && *weight != *dimensions)
        return {.refusal = "Package weight is in " + spokenName(units.weightUnit) + " but its dimensions are in " +
                           spokenName(units.dimensionUnit) +
                           ": eBay reads both in one measurement system, so enter them in the same one."};
    const std::optional<System> system = weight ? weight : dimensions;
    if (!system || marketplaceReads(marketplaceID, *system)) return {.system = system};
    const std::string part = weight ? "Package weight is in " + spokenName(units.weightUnit)
                                    : "Package dimensions are in " + spokenName(units.dimensionUnit);
    return {.refusal = part + ", but " + marketplaceName(marketplaceID) + " reads packages only in " +
                       unitsOf(marketplaceSystem(marketplaceID)) + ": clear the package boxes and enter them again."};
}

} // namespace quendral::PackageMeasurementSystemRules
