#pragma once
// The vision model of a run: the six operations through which runs and draft
// operations reach the AI provider the seller chose. Each takes the call's
// resolved configuration (which names the provider and model), the step's
// inputs and an optional retry logger, and returns the answer with its token
// usage. LiveRunVisionModel is the one real implementation; tests of
// coordinators that need no provider keep faking the closures instead.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"

namespace quendral {

class EbayCategoryCandidateIndex;

class RunVisionModel {
public:
    /// Receives one "AI Retry Scheduled: ..." line per retry; empty: none is written.
    using RetryLogger = std::function<void(const std::string& line)>;

    struct ItemIdentification {
        std::vector<Url> imageURLs{};
        std::string runTypeName{};
        std::string contextMarkdown{};
        std::string rowNote{};
        std::string additionalContextInstructions{};
        std::map<std::string, std::string> knownFieldValuesByFieldName{};
    };
    struct FastIdentification {
        std::vector<Url> imageURLs{};
        std::string runTypeName{};
        std::string contextMarkdown{};
        std::string rowNote{};
        std::string additionalContextInstructions{};
    };
    struct PresetCategoryAnalysis {
        ItemIdentification identification{};
        std::string presetCategoryPath{};
        std::string presetCategoryID{};
        std::vector<std::string> targetFieldNames{};
        std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    };
    struct CategorySelection {
        const ItemRunSuggestions& suggestions;
        const EbayBrowseMarketSnapshot& marketSnapshot;
        /// The selectable categories, prepared once for the run.
        const EbayCategoryCandidateIndex& availableCategories;
        const EbayCategoryRecommendationContext& recommendationContext;
        const std::string& additionalContextInstructions;
        const std::map<std::string, std::string>& knownFieldValuesByFieldName;
    };
    struct ListingTextRefinement {
        std::string categoryPath{};
        std::string categoryID{};
        std::string categoryPolicyMarkdown{};
        std::string itemName{};
        std::string currentTitle{};
        std::string currentSearchTerm{};
        std::string currentCatalogSearchTerm{};
        std::string currentDescription{};
        std::string descriptionInstructions{};
        std::map<std::string, std::string> fieldValuesByName{};
    };
    struct FieldValueInference {
        std::vector<Url> imageURLs{};
        std::string itemNameHint{};
        std::string searchTermHint{};
        std::string titleHint{};
        std::string additionalContextInstructions{};
        std::vector<std::string> targetFieldNames{};
        std::map<std::string, std::string> lockedFieldValuesByFieldName{};
        std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
        std::string dominantConditionHint{};
    };

    /// A stage's own model configuration as the operations take it:
    /// provider, key, model and display name; no Fast ID mode.
    template <class StageConfiguration>
    static ResolvedLLMConfiguration stageConfiguration(const StageConfiguration& stage)
    {
        ResolvedLLMConfiguration configuration;
        configuration.provider = stage.provider;
        configuration.apiKey = stage.apiKey;
        configuration.apiModelName = stage.apiModelName;
        configuration.modelDisplayName = stage.modelDisplayName;
        return configuration;
    }

    /// A stage's photo field fill call as the operation takes it.
    template <class FieldFillCall>
    static FieldValueInference fieldValueInference(const FieldFillCall& call)
    {
        return {.imageURLs = call.imageURLs,
                .itemNameHint = call.itemNameHint,
                .searchTermHint = call.searchTermHint,
                .titleHint = call.titleHint,
                .additionalContextInstructions = call.additionalContextInstructions,
                .targetFieldNames = call.targetFieldNames,
                .lockedFieldValuesByFieldName = call.lockedFieldValuesByFieldName,
                .conditionMetadata = call.conditionMetadata,
                .dominantConditionHint = call.dominantConditionHint};
    }

    RunVisionModel() = default;
    RunVisionModel(const RunVisionModel&) = delete;
    RunVisionModel& operator=(const RunVisionModel&) = delete;
    virtual ~RunVisionModel() = default;

    /// The validated identification answer text itself.
    virtual LLMOperationResult<std::string> identifyItem(const ResolvedLLMConfiguration& configuration,
                                                         const ItemIdentification& input,
                                                         const RetryLogger& retryLogger) = 0;
    virtual LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(
        const ResolvedLLMConfiguration& configuration, const FastIdentification& input,
        const RetryLogger& retryLogger) = 0;
    virtual LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategory(
        const ResolvedLLMConfiguration& configuration, const PresetCategoryAnalysis& input,
        const RetryLogger& retryLogger) = 0;
    virtual LLMOperationResult<EbayCategorySelection> selectEbayCategory(const ResolvedLLMConfiguration& configuration,
                                                                         const CategorySelection& input,
                                                                         const RetryLogger& retryLogger) = 0;
    virtual LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(
        const ResolvedLLMConfiguration& configuration, const ListingTextRefinement& input,
        const RetryLogger& retryLogger) = 0;
    /// Field name to value; nothing is asked when no target name is left after cleaning.
    virtual LLMOperationResult<std::map<std::string, std::string>> inferEbayCategoryFieldValues(
        const ResolvedLLMConfiguration& configuration, const FieldValueInference& input,
        const RetryLogger& retryLogger) = 0;
};

} // namespace quendral
