#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillCoordinator.h"

#include <functional>
#include <set>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"

namespace quendral::ListingSpecificsFillCoordinator {

namespace {

std::string mergedInstructions(const std::vector<std::string_view>& texts)
{
    std::vector<std::string> kept;
    for (std::string_view piece : texts) {
        std::string trimmed = text::trimmed(piece);
        if (!trimmed.empty()) kept.push_back(std::move(trimmed));
    }
    return text::join(kept, "\n\n");
}

std::vector<std::string> orderedEbayCategoryFieldNames(const std::vector<std::string>& required,
                                                       const std::vector<std::string>& recommended,
                                                       const std::vector<std::string>& optional,
                                                       const Dependencies& dependencies)
{
    std::vector<std::string> ordered;
    std::set<std::string> seenKeys;
    for (const std::vector<std::string>* list : {&required, &recommended, &optional}) {
        for (const std::string& name : *list) {
            std::string trimmed = text::trimmed(name);
            if (trimmed.empty()) continue;
            const std::string key = dependencies.normalizedEbayFieldKey(trimmed);
            if (key.empty() || !seenKeys.insert(key).second) continue;
            ordered.push_back(std::move(trimmed));
        }
    }
    return ordered;
}

/// Whether the listing stays within the item specifics eBay takes with this
/// value filled in: what the photos fill never takes a listing past it.
bool fillFitsItemSpecificCount(const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata,
                               const std::string& field, const std::string& value)
{
    ListingEditorSnapshot filled = snapshot;
    filled.fieldValuesByName[field] = value;
    return DraftCategoryFieldValueRules::draftItemSpecificCountAllows(snapshot, filled, metadata);
}

std::string joinedNamesOrNone(const std::vector<std::string>& names)
{
    return names.empty() ? std::string("(none)") : text::join(names, ", ");
}

/// The answer for a field: the entry under the field's own name when there is
/// one, else the first entry (in name order) with the same key and a value.
/// The model may write one field in several spellings.
std::optional<std::string> answerFor(const std::string& fieldName, const std::map<std::string, std::string>& answer,
                                     const Dependencies& dependencies)
{
    if (const auto exact = answer.find(fieldName); exact != answer.end()) return exact->second;
    const std::string key = dependencies.normalizedEbayFieldKey(fieldName);
    std::optional<std::string> first;
    for (const auto& [name, value] : answer) {
        if (dependencies.normalizedEbayFieldKey(name) != key) continue;
        if (!text::isBlank(value)) return value;
        if (!first) first = value;
    }
    return first;
}

using FillLog = std::function<void(const std::string& line)>;

/// The model the fill asks; refused without its key.
LLMConfiguration fillConfiguration(const Request& request, const Dependencies& dependencies, const FillLog& log)
{
    LLMConfiguration configuration = dependencies.resolvedLLMConfiguration(request.providerOverride);
    log("Selected LLM Provider: " + configuration.providerDisplayName);
    log("Selected Model: " + configuration.apiModelName);
    if (configuration.apiKey.empty()) {
        throw OpenAIItemIdentifierError::checkRefused("Add " + configuration.apiKeyDisplayName +
                                                      " in Profile before filling blank item specifics.");
    }
    return configuration;
}

/// The listing's photo files, as the run would choose them; refused when
/// there is none.
SelectedPhotos fillPhotos(const Request& request, const Dependencies& dependencies, const FillLog& log)
{
    std::vector<Url> fileURLs;
    for (const Url& url : request.imageFileURLs) {
        if (url.isFileUrl()) fileURLs.push_back(url);
    }
    log("Image Count: " + std::to_string(fileURLs.size()));
    if (fileURLs.empty()) {
        throw OpenAIItemIdentifierError::checkRefused("No listing photos are available for LLM item-specific "
                                                      "inference.");
    }
    SelectedPhotos photos = dependencies.selectedRunPhotos(fileURLs);
    dependencies.appendSelectedRunPhotoSummary(photos, [&](const std::string& line) { log(line); });
    return photos;
}

/// The seller's instructions with the category policy's rules for the model.
std::string fillInstructions(const Request& request, const Dependencies& dependencies,
                             const ListingEditorSnapshot& snapshot, const std::string& categoryID,
                             const std::string& marketplaceID, const DraftCategoryEditMetadata& metadata,
                             const FillLog& log)
{
    EbayCategoryPolicyLibraryDocument library;
    try {
        library = dependencies.loadBundledCategoryPolicyLibrary();
    } catch (...) {
        // A missing or broken resource folder must not stop the fill; the
        // built-in library still gives the model the universal rules.
        log(std::string(fallbackPolicyLibraryLogLine));
        library = dependencies.fallbackCategoryPolicyLibrary();
    }
    CategoryPolicyRequest policyRequest{.marketplaceID = marketplaceID,
                                        .categoryTreeID = "",
                                        .categoryID = categoryID,
                                        .categoryPath = snapshot.categoryPath};
    for (const auto& [key, aspect] : metadata.fieldMetadataByNormalizedName)
        policyRequest.fieldMetadata.push_back(aspect);
    const EbayResolvedCategoryPolicy policy = dependencies.resolveCategoryPolicy(library, policyRequest);
    log("Category Policy: " + std::string(rawValue(policy.archetype)) + " (" + text::join(policy.templateIDs, ", ") +
        ")");
    return mergedInstructions(
        {request.additionalContextInstructions, dependencies.categoryPolicyPromptMarkdown(policy)});
}

/// The category's fields the listing leaves blank, in the category's order;
/// custom item specifics and the description are not the fill's.
std::vector<std::string> fillBlankFields(const ListingEditorSnapshot& snapshot,
                                         const DraftCategoryEditMetadata& metadata, const Dependencies& dependencies)
{
    const std::vector<std::string> fieldOrder = orderedEbayCategoryFieldNames(
        dependencies.normalizedStoredFieldNames(snapshot.requiredFieldNames),
        dependencies.normalizedStoredFieldNames(snapshot.recommendedFieldNames),
        dependencies.normalizedStoredFieldNames(snapshot.optionalFieldNames), dependencies);
    std::vector<std::string> blankFields;
    for (const std::string& name : fieldOrder) {
        if (dependencies.isCustomAspectFieldName(name, metadata)) continue;
        if (dependencies.normalizedEbayFieldKey(name) == "description") continue;
        if (!dependencies.snapshotFieldValue(name, snapshot, &metadata).empty()) continue;
        blankFields.push_back(name);
    }
    return dependencies.normalizedStoredFieldNames(blankFields);
}

/// The fields the answer filled, and those left blank for eBay's count.
struct FillApplied {
    std::vector<std::string> filled;
    std::vector<std::string> leftForCount;
};

/// The model's answers go into fields still blank, as the aspect takes a
/// model's answer, and never past the item specifics eBay takes.
FillApplied applyFillAnswer(ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata,
                            const std::vector<std::string>& blankFields,
                            const std::map<std::string, std::string>& answer, const Dependencies& dependencies)
{
    FillApplied applied;
    for (const std::string& field : blankFields) {
        if (!dependencies.snapshotFieldValue(field, snapshot, &metadata).empty()) continue;
        const std::optional<std::string> answered = answerFor(field, answer, dependencies);
        if (!answered) continue;
        const std::string value = text::trimmed(*answered);
        if (value.empty()) continue;
        const auto aspect = metadata.fieldMetadataByNormalizedName.find(
            dependencies.normalizedDraftCategoryFieldKey(field));
        const std::optional<std::string> submission = dependencies.resolvedModelAnswerAspectSubmissionValue(
            value, aspect == metadata.fieldMetadataByNormalizedName.end() ? nullptr : &aspect->second);
        if (!submission || text::isBlank(*submission)) continue;
        if (!text::isBlank(dependencies.storedFieldValue(field, snapshot.fieldValuesByName))) continue;

        if (dependencies.isRootConditionFieldName(field)) {
            snapshot.condition = text::trimmed(*submission);
            std::vector<std::string> allFieldNames = snapshot.requiredFieldNames;
            allFieldNames.insert(allFieldNames.end(), snapshot.recommendedFieldNames.begin(),
                                 snapshot.recommendedFieldNames.end());
            allFieldNames.insert(allFieldNames.end(), snapshot.optionalFieldNames.begin(),
                                 snapshot.optionalFieldNames.end());
            snapshot.fieldValuesByName = dependencies.synchronizedConditionFieldValuesForFill(
                snapshot.fieldValuesByName, allFieldNames, snapshot.condition);
        } else if (!fillFitsItemSpecificCount(snapshot, metadata, field, *submission)) {
            applied.leftForCount.push_back(field);
            continue;
        } else {
            snapshot.fieldValuesByName[field] = *submission;
        }
        if (!dependencies.snapshotFieldValue(field, snapshot, &metadata).empty()) applied.filled.push_back(field);
    }
    return applied;
}

} // namespace

bool isRootConditionFieldName(std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    return key == "condition" || key == "itemcondition" || key == "conditiontype";
}

Response fill(const Request& request, const Dependencies& dependencies, const LogSink& appendLog)
{
    const FillLog log = [&](const std::string& line) {
        if (appendLog) appendLog(line);
    };
    const Date startedAt = dependencies.now();
    std::map<LLMUsageStage, LLMTokenUsageAccumulator> totalsByStage;
    std::vector<LLMBillableUsageRecord> billableRecords;
    ListingEditorSnapshot snapshot = request.snapshot;

    const std::string categoryID = text::trimmed(snapshot.categoryID);
    if (categoryID.empty()) {
        throw OpenAIItemIdentifierError::checkRefused("Select a valid eBay category before filling item specifics.");
    }
    const LLMConfiguration configuration = fillConfiguration(request, dependencies, log);
    const SelectedPhotos photos = fillPhotos(request, dependencies, log);
    const std::string marketplaceID = dependencies.resolvedMarketplaceID(
        snapshot, dependencies.fallbackMarketplaceID(request.defaultEnvironment));
    log("Marketplace ID: " + marketplaceID);
    const DraftCategoryEditMetadata metadata = dependencies.resolveCategoryMetadata(categoryID, snapshot.categoryPath,
                                                                                    marketplaceID);
    const std::string instructions = fillInstructions(request, dependencies, snapshot, categoryID, marketplaceID,
                                                      metadata, log);

    const std::vector<std::string> blankFields = fillBlankFields(snapshot, metadata, dependencies);
    log("Blank Field Count: " + std::to_string(blankFields.size()));
    const std::string usagePrefix = "LLM Usage [" + std::string(logLabel(LLMUsageStage::photoFieldFill)) + "]: ";
    if (blankFields.empty()) {
        log("Blank Fields: (none)");
        log(usagePrefix + "not requested");
        return Response{.result = {.snapshot = std::move(snapshot), .updatedFieldCount = 0, .updatedFieldNames = {}}};
    }
    log("Blank Fields: " + text::join(blankFields, ", "));

    const LLMOperationResult<std::map<std::string, std::string>> answer = dependencies.inferFieldValues(
        {.configuration = configuration,
         .imageURLs = photos.imageURLs,
         .itemNameHint = snapshot.title,
         .searchTermHint = "",
         .titleHint = snapshot.title,
         .additionalContextInstructions = instructions,
         .targetFieldNames = blankFields,
         .lockedFieldValuesByFieldName = snapshot.fieldValuesByName,
         .conditionMetadata = metadata.conditionMetadata,
         .dominantConditionHint = snapshot.condition,
         .retryLogger = appendLog});
    if (answer.usage && answer.usage->hasAnyValues()) {
        if (auto record = LLMBillableUsageRecord::fromUsage(*answer.usage, dependencies.now()))
            billableRecords.push_back(*record);
        totalsByStage[LLMUsageStage::photoFieldFill].record(answer.usage);
        log(usagePrefix + answer.usage->logSummary());
    } else {
        log(usagePrefix + "unavailable");
    }
    const FillApplied applied = applyFillAnswer(snapshot, metadata, blankFields, answer.value, dependencies);
    const std::vector<std::string> filledNames = dependencies.normalizedStoredFieldNames(applied.filled);
    log("Filled Field Count: " + std::to_string(applied.filled.size()));
    log("Filled Fields: " + joinedNamesOrNone(filledNames));
    if (!applied.leftForCount.empty()) {
        log("Left Blank, eBay Takes At Most " +
            std::to_string(EbayItemSpecificConstraintPolicy::maxItemSpecificsPerListing) +
            " Item Specifics: " + text::join(applied.leftForCount, ", "));
    }

    Response response{.result = {.snapshot = std::move(snapshot),
                                 .updatedFieldCount = static_cast<int>(applied.filled.size()),
                                 .updatedFieldNames = filledNames}};
    if (totalsByStage.empty()) return response;
    response.usageSummary = UsageSummary{.startedAt = startedAt,
                                         .endedAt = dependencies.now(),
                                         .provider = configuration.provider,
                                         .modelName = configuration.apiModelName,
                                         .attachedImageCount = static_cast<int>(photos.imageURLs.size()),
                                         .totalsByStage = std::move(totalsByStage),
                                         .billableUsageRecords = std::move(billableRecords)};
    return response;
}

} // namespace quendral::ListingSpecificsFillCoordinator
