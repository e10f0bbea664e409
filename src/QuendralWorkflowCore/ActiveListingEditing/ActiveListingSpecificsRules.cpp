// A live listing's item specifics (a list of values per name, as eBay holds
// them) and condition descriptors (numeric ids) as the editor's single-valued
// fields, named the way the listing's category names them.

#include <algorithm>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingDetailAssembly.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral::ActiveListingDetailAssembly {

namespace {

// The display names of the options the value ids pick, each id's first
// match, without case-insensitive repeats.
std::vector<std::string> tradingCardOptionNamesForValueIDs(
    const std::vector<std::string>& valueIDs, const std::vector<TradingCardConditionDescriptorOption>& options)
{
    std::vector<std::string> names;
    for (const std::string& valueID : valueIDs) {
        const std::string wanted = text::trimmed(valueID);
        const auto option = std::find_if(options.begin(), options.end(), [&](const auto& candidate) {
            return text::equalsCaseInsensitive(candidate.valueID, wanted);
        });
        // An id that no option carries is dropped, so the result can be empty; the caller then
        // makes no field.
        if (option != options.end()) names.push_back(option->displayName);
    }
    return DraftCategoryFieldValueRules::deduplicatedTrimmedStrings(names);
}

} // namespace

// Joins the values of each specific into one text, files it under the category's spelling of the
// name, and then lays the condition descriptors over the result. Specifics the category does not
// know keep their own trimmed name.
FieldValues makeActiveListingSpecificFieldValues(const EbayTradingActiveListingDetailSeed& detailSeed,
                                                 const DraftCategoryEditMetadata& categoryEditMetadata)
{
    // The category's own spelling of each field, by key; of two entries with
    // one key the first in key order stays.
    std::map<std::string, std::string> categoryFieldNamesByKey;
    for (const auto& [ignoredKey, metadata] : categoryEditMetadata.fieldMetadataByNormalizedName) {
        std::string key = normalizedListingFieldKey(metadata.fieldName);
        if (!key.empty()) categoryFieldNamesByKey.emplace(std::move(key), metadata.fieldName);
    }

    std::vector<std::string> names;
    names.reserve(detailSeed.itemSpecificValuesByName.size());
    for (const auto& entry : detailSeed.itemSpecificValuesByName) names.push_back(entry.first);
    // The order matters when two names share a key, because the later one overwrites the earlier
    // in the result. Sorting without regard to case makes that choice follow the names, and the
    // stable sort leaves names that compare equal in their container order.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return text::localizedCaseInsensitiveCompare(a, b) < 0;
    });

    FieldValues result;
    for (const std::string& name : names) {
        const std::string trimmedName = text::trimmed(name);
        if (trimmedName.empty()) continue;
        // The lookup takes the untrimmed name, which is the container's real key; `at` would throw
        // for a trimmed name that differs from it.
        const std::vector<std::string> values = DraftCategoryFieldValueRules::deduplicatedTrimmedStrings(
            detailSeed.itemSpecificValuesByName.at(name));
        // A specific left without values makes no field, so the result holds no blank entry on its
        // account.
        if (values.empty()) continue;
        const std::string key = normalizedListingFieldKey(trimmedName);
        const auto metadata = categoryEditMetadata.fieldMetadataByNormalizedName.find(key);
        // Null when the category has no metadata under this key; otherwise it points into
        // categoryEditMetadata, which outlives the loop.
        const EbayCategoryAspectMetadata* aspect = metadata == categoryEditMetadata.fieldMetadataByNormalizedName.end()
                                                       ? nullptr
                                                       : &metadata->second;
        const auto categoryName = categoryFieldNamesByKey.find(key);
        // If "brand" and the category's "Brand" reduce to one key, the value is filed under
        // "Brand", where a reader using the category's name will find it.
        const std::string& fieldName = categoryName == categoryFieldNamesByKey.end() ? trimmedName
                                                                                     : categoryName->second;
        // The values are joined first and then fitted to the aspect as one text, since the
        // editor's field holds a single value.
        result.insert_or_assign(fieldName, DraftCategoryFieldValueRules::keptSellerTextDraftAspectValue(
                                               EbayItemSpecificConstraintPolicy::joinedDisplayValue(values), aspect));
    }

    // Descriptors come last so that they replace an item specific of the same field name; running
    // this before the loop above would reverse that.
    for (auto& [fieldName, value] :
         resolvedActiveListingConditionDescriptorFieldValues(detailSeed, categoryEditMetadata))
        result.insert_or_assign(fieldName, std::move(value));
    return result;
}

