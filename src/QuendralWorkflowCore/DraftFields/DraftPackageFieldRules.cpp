#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"

#include <cmath>
#include <optional>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

namespace quendral::DraftPackageFieldRules {

namespace {

namespace Key = EbayDraftPublishFieldKey;

bool isUSPackageMarketplace(std::string_view marketplaceID)
{
    return text::uppercased(text::trimmed(marketplaceID)) == "EBAY_US";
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

double packageUnitFactor(std::string_view unit, bool imperial)
{
    if (unit == "OUNCE") return imperial ? 1 : 28.349523125;
    if (unit == "POUND") return imperial ? 16 : 453.59237;
    if (unit == "GRAM") return imperial ? 0.03527396195 : 1;
    if (unit == "KILOGRAM") return imperial ? 35.27396195 : 1000;
    return imperial ? 16 : 1000;
}

} // namespace

WeightDesignation packageWeightDesignationLabels(std::string_view marketplaceID)
{
    if (isUSPackageMarketplace(marketplaceID)) return {"lbs.", "oz.", true};
    return {"kg.", "g.", false};
}

DimensionDesignation packageDimensionDesignation(std::string_view marketplaceID)
{
    if (isUSPackageMarketplace(marketplaceID)) return {"in.", "INCH"};
    return {"cm.", "CENTIMETER"};
}

WeightComponents savedDraftPackageWeightComponents(const ListingEditorSnapshot& snapshot,
                                                   std::string_view marketplaceID)
{
    const bool imperial = packageWeightDesignationLabels(marketplaceID).usesImperial;
    WeightComponents boxes{
        filteredPackageBoxText(storedPackageFieldValue(snapshot, Key::packageWeightPounds).value_or("")),
        filteredPackageBoxText(storedPackageFieldValue(snapshot, Key::packageWeightOunces).value_or("")),
    };
    if (!boxes.primary.empty() || !boxes.secondary.empty()) return boxes;

    // The combined weight is a plain number; one written in a locale's style
    // ("1,5") reads as nothing rather than as something else.
    const std::optional<double> number = locale::parseCNumber(
        storedPackageFieldValue(snapshot, Key::packageWeightValue).value_or(""));
    if (!number || !std::isfinite(*number) || *number <= 0) return {};
    const std::string unit = text::uppercased(
        storedPackageFieldValue(snapshot, Key::packageWeightUnit).value_or(std::string(Key::defaultPackageWeightUnit)));
    const double amount = *number * packageUnitFactor(unit, imperial);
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
    const bool imperial = packageWeightDesignationLabels(marketplaceID).usesImperial;
    const std::string primary = filteredPackageBoxText(primaryText);
    const std::string secondary = filteredPackageBoxText(secondaryText);
    storeOrRemovePackageField(snapshot, Key::packageWeightPounds, primary);
    storeOrRemovePackageField(snapshot, Key::packageWeightOunces, secondary);

    const double primaryAmount = positivePackageAmount(primary);
    const double secondaryAmount = positivePackageAmount(secondary);
    std::optional<Decimal> total;
    if (primaryAmount > 0 || secondaryAmount > 0) {
        total = Decimal::fromDouble(imperial ? (primaryAmount * 16 + secondaryAmount) * 0.0625
                                             : (primaryAmount * 1000 + secondaryAmount) / 1000);
    }
    if (total) {
        // Every reader takes the combined weight as a plain number, whatever
        // the seller's locale.
        snapshot.fieldValuesByName[std::string(Key::packageWeightValue)] = total->rounded(4).toString();
        snapshot.fieldValuesByName[std::string(Key::packageWeightUnit)] = imperial ? "POUND" : "KILOGRAM";
    } else {
        snapshot.fieldValuesByName.erase(std::string(Key::packageWeightValue));
        snapshot.fieldValuesByName.erase(std::string(Key::packageWeightUnit));
    }
}

std::string packageDimensionValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey)
{
    return filteredPackageBoxText(storedPackageFieldValue(snapshot, fieldKey).value_or(""));
}

void setPackageDimensionValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
                              std::string_view marketplaceID)
{
    const std::string value = filteredPackageBoxText(text);
    storeOrRemovePackageField(snapshot, fieldKey, value);
    if (!value.empty()) {
        snapshot.fieldValuesByName[std::string(Key::packageDimensionUnit)] =
            packageDimensionDesignation(marketplaceID).unit;
    }
    bool anyDimension = false;
    for (const std::string_view key :
         {Key::packageDimensionLength, Key::packageDimensionWidth, Key::packageDimensionHeight}) {
        anyDimension = anyDimension || !storedPackageFieldValue(snapshot, key).value_or("").empty();
    }
    if (!anyDimension) snapshot.fieldValuesByName.erase(std::string(Key::packageDimensionUnit));
}

} // namespace quendral::DraftPackageFieldRules
