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

/// The captions of the marketplace's system (from its country, the unit
/// table's): ("lbs.", "oz.", imperial) in the United States and for a blank
/// id (a draft begun before a sign-in publishes to the default marketplace,
/// the US one); ("kg.", "g.") anywhere else.
WeightDesignation packageWeightDesignationLabels(std::string_view marketplaceID);
/// ("in.", "INCH") in the United States and for a blank id; ("cm.", "CENTIMETER") anywhere else.
DimensionDesignation packageDimensionDesignation(std::string_view marketplaceID);

/// The weight boxes' units for this draft: the major and minor units of the
/// system its combined weight is stored in (a weight without a unit is
/// pounds), or, for a unit no table names, that stored word in both boxes;
/// without a weight, the system of the dimensions it holds, else the
/// marketplace's (eBay reads weight and dimensions in one system).
WeightDesignation packageWeightBoxDesignation(const ListingEditorSnapshot& snapshot, std::string_view marketplaceID);
/// The dimension boxes' unit for this draft: the unit of the dimensions it
/// holds (inches without a stored unit; a word no table names as that
/// word); without a dimension, the system of its weight, else the
/// marketplace's.
DimensionDesignation packageDimensionBoxDesignation(const ListingEditorSnapshot& snapshot,
                                                    std::string_view marketplaceID);

struct WeightComponents {
    std::string primary;
    std::string secondary;
    /// The stored weight is no positive number ("0", "-1", "abc"): the
    /// first box shows that text as it stands, whatever the boxes hold,
    /// marked with `packageWeightRefusal` until the seller types over it.
    bool refused = false;

    friend bool operator==(const WeightComponents&, const WeightComponents&) = default;
};

/// What the two boxes show, in the units of `packageWeightBoxDesignation`:
/// the boxes' stored texts (filtered) while they add up to the combined
/// weight publishing reads, or while there is none; else that weight split
/// into whole pounds and the ounces left (or kilograms and grams) to two
/// places, rounded up so that a positive weight never shows as nothing, an
/// empty box for a zero part; the stored weight's own text, refused, when it
/// is no positive amount (publishing reads it, not the boxes); both empty
/// when nothing is.
WeightComponents savedDraftPackageWeightComponents(const ListingEditorSnapshot& snapshot,
                                                   std::string_view marketplaceID);

/// Stores both boxes' filtered texts, typed in the marketplace's units (the
/// mass update's captions), and the combined weight, in pounds or kilograms,
/// as a plain number holding every digit of the boxes' total (point, no
/// grouping: 0.5 oz is "0.03125" pounds, so it reads back as 0.5 oz);
/// without a positive box the combined weight and unit go.
void updateSavedDraftPackageWeightFields(ListingEditorSnapshot& snapshot, std::string_view primaryText,
                                         std::string_view secondaryText, std::string_view marketplaceID);

enum class WeightBox { primary, secondary };
/// One weight box's edit: the text goes in that box and the other box keeps
/// what it shows, both in the draft's units (`packageWeightBoxDesignation`),
/// and the combined weight is written again from the two.
void setPackageWeightBoxText(ListingEditorSnapshot& snapshot, WeightBox box, std::string_view text,
                             std::string_view marketplaceID);

/// The dimension's stored text, trimmed and filtered; one the publish refuses
/// (no positive number: "0", "-1", "abc") as it stands, for its box to mark.
std::string packageDimensionValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey);
/// The dimension holds a text the publish refuses (above).
bool isRefusedPackageDimension(const ListingEditorSnapshot& snapshot, std::string_view fieldKey);

/// The note under the weight boxes: what the upload says of the stored
/// weight it refuses, said exactly while `WeightComponents::refused`; empty
/// otherwise.
std::string packageWeightRefusal(const ListingEditorSnapshot& snapshot);
/// The note under the dimension boxes while any of them holds a text the
/// publish refuses (`isRefusedPackageDimension`): what the upload says of
/// the three; empty otherwise.
std::string packageDimensionsRefusal(const ListingEditorSnapshot& snapshot);
/// Stores the filtered text in the draft's dimension unit
/// (`packageDimensionBoxDesignation`), or removes it when empty; the unit
/// goes when no dimension is left.
void setPackageDimensionValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
                              std::string_view marketplaceID);

} // namespace DraftPackageFieldRules
} // namespace quendral
