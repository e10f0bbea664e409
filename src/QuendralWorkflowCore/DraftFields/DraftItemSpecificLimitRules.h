#pragma once
// The item specifics a draft's upload would send, as one list built here
// once (the product identifier that goes as an item specific included), and
// what eBay would refuse of them as they stand: a name or a value longer than
// it takes, one name given twice, or more item specifics than a listing may
// have. The upload, readiness, the
// category change, the fill from photos and the custom item specific sheet
// all judge with this list and the one rule of
// EbayItemSpecificConstraintPolicy, so a value the seller sees whole is named
// before publish and refused by the upload, never cut on its way out. Pure.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral::DraftCategoryFieldValueRules {

/// One item specific as the upload would send it, before any limit is judged.
struct DraftUploadAspect {
    /// The draft's own name of the field.
    std::string fieldName{};
    /// The value as the draft holds it, trimmed.
    std::string rawValue{};
    /// The category's spelling of the name, else the draft's; trimmed.
    std::string aspectName{};
    /// The values the category takes, whole; empty when it takes none of them.
    std::vector<std::string> values{};
    /// The category's aspect; null for a field the category does not know.
    const EbayCategoryAspectMetadata* metadata = nullptr;
    /// The draft's other fields that would go under the same name, ignoring
    /// letter case, with another value, which eBay would not take beside this one.
    std::vector<std::string> sameNameFieldNames{};
};

/// Whether a field is never sent as an item specific: title, condition,
/// price, category, identifier and SKU fields and every reserved publish key,
/// compared by field key.
bool isReservedDraftUploadAspectFieldName(std::string_view fieldName);

/// The name under which a product identifier goes as an item specific.
inline constexpr std::string_view productIdentifierAspectName = "Product Identifier";

/// The value of the "Product Identifier" item specific a listing carries
/// for an identifier whose type names no UPC, EAN, ISBN or MPN (those have
/// elements of their own): the trimmed value; nothing otherwise.
std::optional<std::string> productIdentifierAspectValue(std::string_view identifierType,
                                                        std::string_view identifierValue);

/// Every ordinary, non-blank field as an item specific, in the map's order,
/// then the product identifier unless a field already goes by its name. Of
/// fields that go under one name ignoring letter case, the first stands and
/// names those with another value. Reserved fields and those whose key is in
/// `excludedNormalizedFieldNames` (what the condition already stands for) are
/// left out. The aspects point into `categoryMetadata`, which must outlive them.
std::vector<DraftUploadAspect> draftUploadAspects(const ListingEditorSnapshot& snapshot,
                                                  const DraftCategoryEditMetadata& categoryMetadata,
                                                  const std::set<std::string>& excludedNormalizedFieldNames);

/// Each name and value eBay would refuse, and each name given twice, in the
/// aspects' order, then the count when there are more than eBay takes.
std::vector<EbayItemSpecificConstraintPolicy::ItemSpecificRefusal> draftItemSpecificRefusals(
    const std::vector<DraftUploadAspect>& aspects);

/// The field keys the draft's condition stands for, which are sent as its
/// descriptors and not as item specifics: those of the condition the upload
/// would choose, else those of every descriptor the category names.
std::set<std::string> draftUploadConditionControlledFieldKeys(const ListingEditorSnapshot& snapshot,
                                                              const DraftCategoryEditMetadata& categoryMetadata);

/// How many item specifics the draft's upload would send.
std::size_t draftItemSpecificCount(const ListingEditorSnapshot& snapshot,
                                   const DraftCategoryEditMetadata& categoryMetadata);

/// Whether a change leaves the draft within the item specifics eBay takes,
/// or at least adds none past them: what a writer adds stops at the limit,
/// while a draft already past it may still be changed.
bool draftItemSpecificCountAllows(const ListingEditorSnapshot& before, const ListingEditorSnapshot& after,
                                  const DraftCategoryEditMetadata& categoryMetadata);

/// What eBay would refuse of the draft's item specifics as they stand. A
/// draft far inside every limit is cleared by the sizes of its texts alone.
std::vector<EbayItemSpecificConstraintPolicy::ItemSpecificRefusal> draftItemSpecificRefusals(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryMetadata);

} // namespace quendral::DraftCategoryFieldValueRules
