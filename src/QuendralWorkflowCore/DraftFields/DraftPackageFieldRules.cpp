#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"

#include <cmath>
#include <optional>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"

namespace quendral::DraftPackageFieldRules {

namespace {

namespace Key = EbayDraftPublishFieldKey;

/// A blank id is a draft begun before a sign-in: it publishes to the default
/// marketplace, so it starts in that marketplace's units.
bool isUSPackageMarketplace(std::string_view marketplaceID)
{
    return PackageMeasurementSystemRules::marketplaceSystem(marketplaceID) ==
           PackageMeasurementSystemRules::System::english;
}

std::string filteredPackageBoxText(std::string_view text)
{
    return DraftFieldInputRules::sanitizedMeasurementInput(text::trimmed(text), 2);
}

std::optional<std::string> storedPackageFieldValue(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    if (found == snapshot.fieldValuesByName.end()) return std::nullopt;
    return text::trimmed(found->second);
}

void storeOrRemovePackageField(ListingEditorSnapshot& snapshot, std::string_view key, const std::string& value)
{
    if (value.empty()) {
        snapshot.fieldValuesByName.erase(std::string(key));
    } else {
        snapshot.fieldValuesByName[std::string(key)] = value;
    }
}

double positivePackageAmount(const std::string& text)
{
    const std::optional<double> number = locale::parseCNumber(text);
    return number && std::isfinite(*number) && *number > 0 ? *number : 0;
}

bool isBlankPackageField(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    return storedPackageFieldValue(snapshot, key).value_or("").empty();
}

bool holdsPackageDimension(const ListingEditorSnapshot& snapshot)
{
    return !isBlankPackageField(snapshot, Key::packageDimensionLength) ||
           !isBlankPackageField(snapshot, Key::packageDimensionWidth) ||
           !isBlankPackageField(snapshot, Key::packageDimensionHeight);
}

WeightDesignation packageWeightDesignationFor(bool imperial)
{
    return imperial ? WeightDesignation{"lbs.", "oz.", true} : WeightDesignation{"kg.", "g.", false};
}

/// The stored unit as publishing reads it: blank is pounds, and anything but
/// kilograms or grams goes to eBay as pounds and ounces.
std::string storedPackageWeightUnit(const ListingEditorSnapshot& snapshot)
{
    return text::uppercased(DraftCategoryFieldValueRules::resolvedDraftPackageWeightUnit(
        storedPackageFieldValue(snapshot, Key::packageWeightUnit).value_or("")));
}

/// The stored dimension unit as publishing reads it (blank is inches).
std::string storedPackageDimensionUnit(const ListingEditorSnapshot& snapshot)
{
    return text::uppercased(DraftCategoryFieldValueRules::resolvedDraftPackageDimensionUnit(
        storedPackageFieldValue(snapshot, Key::packageDimensionUnit).value_or("")));
}

std::optional<bool> storedWeightIsImperial(const ListingEditorSnapshot& snapshot)
{
    if (isBlankPackageField(snapshot, Key::packageWeightValue)) return std::nullopt;
    return PackageMeasurementSystemRules::weightUnitSystem(storedPackageWeightUnit(snapshot)) !=
           PackageMeasurementSystemRules::System::metric;
}

std::optional<bool> storedDimensionsAreImperial(const ListingEditorSnapshot& snapshot)
{
    if (!holdsPackageDimension(snapshot)) return std::nullopt;
    return PackageMeasurementSystemRules::dimensionUnitSystem(storedPackageDimensionUnit(snapshot)) !=
           PackageMeasurementSystemRules::System::metric;
}

/// The stored combined weight as publishing reads it (the seller's amount
/// reader, so an older "1,5" is one and a half); nothing unless above zero.
std::optional<double> storedPackageCombinedWeight(const ListingEditorSnapshot& snapshot)
{
    const std::optional<Decimal> amount = SellerTypedAmount::amount(
        storedPackageFieldValue(snapshot, Key::packageWeightValue).value_or(""));
    if (!amount || *amount <= Decimal(0)) return std::nullopt;
    const double value = amount->toDouble();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

/// How many of the secondary box's unit one stored unit is, within its own
/// system: the boxes never convert between pounds and kilograms.
double packageSecondaryUnitsPerStoredUnit(std::string_view unit)
{
    if (unit == "KILOGRAM") return 1000;
    if (unit == "GRAM" || unit == "OUNCE") return 1;
    return 16;
}

/// The boxes' total in the secondary unit, as the update below counts it.
double packageBoxTotalInSecondaryUnits(const WeightComponents& boxes, bool imperial)
{
    return positivePackageAmount(boxes.primary) * (imperial ? 16 : 1000) + positivePackageAmount(boxes.secondary);
}

void storePackageWeightFields(ListingEditorSnapshot& snapshot, std::string_view primaryText,
                              std::string_view secondaryText, bool imperial)
{
    const std::string primary = filteredPackageBoxText(primaryText);
    const std::string secondary = filteredPackageBoxText(secondaryText);
    storeOrRemovePackageField(snapshot, Key::packageWeightPounds, primary);
    storeOrRemovePackageField(snapshot, Key::packageWeightOunces, secondary);

    const double total = packageBoxTotalInSecondaryUnits({primary, secondary}, imperial);
    std::optional<Decimal> combined;
    if (total > 0) combined = Decimal::fromDouble(imperial ? total * 0.0625 : total / 1000);
    if (combined) {
        // Every reader takes the combined weight as a plain number, whatever
        // the seller's locale.
        snapshot.fieldValuesByName[std::string(Key::packageWeightValue)] = combined->rounded(4).toString();
        snapshot.fieldValuesByName[std::string(Key::packageWeightUnit)] = imperial ? "POUND" : "KILOGRAM";
    } else {
        snapshot.fieldValuesByName.erase(std::string(Key::packageWeightValue));
        snapshot.fieldValuesByName.erase(std::string(Key::packageWeightUnit));
    }
}

} // namespace

WeightDesignation packageWeightDesignationLabels(std::string_view marketplaceID)
{
    return packageWeightDesignationFor(isUSPackageMarketplace(marketplaceID));
}

DimensionDesignation packageDimensionDesignation(std::string_view marketplaceID)
{
    if (isUSPackageMarketplace(marketplaceID)) return {"in.", "INCH"};
    return {"cm.", "CENTIMETER"};
}

// Each part shows in its own stored unit; a part not typed yet takes the
// system of the other (eBay reads both in one system), else the marketplace's.
WeightDesignation packageWeightBoxDesignation(const ListingEditorSnapshot& snapshot, std::string_view marketplaceID)
{
    return packageWeightDesignationFor(storedWeightIsImperial(snapshot).value_or(
        storedDimensionsAreImperial(snapshot).value_or(isUSPackageMarketplace(marketplaceID))));
}

DimensionDesignation packageDimensionBoxDesignation(const ListingEditorSnapshot& snapshot,
                                                    std::string_view marketplaceID)
{
    // Feet and metres show in the boxes as what they are stored in; inches
    // and centimetres are the boxes' own units.
    if (holdsPackageDimension(snapshot)) {
        const std::string unit = storedPackageDimensionUnit(snapshot);
        if (unit == "FEET") return {"ft.", "FEET"};
        if (unit == "METER") return {"m.", "METER"};
    }
    if (storedDimensionsAreImperial(snapshot).value_or(
            storedWeightIsImperial(snapshot).value_or(isUSPackageMarketplace(marketplaceID))))
        return {"in.", "INCH"};
    return {"cm.", "CENTIMETER"};
}

WeightComponents savedDraftPackageWeightComponents(const ListingEditorSnapshot& snapshot,
                                                   std::string_view marketplaceID)
{
    const bool imperial = packageWeightBoxDesignation(snapshot, marketplaceID).usesImperial;
    WeightComponents boxes{
        filteredPackageBoxText(storedPackageFieldValue(snapshot, Key::packageWeightPounds).value_or("")),
        filteredPackageBoxText(storedPackageFieldValue(snapshot, Key::packageWeightOunces).value_or("")),
    };
    const bool hasBoxes = !boxes.primary.empty() || !boxes.secondary.empty();
    const std::optional<double> number = storedPackageCombinedWeight(snapshot);
    if (!number) return hasBoxes ? boxes : WeightComponents{};

    const std::string unit = storedPackageWeightUnit(snapshot);
    const double amount = *number * packageSecondaryUnitsPerStoredUnit(unit);
    // The boxes as typed while they add up to what publishing sends (the
    // combined weight keeps four decimals of its unit); else the weight
    // publishing sends, in its whole ounces or grams.
    if (hasBoxes && std::fabs(packageBoxTotalInSecondaryUnits(boxes, imperial) - amount) <=
                        (imperial ? 16 : 1000) * 0.00005 + 1e-9) {
        return boxes;
    }
    // Beyond a 64-bit count of ounces or grams there is no sensible box text.
    if (!std::isfinite(amount) || amount <= 0 || amount >= 9.0e18) return {};
    const long long smallest = std::llround(amount);
    const long long perWhole = imperial ? 16 : 1000;
    const long long whole = smallest / perWhole;
    const long long rest = smallest % perWhole;
    return {whole >= 1 ? std::to_string(whole) : std::string(), rest >= 1 ? std::to_string(rest) : std::string()};
}

void updateSavedDraftPackageWeightFields(ListingEditorSnapshot& snapshot, std::string_view primaryText,
                                         std::string_view secondaryText, std::string_view marketplaceID)
{
    storePackageWeightFields(snapshot, primaryText, secondaryText,
                             packageWeightDesignationLabels(marketplaceID).usesImperial);
}

void setPackageWeightBoxText(ListingEditorSnapshot& snapshot, WeightBox box, std::string_view text,
                             std::string_view marketplaceID)
{
    const bool imperial = packageWeightBoxDesignation(snapshot, marketplaceID).usesImperial;
    const WeightComponents current = savedDraftPackageWeightComponents(snapshot, marketplaceID);
    const bool primary = box == WeightBox::primary;
    storePackageWeightFields(snapshot, primary ? text : std::string_view(current.primary),
                             primary ? std::string_view(current.secondary) : text, imperial);
}

std::string packageDimensionValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey)
{
    return filteredPackageBoxText(storedPackageFieldValue(snapshot, fieldKey).value_or(""));
}

void setPackageDimensionValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
                              std::string_view marketplaceID)
{
    // The unit the boxes show: the other dimensions keep their size.
    const std::string unit = packageDimensionBoxDesignation(snapshot, marketplaceID).unit;
    const std::string value = filteredPackageBoxText(text);
    storeOrRemovePackageField(snapshot, fieldKey, value);
    if (!value.empty()) snapshot.fieldValuesByName[std::string(Key::packageDimensionUnit)] = unit;
    if (!holdsPackageDimension(snapshot)) snapshot.fieldValuesByName.erase(std::string(Key::packageDimensionUnit));
}

} // namespace quendral::DraftPackageFieldRules
