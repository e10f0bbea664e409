#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/IdentifierTypeFamily.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace Policy = EbayItemSpecificConstraintPolicy;

namespace {

/// The smallest value limit any field of the category has.
std::size_t draftItemSpecificSmallestValueLimit(const DraftCategoryEditMetadata& categoryMetadata)
{
    std::size_t smallest = Policy::standardValueMaxLength;
    for (const auto& [key, aspect] : categoryMetadata.fieldMetadataByNormalizedName) {
        if (aspect.maxLength && *aspect.maxLength >= 1)
            smallest = std::min(smallest, static_cast<std::size_t>(*aspect.maxLength));
    }
    return smallest;
}

/// True when no field's text is long enough to be refused, no two fields
/// share a field key (which two names of one name in another case do), and
/// there are too few fields to pass eBay's count: bytes bound characters
/// from above.
bool draftItemSpecificsClearlyWithinLimits(const ListingEditorSnapshot& snapshot,
                                           const DraftCategoryEditMetadata& categoryMetadata)
{
    const std::size_t valueLimit = draftItemSpecificSmallestValueLimit(categoryMetadata);
    std::set<std::string> keys;
    std::size_t fields = productIdentifierAspectValue(snapshot.identifierType, snapshot.identifierValue) ? 1 : 0;
    for (const auto& [name, value] : snapshot.fieldValuesByName) {
        if (value.empty() || text::startsWith(name, "__ebay_")) continue;
        ++fields;
        if (name.size() > static_cast<std::size_t>(Policy::standardNameMaxLength) || value.size() > valueLimit)
            return false;
        if (!keys.insert(normalizedEbayFieldKey(name)).second) return false;
    }
    return fields <= static_cast<std::size_t>(Policy::maxItemSpecificsPerListing);
}

} // namespace

bool isReservedDraftUploadAspectFieldName(std::string_view fieldName)
{
    static const std::set<std::string, std::less<>> reservedKeys = {
        "title",    "condition",     "description", "price",        "listprice",      "suggestedlistprice",
        "category", "itemcategory",  "categoryid",  "categorypath", "identifiertype", "identifiervalue",
        "sku",      "customlabelsku"};
    if (text::startsWith(fieldName, "__ebay_")) return true;
    const std::string key = normalizedEbayFieldKey(fieldName);
    return reservedKeys.contains(key) || EbayDraftPublishFieldKey::normalizedKeys().contains(key);
}

std::optional<std::string> productIdentifierAspectValue(std::string_view identifierType,
                                                        std::string_view identifierValue)
{
    std::string value = text::trimmed(identifierValue);
    if (value.empty()) return std::nullopt;
    // A type that names a standard code as a word sends it in that code's own
    // element; one that denies it ("non-ISBN") goes as the Product Identifier.
    for (const IdentifierFamily family :
         {IdentifierFamily::upc, IdentifierFamily::ean, IdentifierFamily::isbn, IdentifierFamily::mpn})
        if (identifierTypeNamesFamily(identifierType, family)) return std::nullopt;
    return value;
}

