#pragma once
// The package weight and size boxes of the draft editor. The weight shows in
// two boxes, pounds and ounces on the US marketplace and kilograms and grams
// elsewhere; the draft keeps both boxes' texts and a combined weight with its
// unit, which is what publishing reads. Each dimension is kept as text with
// one shared unit. The mass update writes weights through the same update.
// Pure.

#include <string>
#include <string_view>
#include <utility>

namespace quendral {

struct ListingEditorSnapshot;

namespace DraftPackageFieldRules {

struct WeightDesignation {
    std::string primary;
    std::string secondary;
    bool usesImperial = false;

    friend bool operator==(const WeightDesignation&, const WeightDesignation&) = default;
};

struct DimensionDesignation {
    std::string label;
    std::string unit;

    friend bool operator==(const DimensionDesignation&, const DimensionDesignation&) = default;
};

/// ("lbs.", "oz.", imperial) for "EBAY_US" (trimmed, any case); ("kg.", "g.") for any other id.
WeightDesignation packageWeightDesignationLabels(std::string_view marketplaceID);
/// ("in.", "INCH") for "EBAY_US"; ("cm.", "CENTIMETER") for any other id.
DimensionDesignation packageDimensionDesignation(std::string_view marketplaceID);

struct WeightComponents {
    std::string primary;
    std::string secondary;

    friend bool operator==(const WeightComponents&, const WeightComponents&) = default;
};

/// The two boxes' stored texts (filtered) when either is set; else the
/// combined weight split into whole pounds and ounces (or kilograms and
/// grams), an empty box for a zero part; both empty when the combined weight
/// is no positive plain number.
WeightComponents savedDraftPackageWeightComponents(const ListingEditorSnapshot& snapshot,
                                                   std::string_view marketplaceID);

/// Stores both boxes' filtered texts and the combined weight, in pounds or
/// kilograms, as a plain number (point, no grouping, at most four decimals:
/// "3.375"); without a positive box the combined weight and unit go.
void updateSavedDraftPackageWeightFields(ListingEditorSnapshot& snapshot, std::string_view primaryText,
                                         std::string_view secondaryText, std::string_view marketplaceID);

/// The dimension's stored text, trimmed and filtered.
std::string packageDimensionValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey);
/// Stores the filtered text with the marketplace's unit, or removes it when
/// empty; the unit goes when no dimension is left.
void setPackageDimensionValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
                              std::string_view marketplaceID);

} // namespace DraftPackageFieldRules
} // namespace quendral
