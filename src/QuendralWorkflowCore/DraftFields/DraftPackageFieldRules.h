#pragma once
// The package weight and size boxes of the draft editor. The weight shows in
// two boxes, pounds and ounces or kilograms and grams; the draft keeps both
// boxes' texts and a combined weight with its unit, which is what publishing
// reads. Each dimension is kept as text with one shared unit. A draft that
// holds a weight or a size shows and takes it in its own stored unit, so a
// caption never names a unit the number is not in and one box's edit never
// changes what another means; the marketplace's units serve what the draft
// does not hold yet. The mass update writes weights through the same update.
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

/// ("lbs.", "oz.", imperial) for "EBAY_US" (trimmed, any case) and for a
/// blank id (a draft begun before a sign-in publishes to the default
/// marketplace, the US one); ("kg.", "g.") for any other id.
WeightDesignation packageWeightDesignationLabels(std::string_view marketplaceID);
/// ("in.", "INCH") for "EBAY_US" and a blank id; ("cm.", "CENTIMETER") for any other id.
DimensionDesignation packageDimensionDesignation(std::string_view marketplaceID);

/// The weight boxes' units for this draft: kilograms and grams while it holds
/// a combined weight in kilograms or grams, pounds and ounces while it holds
/// one in any other unit (a weight without a unit is pounds); without a
/// weight, the system of the dimensions it holds, else the marketplace's
/// (eBay reads weight and dimensions in one system).
WeightDesignation packageWeightBoxDesignation(const ListingEditorSnapshot& snapshot, std::string_view marketplaceID);
/// The dimension boxes' unit for this draft: the unit of the dimensions it
/// holds (centimetres, metres or feet as stored, inches for any other or
/// none); without a dimension, the system of its weight, else the
/// marketplace's.
DimensionDesignation packageDimensionBoxDesignation(const ListingEditorSnapshot& snapshot,
                                                    std::string_view marketplaceID);

struct WeightComponents {
    std::string primary;
    std::string secondary;

    friend bool operator==(const WeightComponents&, const WeightComponents&) = default;
};

/// What the two boxes show, in the units of `packageWeightBoxDesignation`:
/// the boxes' stored texts (filtered) while they add up to the combined
/// weight publishing reads, or while there is none; else that weight split
/// into whole pounds and ounces (or kilograms and grams, as publishing sends
/// it), an empty box for a zero part; both empty when the combined weight is
/// no positive amount and no box is stored.
WeightComponents savedDraftPackageWeightComponents(const ListingEditorSnapshot& snapshot,
                                                   std::string_view marketplaceID);

/// Stores both boxes' filtered texts, typed in the marketplace's units (the
/// mass update's captions), and the combined weight, in pounds or kilograms,
/// as a plain number (point, no grouping, at most four decimals: "3.375");
/// without a positive box the combined weight and unit go.
void updateSavedDraftPackageWeightFields(ListingEditorSnapshot& snapshot, std::string_view primaryText,
                                         std::string_view secondaryText, std::string_view marketplaceID);

enum class WeightBox { primary, secondary };
/// One weight box's edit: the text goes in that box and the other box keeps
/// what it shows, both in the draft's units (`packageWeightBoxDesignation`),
/// and the combined weight is written again from the two.
void setPackageWeightBoxText(ListingEditorSnapshot& snapshot, WeightBox box, std::string_view text,
                             std::string_view marketplaceID);

/// The dimension's stored text, trimmed and filtered.
std::string packageDimensionValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey);
/// Stores the filtered text in the draft's dimension unit
/// (`packageDimensionBoxDesignation`), or removes it when empty; the unit
/// goes when no dimension is left.
void setPackageDimensionValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
                              std::string_view marketplaceID);

} // namespace DraftPackageFieldRules
} // namespace quendral
