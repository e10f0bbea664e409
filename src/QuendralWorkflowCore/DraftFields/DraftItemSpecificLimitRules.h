#pragma once
// The item specifics a draft's upload would send, as one list, and what eBay
// would refuse of them as they stand: a name or a value longer than it takes,
// or more item specifics than a listing may have. The upload, readiness, the
// category change, the fill from photos and the custom item specific sheet
// all judge with this list and the one rule of
// EbayItemSpecificConstraintPolicy, so a value the seller sees whole is named
// before publish and refused by the upload, never cut on its way out. Pure.

#include <cstddef>
#include <map>
#include <set>
#include <string>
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
};

/// Every ordinary, non-blank field as an item specific, in the map's order;
/// a later field under the same aspect name takes the earlier one's place.
/// Reserved fields and those whose key is in `excludedNormalizedFieldNames`
/// (what the condition already stands for) are left out. The aspects point
/// into `categoryMetadata`, which must outlive them.
std::vector<DraftUploadAspect> draftUploadAspects(const std::map<std::string, std::string>& fieldValuesByName,
                                                  const DraftCategoryEditMetadata& categoryMetadata,
                                                  const std::set<std::string>& excludedNormalizedFieldNames);

/// Each name and value eBay would refuse, in the aspects' order, then the
/// count when there are more than eBay takes.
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
