// The store's road to the AI providers: the six vision operations over the
// store's provider addresses and retry wait. The model holds no store state,
// so a run's job uses it on its worker thread.

#include "QuendralMornex/Store/AppStore.h"

#include "QuendralWorkflowCore/RunServices/LiveRunVisionModel.h"

namespace quendral {

// Makes a new model at every call and hands over sole ownership, so two callers do not share one.
// The address and the retry wait are read from environment_ each time, as they stand at that
// moment.
std::unique_ptr<RunVisionModel> AppStore::runVisionModel(const CancellationToken& cancellation) const
{
    // The cancellation token is built into the model here, so the operations below take it only to
    // pass it on to this function and not to the model's own methods.
    return std::make_unique<LiveRunVisionModel>(LiveRunVisionModel::Services{
        .apiBaseURL = environment_.addresses.llmProviderAPIBaseURL,
        .cancellation = cancellation,
        .sleep = environment_.llmRetrySleep,
    });
}

// Makes a model for this one call. The temporary pointer lives until the end of the return
// statement, so the model outlasts the operation and is gone once the caller holds the result. The
// other five operations follow the same pattern.
LLMOperationResult<std::string> AppStore::identifyItemUsingSelectedLLM(
    const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
    const RunVisionModel::ItemIdentification& input, const RunVisionModel::RetryLogger& retryLogger) const
{
    return runVisionModel(cancellation)->identifyItem(configuration, input, retryLogger);
}

// The token comes from the caller, so a cancellation concerns the call it was passed to and the
// store keeps no token of its own here.
LLMOperationResult<FastItemIdentificationAnalysis> AppStore::fastIdentifyItemUsingSelectedLLM(
    const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
    const RunVisionModel::FastIdentification& input, const RunVisionModel::RetryLogger& retryLogger) const
{
    return runVisionModel(cancellation)->fastIdentifyItem(configuration, input, retryLogger);
}

LLMOperationResult<PresetCategoryVisionAnalysis> AppStore::analyzePresetCategoryUsingSelectedLLM(
    const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
    const RunVisionModel::PresetCategoryAnalysis& input, const RunVisionModel::RetryLogger& retryLogger) const
{
    return runVisionModel(cancellation)->analyzePresetCategory(configuration, input, retryLogger);
}

// The result goes back exactly as the model answers it: a failed operation is not turned into a
// store error message here, so the caller has to look at it.
LLMOperationResult<EbayCategorySelection> AppStore::selectEbayCategoryUsingSelectedLLM(
    const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
    const RunVisionModel::CategorySelection& input, const RunVisionModel::RetryLogger& retryLogger) const
{
    return runVisionModel(cancellation)->selectEbayCategory(configuration, input, retryLogger);
}

LLMOperationResult<EbayListingTextRefinement> AppStore::refineEbayListingTextUsingSelectedLLM(
    const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
    const RunVisionModel::ListingTextRefinement& input, const RunVisionModel::RetryLogger& retryLogger) const
{
    return runVisionModel(cancellation)->refineEbayListingText(configuration, input, retryLogger);
}

// Being const like its siblings, this writes nothing to the store; the caller decides what becomes
// of the values.
LLMOperationResult<std::map<std::string, std::string>> AppStore::inferEbayCategoryFieldValuesUsingSelectedLLM(
    const CancellationToken& cancellation, const ResolvedLLMConfiguration& configuration,
    const RunVisionModel::FieldValueInference& input, const RunVisionModel::RetryLogger& retryLogger) const
{
    return runVisionModel(cancellation)->inferEbayCategoryFieldValues(configuration, input, retryLogger);
}

} // namespace quendral
