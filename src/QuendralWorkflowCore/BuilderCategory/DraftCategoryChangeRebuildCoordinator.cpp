#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeRebuildCoordinator.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldNameLookups.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/ItemSpecifics/FieldValueResolutionUtilities.h"
#include "QuendralWorkflowCore/RunLifecycle/RunPhotoSelectionCoordinator.h"
#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillCoordinator.h"

namespace quendral::DraftCategoryChangeRebuildCoordinator {

namespace {

namespace rules = DraftCategoryFieldValueRules;
using CategoryChangeFieldValues = std::map<std::string, std::string>;

/// Keys an old value is never carried under by key alone: the listing's own
/// fields, which a category's item specific of a similar name must not take.
constexpr std::array<std::string_view, 14> categoryChangeRebuildExcludedKeys = {
    "title",    "condition",     "description", "price",        "listprice",      "suggestedlistprice",
    "category", "itemcategory",  "categoryid",  "categorypath", "identifiertype", "identifiervalue",
    "sku",      "customlabelsku"};

std::string categoryChangeRebuildKey(const std::string& name) { return rules::normalizedEbayFieldKey(name); }

/// The first non-blank of the texts, trimmed.
std::string categoryChangeRebuildFirstFilled(std::initializer_list<std::string_view> texts)
{
    for (const auto text : texts) {
        std::string value = text::trimmed(text);
        if (!value.empty()) return value;
    }
    return {};
}

bool categoryChangeRebuildHasValue(const CategoryChangeFieldValues& values, const std::string& name)
{
    const auto found = values.find(name);
    return found != values.end() && !text::trimmed(found->second).empty();
}

/// What the category resolution gives, in the shapes the later steps use.
struct CategoryChangeRebuildFields {
    std::vector<std::string> required;
    std::vector<std::string> recommended;
    std::vector<std::string> optional;
    std::vector<std::string> ordered;
    std::map<std::string, EbayCategoryAspectMetadata> metadataByKey;
    DraftCategoryEditMetadata editMetadata;

