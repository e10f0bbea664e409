#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"
#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"

namespace quendral::DraftPackageFieldRules {

namespace {

namespace Key = EbayDraftPublishFieldKey;
namespace Units = PackageMeasurementSystemRules;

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

/// A box's amount exactly as typed; 0 for no positive amount ("5." while typing is 5).
Decimal packageBoxAmount(const std::string& text)
{
    std::optional<Decimal> amount = SellerTypedAmount::amount(text);
    if (!amount && text::endsWith(text, ".")) amount = SellerTypedAmount::amount(text.substr(0, text.size() - 1));
    return amount && *amount > Decimal(0) ? *amount : Decimal(0);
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

/// A stored unit as the boxes take it: a unit of the table, as publishing
/// reads the stored text (a blank one is the upload's default), or else the
/// stored word itself, which no box may caption as another unit.
struct StoredPackageUnit {
    const Units::PackageUnit* unit = nullptr;
    std::string word;
};

StoredPackageUnit storedPackageUnit(const ListingEditorSnapshot& snapshot, std::string_view key, Units::UnitKind kind)
{
    const std::string stored = storedPackageFieldValue(snapshot, key).value_or("");
    const std::string code = kind == Units::UnitKind::weight
                                 ? DraftCategoryFieldValueRules::resolvedDraftPackageWeightUnit(stored)
                                 : DraftCategoryFieldValueRules::resolvedDraftPackageDimensionUnit(stored);
    const Units::PackageUnit* unit = Units::packageUnit(code);
    if (unit && unit->kind == kind) return {.unit = unit};
    return {.word = stored};
}

/// The stored weight's unit, while the draft holds a weight.
std::optional<StoredPackageUnit> storedWeightUnit(const ListingEditorSnapshot& snapshot)
{
    if (isBlankPackageField(snapshot, Key::packageWeightValue)) return std::nullopt;
    return storedPackageUnit(snapshot, Key::packageWeightUnit, Units::UnitKind::weight);
}

/// The stored dimensions' unit, while the draft holds a dimension.
std::optional<StoredPackageUnit> storedDimensionUnit(const ListingEditorSnapshot& snapshot)
{
    if (!holdsPackageDimension(snapshot)) return std::nullopt;
    return storedPackageUnit(snapshot, Key::packageDimensionUnit, Units::UnitKind::dimension);
}

WeightDesignation packageWeightDesignationFor(Units::System system)
{
    const Units::SystemUnits& units = Units::systemUnits(system);
    return {std::string(Units::packageUnit(units.weightMajor)->caption),
            std::string(Units::packageUnit(units.weightMinor)->caption), system == Units::System::english};
}

DimensionDesignation packageDimensionDesignationFor(Units::System system)
{
    const Units::PackageUnit& unit = *Units::packageUnit(Units::systemUnits(system).dimension);
    return {std::string(unit.caption), std::string(unit.code)};
}

/// What the two weight boxes are in: the major and minor units of a system,
/// or, for a weight stored in a word no table names, that word in both
/// boxes, which add up as one unit.
struct WeightBoxUnits {
    WeightDesignation designation;
    /// Minor units in one major unit: 16, 1000, or 1 for an unnamed unit.
    int minorPerMajor = 16;
    /// The unit the combined weight is written in.
    std::string totalUnit;
    /// Minor units in one of the stored unit.
    int minorPerStoredUnit = 16;
};

WeightBoxUnits weightBoxUnitsOf(Units::System system, const Units::PackageUnit* stored = nullptr)
{
    const Units::SystemUnits& units = Units::systemUnits(system);
    return {.designation = packageWeightDesignationFor(system),
            .minorPerMajor = units.minorPerMajor,
            .totalUnit = std::string(units.weightMajor),
            .minorPerStoredUnit = stored ? stored->smallestUnits : units.minorPerMajor};
}

// Each part shows in its own stored unit; a part not typed yet takes the
// system of the other (eBay reads both in one system), else the marketplace's.
WeightBoxUnits weightBoxUnits(const ListingEditorSnapshot& snapshot, std::string_view marketplaceID)
{
    if (const auto stored = storedWeightUnit(snapshot)) {
        if (stored->unit) return weightBoxUnitsOf(stored->unit->system, stored->unit);
        return {.designation = {stored->word, stored->word, false},
                .minorPerMajor = 1,
                .totalUnit = stored->word,
                .minorPerStoredUnit = 1};
    }
    if (const auto dimensions = storedDimensionUnit(snapshot); dimensions && dimensions->unit)
        return weightBoxUnitsOf(dimensions->unit->system);
    return weightBoxUnitsOf(Units::marketplaceSystem(marketplaceID));
}

/// The stored combined weight as publishing reads it (the seller's amount
/// reader, so an older "1,5" is one and a half); nothing unless above zero.
std::optional<Decimal> storedPackageCombinedWeight(const ListingEditorSnapshot& snapshot)
{
    const std::optional<Decimal> amount = SellerTypedAmount::amount(
        storedPackageFieldValue(snapshot, Key::packageWeightValue).value_or(""));
    if (!amount || *amount <= Decimal(0)) return std::nullopt;
    return amount;
}

/// The boxes' total in minor units, as the update below counts it.
Decimal packageBoxTotalInMinorUnits(const WeightComponents& boxes, const WeightBoxUnits& units)
{
    return packageBoxAmount(boxes.primary) * Decimal(units.minorPerMajor) + packageBoxAmount(boxes.secondary);
}

/// The combined weight of minor units in the major unit, exactly: ounces
/// and grams typed to two places are a pound's six and a kilogram's five.
std::optional<std::string> combinedWeightText(const Decimal& minorUnits, int minorPerMajor)
{
    try {
        if (minorPerMajor == 1) return minorUnits.toString();
        if (minorPerMajor == 1000) return minorUnits.dividedByPowerOfTen(3).toString();
        return minorUnits.dividedBy(Decimal(minorPerMajor), 8).toString();
    } catch (const DecimalOverflowError&) {
        return std::nullopt;
    }
}

void storePackageWeightFields(ListingEditorSnapshot& snapshot, std::string_view primaryText,
                              std::string_view secondaryText, const WeightBoxUnits& units)
{
    const std::string primary = filteredPackageBoxText(primaryText);
    const std::string secondary = filteredPackageBoxText(secondaryText);
    storeOrRemovePackageField(snapshot, Key::packageWeightPounds, primary);
    storeOrRemovePackageField(snapshot, Key::packageWeightOunces, secondary);

    std::optional<std::string> combined;
    try {
        const Decimal total = packageBoxTotalInMinorUnits({primary, secondary}, units);
        if (total > Decimal(0)) combined = combinedWeightText(total, units.minorPerMajor);
    } catch (const DecimalOverflowError&) {
        combined.reset();
    }
    if (combined) {
        // Every reader takes the combined weight as a plain number, whatever
        // the seller's locale, and it keeps every digit the boxes hold.
        snapshot.fieldValuesByName[std::string(Key::packageWeightValue)] = *combined;
        snapshot.fieldValuesByName[std::string(Key::packageWeightUnit)] = units.totalUnit;
    } else {
        snapshot.fieldValuesByName.erase(std::string(Key::packageWeightValue));
        snapshot.fieldValuesByName.erase(std::string(Key::packageWeightUnit));
    }
}

/// A stored combined weight in the boxes: whole major units, and the minor
/// units left to two places (rounded up, as publishing rounds, so a positive
/// weight never shows as nothing); an unnamed unit all in the first box.
WeightComponents derivedWeightComponents(const Decimal& minorUnits, int minorPerMajor)
{
    const auto text = [](const Decimal& amount) { return amount > Decimal(0) ? amount.toString() : std::string(); };
    const Decimal shown = minorUnits.rounded(2, DecimalRounding::up);
    if (minorPerMajor == 1) return {text(shown), {}};
    const Decimal whole = shown.dividedBy(Decimal(minorPerMajor), 8).rounded(0, DecimalRounding::down);
    const Decimal rest = shown - whole * Decimal(minorPerMajor);
    return {text(whole), text(rest)};
}

} // namespace

WeightDesignation packageWeightDesignationLabels(std::string_view marketplaceID)
{
    return packageWeightDesignationFor(Units::marketplaceSystem(marketplaceID));
}

DimensionDesignation packageDimensionDesignation(std::string_view marketplaceID)
{
    return packageDimensionDesignationFor(Units::marketplaceSystem(marketplaceID));
}

WeightDesignation packageWeightBoxDesignation(const ListingEditorSnapshot& snapshot, std::string_view marketplaceID)
{
    return weightBoxUnits(snapshot, marketplaceID).designation;
}

DimensionDesignation packageDimensionBoxDesignation(const ListingEditorSnapshot& snapshot,
                                                    std::string_view marketplaceID)
{
    // Stored dimensions show in the unit they are stored in, feet and metres
    // too, and a word no table names as that word.
    if (const auto stored = storedDimensionUnit(snapshot)) {
        if (!stored->unit) return {stored->word, stored->word};
        return {std::string(stored->unit->caption), std::string(stored->unit->code)};
    }
    if (const auto weight = storedWeightUnit(snapshot); weight && weight->unit)
        return packageDimensionDesignationFor(weight->unit->system);
    return packageDimensionDesignation(marketplaceID);
}

WeightComponents savedDraftPackageWeightComponents(const ListingEditorSnapshot& snapshot,
                                                   std::string_view marketplaceID)
{
    const WeightBoxUnits units = weightBoxUnits(snapshot, marketplaceID);
    WeightComponents boxes{
        filteredPackageBoxText(storedPackageFieldValue(snapshot, Key::packageWeightPounds).value_or("")),
        filteredPackageBoxText(storedPackageFieldValue(snapshot, Key::packageWeightOunces).value_or("")),
    };
    // Publishing reads the combined weight, never the boxes: one it refuses
    // shows as it stands, marked, over boxes that would say otherwise.
    if (!packageWeightRefusal(snapshot).empty())
        return {.primary = storedPackageFieldValue(snapshot, Key::packageWeightValue).value_or(""),
                .secondary = {},
                .refused = true};
    const bool hasBoxes = !boxes.primary.empty() || !boxes.secondary.empty();
    const std::optional<Decimal> number = storedPackageCombinedWeight(snapshot);
    if (!number) return boxes;
    try {
        const Decimal amount = *number * Decimal(units.minorPerStoredUnit);
        // The boxes as typed while they add up to the weight publishing
        // sends (older files kept four decimals of the major unit); else
        // that weight in the boxes' units.
        Decimal difference = packageBoxTotalInMinorUnits(boxes, units) - amount;
        if (difference.isNegative()) difference = -difference;
        if (hasBoxes && difference <= Decimal(units.minorPerMajor) * Decimal(5).dividedByPowerOfTen(5)) return boxes;
        return derivedWeightComponents(amount, units.minorPerMajor);
    } catch (const DecimalOverflowError&) {
        // Beyond the decimal's range there is no sensible box text.
        return {};
    }
}

void updateSavedDraftPackageWeightFields(ListingEditorSnapshot& snapshot, std::string_view primaryText,
                                         std::string_view secondaryText, std::string_view marketplaceID)
{
    storePackageWeightFields(snapshot, primaryText, secondaryText,
                             weightBoxUnitsOf(Units::marketplaceSystem(marketplaceID)));
}

void setPackageWeightBoxText(ListingEditorSnapshot& snapshot, WeightBox box, std::string_view text,
                             std::string_view marketplaceID)
{
    const WeightBoxUnits units = weightBoxUnits(snapshot, marketplaceID);
    const WeightComponents current = savedDraftPackageWeightComponents(snapshot, marketplaceID);
    const bool primary = box == WeightBox::primary;
    storePackageWeightFields(snapshot, primary ? text : std::string_view(current.primary),
                             primary ? std::string_view(current.secondary) : text, units);
}

std::string packageDimensionValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey)
{
    std::string stored = storedPackageFieldValue(snapshot, fieldKey).value_or("");
    if (isRefusedPackageDimension(snapshot, fieldKey)) return stored;
    return filteredPackageBoxText(stored);
}

bool isRefusedPackageDimension(const ListingEditorSnapshot& snapshot, std::string_view fieldKey)
{
    // Read as the publish reads a dimension: the seller's amount, above zero.
    const std::string stored = storedPackageFieldValue(snapshot, fieldKey).value_or("");
    if (stored.empty()) return false;
    const std::optional<Decimal> amount = SellerTypedAmount::amount(stored);
    return !amount || *amount <= Decimal(0);
}

std::string packageWeightRefusal(const ListingEditorSnapshot& snapshot)
{
    return DraftCategoryFieldValueRules::draftUploadPackageRefusals(
               {.weight = storedPackageFieldValue(snapshot, Key::packageWeightValue).value_or("")})
        .weight;
}

std::string packageDimensionsRefusal(const ListingEditorSnapshot& snapshot)
{
    const std::string_view keys[] = {Key::packageDimensionLength, Key::packageDimensionWidth,
                                     Key::packageDimensionHeight};
    if (std::none_of(std::begin(keys), std::end(keys),
                     [&](std::string_view key) { return isRefusedPackageDimension(snapshot, key); }))
        return {};
    const auto stored = [&](std::string_view key) { return storedPackageFieldValue(snapshot, key).value_or(""); };
    return DraftCategoryFieldValueRules::draftUploadPackageRefusals(
               {.length = stored(keys[0]), .width = stored(keys[1]), .height = stored(keys[2])})
        .dimensions;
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