// Indexes the category's descriptors by id, then resolves the listing's descriptors one by one:
// first through the category's metadata, then through the trading card catalog. A descriptor that
// neither can resolve is left out.
FieldValues resolvedActiveListingConditionDescriptorFieldValues(const EbayTradingActiveListingDetailSeed& detailSeed,
                                                                const DraftCategoryEditMetadata& categoryEditMetadata)
{
    // Descriptor ids are unique within a category; should one repeat, the
    // first condition's descriptor is kept.
    std::map<std::string, const EbayCategoryConditionDescriptorMetadata*> descriptorMetadataByID;
    // The index points into categoryEditMetadata, so it is valid only while that argument lives.
    // Blank ids are skipped, as they could not identify a descriptor.
    for (const EbayCategoryConditionMetadata& condition : categoryEditMetadata.conditionMetadata) {
        for (const EbayCategoryConditionDescriptorMetadata& descriptor : condition.conditionDescriptors) {
            std::string id = text::trimmed(descriptor.descriptorID);
            if (!id.empty()) descriptorMetadataByID.emplace(std::move(id), &descriptor);
        }
    }
    const std::string categoryID = text::trimmed(detailSeed.categoryID);

    FieldValues result;
    for (const auto& descriptor : detailSeed.conditionDescriptors) {
        const std::string descriptorID = text::trimmed(descriptor.descriptorID);
        if (descriptorID.empty()) continue;
        if (const auto metadata = descriptorMetadataByID.find(descriptorID); metadata != descriptorMetadataByID.end()) {
            // Finding the metadata is not enough: when it yields no value, control falls through
            // to the trading card fallback below instead of dropping the descriptor.
            if (auto value = resolvedActiveListingConditionDescriptorValue(descriptor, *metadata->second)) {
                // Two descriptors can resolve to one field name, for instance through the shared
                // "Condition Type" label; the later one in the listing then replaces the earlier.
                result.insert_or_assign(resolvedActiveListingConditionDescriptorFieldName(*metadata->second),
                                        std::move(*value));
                continue;
            }
        }
        if (auto fallback = resolvedTradingCardConditionDescriptorFallbackField(descriptor, categoryID))
            result.insert_or_assign(std::move(fallback->fieldName), std::move(fallback->value));
    }
    return result;
}

// Turns the value ids into display names in the listing's order and joins them, so ids named "A"
// and "B" give "A, B". Returning nothing, rather than an empty text, is what lets the caller try
// its fallback.
std::optional<std::string> resolvedActiveListingConditionDescriptorValue(
    const EbayTradingActiveListingDetailSeed::ConditionDescriptor& descriptor,
    const EbayCategoryConditionDescriptorMetadata& metadata)
{
    std::vector<std::string> names;
    for (const std::string& valueID : descriptor.valueIDs) {
        const std::string wanted = text::trimmed(valueID);
        if (wanted.empty()) continue;
        const auto value = std::find_if(metadata.descriptorValues.begin(), metadata.descriptorValues.end(),
                                        [&](const EbayCategoryConditionDescriptorValueMetadata& candidate) {
                                            return text::equalsCaseInsensitive(text::trimmed(candidate.valueID),
                                                                               wanted);
                                        });
        // Ids the category does not list are skipped, so one unknown id does not spoil the names
        // found for the others.
        if (value != metadata.descriptorValues.end())
            names.push_back(ConditionDescriptorResolver::valueDisplayName(*value));
    }
    names = DraftCategoryFieldValueRules::deduplicatedTrimmedStrings(names);
    if (!names.empty()) return text::join(names, ", ");
    // The free text counts only when no value id gave a name; it is not added to names that were
    // found.
    std::string additionalInfo = text::trimmed(descriptor.additionalInfo);
    if (!additionalInfo.empty()) return additionalInfo;
    return std::nullopt;
}

// Maps the known descriptor names to fixed labels, three of which the trading card fallback also
// writes, so a field has the same name whichever path resolved it. Any other descriptor keeps the
// category's trimmed wording.
std::string resolvedActiveListingConditionDescriptorFieldName(const EbayCategoryConditionDescriptorMetadata& metadata)
{
    const std::string key = ConditionDescriptorResolver::normalizedDescriptorFieldName(metadata.descriptorName);
    if (key == "professionalgrader") return "Professional Grader";
    if (key == "certificationnumber") return "Certification Number";
    if (key == "cardcondition") return "Card Condition";
    if (key == "conditiontype" || key == "graded") return "Condition Type";
    std::string name = text::trimmed(metadata.descriptorName);
    return name.empty() ? key : name;
}

// Resolves four descriptor ids without the category's metadata, and only for categories the
// trading card catalog supports. The certification number is read from the descriptor's free text,
// while the other three are looked up from value ids in a list of options.
std::optional<ConditionDescriptorField> resolvedTradingCardConditionDescriptorFallbackField(
    const EbayTradingActiveListingDetailSeed::ConditionDescriptor& descriptor, std::string_view categoryID)
{
    if (!TradingCardConditionDescriptorCatalog::isSupportedCategory(categoryID)) return std::nullopt;
    const std::string descriptorID = text::trimmed(descriptor.descriptorID);
    // This descriptor carries typed text, not a choice, so its value ids are ignored and a blank
    // text makes no field.
    if (descriptorID == "27503") {
        std::string certificationNumber = text::trimmed(descriptor.additionalInfo);
        if (certificationNumber.empty()) return std::nullopt;
        return ConditionDescriptorField{.fieldName = "Certification Number", .value = std::move(certificationNumber)};
    }

    std::string fieldName;
    std::vector<TradingCardConditionDescriptorOption> options;
    // Each branch picks just the label and the options; the lookup after them is shared. The card
    // condition and grader options depend on the category, whereas the grades are one list for all
    // supported categories.
    if (descriptorID == "40001") {
        fieldName = "Card Condition";
        options = TradingCardConditionDescriptorCatalog::cardConditionOptions(categoryID);
    } else if (descriptorID == "27501") {
        fieldName = "Professional Grader";
        options = TradingCardConditionDescriptorCatalog::professionalGraderOptions(categoryID);
    } else if (descriptorID == "27502") {
        fieldName = "Grade";
        options = TradingCardConditionDescriptorCatalog::gradeOptions();
    } else {
        return std::nullopt;
    }
    const std::vector<std::string> names = tradingCardOptionNamesForValueIDs(descriptor.valueIDs, options);
    // When none of the value ids is among the options, no field is returned, so the caller does
    // not overwrite an existing value with a blank.
    if (names.empty()) return std::nullopt;
    return ConditionDescriptorField{.fieldName = std::move(fieldName), .value = text::join(names, ", ")};
}

} // namespace quendral::ActiveListingDetailAssembly
