#pragma once
// The parts of an upload that come from a draft's free-form fields: the
// package block read as numbers, the item specifics with the category's
// allowed values, multiple values and length limits applied, the SKU, and the
// file of each draft photo (a path; nothing is opened here). Pure. The
// package and the item specifics refuse with a sentence for the seller
// (OpenAIItemIdentifierError::checkRefused).

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"

namespace quendral {

/// The package texts of a draft as the upload reads them: the package type
/// (a Trading code or free text), the weight and the three dimensions as
/// typed, and the units already mapped to eBay's codes.
struct DraftUploadPackageTexts {
    std::optional<std::string> packageType{};
    std::string weight{};
    std::string weightUnit{};
    std::string length{};
    std::string width{};
    std::string height{};
    std::string dimensionUnit{};

    friend bool operator==(const DraftUploadPackageTexts&, const DraftUploadPackageTexts&) = default;
};

/// The package of a listing; every field optional. Never stored.
struct DraftUploadPackageWeightAndSize {
    std::optional<std::string> packageType{};
    std::optional<double> weightValue{};
    std::optional<std::string> weightUnit{};
    std::optional<double> length{};
    std::optional<double> width{};
    std::optional<double> height{};
    std::optional<std::string> dimensionUnit{};

    friend bool operator==(const DraftUploadPackageWeightAndSize&, const DraftUploadPackageWeightAndSize&) = default;
};

/// What the upload says of a package's weight and of its dimensions, each
/// part judged alone; empty where it takes that part.
struct DraftUploadPackageRefusals {
    std::string weight{};
    std::string dimensions{};

    friend bool operator==(const DraftUploadPackageRefusals&, const DraftUploadPackageRefusals&) = default;
};

namespace DraftCategoryFieldValueRules {

/// The sentences `resolvedDraftPackageWeightAndSize` refuses with, the
/// weight's apart from the dimensions', so that each box shows the upload's
/// own word for its part: the weight "Package weight must be a number
/// greater than zero."; the dimensions "Package dimensions require length,
/// width, and height." while some are given and some not, else "Package
/// dimensions must be numbers greater than zero.".
DraftUploadPackageRefusals draftUploadPackageRefusals(const DraftUploadPackageTexts& texts);

/// The package, or nothing when there is no package code, weight or
/// dimensions. Numbers are read without their commas ("1,250" is 1250) and
/// must be greater than zero; the three dimensions go together. Units are
/// upper-cased and kept only beside a weight or dimensions. Throws with the
/// weight's refusal of `draftUploadPackageRefusals`, else the dimensions'.
std::optional<DraftUploadPackageWeightAndSize> resolvedDraftPackageWeightAndSize(const DraftUploadPackageTexts& texts);

/// Every ordinary, non-blank field of the draft as eBay's item specifics,
/// under the category's spelling of its name: a field the category knows is
/// submitted as the category accepts it (one value per part for a
/// multi-valued aspect); any other field as one value; the product
/// identifier that goes as an item specific with them. Fields whose key is in
/// `excludedNormalizedFieldNames` (those the condition already stands for)
/// are left out. Throws "Value 'X' is not allowed for field 'Y' in this
/// category." (with at most twelve allowed values listed) when the category
/// cannot take a value, and the sentence of the first name, value or count
/// eBay would refuse (DraftItemSpecificLimitRules): nothing is ever cut.
std::map<std::string, std::vector<std::string>> draftUploadAspectValues(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryMetadata,
    const std::set<std::string>& excludedNormalizedFieldNames);

/// The draft's SKU trimmed; "" when blank. A draft without a SKU is never
/// given one, and one past eBay's 50 characters is refused, never cut.
std::string resolvedDraftUploadSKU(const ListingEditorSnapshot& snapshot);

/// The photo's file inside the draft images folder; nothing when its stored
/// name is not one plain file name, which the upload counts as a missing photo.
std::optional<std::filesystem::path> draftImagePath(const std::filesystem::path& draftImagesFolder,
                                                    const SavedDraftImage& image);

} // namespace DraftCategoryFieldValueRules
} // namespace quendral