std::vector<DraftUploadAspect> draftUploadAspects(const ListingEditorSnapshot& snapshot,
                                                  const DraftCategoryEditMetadata& categoryMetadata,
                                                  const std::set<std::string>& excludedNormalizedFieldNames)
{
    std::vector<DraftUploadAspect> aspects;
    std::map<std::string, std::size_t> indexByAspectName;
    for (const auto& [fieldName, rawValue] : snapshot.fieldValuesByName) {
        if (isReservedDraftUploadAspectFieldName(fieldName) ||
            excludedNormalizedFieldNames.contains(normalizedEbayFieldKey(fieldName))) {
            continue;
        }
        DraftUploadAspect aspect{.fieldName = fieldName, .rawValue = text::trimmed(rawValue)};
        if (aspect.rawValue.empty()) continue;
        aspect.metadata = categoryMetadata.fieldMetadata(fieldName);
        if (aspect.metadata == nullptr) {
            // A field the category does not know goes as the seller wrote
            // it: one value, never split.
            aspect.aspectName = text::trimmed(fieldName);
            aspect.values = {aspect.rawValue};
        } else {
            const std::string categoryName = text::trimmed(aspect.metadata->fieldName);
            aspect.aspectName = categoryName.empty() ? text::trimmed(fieldName) : categoryName;
            if (auto parts = sellerTextDraftAspectSubmissionParts(aspect.rawValue, aspect.metadata))
                aspect.values = std::move(*parts);
        }
        if (aspect.aspectName.empty()) continue;
        // eBay takes a name once whatever its letter case: a second field
        // under it with another value is named, never sent in place of the
        // first; one with the same value adds nothing.
        const auto [known, added] = indexByAspectName.try_emplace(text::lowercased(aspect.aspectName), aspects.size());
        if (added) {
            aspects.push_back(std::move(aspect));
        } else if (DraftUploadAspect& first = aspects[known->second];
                   !text::equalsCaseInsensitive(first.rawValue, aspect.rawValue)) {
            first.sameNameFieldNames.push_back(fieldName);
        }
    }
    // The identifier the listing sends as an item specific counts as one.
    if (auto identifier = productIdentifierAspectValue(snapshot.identifierType, snapshot.identifierValue);
        identifier && !indexByAspectName.contains(text::lowercased(productIdentifierAspectName))) {
        aspects.push_back({.fieldName = std::string(productIdentifierAspectName),
                           .rawValue = *identifier,
                           .aspectName = std::string(productIdentifierAspectName),
                           .values = {*identifier}});
    }
    return aspects;
}

std::vector<Policy::ItemSpecificRefusal> draftItemSpecificRefusals(const std::vector<DraftUploadAspect>& aspects)
{
    std::vector<Policy::ItemSpecificRefusal> refusals;
    for (const DraftUploadAspect& aspect : aspects) {
        if (auto refusal = Policy::nameRefusal(aspect.aspectName)) refusals.push_back(std::move(*refusal));
        for (const std::string& other : aspect.sameNameFieldNames) {
            if (auto refusal = Policy::nameTwiceRefusal(aspect.fieldName, other))
                refusals.push_back(std::move(*refusal));
        }
        for (const std::string& value : aspect.values) {
            // One sentence per item specific: the seller shortens it once.
            if (auto refusal = Policy::valueRefusal(aspect.aspectName, value, aspect.metadata)) {
                refusals.push_back(std::move(*refusal));
                break;
            }
        }
    }
    if (auto refusal = Policy::countRefusal(aspects.size())) refusals.push_back(std::move(*refusal));
    return refusals;
}

std::set<std::string> draftUploadConditionControlledFieldKeys(const ListingEditorSnapshot& snapshot,
                                                              const DraftCategoryEditMetadata& categoryMetadata)
{
    try {
        return resolvedDraftUploadConditionSelection(snapshot, categoryMetadata).controlledAspectFieldNames;
    } catch (...) {
        // The condition is refused on its own; its descriptors are still not item specifics.
        return ConditionDescriptorResolver::controlledFieldNames(categoryMetadata.conditionMetadata);
    }
}

std::size_t draftItemSpecificCount(const ListingEditorSnapshot& snapshot,
                                   const DraftCategoryEditMetadata& categoryMetadata)
{
    return draftUploadAspects(snapshot, categoryMetadata,
                              draftUploadConditionControlledFieldKeys(snapshot, categoryMetadata))
        .size();
}

bool draftItemSpecificCountAllows(const ListingEditorSnapshot& before, const ListingEditorSnapshot& after,
                                  const DraftCategoryEditMetadata& categoryMetadata)
{
    const std::size_t count = draftItemSpecificCount(after, categoryMetadata);
    return !Policy::countRefusal(count) || count <= draftItemSpecificCount(before, categoryMetadata);
}

std::vector<Policy::ItemSpecificRefusal> draftItemSpecificRefusals(const ListingEditorSnapshot& snapshot,
                                                                   const DraftCategoryEditMetadata& categoryMetadata)
{
    if (draftItemSpecificsClearlyWithinLimits(snapshot, categoryMetadata)) return {};
    return draftItemSpecificRefusals(draftUploadAspects(
        snapshot, categoryMetadata, draftUploadConditionControlledFieldKeys(snapshot, categoryMetadata)));
}

} // namespace quendral::DraftCategoryFieldValueRules