    const EbayCategoryAspectMetadata* metadata(const std::string& name) const
    {
        const auto found = metadataByKey.find(categoryChangeRebuildKey(name));
        return found == metadataByKey.end() ? nullptr : &found->second;
    }
};

CategoryChangeRebuildFields categoryChangeRebuildFields(const DraftCategoryFieldResolution& resolution)
{
    const EbayCategoryFieldRequirements& requirements = resolution.requirements;
    CategoryChangeRebuildFields fields;
    fields.required = rules::deduplicatedTrimmedStrings(requirements.requiredFieldNames);
    fields.recommended = rules::deduplicatedTrimmedStrings(requirements.recommendedFieldNames);
    fields.optional = rules::deduplicatedTrimmedStrings(requirements.optionalFieldNames);
    fields.ordered = rules::orderedEbayCategoryFieldNames(fields.required, fields.recommended, fields.optional);
    for (const auto& aspect : requirements.fieldMetadata) {
        const std::string key = categoryChangeRebuildKey(aspect.fieldName);
        if (!key.empty()) fields.metadataByKey.insert_or_assign(key, aspect);
    }
    fields.editMetadata = rules::makeDraftCategoryEditMetadata(
        fields.required, fields.recommended, fields.optional, requirements.fieldMetadata, resolution.conditionMetadata);
    return fields;
}

/// Old values by field key: item specifics only, first met wins.
std::map<std::string, std::string> categoryChangeRebuildPreviousValues(const CategoryChangeFieldValues& old)
{
    const std::vector<std::string>& reserved = EbayDraftPublishFieldKey::all();
    std::map<std::string, std::string> byKey;
    for (const auto& [name, raw] : old) {
        if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) continue;
        std::string value = text::trimmed(raw);
        if (value.empty()) continue;
        const std::string key = categoryChangeRebuildKey(name);
        if (key.empty() || std::find(categoryChangeRebuildExcludedKeys.begin(), categoryChangeRebuildExcludedKeys.end(),
                                     key) != categoryChangeRebuildExcludedKeys.end())
            continue;
        byKey.try_emplace(key, std::move(value));
    }
    return byKey;
}

/// What the category's fields carried from the old values, and which of
/// them stay as they were although eBay will refuse them.
struct CategoryChangeRebuildCarried {
    CategoryChangeFieldValues values;
    /// Values the new category's list does not take, kept under its field.
    CategoryChangeFieldValues notAllowed;
    /// Keys of the values the seller had on the draft, which the aspect rules
    /// match to an allowed value but never cut or replace.
    std::set<std::string> sellerKeys;
};

/// An old value for one of the new category's fields: the seller's, so it
/// takes the allowed value it names and is otherwise kept whole, for
/// readiness to name, rather than dropped, cut or replaced by the list's only
/// choice. The condition field is settled by the condition step instead.
void categoryChangeRebuildCarry(const std::string& name, const std::string& candidate,
                                const EbayCategoryAspectMetadata* metadata, CategoryChangeRebuildCarried& carried)
{
    if (auto submitted = rules::resolvedSellerTextDraftAspectSubmissionValue(candidate, metadata)) {
        carried.values[name] = std::move(*submitted);
    } else {
        if (ListingSpecificsFillCoordinator::isRootConditionFieldName(name)) return;
        carried.values[name] = candidate;
        carried.notAllowed[name] = candidate;
    }
    carried.sellerKeys.insert(categoryChangeRebuildKey(name));
}

/// The new category's fields keep an old value under their exact name, else
/// one under the same field key.
CategoryChangeRebuildCarried categoryChangeRebuildCarryFromOld(const ListingEditorSnapshot& old,
                                                               const CategoryChangeRebuildFields& fields)
{
    const std::map<std::string, std::string> previousByKey = categoryChangeRebuildPreviousValues(old.fieldValuesByName);
    CategoryChangeRebuildCarried carried;
    for (const auto& name : fields.ordered) {
        std::string candidate;
        if (const auto exact = old.fieldValuesByName.find(name); exact != old.fieldValuesByName.end()) {
            candidate = text::trimmed(exact->second);
        }
        if (candidate.empty()) {
            const auto byKey = previousByKey.find(categoryChangeRebuildKey(name));
            if (byKey != previousByKey.end()) candidate = byKey->second;
        }
        if (candidate.empty()) continue;
        categoryChangeRebuildCarry(name, candidate, fields.metadata(name), carried);
    }
    return carried;
}

/// The product identifier, the eBay product id and the condition-support
/// fields, added to what the category's own fields carried.
void categoryChangeRebuildCarryExtras(const Request& request, CategoryChangeRebuildFields& fields,
                                      CategoryChangeRebuildCarried& carriedFromOld)
{
    CategoryChangeFieldValues& carried = carriedFromOld.values;
    const FieldValueResolutionUtilities::FieldKey key = categoryChangeRebuildKey;
    const ListingEditorSnapshot& old = request.currentSnapshot;

    std::set<std::string> carriedKeys;
    for (const auto& [name, value] : carried) carriedKeys.insert(categoryChangeRebuildKey(name));
    for (const auto& [rawName, rawValue] : old.fieldValuesByName) {
        const std::string name = text::trimmed(rawName);
        const std::string value = text::trimmed(rawValue);
        const std::string nameKey = categoryChangeRebuildKey(name);
        if (name.empty() || value.empty() || nameKey.empty()) continue;
        // Publish settings ("__ebay_condition_enum" reads as a condition field)
        // were kept, or dropped for the new category, with the publish values.
        if (EbayDraftPublishFieldKey::isReservedFieldName(name)) continue;
        if (!rules::isConditionSupportFieldName(name) || carriedKeys.contains(nameKey)) continue;
        carried[name] = value;
        carriedKeys.insert(nameKey);
        carriedFromOld.sellerKeys.insert(nameKey);
        FieldValueResolutionUtilities::appendFieldNameIfMissing(name, fields.ordered, key);
    }

    const RowRunResult& result = request.runResult;
    const std::string detectedValue = categoryChangeRebuildFirstFilled(
        {old.identifierValue, result.extractedIdentifierValue, result.extractedUPC});
    const std::string legacyUPC = text::trimmed(result.extractedUPC);
    std::string detectedType = categoryChangeRebuildFirstFilled({old.identifierType, result.extractedIdentifierType});
    if (detectedType.empty() && !detectedValue.empty()) detectedType = "UPC";
    const auto mappedFor = [&](const std::string& target) {
        return rules::resolvedIdentifierValueForFieldMapping({.detectedIdentifierValue = detectedValue,
                                                              .detectedIdentifierType = detectedType,
                                                              .legacyUPCValue = legacyUPC,
                                                              .targetFieldName = target});
    };
    if (const auto target = rules::singleIdentifierTargetFieldName(fields.required, fields.ordered);
        target && !categoryChangeRebuildHasValue(carried, *target)) {
        if (std::string mapped = mappedFor(*target); !mapped.empty()) carried[*target] = std::move(mapped);
    }
    if (!DraftFieldNameLookups::containsIdentifierFieldName(fields.ordered)) {
        const std::string fallback = rules::syntheticIdentifierFallbackFieldName(detectedValue, legacyUPC);
        std::string mapped = mappedFor(fallback);
        if (!mapped.empty() && !categoryChangeRebuildHasValue(carried, fallback)) {
            carried[fallback] = std::move(mapped);
            FieldValueResolutionUtilities::appendFieldNameIfMissing(fallback, fields.ordered, key);
            FieldValueResolutionUtilities::appendFieldNameIfMissing(fallback, fields.optional, key);
        }
    }

    if (const std::string epid = text::trimmed(result.ebayResolvedEPID); !epid.empty()) {
        const auto existing = std::find_if(fields.ordered.begin(), fields.ordered.end(), [](const std::string& name) {
            return categoryChangeRebuildKey(name) == "epid";
        });
        const std::string target = existing != fields.ordered.end() ? *existing : "EPID";
        if (!categoryChangeRebuildHasValue(carried, target)) {
            carried[target] = epid;
            FieldValueResolutionUtilities::appendFieldNameIfMissing(target, fields.ordered, key);
        }
    }
}

/// The seller's item specifics that no field of the new category names, as
/// they stand (trimmed): they stay on the draft as custom item specifics. Two
/// spellings of one name with values of their own both stay, for readiness to
/// name the pair as it names it before the change; a second spelling with the
/// same value adds nothing. Publish settings, listing fields, product
/// identifiers and condition fields are not item specifics.
CategoryChangeFieldValues categoryChangeRebuildKeptCustomSpecifics(const ListingEditorSnapshot& old,
                                                                   const CategoryChangeRebuildFields& fields)
{
    std::set<std::string> categoryKeys;
    for (const auto& name : fields.ordered) categoryKeys.insert(categoryChangeRebuildKey(name));
    std::map<std::string, std::set<std::string>> keptValuesByKey;
    CategoryChangeFieldValues kept;
    for (const auto& [rawName, rawValue] : old.fieldValuesByName) {
        std::string name = text::trimmed(rawName);
        std::string value = text::trimmed(rawValue);
        const std::string key = categoryChangeRebuildKey(name);
        if (value.empty() || key.empty() || categoryKeys.contains(key)) continue;
        if (!CustomItemSpecificRules::isCustomItemSpecificFieldName(name, fields.editMetadata)) continue;
        if (!keptValuesByKey[key].insert(text::lowercased(value)).second) continue;
        kept.insert_or_assign(std::move(name), std::move(value));
    }
    return kept;
}

/// The other spellings of a field the new category names, each with a value
/// of its own beside the one the field carried ("finish"=Gloss beside a
/// Finish that took Matte): they stay under their own names, as on the draft
/// before, for readiness to name the pair; one with the carried value adds
/// nothing. Publish settings, listing fields and condition fields are left
/// to their own steps.
CategoryChangeFieldValues categoryChangeRebuildKeptOtherSpellings(const ListingEditorSnapshot& old,
                                                                  const CategoryChangeRebuildFields& fields,
                                                                  const CategoryChangeFieldValues& carried)
{
    std::map<std::string, std::pair<std::string, std::set<std::string>>> carriedByKey;
    for (const auto& [name, value] : carried)
        carriedByKey[categoryChangeRebuildKey(name)] = {name, {text::lowercased(text::trimmed(value))}};
    CategoryChangeFieldValues kept;
    for (const auto& [rawName, rawValue] : old.fieldValuesByName) {
        std::string name = text::trimmed(rawName);
        std::string value = text::trimmed(rawValue);
        const std::string key = categoryChangeRebuildKey(name);
        const auto field = carriedByKey.find(key);
        if (value.empty() || field == carriedByKey.end() || field->second.first == name) continue;
        if (EbayDraftPublishFieldKey::isReservedFieldName(name) || rules::isConditionSupportFieldName(name) ||
            ListingSpecificsFillCoordinator::isRootConditionFieldName(name) ||
            std::find(categoryChangeRebuildExcludedKeys.begin(), categoryChangeRebuildExcludedKeys.end(), key) !=
                categoryChangeRebuildExcludedKeys.end())
            continue;
        if (!field->second.second.insert(text::lowercased(value)).second) continue;
        kept.insert_or_assign(std::move(name), std::move(value));
    }
    return kept;
}

/// What the draft holds besides the category's fields, for the count.
struct CategoryChangeRebuildOtherValues {
    const std::string& categoryID;
    const CategoryChangeFieldValues& publishValues;
    const CategoryChangeFieldValues& keptCustom;
};

/// The blank fields the category names, in its order, then the description
/// when the draft has none.
std::vector<std::string> categoryChangeRebuildFieldsToInfer(const Request& request,
                                                            const CategoryChangeRebuildFields& fields,
                                                            const CategoryChangeFieldValues& carried)
{
    std::vector<std::string> toInfer;
    for (const auto& name : fields.ordered) {
        if (!categoryChangeRebuildHasValue(carried, name)) toInfer.push_back(name);
    }
    if (text::trimmed(request.currentSnapshot.description).empty()) toInfer.push_back("Description");
    return rules::deduplicatedTrimmedStrings(toInfer);
}

/// The model's answer for the blank fields, with when it was asked and how
/// much it used; nothing when there is nothing to ask, no key, no photo, or
/// the call fails.
struct CategoryChangeRebuildModelAnswer {
    std::map<std::string, std::string> values;
    Date startedAt;
    Date endedAt;
    LLMUsageTotalsByStage totals;
    std::vector<LLMBillableUsageRecord> billable;
    int photoCount = 0;
};

std::optional<CategoryChangeRebuildModelAnswer> categoryChangeRebuildAskModel(
    const Request& request, const Dependencies& dependencies, const ModelContext& context,
    const DraftCategoryFieldResolution& resolution, const std::vector<std::string>& toInfer,
    const CategoryChangeFieldValues& carried)
{
    const std::vector<Url> photos = RunPhotoSelectionCoordinator::selectedRunPhotos(request.imageURLs).imageURLs;
    if (toInfer.empty() || context.configuration.apiKey.empty() || photos.empty()) return std::nullopt;

    CategoryChangeRebuildModelAnswer answer{.startedAt = dependencies.now(),
                                            .photoCount = static_cast<int>(photos.size())};
    LLMOperationResult<std::map<std::string, std::string>> result;
    try {
        result = dependencies.inferFieldValues(
            context.configuration, FieldFill{.imageURLs = photos,
                                             .itemNameHint = request.identifiedItem,
                                             .searchTermHint = request.runResult.ebaySearchTermSuggestion,
                                             .titleHint = request.currentSnapshot.title,
                                             .additionalContextInstructions = context.additionalInstructions,
                                             .targetFieldNames = toInfer,
                                             .lockedFieldValuesByFieldName = carried,
                                             .conditionMetadata = resolution.conditionMetadata,
                                             .dominantConditionHint = request.runResult.ebayDominantCondition});
    } catch (...) {
        rethrowIfCancelled();
        // Filling blank fields is a convenience: the rebuild stands without it.
        return std::nullopt;
    }
    FieldValueResolutionUtilities::recordStandaloneLLMUsage(result.usage, LLMUsageStage::photoFieldFill, answer.totals,
                                                            answer.billable, dependencies.now());
    answer.endedAt = dependencies.now();
    answer.values = std::move(result.value);
    return answer;
}

/// The model's answers fill only blank fields the category names, in the
/// category's order, and only while the draft stays within the item
/// specifics eBay takes.
void categoryChangeRebuildApplyAnswer(const Request& request, const CategoryChangeRebuildFields& fields,
                                      const CategoryChangeRebuildOtherValues& others,
                                      const std::map<std::string, std::string>& answer,
                                      CategoryChangeFieldValues& carried)
{
    // The draft as it would stand, for the count of its item specifics.
    const auto draftWith = [&](const CategoryChangeFieldValues& values) {
        ListingEditorSnapshot draft;
        draft.categoryID = others.categoryID;
        draft.condition = request.currentSnapshot.condition;
        // The identifier the request sends as an item specific counts too.
        draft.identifierType = request.currentSnapshot.identifierType;
        draft.identifierValue = request.currentSnapshot.identifierValue;
        draft.fieldValuesByName = others.publishValues;
        draft.fieldValuesByName.insert(others.keptCustom.begin(), others.keptCustom.end());
        for (const auto& [name, value] : values) draft.fieldValuesByName[name] = value;
        return draft;
    };
    for (const auto& target : fields.ordered) {
        if (categoryChangeRebuildHasValue(carried, target)) continue;
        const std::string targetKey = categoryChangeRebuildKey(target);
        for (const auto& [name, raw] : answer) {
            if (categoryChangeRebuildKey(name) != targetKey) continue;
            const std::string value = text::trimmed(raw);
            if (value.empty()) continue;
            auto submitted = rules::resolvedModelAnswerDraftAspectSubmissionValue(value, fields.metadata(target));
            if (!submitted) continue;
            CategoryChangeFieldValues tentative = carried;
            tentative[target] = *submitted;
            // A field the photos fill must not take the draft past what
            // eBay takes; the fields come in the category's order, so the
            // required ones are filled first.
            if (rules::draftItemSpecificCountAllows(draftWith(carried), draftWith(tentative), fields.editMetadata))
                carried = std::move(tentative);
            break;
        }
    }
}

void categoryChangeRebuildReportUsage(const Request& request, const Dependencies& dependencies,
                                      const ModelContext& context, const CategoryChangeRebuildModelAnswer& answer)
{
    if (answer.totals.empty()) return;
    try {
        dependencies.storeRunUsageReport(RunUsageReportingCoordinator::makeStandaloneAIUsageReport(
            {.usageArea = request.usageArea,
             .actionID = std::string(usageActionID),
             .actionName = std::string(usageActionName),
             .provider = context.configuration.provider,
             .modelName = context.configuration.apiModelName,
             .startedAt = answer.startedAt,
             .endedAt = answer.endedAt,
             .itemName = RunUsageReportingCoordinator::resolvedAIUsageItemName(request.currentSnapshot.title,
                                                                               request.identifiedItem),
             .attachedImageCount = answer.photoCount,
             .status = RowRunStatus::success,
             .totalsByStage = answer.totals,
             .billableUsageRecords = answer.billable},
            dependencies.estimatePricing));
    } catch (...) {
        rethrowIfCancelled();
        // The report is bookkeeping; the rebuilt draft is what the seller waits for.
    }
}

/// Asks the model for the blank fields and fills what it answers. Returns
/// the model's description when it gave one.
std::optional<std::string> categoryChangeRebuildFillFromPhotos(const Request& request, const Dependencies& dependencies,
                                                               const CategoryChangeRebuildFields& fields,
                                                               const DraftCategoryFieldResolution& resolution,
                                                               const CategoryChangeRebuildOtherValues& others,
                                                               CategoryChangeFieldValues& carried)
{
    const std::vector<std::string> toInfer = categoryChangeRebuildFieldsToInfer(request, fields, carried);
    const ModelContext context = dependencies.modelContext(request.providerOverride);
    const std::optional<CategoryChangeRebuildModelAnswer> answer = categoryChangeRebuildAskModel(
        request, dependencies, context, resolution, toInfer, carried);
    if (!answer) return std::nullopt;

    std::optional<std::string> description;
    for (const auto& [name, raw] : answer->values) {
        std::string value = text::trimmed(raw);
        if (!value.empty() && categoryChangeRebuildKey(name) == "description") {
            description = std::move(value);
            break;
        }
    }
    categoryChangeRebuildApplyAnswer(request, fields, others, answer->values, carried);
    categoryChangeRebuildReportUsage(request, dependencies, context, *answer);
    return description;
}

/// What the rebuild kept as it was that eBay will refuse, in the sentences
/// readiness shows: values the new category's list does not take, and any
/// name, value or count past eBay's limits (only kept values can be: what
/// the photos fill is cut to fit and stops at the count).
std::vector<std::string> categoryChangeRebuildKeptRefusals(const ListingEditorSnapshot& rebuilt,
                                                           const CategoryChangeRebuildFields& fields,
                                                           const CategoryChangeFieldValues& notAllowed)
{
    ListingEditorSnapshot keptNotAllowed;
    keptNotAllowed.fieldValuesByName = notAllowed;
    std::vector<std::string> sentences = DraftReadinessEvaluator::invalidAspectValueIssues(
        keptNotAllowed, fields.editMetadata, DraftReadinessEvaluator::Dependencies{});
    for (auto& sentence : DraftReadinessEvaluator::itemSpecificLimitIssues(rebuilt, fields.editMetadata))
        sentences.push_back(std::move(sentence));
    return sentences;
}

/// The selected category completed from the local category file: its
/// trimmed id and path, or the refusal when either is missing.
std::pair<std::string, std::string> categoryChangeRebuildCategory(const Request& request,
                                                                  const Dependencies& dependencies)
{
    const EbayCategoryOption resolvedOption = dependencies.resolveCategoryOption(request.selectedCategory);
    std::string categoryID = text::trimmed(resolvedOption.categoryID);
    std::string categoryPath = text::trimmed(resolvedOption.categoryPath);
    if (categoryID.empty())
        throw OpenAIItemIdentifierError::requestFailed(-1, "Selected category is missing a category ID.");
    if (categoryPath.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "Selected category path is empty.");
    return {std::move(categoryID), std::move(categoryPath)};
}

/// The old draft's non-blank publish settings, trimmed.
CategoryChangeFieldValues categoryChangeRebuildPublishValues(const ListingEditorSnapshot& old)
{
    CategoryChangeFieldValues publishValues;
    for (const auto& key : EbayDraftPublishFieldKey::all()) {
        const auto found = old.fieldValuesByName.find(key);
        if (found == old.fieldValuesByName.end()) continue;
        if (std::string value = text::trimmed(found->second); !value.empty()) publishValues[key] = std::move(value);
    }
    return publishValues;
}

/// The condition the new category takes: none when it takes no condition,
/// else the guess from the condition field, the old condition and the run's
/// dominant condition, which the condition field then holds too.
std::string categoryChangeRebuildCondition(const Request& request, const CategoryChangeRebuildFields& fields,
                                           const DraftCategoryFieldResolution& resolution,
                                           CategoryChangeFieldValues& publishValues,
                                           CategoryChangeFieldValues& normalized)
{
    const ListingEditorSnapshot& old = request.currentSnapshot;
    const std::string& dominantCondition = request.runResult.ebayDominantCondition;
    if (resolution.itemConditionRequired == false && resolution.conditionMetadata.empty()) {
        publishValues.erase(std::string(EbayDraftPublishFieldKey::conditionEnum));
        return {};
    }
    const auto conditionField = std::find_if(fields.ordered.begin(), fields.ordered.end(), [](const std::string& name) {
        return categoryChangeRebuildKey(name) == "condition";
    });
    if (conditionField == fields.ordered.end()) {
        std::string guess = rules::resolvedConditionFieldGuess(old.condition, dominantCondition, normalized,
                                                               resolution.conditionMetadata);
        return guess.empty() ? old.condition : guess;
    }
    const auto current = normalized.find(*conditionField);
    const std::string currentValue = current != normalized.end() ? current->second : old.condition;
    std::string guess = rules::resolvedConditionFieldGuess(currentValue, dominantCondition, normalized,
                                                           resolution.conditionMetadata);
    if (guess.empty()) return old.condition;
    normalized[*conditionField] = guess;
    return guess;
}

/// The new draft's field values: the publish settings, the category's fields
/// in its order, and the kept custom item specifics, each under its own name,
/// the first spelling of each among the optional names as the custom item
/// specific sheet keeps one.
CategoryChangeFieldValues categoryChangeRebuildFieldValues(CategoryChangeFieldValues publishValues,
                                                           const CategoryChangeRebuildFields& fields,
                                                           const CategoryChangeFieldValues& normalized,
                                                           const CategoryChangeFieldValues& keptCustom,
                                                           std::vector<std::string>& optionalNames)
{
    CategoryChangeFieldValues fieldValues = std::move(publishValues);
    for (const auto& name : fields.ordered) {
        const auto found = normalized.find(name);
        if (found == normalized.end()) continue;
        if (std::string value = text::trimmed(found->second); !value.empty()) fieldValues[name] = std::move(value);
    }
    optionalNames = fields.optional;
    // One name per field key, as the sheet keeps it: a second spelling shows
    // through its value, in a row of its own.
    std::set<std::string> listedKeys;
    for (const auto& [name, value] : keptCustom) {
        fieldValues.insert_or_assign(name, value);
        if (listedKeys.insert(categoryChangeRebuildKey(name)).second) optionalNames.push_back(name);
    }
    return fieldValues;
}

} // namespace

