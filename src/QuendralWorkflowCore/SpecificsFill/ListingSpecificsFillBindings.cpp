#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillBindings.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunPhotoSelectionCoordinator.h"

namespace quendral::ListingSpecificsFillBindings {

namespace {

/// The keys of the fields the listing editor shows outside the item specifics.
constexpr std::array<std::string_view, 14> specificsFillCoreFieldKeys = {
    "title",    "condition",     "description", "price",        "listprice",      "suggestedlistprice",
    "category", "itemcategory",  "categoryid",  "categorypath", "identifiertype", "identifiervalue",
    "sku",      "customlabelsku"};

bool isSpecificsFillCoreFieldKey(std::string_view key)
{
    for (std::string_view core : specificsFillCoreFieldKeys) {
        if (core == key) return true;
    }
    return false;
}

bool isSpecificsFillRootConditionKey(std::string_view key)
{
    return key == "condition" || key == "itemcondition" || key == "conditiontype";
}

std::string specificsFillFieldKey(std::string_view name)
{
    return DraftCategoryFieldValueRules::normalizedEbayFieldKey(name);
}

} // namespace

bool isCustomAspectFieldName(std::string_view fieldName, const DraftCategoryEditMetadata& categoryMetadata)
{
    const std::string key = specificsFillFieldKey(fieldName);
    if (key.empty() || isSpecificsFillCoreFieldKey(key)) return false;
    if (EbayDraftPublishFieldKey::normalizedKeys().contains(key)) return false;
    if (DraftCategoryFieldValueRules::isIdentifierFieldName(fieldName)) return false;
    if (key == "condition" || key == "itemcondition") return false;
    if (DraftCategoryFieldValueRules::isConditionSupportFieldName(fieldName)) return false;
    return !categoryMetadata.fieldMetadataByNormalizedName.contains(key);
}

std::string ebaySnapshotFieldValue(std::string_view fieldName, const ListingEditorSnapshot& snapshot,
                                   const DraftCategoryEditMetadata* categoryMetadata)
{
    const std::string key = specificsFillFieldKey(fieldName);
    if (key.empty()) return {};
    // The reserved-field reader is the readiness rules' own default, so a fill
    // sees a field as blank exactly when the readiness check does.
    static const DraftReadinessEvaluator::Dependencies readinessRules{};
    std::string core = text::trimmed(DraftReadinessEvaluator::coreRequiredFieldValue(key, snapshot, readinessRules));
    if (!core.empty()) return core;
    if (key == "conditiontype") {
        std::string condition = resolvedEditorConditionFieldValueForFill(snapshot, categoryMetadata);
        if (!condition.empty()) return condition;
    }
    if (DraftCategoryFieldValueRules::isIdentifierFieldName(fieldName)) {
        std::string identifier = text::trimmed(snapshot.identifierValue);
        if (!identifier.empty()) return identifier;
    }
    return ebayStoredFieldValue(fieldName, snapshot.fieldValuesByName);
}

std::string resolvedEditorConditionFieldValueForFill(const ListingEditorSnapshot& snapshot,
                                                     const DraftCategoryEditMetadata* categoryMetadata)
{
    const auto conditionEnum = snapshot.fieldValuesByName.find(std::string(EbayDraftPublishFieldKey::conditionEnum));
    if (conditionEnum != snapshot.fieldValuesByName.end()) {
        std::string value = text::trimmed(conditionEnum->second);
        if (!value.empty()) return value;
    }
    std::string condition = text::trimmed(snapshot.condition);
    if (!condition.empty()) return condition;
    if (categoryMetadata) {
        if (const auto derived = DraftCategoryFieldValueRules::derivedCategorySpecificConditionValue(
                "", snapshot.fieldValuesByName, categoryMetadata->conditionMetadata)) {
            return text::trimmed(*derived);
        }
    }
    return {};
}

std::string ebayStoredFieldValue(std::string_view fieldName,
                                 const std::map<std::string, std::string>& fieldValuesByName)
{
    const std::string key = specificsFillFieldKey(fieldName);
    if (key.empty()) return {};
    if (const auto exact = fieldValuesByName.find(std::string(fieldName)); exact != fieldValuesByName.end()) {
        std::string value = text::trimmed(exact->second);
        if (!value.empty()) return value;
    }
    for (const auto& [name, value] : fieldValuesByName) {
        if (specificsFillFieldKey(name) != key) continue;
        std::string trimmed = text::trimmed(value);
        if (!trimmed.empty()) return trimmed;
    }
    return {};
}

std::map<std::string, std::string> synchronizedConditionFieldValuesForFill(
    const std::map<std::string, std::string>& fieldValuesByName, const std::vector<std::string>& fieldNames,
    std::string_view selectedCondition)
{
    const std::string condition = text::trimmed(selectedCondition);
    std::vector<std::string> names;
    for (const auto& entry : fieldValuesByName) names.push_back(entry.first);
    names.insert(names.end(), fieldNames.begin(), fieldNames.end());
    names = DraftCategoryFieldValueRules::deduplicatedTrimmedStrings(names);

    std::map<std::string, std::string> values = fieldValuesByName;
    for (const std::string& name : names) {
        if (!isSpecificsFillRootConditionKey(specificsFillFieldKey(name))) continue;
        if (condition.empty()) {
            values.erase(name);
        } else {
            values[name] = condition;
        }
        break;
    }
    const std::string conditionKey = specificsFillFieldKey(condition);
    for (const std::string& name : names) {
        if (specificsFillFieldKey(name) != "graded") continue;
        if (conditionKey == "graded") values[name] = "Yes";
        if (conditionKey == "ungraded") values[name] = "No";
        break;
    }
    return values;
}

ListingSpecificsFillCoordinator::LLMConfiguration llmConfiguration(const ResolvedLLMConfiguration& configuration)
{
    return {.provider = configuration.provider,
            .providerDisplayName = std::string(displayName(configuration.provider)),
            .apiModelName = configuration.apiModelName,
            .modelDisplayName = configuration.modelDisplayName,
            .apiKey = configuration.apiKey,
            .apiKeyDisplayName = std::string(apiKeyDisplayName(configuration.provider))};
}

void bindFieldRules(ListingSpecificsFillCoordinator::Dependencies& dependencies)
{
    using namespace ListingSpecificsFillCoordinator;
    dependencies.selectedRunPhotos = [](const std::vector<Url>& fileURLs) {
        SelectedRunPhotos selected = RunPhotoSelectionCoordinator::selectedRunPhotos(fileURLs);
        return SelectedPhotos{.imageURLs = std::move(selected.imageURLs),
                              .displayNames = std::move(selected.displayNames)};
    };
    dependencies.appendSelectedRunPhotoSummary = [](const SelectedPhotos& photos, const LogSink& sink) {
        const SelectedRunPhotos selected{.imageURLs = photos.imageURLs, .displayNames = photos.displayNames};
        for (const std::string& line : RunPhotoSelectionCoordinator::summaryLines(selected)) sink(line);
    };
    dependencies.resolvedMarketplaceID = [](const ListingEditorSnapshot&, const std::string& fallbackMarketplaceID) {
        return fallbackMarketplaceID;
    };
    dependencies.normalizedStoredFieldNames = DraftCategoryFieldValueRules::deduplicatedTrimmedStrings;
    dependencies.isCustomAspectFieldName = [](const std::string& name, const DraftCategoryEditMetadata& metadata) {
        return isCustomAspectFieldName(name, metadata);
    };
    dependencies.snapshotFieldValue = [](const std::string& name, const ListingEditorSnapshot& snapshot,
                                         const DraftCategoryEditMetadata* metadata) {
        return ebaySnapshotFieldValue(name, snapshot, metadata);
    };
    dependencies.resolvedModelAnswerAspectSubmissionValue = [](const std::string& value,
                                                               const EbayCategoryAspectMetadata* aspect) {
        return DraftCategoryFieldValueRules::resolvedModelAnswerDraftAspectSubmissionValue(value, aspect);
    };
    dependencies.storedFieldValue = [](const std::string& name, const std::map<std::string, std::string>& values) {
        return ebayStoredFieldValue(name, values);
    };
    dependencies.isRootConditionFieldName = [](const std::string& name) {
        return ListingSpecificsFillCoordinator::isRootConditionFieldName(name);
    };
    dependencies.synchronizedConditionFieldValuesForFill = [](const std::map<std::string, std::string>& values,
                                                              const std::vector<std::string>& fieldNames,
                                                              const std::string& condition) {
        return synchronizedConditionFieldValuesForFill(values, fieldNames, condition);
    };
    dependencies.normalizedEbayFieldKey = [](const std::string& name) {
        return DraftCategoryFieldValueRules::normalizedEbayFieldKey(name);
    };
    dependencies.normalizedDraftCategoryFieldKey = [](const std::string& name) {
        return normalizedListingFieldKey(name);
    };

    dependencies.loadBundledCategoryPolicyLibrary = [] {
        const auto library = EbayCategoryPolicyLibrary::shared();
        // The fill says so in its own log when the built-in library stands in.
        if (library->usesFallbackLibrary()) throw std::runtime_error(*library->fallbackReason);
        return library->document;
    };
    dependencies.fallbackCategoryPolicyLibrary = [] { return EbayCategoryPolicyCoordinator::fallbackLibrary(); };
    dependencies.resolveCategoryPolicy = [](const EbayCategoryPolicyLibraryDocument& library,
                                            const CategoryPolicyRequest& request) {
        return EbayCategoryPolicyCoordinator::resolvePolicy(library, {.marketplaceID = request.marketplaceID,
                                                                      .categoryTreeID = request.categoryTreeID,
                                                                      .categoryID = request.categoryID,
                                                                      .categoryPath = request.categoryPath,
                                                                      .fieldMetadata = request.fieldMetadata});
    };
    dependencies.categoryPolicyPromptMarkdown = [](const EbayResolvedCategoryPolicy& policy) {
        return EbayCategoryPolicyCoordinator::promptMarkdown(policy, *EbayCategoryPolicyLibrary::shared());
    };
}

} // namespace quendral::ListingSpecificsFillBindings
