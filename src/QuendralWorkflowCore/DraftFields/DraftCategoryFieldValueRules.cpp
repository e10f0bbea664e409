#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <algorithm>
#include <set>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListedEntryInText.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace FieldValueStage = DraftBuilderFieldValueResolutionCoordinator;

namespace {

std::optional<EbayCategoryAspectMetadata> draftFieldRulesOptionalMetadata(const EbayCategoryAspectMetadata* metadata)
{
    return metadata ? std::optional<EbayCategoryAspectMetadata>(*metadata) : std::nullopt;
}

std::string draftFieldRulesAspectMode(const EbayCategoryAspectMetadata* metadata)
{
    return metadata ? text::uppercased(text::trimmed(metadata->aspectMode)) : std::string();
}

} // namespace

std::string normalizedEbayFieldKey(std::string_view name) { return normalizedListingFieldKey(name); }

std::vector<std::string> orderedEbayCategoryFieldNames(const std::vector<std::string>& requiredFieldNames,
                                                       const std::vector<std::string>& recommendedFieldNames,
                                                       const std::vector<std::string>& optionalFieldNames)
{
    return orderedListingFieldNames(requiredFieldNames, recommendedFieldNames, optionalFieldNames);
}

std::vector<std::string> deduplicatedTrimmedStrings(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

DraftCategoryEditMetadata makeDraftCategoryEditMetadata(
    const std::vector<std::string>& requiredFieldNames, const std::vector<std::string>& recommendedFieldNames,
    const std::vector<std::string>& optionalFieldNames, const std::vector<EbayCategoryAspectMetadata>& fieldMetadata,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = deduplicatedTrimmedStrings(requiredFieldNames);
    metadata.recommendedFieldNames = deduplicatedTrimmedStrings(recommendedFieldNames);
    metadata.optionalFieldNames = deduplicatedTrimmedStrings(optionalFieldNames);
    for (const EbayCategoryAspectMetadata& aspect : fieldMetadata) {
        const std::string key = normalizedEbayFieldKey(aspect.fieldName);
        if (!key.empty()) metadata.fieldMetadataByNormalizedName[key] = aspect;
    }
    std::set<std::string> seenValues;
    for (const EbayCategoryConditionMetadata& condition : conditionMetadata) {
        std::string value = text::trimmed(condition.conditionDescription);
        if (value.empty()) value = text::trimmed(condition.conditionID);
        if (!value.empty() && seenValues.insert(text::lowercased(value)).second) {
            metadata.allowedConditionValues.push_back(value);
        }
    }
    // "3000 Used" allows every used enum, not only the first it names.
    metadata.allowedConditionEnums = resolvedAllowedConditionEnums(conditionMetadata);
    metadata.conditionMetadata = conditionMetadata;
    return metadata;
}

bool draftAspectAllowsCustomValue(const EbayCategoryAspectMetadata* metadata)
{
    const std::string mode = draftFieldRulesAspectMode(metadata);
    if (mode == "SELECTION_ONLY") return false;
    if (mode == "FREE_TEXT") return true;
    return !metadata || text::trimmedNonEmpty(metadata->allowedValues).empty();
}

namespace {

SellerSpelledEntries draftAspectAllowedEntries(const std::vector<std::string>& allowedValues)
{
    return {.count = allowedValues.size(),
            .text = [&allowedValues](std::size_t i) -> std::string_view { return allowedValues[i]; }};
}

/// A model's answer as a whole names the allowed value the one matcher reads
/// in it, else the number of the same value and sign, else one spelled with
/// other punctuation where no digit is written: never one that only shares
/// its letters and digits ("1.0" is not 10, "95" is not 9.5).
std::optional<std::size_t> modelAnswerWholeAllowedIndex(std::string_view answer, const SellerSpelledEntries& allowed)
{
    if (auto index = sellerSpelledEntryIndex(answer, allowed)) return index;
    if (auto index = modelAnswerNumberEntryIndex(answer, allowed)) return index;
    return modelAnswerSameLettersEntryIndex(answer, allowed);
}

} // namespace

std::optional<std::string> resolvedSingleDraftAspectAllowedValue(std::string_view textValue,
                                                                 const std::vector<std::string>& allowedValues)
{
    const std::string trimmedText = text::trimmed(textValue);
    if (trimmedText.empty()) return std::nullopt;
    const SellerSpelledEntries allowed = draftAspectAllowedEntries(allowedValues);
    if (const auto index = modelAnswerWholeAllowedIndex(trimmedText, allowed)) return allowedValues[*index];
    for (const std::string& candidate : draftAspectAliasCandidates(trimmedText)) {
        if (const auto index = modelAnswerWholeAllowedIndex(candidate, allowed)) return allowedValues[*index];
    }
    return std::nullopt;
}

std::optional<std::string> resolvedPartialDraftAspectAllowedValue(std::string_view textValue,
                                                                  const std::vector<std::string>& allowedValues)
{
    const auto index = wholeWordPartialEntryIndex(textValue, draftAspectAllowedEntries(allowedValues));
    if (!index) return std::nullopt;
    return allowedValues[*index];
}

std::optional<std::string> normalizedDraftAspectValue(std::string_view textValue,
                                                      const std::vector<std::string>& allowedValues)
{
    const std::string trimmedText = text::trimmed(textValue);
    if (trimmedText.empty()) return std::nullopt;
    const std::vector<std::string> allowed = text::trimmedNonEmpty(allowedValues);
    if (allowed.empty()) return trimmedText;
    if (auto single = resolvedSingleDraftAspectAllowedValue(trimmedText, allowed)) return single;
    if (const auto bracketed = undeniedLastBracketedText(trimmedText)) {
        if (auto inner = normalizedDraftAspectValue(*bracketed, allowed)) return inner;
    }
    std::vector<std::string> parts;
    std::string current;
    for (const char c : trimmedText) {
        if (c == ',' || c == ';' || c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    std::vector<std::string> nonEmptyParts;
    for (const std::string& part : parts) {
        std::string trimmedPart = text::trimmed(part);
        if (!trimmedPart.empty()) nonEmptyParts.push_back(std::move(trimmedPart));
    }
    if (nonEmptyParts.size() >= 2) {
        std::vector<std::string> resolved;
        for (const std::string& part : nonEmptyParts) {
            // Each piece must name an allowed value whole: a loose partial
            // match per piece would let one list pick values it never named.
            std::optional<std::string> value = resolvedSingleDraftAspectAllowedValue(part, allowed);
            if (!value) return std::nullopt;
            resolved.push_back(std::move(*value));
        }
        return text::join(resolved, ", ");
    }
    return resolvedPartialDraftAspectAllowedValue(trimmedText, allowed);
}

std::optional<std::string> autoFilledDraftAspectValue(const EbayCategoryAspectMetadata& metadata)
{
    if (draftAspectAllowsCustomValue(&metadata)) return std::nullopt;
    const std::vector<std::string> allowed = text::trimmedNonEmpty(metadata.allowedValues);
    if (allowed.size() != 1) return std::nullopt;
    return allowed.front();
}

namespace {

/// Who gave a value decides what the aspect rules may do with it. A model's
/// or a catalog's answer is a phrase to read: the colour reading, aliases,
/// brackets, pieces and partial matches may pick an allowed value out of it,
/// a list's only choice may stand in for it and it may be cut to fit. The
/// seller's text is what they meant: it goes as typed where custom values are
/// allowed, takes the allowed value it spells in another case or spacing
/// where they are not, and is otherwise refused, never replaced and never cut.
enum class DraftAspectValueSource { modelAnswer, sellerText };

std::optional<std::string> sellerTextPartValue(const std::string& part, const EbayCategoryAspectMetadata* metadata)
{
    const std::string typed = EbayItemSpecificConstraintPolicy::sellerTextValue(part);
    if (draftFieldRulesAspectMode(metadata) == "FREE_TEXT") return typed;
    const std::vector<std::string> allowed = metadata ? text::trimmedNonEmpty(metadata->allowedValues)
                                                      : std::vector<std::string>{};
    if (allowed.empty()) return typed;
    // The seller rule: another case or spacing of a listed value ("navy-blue"
    // spells "Navy Blue"), never an alias, a piece or a partial match.
    if (auto listed = sellerSpelledAllowedValue(typed, allowed)) return listed;
    if (draftAspectAllowsCustomValue(metadata)) return typed;
    return std::nullopt;
}

std::optional<std::string> modelAnswerPartValue(const std::string& part, const EbayCategoryAspectMetadata* metadata)
{
    // Colour phrases get their own reading before the general matching.
    std::optional<std::string> taken = resolvedDraftColorAspectSubmissionValue(part, metadata);
    if (!taken) {
        taken = draftFieldRulesAspectMode(metadata) == "FREE_TEXT"
                    ? std::optional<std::string>(part)
                    : normalizedDraftAspectValue(part, metadata ? metadata->allowedValues : std::vector<std::string>{});
    }
    if (!taken && metadata) taken = autoFilledDraftAspectValue(*metadata);
    if (!taken && draftAspectAllowsCustomValue(metadata)) taken = part;
    if (!taken) return std::nullopt;
    return EbayItemSpecificConstraintPolicy::modelAnswerValue(*taken, draftFieldRulesOptionalMetadata(metadata));
}

std::optional<std::vector<std::string>> draftAspectPartsFrom(std::string_view value,
                                                             const EbayCategoryAspectMetadata* metadata,
                                                             DraftAspectValueSource source)
{
    const std::vector<std::string> parts = EbayItemSpecificConstraintPolicy::separatedRawValues(
        value, draftFieldRulesOptionalMetadata(metadata));
    if (parts.empty()) return std::nullopt;
    std::vector<std::string> kept;
    std::set<std::string> keptLowercased;
    for (const std::string& rawPart : parts) {
        const std::string part = text::trimmed(rawPart);
        if (part.empty()) return std::nullopt;
        std::optional<std::string> taken = source == DraftAspectValueSource::modelAnswer
                                               ? modelAnswerPartValue(part, metadata)
                                               : sellerTextPartValue(part, metadata);
        if (!taken) return std::nullopt;
        if (taken->empty() || !keptLowercased.insert(text::lowercased(*taken)).second) continue;
        kept.push_back(std::move(*taken));
    }
    if (kept.empty()) return std::nullopt;
    return kept;
}

/// The kept parts joined as a multi-valued aspect sends them, for either
/// reader, so a value splits back into the parts it was read as.
std::optional<std::string> joinedDraftAspectValueFrom(std::string_view value,
                                                      const EbayCategoryAspectMetadata* metadata,
                                                      DraftAspectValueSource source)
{
    const auto parts = draftAspectPartsFrom(value, metadata, source);
    if (!parts) return std::nullopt;
    return EbayItemSpecificConstraintPolicy::joinedDisplayValue(*parts);
}

} // namespace

std::optional<std::vector<std::string>> sellerTextDraftAspectSubmissionParts(std::string_view value,
                                                                             const EbayCategoryAspectMetadata* metadata)
{
    return draftAspectPartsFrom(value, metadata, DraftAspectValueSource::sellerText);
}

std::optional<std::string> resolvedModelAnswerDraftAspectSubmissionValue(std::string_view value,
                                                                         const EbayCategoryAspectMetadata* metadata)
{
    return joinedDraftAspectValueFrom(value, metadata, DraftAspectValueSource::modelAnswer);
}

std::optional<std::string> resolvedSellerTextDraftAspectSubmissionValue(std::string_view value,
                                                                        const EbayCategoryAspectMetadata* metadata)
{
    return joinedDraftAspectValueFrom(value, metadata, DraftAspectValueSource::sellerText);
}

std::string keptSellerTextDraftAspectValue(std::string_view value, const EbayCategoryAspectMetadata* metadata)
{
    return resolvedSellerTextDraftAspectSubmissionValue(value, metadata).value_or(text::trimmed(value));
}

FieldValueStage::AppliedFieldValuesResult applyInferredCategoryFieldValues(
    const FieldValueStage::InferredFieldValuesApplication& application)
{
    FieldValueStage::AppliedFieldValuesResult result{.fieldValuesByName = application.currentValues, .appliedCount = 0};
    std::set<std::string> lockedKeys;
    for (const std::string& name : application.lockedCatalogFieldNames) lockedKeys.insert(normalizedEbayFieldKey(name));
    for (const auto& [inferredName, inferredValue] : application.inferredValues) {
        const std::string answer = text::trimmed(inferredValue);
        if (answer.empty()) continue;
        const std::string key = normalizedEbayFieldKey(inferredName);
        if (lockedKeys.contains(key)) continue;
        const auto metadataEntry = application.categoryFieldMetadataByNormalizedName.find(key);
        std::string target = inferredName;
        const auto orderedMatch = std::find_if(
            application.orderedFieldNames.begin(), application.orderedFieldNames.end(),
            [&key](const std::string& name) { return normalizedEbayFieldKey(name) == key; });
        if (orderedMatch != application.orderedFieldNames.end()) {
            target = *orderedMatch;
        } else if (metadataEntry != application.categoryFieldMetadataByNormalizedName.end()) {
            target = metadataEntry->second.fieldName;
        }
        target = text::trimmed(target);
        if (target.empty()) continue;
        const auto existing = result.fieldValuesByName.find(target);
        if (existing != result.fieldValuesByName.end() && !text::isBlank(existing->second)) continue;
        const EbayCategoryAspectMetadata metadata = metadataEntry !=
                                                            application.categoryFieldMetadataByNormalizedName.end()
                                                        ? metadataEntry->second
                                                        : EbayCategoryAspectMetadata{};
        // An answer naming no listed value is kept as the model wrote it, for
        // readiness to name, never dropped and never swapped for a value it
        // did not name.
        result.fieldValuesByName[target] =
            resolvedModelAnswerDraftAspectSubmissionValue(answer, &metadata).value_or(answer);
        ++result.appliedCount;
    }
    return result;
}

namespace {

struct DraftAspectEntry {
    std::string name;
    std::string value;
    std::string key;
};

/// The non-blank entries with a field key, in the user's case-insensitive
/// order of their names; equal names keep the map's order.
std::vector<DraftAspectEntry> sortedDraftAspectEntries(const FieldValues& values)
{
    std::vector<DraftAspectEntry> entries;
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
        const std::string key = normalizedEbayFieldKey(name);
        if (text::isBlank(name) || text::isBlank(value) || key.empty()) continue;
        entries.push_back({name, value, key});
        names.push_back(name);
    }
    std::vector<DraftAspectEntry> sorted;
    for (const std::size_t index : text::localizedCaseInsensitiveOrder(names)) sorted.push_back(entries[index]);
    return sorted;
}

} // namespace

FieldValues normalizedAutoGeneratedDraftAspectValues(const FieldValues& values,
                                                     const std::vector<std::string>& orderedFieldNames,
                                                     const DraftCategoryEditMetadata& categoryMetadata,
                                                     const std::set<std::string>& sellerTypedFieldKeys)
{
    using Entry = DraftAspectEntry;
    const std::vector<Entry> sorted = sortedDraftAspectEntries(values);

    std::map<std::string, const Entry*> firstEntryByKey;
    for (const Entry& entry : sorted) firstEntryByKey.try_emplace(entry.key, &entry);
    const std::vector<std::string> cleanedOrder = deduplicatedTrimmedStrings(orderedFieldNames);

    auto outputName = [&](const std::string& key, const std::string& fallback) {
        const auto metadata = categoryMetadata.fieldMetadataByNormalizedName.find(key);
        if (metadata != categoryMetadata.fieldMetadataByNormalizedName.end()) {
            std::string name = text::trimmed(metadata->second.fieldName);
            if (!name.empty()) return name;
        }
        for (const std::string& ordered : cleanedOrder) {
            if (normalizedEbayFieldKey(ordered) == key) return ordered;
        }
        return fallback;
    };
    auto metadataFor = [&](const std::string& key) -> const EbayCategoryAspectMetadata* {
        const auto found = categoryMetadata.fieldMetadataByNormalizedName.find(key);
        return found == categoryMetadata.fieldMetadataByNormalizedName.end() ? nullptr : &found->second;
    };

    FieldValues result;
    std::set<std::string> handledKeys;
    auto resolveEntry = [&](const Entry& entry) {
        const EbayCategoryAspectMetadata* metadata = metadataFor(entry.key);
        if (sellerTypedFieldKeys.contains(entry.key)) {
            // The seller's value stays theirs: refused or too long, it is
            // kept whole where readiness names it.
            result[outputName(entry.key, entry.name)] = keptSellerTextDraftAspectValue(entry.value, metadata);
            handledKeys.insert(entry.key);
            return;
        }
        // A value naming no listed value is kept as it stands, for readiness
        // to name, never dropped and never swapped for one it did not name.
        std::string value = text::trimmed(
            resolvedModelAnswerDraftAspectSubmissionValue(entry.value, metadata).value_or(entry.value));
        if (value.empty()) return;
        result[outputName(entry.key, entry.name)] = std::move(value);
        handledKeys.insert(entry.key);
    };

    for (const std::string& ordered : cleanedOrder) {
        const std::string key = normalizedEbayFieldKey(ordered);
        if (key.empty()) continue;
        if (const auto entry = firstEntryByKey.find(key); entry != firstEntryByKey.end()) {
            resolveEntry(*entry->second);
        } else if (const EbayCategoryAspectMetadata* metadata = metadataFor(key)) {
            if (auto filled = autoFilledDraftAspectValue(*metadata)) result[outputName(key, ordered)] = *filled;
        }
    }
    for (const Entry& entry : sorted) {
        if (!handledKeys.contains(entry.key)) resolveEntry(entry);
    }
    return result;
}

EbayCategoryFieldRequirements categoryFieldRequirementsByApplyingConditionPolicy(
    const EbayCategoryFieldRequirements& requirements, std::optional<bool> itemConditionRequired,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    if (!itemConditionRequired && conditionMetadata.empty()) return requirements;
    EbayCategoryFieldRequirements adjusted = requirements;
    for (auto* list : {&adjusted.requiredFieldNames, &adjusted.recommendedFieldNames, &adjusted.optionalFieldNames}) {
        std::vector<std::string> kept;
        for (const std::string& name : deduplicatedTrimmedStrings(*list)) {
            if (!text::equalsCaseInsensitive(name, "Condition")) kept.push_back(name);
        }
        *list = std::move(kept);
    }
    if (itemConditionRequired.value_or(false)) {
        adjusted.requiredFieldNames.emplace_back("Condition");
    } else if (!conditionMetadata.empty()) {
        adjusted.recommendedFieldNames.emplace_back("Condition");
    }
    std::set<std::string> namedLowercased;
    for (const auto* list :
         {&adjusted.requiredFieldNames, &adjusted.recommendedFieldNames, &adjusted.optionalFieldNames}) {
        for (const std::string& name : *list) namedLowercased.insert(text::lowercased(name));
    }
    // A descriptor (a card's grade, its grader) is asked for at most once, and
    // never when the category already names it.
    for (const EbayCategoryConditionMetadata& condition : conditionMetadata) {
        for (const EbayCategoryConditionDescriptorMetadata& descriptor : condition.conditionDescriptors) {
            std::string name = text::trimmed(descriptor.descriptorName);
            if (name.empty() || !namedLowercased.insert(text::lowercased(name)).second) continue;
            adjusted.optionalFieldNames.push_back(std::move(name));
        }
    }
    adjusted.requiredFieldNames = deduplicatedTrimmedStrings(adjusted.requiredFieldNames);
    adjusted.recommendedFieldNames = deduplicatedTrimmedStrings(adjusted.recommendedFieldNames);
    adjusted.optionalFieldNames = deduplicatedTrimmedStrings(adjusted.optionalFieldNames);
    return adjusted;
}

EbayCategoryFieldRequirements categoryFieldRequirements(const EbayCategoryFieldCatalogEntry& entry)
{
    EbayCategoryFieldRequirements requirements{
        .requiredFieldNames = deduplicatedTrimmedStrings(entry.requiredFieldNames),
        .recommendedFieldNames = deduplicatedTrimmedStrings(entry.recommendedFieldNames),
        .optionalFieldNames = deduplicatedTrimmedStrings(entry.optionalFieldNames),
        .fieldMetadata = entry.fieldMetadata};
    if (requirements.optionalFieldNames.empty()) {
        std::set<std::string> listed;
        for (const auto* list : {&requirements.requiredFieldNames, &requirements.recommendedFieldNames}) {
            for (const std::string& name : *list) listed.insert(text::lowercased(name));
        }
        std::vector<std::string> derived;
        for (const EbayCategoryAspectMetadata& aspect : entry.fieldMetadata) {
            const std::string lowered = text::lowercased(text::trimmed(aspect.fieldName));
            if (!lowered.empty() && !listed.contains(lowered)) derived.push_back(aspect.fieldName);
        }
        requirements.optionalFieldNames = deduplicatedTrimmedStrings(derived);
    }
    return categoryFieldRequirementsByApplyingConditionPolicy(requirements, entry.itemConditionRequired,
                                                              entry.conditionMetadata);
}

void updateCategoryFieldCatalog(
    EbayCategoryFieldCatalogSnapshot& catalog,
    const DraftBuilderCategoryFieldRequirementsCoordinator::CategoryFieldCatalogUpdate& update)
{
    const std::string categoryID = text::trimmed(update.categoryID);
    if (categoryID.empty()) return;
    const std::string treeID = text::trimmed(update.categoryTreeID);
    if (!treeID.empty()) catalog.categoryTreeID = treeID;
    const std::string marketplaceID = text::trimmed(update.marketplaceID);
    catalog.marketplaceID = marketplaceID.empty() ? EbayDraftPublishFieldKey::defaultMarketplaceID() : marketplaceID;
    catalog.syncedAt = update.date;
    std::vector<EbayCategoryConditionMetadata> conditions;
    for (const EbayCategoryConditionMetadata& condition : update.conditionMetadata) {
        if (text::isBlank(condition.conditionID) && text::isBlank(condition.conditionDescription)) continue;
        conditions.push_back(condition);
    }
    catalog.categoriesByCategoryID[categoryID] = EbayCategoryFieldCatalogEntry{
        .categoryID = categoryID,
        .categoryPath = text::trimmed(update.categoryPath),
        .categoryTreeID = treeID,
        .syncedAt = update.date,
        .requiredFieldNames = deduplicatedTrimmedStrings(update.requirements.requiredFieldNames),
        .recommendedFieldNames = deduplicatedTrimmedStrings(update.requirements.recommendedFieldNames),
        .optionalFieldNames = deduplicatedTrimmedStrings(update.requirements.optionalFieldNames),
        .fieldMetadata = update.requirements.fieldMetadata,
        .itemConditionRequired = update.itemConditionRequired,
        .conditionMetadata = std::move(conditions)};
}

} // namespace quendral::DraftCategoryFieldValueRules