DraftCategoryRebuildResult rebuild(const Request& request, const Dependencies& dependencies)
{
    const ListingEditorSnapshot& old = request.currentSnapshot;
    const auto [categoryID, categoryPath] = categoryChangeRebuildCategory(request, dependencies);
    const DraftCategoryFieldResolution resolution = dependencies.resolveFieldResolution(
        categoryID, categoryPath, dependencies.sellerMarketplaceID());
    CategoryChangeRebuildFields fields = categoryChangeRebuildFields(resolution);
    CategoryChangeFieldValues publishValues = categoryChangeRebuildPublishValues(old);

    CategoryChangeRebuildCarried carried = categoryChangeRebuildCarryFromOld(old, fields);
    categoryChangeRebuildCarryExtras(request, fields, carried);
    const CategoryChangeFieldValues keptCustom = categoryChangeRebuildKeptCustomSpecifics(old, fields);
    const CategoryChangeFieldValues keptSpellings = categoryChangeRebuildKeptOtherSpellings(old, fields,
                                                                                            carried.values);
    CategoryChangeFieldValues keptBesideFields = keptCustom;
    keptBesideFields.insert(keptSpellings.begin(), keptSpellings.end());
    const std::optional<std::string> modelDescription = categoryChangeRebuildFillFromPhotos(
        request, dependencies, fields, resolution,
        {.categoryID = categoryID, .publishValues = publishValues, .keptCustom = keptBesideFields}, carried.values);
    // What the seller had stays as they had it; only the model's answers are reshaped.
    CategoryChangeFieldValues normalized = rules::normalizedAutoGeneratedDraftAspectValues(
        carried.values, fields.ordered, fields.editMetadata, carried.sellerKeys);
    const std::string condition = categoryChangeRebuildCondition(request, fields, resolution, publishValues,
                                                                 normalized);

    std::string description = text::trimmed(old.description);
    if (description.empty()) {
        description = rules::normalizedConditionDescriptionFieldValue(
            modelDescription.value_or("Please see photos for condition details."), condition,
            request.runResult.ebayDominantCondition, "");
    }
    std::vector<std::string> optionalNames;
    CategoryChangeFieldValues fieldValues = categoryChangeRebuildFieldValues(std::move(publishValues), fields,
                                                                             normalized, keptCustom, optionalNames);
    // A second spelling shows through its value, beside the field it spells.
    fieldValues.insert(keptSpellings.begin(), keptSpellings.end());

    ListingEditorSnapshot rebuilt;
    rebuilt.publishStructureMode = old.publishStructureMode;
    rebuilt.title = old.title;
    rebuilt.sku = old.sku;
    rebuilt.listPrice = old.listPrice;
    rebuilt.categoryPath = categoryPath;
    rebuilt.categoryID = categoryID;
    rebuilt.ebayMappingReferenceID = text::lowercased(categoryID) == text::lowercased(old.categoryID)
                                         ? old.ebayMappingReferenceID
                                         : std::string();
    rebuilt.condition = condition;
    rebuilt.conditionDescription = old.conditionDescription;
    rebuilt.identifierType = old.identifierType;
    rebuilt.identifierValue = old.identifierValue;
    rebuilt.description = description;
    rebuilt.requiredFieldNames = fields.required;
    rebuilt.recommendedFieldNames = fields.recommended;
    rebuilt.optionalFieldNames = rules::deduplicatedTrimmedStrings(optionalNames);
    rebuilt.fieldValuesByName = std::move(fieldValues);
    rebuilt.lockedFieldKeys = old.lockedFieldKeys;
    std::vector<std::string> refusals = categoryChangeRebuildKeptRefusals(rebuilt, fields, carried.notAllowed);
    std::vector<std::string> keptCustomNames;
    for (const auto& [name, value] : keptCustom) keptCustomNames.push_back(name);
    return {.snapshot = std::move(rebuilt),
            .keptCustomItemSpecificNames = keptCustomNames,
            .keptValuesEbayRefuses = std::move(refusals)};
}

} // namespace quendral::DraftCategoryChangeRebuildCoordinator
