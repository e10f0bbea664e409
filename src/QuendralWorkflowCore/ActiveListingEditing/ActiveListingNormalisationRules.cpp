// A live listing's location, package and description in the forms a saved
// draft keeps them: reserved location fields and the key of a synced
// inventory location, package values as plain decimal numbers with unit
// codes, and the description as plain text.

#include <cstddef>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingDetailAssembly.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"

namespace quendral::ActiveListingDetailAssembly {

namespace {

// The number a package text starts with ("12 in", "12,5", "1,250.5 cm"), read
// as a seller's typed amount; nothing when the text does not start with one
// or its commas are neither a decimal mark nor grouping.
std::optional<Decimal> leadingActiveListingPackageAmount(std::string_view text)
{
    const std::string trimmed = text::trimmed(text);
    std::size_t end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
    while (end < trimmed.size() &&
           ((trimmed[end] >= '0' && trimmed[end] <= '9') || trimmed[end] == '.' || trimmed[end] == ','))
        ++end;
    std::string number = trimmed.substr(0, end);
    while (!number.empty() && number.back() == ',') number.pop_back();
    if (number.empty()) return std::nullopt;
    return SellerTypedAmount::amount(number);
}

std::string normalizedActiveListingPackageAmountText(const std::optional<Decimal>& amount)
{
    if (!amount || *amount <= Decimal(0)) return {};
    return amount->rounded(4).toString();
}

/// The ways a location's own fields write it as GetItem's location text:
/// its name, its city, and its city with its state ("Springfield, IL",
/// "Springfield IL"), with its postal code or its country after them.
std::vector<std::string> activeListingLocationSpellings(const EbayInventoryLocationSummary& location)
{
    const std::string name = text::trimmed(location.name);
    const std::string city = text::trimmed(location.city);
    const std::string state = text::trimmed(location.stateOrProvince);
    const std::string postalCode = text::trimmed(location.postalCode);
    const std::string country = text::trimmed(location.country);
    std::vector<std::string> spellings = {name, city};
    if (!city.empty() && !state.empty()) {
        for (const std::string& cityAndState : {city + ", " + state, city + " " + state}) {
            spellings.push_back(cityAndState);
            if (!postalCode.empty()) spellings.push_back(cityAndState + " " + postalCode);
            if (!country.empty()) spellings.push_back(cityAndState + ", " + country);
        }
    }
    return spellings;
}

} // namespace

std::optional<EbayInventoryLocationSummary> resolvedActiveListingInventoryLocation(
    const EbayTradingActiveListingDetailSeed& detailSeed, const std::vector<EbayInventoryLocationSummary>& locations)
{
    const std::string postalCode = text::trimmed(detailSeed.postalCode);
    const std::string country = text::trimmed(detailSeed.country);
    if (!postalCode.empty()) {
        for (const EbayInventoryLocationSummary& location : locations) {
            if (!text::equalsCaseInsensitive(text::trimmed(location.postalCode), postalCode)) continue;
            if (!country.empty() && !text::equalsCaseInsensitive(text::trimmed(location.country), country)) continue;
            return location;
        }
    }
    // The location text names a location as the seller spells it; a text
    // that two locations share (one city) names neither, and a part of a
    // location's name or address ("York" of New York) names none.
    std::vector<std::string> spellings;
    std::vector<std::size_t> owners;
    for (std::size_t index = 0; index < locations.size(); ++index) {
        for (std::string& spelling : activeListingLocationSpellings(locations[index])) {
            spellings.push_back(std::move(spelling));
            owners.push_back(index);
        }
    }
    const auto namedIn = [&](const std::optional<std::size_t>& skipped) {
        return sellerSpelledEntryIndex(detailSeed.location,
                                       {.count = spellings.size(), .text = [&](std::size_t i) -> std::string_view {
                                            return skipped && owners[i] == *skipped ? std::string_view() : spellings[i];
                                        }});
    };
    const auto named = namedIn(std::nullopt);
    if (!named || namedIn(owners[*named])) return std::nullopt;
    return locations[owners[*named]];
}

FieldValues activeListingLocationFieldValues(const EbayTradingActiveListingDetailSeed& detailSeed,
                                             EbayDraftPublishStructureMode publishStructureMode,
                                             const std::vector<EbayInventoryLocationSummary>& inventoryLocations)
{
    FieldValues values;
    if (std::string location = text::trimmed(detailSeed.location); !location.empty())
        values.emplace(EbayDraftPublishFieldKey::legacyLocationName, std::move(location));
    if (std::string postalCode = EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(detailSeed.postalCode, 64);
        !postalCode.empty())
        values.emplace(EbayDraftPublishFieldKey::legacyPostalCode, std::move(postalCode));
    if (std::string country = EbayCountryResolver::normalizedCountryCode(detailSeed.country, ""); !country.empty())
        values.emplace(EbayDraftPublishFieldKey::legacyCountry, std::move(country));
    if (publishStructureMode == EbayDraftPublishStructureMode::businessPolicies) {
        if (const auto location = resolvedActiveListingInventoryLocation(detailSeed, inventoryLocations))
            values.emplace(EbayDraftPublishFieldKey::merchantLocationKey, location->merchantLocationKey);
    }
    return values;
}

std::string fallbackActiveListingLocationDisplay(const EbayTradingActiveListingDetailSeed& detailSeed)
{
    std::vector<std::string> postalAndCountry;
    for (const std::string* part : {&detailSeed.postalCode, &detailSeed.country}) {
        if (std::string trimmed = text::trimmed(*part); !trimmed.empty())
            postalAndCountry.push_back(std::move(trimmed));
    }
    std::vector<std::string> parts;
    if (std::string location = text::trimmed(detailSeed.location); !location.empty())
        parts.push_back(std::move(location));
    if (!postalAndCountry.empty()) parts.push_back(text::join(postalAndCountry, " "));
    return text::join(parts, " ");
}

std::string normalizedActiveListingMeasurement(std::string_view text)
{
    return normalizedActiveListingPackageAmountText(leadingActiveListingPackageAmount(text));
}

std::string normalizedActiveListingPackageWeightValue(const EbayTradingActiveListingDetailSeed& detailSeed)
{
    namespace Units = PackageMeasurementSystemRules;
    const auto major = leadingActiveListingPackageAmount(detailSeed.packageWeightMajor);
    const auto minor = leadingActiveListingPackageAmount(detailSeed.packageWeightMinor);
    if (!major && !minor) return {};
    // Minor units are always ounces of a pound or grams of a kilogram: adding
    // them to the major part as they stand would make 1 lb 8 oz nine pounds.
    const std::string unit = normalizedActiveListingPackageWeightUnit(detailSeed);
    const Units::System system = Units::weightUnitSystem(unit).value_or(Units::System::english);
    const Decimal weight = major.value_or(Decimal(0)) +
                           minor.value_or(Decimal(0)).dividedBy(Decimal(Units::systemUnits(system).minorPerMajor), 8);
    // Every digit of the minor part is kept: an ounce is a pound's 0.0625.
    if (weight <= Decimal(0)) return {};
    return weight.rounded(8).toString();
}

std::string normalizedActiveListingPackageWeightUnit(const EbayTradingActiveListingDetailSeed& detailSeed)
{
    namespace Units = PackageMeasurementSystemRules;
    std::optional<Units::System> system;
    for (const std::string* unit : {&detailSeed.packageWeightUnit, &detailSeed.packageWeightMinorUnit}) {
        if (system || text::isBlank(*unit)) continue;
        system = Units::weightUnitSystem(normalizedActiveListingPackageWeightUnit(*unit));
    }
    if (!system && !text::isBlank(detailSeed.packageDimensionUnit))
        system = Units::dimensionUnitSystem(
            normalizedActiveListingPackageDimensionUnit(detailSeed.packageDimensionUnit));
    if (!system) system = Units::systemNamed(detailSeed.packageMeasurementSystem);
    if (!system) return {};
    return std::string(Units::systemUnits(*system).weightMajor);
}

std::string normalizedActiveListingPackageDimensionUnit(const EbayTradingActiveListingDetailSeed& detailSeed)
{
    namespace Units = PackageMeasurementSystemRules;
    const std::string code = normalizedActiveListingPackageDimensionUnit(detailSeed.packageDimensionUnit);
    if (Units::dimensionUnitSystem(code)) return code;
    // MeasurementUnit names a system, whose lengths are inches or centimetres.
    if (const auto system = Units::systemNamed(detailSeed.packageMeasurementSystem))
        return std::string(Units::systemUnits(*system).dimension);
    const bool hasDimension = !text::isBlank(detailSeed.packageLength) || !text::isBlank(detailSeed.packageWidth) ||
                              !text::isBlank(detailSeed.packageHeight);
    const std::string weightUnit = hasDimension ? normalizedActiveListingPackageWeightUnit(detailSeed) : "";
    const auto weightSystem = Units::weightUnitSystem(weightUnit);
    if (!weightSystem) return code;
    return std::string(Units::systemUnits(*weightSystem).dimension);
}

// A blank unit stays blank here: the draft upload's default unit is the
// upload's to apply, not the loaded listing's to claim.
std::string normalizedActiveListingPackageWeightUnit(std::string_view unit)
{
    if (text::isBlank(unit)) return {};
    return DraftCategoryFieldValueRules::resolvedDraftPackageWeightUnit(text::trimmed(unit));
}

// GetItem writes MeasurementUnit's word in the dimensions' place: a system,
// whose lengths are inches or centimetres. A draft's own unit reader takes
// only units.
std::string normalizedActiveListingPackageDimensionUnit(std::string_view unit)
{
    namespace Units = PackageMeasurementSystemRules;
    if (text::isBlank(unit)) return {};
    if (const auto system = Units::systemNamed(unit)) return std::string(Units::systemUnits(*system).dimension);
    return DraftCategoryFieldValueRules::resolvedDraftPackageDimensionUnit(text::trimmed(unit));
}

std::string plainTextFromActiveListingHTML(std::string_view html)
{
    std::string textValue = text::trimmed(html);
    if (textValue.empty()) return {};
    static const Regex lineBreakTag(R"((?i)<br\s*/?>)");
    static const Regex paragraphEnd(R"((?i)</p\s*>)");
    static const Regex anyTag(R"(<[^>]+>)");
    static const Regex manyLineBreaks(R"(\n{3,})");
    textValue = lineBreakTag.replaceAll(textValue, "\n");
    textValue = paragraphEnd.replaceAll(textValue, "\n\n");
    textValue = anyTag.replaceAll(textValue, "");
    // Tags go before entities are decoded, so an escaped tag stays as the
    // characters it stands for; "&amp;" goes first, so a sign encoded twice
    // ("&amp;lt;") ends as the sign.
    textValue = text::replacingAll(textValue, "&nbsp;", " ");
    textValue = text::replacingAll(textValue, "&amp;", "&");
    textValue = text::replacingAll(textValue, "&lt;", "<");
    textValue = text::replacingAll(textValue, "&gt;", ">");
    textValue = text::replacingAll(textValue, "&quot;", "\"");
    textValue = text::replacingAll(textValue, "&#39;", "'");
    textValue = manyLineBreaks.replaceAll(textValue, "\n\n");
    return text::trimmed(textValue);
}

} // namespace quendral::ActiveListingDetailAssembly
