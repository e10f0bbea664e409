/*
 * Runs the model operations of a run against whichever provider the configuration names. Each
 * operation follows the same path: it gathers the address, connection and cache into an endpoint,
 * then hands an attempt to the shared retry policy, which may call it several times. The attempt
 * picks one of three client families: OpenAI-compatible chat, Anthropic or Gemini. The services
 * are fixed at construction, where missing functions are filled in, and the operations depend on
 * that.
 */
#include "QuendralWorkflowCore/RunServices/LiveRunVisionModel.h"

#include <optional>
#include <string_view>
#include <utility>

#include "QuendralFoundation/CancellationScope.h"
#include "QuendralWorkflowCore/LLMRetry/LLMOperationRetryCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/RunServices/ProviderItemIdentifiers.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorCategorySelection.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorFastIdentification.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorItemIdentification.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorListingTextRefinement.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorPhotoFieldValues.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorPresetCategoryAnalysis.h"

namespace quendral {
namespace {

namespace LiveOpenAIVision = OpenAIVisionWorkflowCoordinator;

/// Which chat preset an OpenAI-compatible call uses: only Fast ID and the
/// category choice follow the economy mode.
enum class LiveVisionPreset { standard, followsFastIDMode };

/// What one attempt needs of the services, made once per operation.
struct LiveVisionEndpoint {
    // A reference to the caller's configuration, not a copy. It holds because the endpoint is a
    // local of the operation and the retries finish before the operation returns.
    const ResolvedLLMConfiguration& configuration;
    // Looked up once and stored, so a retry goes to the same address as the first attempt even if
    // the lookup function would answer differently by then.
    Url baseURL;
    LLMProviderConnection connection;
    // Not owned and may be null. It is handed on by gemini() alone; the other two client families
    // do not receive it.
    GeminiExplicitCachedContentStore* geminiCacheStore = nullptr;

    bool isOpenAICompatible() const
    {
        // Moonshot is called through the same chat functions as OpenAI. What differs between them
        // is the chat configuration, chosen in chatConfiguration.
        return configuration.provider == LLMProvider::openAI || configuration.provider == LLMProvider::moonshot;
    }
    OpenAIChatAPIConfiguration chatConfiguration(LiveVisionPreset preset) const
    {
        // Both conditions must hold. With the mode set to economy, a Fast ID call gets the economy
        // preset, while an item identification under the same configuration passes the standard
        // preset and so ignores the mode.
        const bool economy = preset == LiveVisionPreset::followsFastIDMode &&
                             configuration.fastIdentificationMode == FastIdentificationMode::economy;
        if (configuration.provider == LLMProvider::moonshot) {
            return economy ? OpenAIChatAPIConfiguration::moonshotFastIDEconomy(baseURL)
                           : OpenAIChatAPIConfiguration::moonshot(baseURL);
        }
        // Taken for any provider other than Moonshot, so callers check isOpenAICompatible first;
        // otherwise an Anthropic address would end up in an OpenAI configuration.
        return economy ? OpenAIChatAPIConfiguration::openAIFastIDEconomy(baseURL)
                       : OpenAIChatAPIConfiguration::openAI(baseURL);
    }
    AnthropicItemIdentifier::Service anthropic() const { return {.apiBaseURL = baseURL, .connection = connection}; }
    GeminiItemIdentifier::Service gemini() const
    {
        // Built on request from the stored parts, so each attempt gets a service value of its own,
        // while the cache store behind the pointer is shared between attempts and operations.
        return {.apiBaseURL = baseURL, .connection = connection, .cacheStore = geminiCacheStore};
    }
};

/// Each operation asks for its endpoint once; every attempt then builds its
/// request anew from it, so a retry never resends what a failed attempt prepared.
LiveVisionEndpoint liveVisionEndpoint(const ResolvedLLMConfiguration& configuration,
                                      const LiveRunVisionModel::Services& services)
{
    // Calls apiBaseURL without checking it, which relies on the constructor having filled it in.
    // The connection keeps the address of the token inside the services, so the services passed
    // here must be the model's own member and not a temporary.
    return {configuration, services.apiBaseURL(configuration.provider),
            LLMProviderConnection{services.httpClient, &services.cancellation}, services.geminiCacheStore};
}

std::optional<LLMOperationRetryCoordinator::RetryLogger> liveVisionRetryLogger(
    const RunVisionModel::RetryLogger& retryLogger)
{
    // An empty function is turned into an absent logger. Wrapped in the optional as it is, it
    // would count as present, and calling an empty std::function throws.
    if (!retryLogger) return std::nullopt;
    return retryLogger;
}

/// One operation under the shared retry policy; a stopped operation sends
/// no further attempt and ends as a cancellation.
template <class Attempt>
auto liveVisionPerform(const ResolvedLLMConfiguration& configuration, std::string_view operationName,
                       const RunVisionModel::RetryLogger& retryLogger, const LiveRunVisionModel::Services& services,
                       Attempt&& attempt) -> decltype(attempt())
{
    // The provider goes to the policy with the operation's name, and the result type is whatever
    // the attempt returns. The policy receives a closure and not a finished request, which is what
    // lets it start over from the unchanged input.
    return LLMOperationRetryCoordinator::perform(
        configuration.provider, operationName, liveVisionRetryLogger(retryLogger),
        [&] {
            // Checked inside the closure so that it runs before each attempt. A check placed
            // before perform would cover the first attempt and miss a stop that came during the
            // wait between two attempts.
            services.cancellation.throwIfCancelled();
            // The photos' decodes end with the operation too, a quit's among them.
            const CancellationScope decoding(services.cancellation);
            // The result is built before the scope above is destroyed, so the scope covers the
            // whole attempt, including preparing the photos, and is gone again before the policy
            // waits.
            return attempt();
        },
        services.sleep);
}

} // namespace

LiveRunVisionModel::LiveRunVisionModel(Services services) : services_(std::move(services))
{
    // Filled in once here so that liveVisionEndpoint can call the function without a test. A
    // caller that sets its own function, such as a test with a local server, keeps it.
    if (!services_.apiBaseURL)
        services_.apiBaseURL = [](LLMProvider provider) { return llmProviderAPIBaseURL(provider); };
    // The wait is made from the member's token, because the constructor's parameter has already
    // been moved from. Being cancellable, it lets a stopped run end during a pause instead of
    // sitting it out.
    if (!services_.sleep) services_.sleep = makeCancellableSleep(services_.cancellation);
}

// Returns the model's answer as text; this layer does not parse it. The configuration and input
// are borrowed for the duration of the call, which includes the waits between attempts.
LLMOperationResult<std::string> LiveRunVisionModel::identifyItem(const ResolvedLLMConfiguration& configuration,
                                                                 const ItemIdentification& input,
                                                                 const RetryLogger& retryLogger)
{
    const LiveVisionEndpoint endpoint = liveVisionEndpoint(configuration, services_);
    // The closure captures by reference, which is fine because it is run within this call. Its
    // return type is written out so that the results of the three branches need only convert to
    // it, not be of one identical type.
    return liveVisionPerform(
        configuration, "item identification", retryLogger, services_, [&]() -> LLMOperationResult<std::string> {
            if (endpoint.isOpenAICompatible()) {
                // The input's fields are copied, not moved, since a later attempt needs them
                // again. Key and model travel inside the request here, while the other two clients
                // take them as separate arguments.
                return LiveOpenAIVision::identifyItem(
                    {.imageURLs = input.imageURLs,
                     .runTypeName = input.runTypeName,
                     .contextMarkdown = input.contextMarkdown,
                     .rowNote = input.rowNote,
                     .additionalContextInstructions = input.additionalContextInstructions,
                     .knownFieldValuesByFieldName = input.knownFieldValuesByFieldName,
                     .apiKey = configuration.apiKey,
                     .model = configuration.apiModelName,
                     .apiConfiguration = endpoint.chatConfiguration(LiveVisionPreset::standard),
                     .connection = endpoint.connection});
            }
            if (configuration.provider == LLMProvider::anthropic) {
                return AnthropicItemIdentifier::identifyItem(input, configuration.apiKey, configuration.apiModelName,
                                                             endpoint.anthropic());
            }
            // Reached by whatever provider the two tests above did not take. A provider added to
            // the enumeration would therefore land at Gemini until it gets a branch of its own,
            // here and in the other operations.
            return GeminiItemIdentifier::identifyItem(input, configuration.apiKey, configuration.apiModelName,
                                                      endpoint.gemini());
        });
}

// The short counterpart of identifyItem: it answers with a structured analysis instead of text,
// and its input carries no known field values.
LLMOperationResult<FastItemIdentificationAnalysis> LiveRunVisionModel::fastIdentifyItem(
    const ResolvedLLMConfiguration& configuration, const FastIdentification& input, const RetryLogger& retryLogger)
{
    const LiveVisionEndpoint endpoint = liveVisionEndpoint(configuration, services_);
    return liveVisionPerform(
        configuration, "fast item identification", retryLogger, services_,
        [&]() -> LLMOperationResult<FastItemIdentificationAnalysis> {
            if (endpoint.isOpenAICompatible()) {
                // The preset follows the mode in the configuration, so a caller that wants economy
                // must have set it there. For example, Moonshot with economy uses
                // moonshotFastIDEconomy, and with another mode the plain moonshot configuration.
                return LiveOpenAIVision::fastIdentifyItem(
                    {.imageURLs = input.imageURLs,
                     .runTypeName = input.runTypeName,
                     .contextMarkdown = input.contextMarkdown,
                     .rowNote = input.rowNote,
                     .additionalContextInstructions = input.additionalContextInstructions,
                     .apiKey = configuration.apiKey,
                     .model = configuration.apiModelName,
                     .apiConfiguration = endpoint.chatConfiguration(LiveVisionPreset::followsFastIDMode),
                     .connection = endpoint.connection});
            }
            if (configuration.provider == LLMProvider::anthropic) {
                // The configuration's mode is not handed on in this branch or the Gemini one: they
                // receive the input, key, model and service, so the mode has no effect there
                // through this call.
                return AnthropicItemIdentifier::fastIdentifyItem(input, configuration.apiKey,
                                                                 configuration.apiModelName, endpoint.anthropic());
            }
            return GeminiItemIdentifier::fastIdentifyItem(input, configuration.apiKey, configuration.apiModelName,
                                                          endpoint.gemini());
        });
}

// Combines identification and field values for a category that is already known, in one model call
// where identifyItem and inferEbayCategoryFieldValues would take two.
LLMOperationResult<PresetCategoryVisionAnalysis> LiveRunVisionModel::analyzePresetCategory(
    const ResolvedLLMConfiguration& configuration, const PresetCategoryAnalysis& input, const RetryLogger& retryLogger)
{
    const LiveVisionEndpoint endpoint = liveVisionEndpoint(configuration, services_);
    return liveVisionPerform(configuration, "preset category combined vision", retryLogger, services_,
                             [&]() -> LLMOperationResult<PresetCategoryVisionAnalysis> {
                                 if (endpoint.isOpenAICompatible()) {
                                     // The photos and context sit in a nested identification
                                     // record, while the chat request is flat. The alias just
                                     // shortens the copying; the preset category, target fields
                                     // and condition data come from the outer input.
                                     const ItemIdentification& item = input.identification;
                                     return LiveOpenAIVision::analyzePresetCategoryItem(
                                         {.imageURLs = item.imageURLs,
                                          .runTypeName = item.runTypeName,
                                          .contextMarkdown = item.contextMarkdown,
                                          .rowNote = item.rowNote,
                                          .additionalContextInstructions = item.additionalContextInstructions,
                                          .knownFieldValuesByFieldName = item.knownFieldValuesByFieldName,
                                          .presetCategoryPath = input.presetCategoryPath,
                                          .presetCategoryID = input.presetCategoryID,
                                          .targetFieldNames = input.targetFieldNames,
                                          .conditionMetadata = input.conditionMetadata,
                                          .apiKey = configuration.apiKey,
                                          .model = configuration.apiModelName,
                                          .apiConfiguration = endpoint.chatConfiguration(LiveVisionPreset::standard),
                                          .connection = endpoint.connection});
                                 }
                                 if (configuration.provider == LLMProvider::anthropic) {
                                     // This client and the Gemini one take the nested input as it
                                     // is, so a new input field reaches them without a change
                                     // here, while the chat branch above has to list it.
                                     return AnthropicItemIdentifier::analyzePresetCategoryItem(
                                         input, configuration.apiKey, configuration.apiModelName, endpoint.anthropic());
                                 }
                                 return GeminiItemIdentifier::analyzePresetCategoryItem(
                                     input, configuration.apiKey, configuration.apiModelName, endpoint.gemini());
                             });
}

// Chooses a category from the suggestions, market data and prepared category list in the input.
// The chat request built here carries no photos, so the choice rests on what earlier steps wrote
// down.
LLMOperationResult<EbayCategorySelection> LiveRunVisionModel::selectEbayCategory(
    const ResolvedLLMConfiguration& configuration, const CategorySelection& input, const RetryLogger& retryLogger)
{
    // The endpoint stays outside the closure, so the address lookup runs once however many
    // attempts follow.
    const LiveVisionEndpoint endpoint = liveVisionEndpoint(configuration, services_);
    return liveVisionPerform(
        configuration, "category selection", retryLogger, services_,
        [&]() -> LLMOperationResult<EbayCategorySelection> {
            if (endpoint.isOpenAICompatible()) {
                // The category list is passed by address, unlike the other fields, which avoids
                // copying it for each attempt. The input must stay alive and unchanged until the
                // operation returns. The preset follows the economy mode, as it does for Fast ID.
                return LiveOpenAIVision::selectEbayCategory(
                    {.suggestions = input.suggestions,
                     .marketSnapshot = input.marketSnapshot,
                     .preparedCategories = &input.availableCategories,
                     .recommendationContext = input.recommendationContext,
                     .additionalContextInstructions = input.additionalContextInstructions,
                     .knownFieldValuesByFieldName = input.knownFieldValuesByFieldName,
                     .apiKey = configuration.apiKey,
                     .model = configuration.apiModelName,
                     .apiConfiguration = endpoint.chatConfiguration(LiveVisionPreset::followsFastIDMode),
                     .connection = endpoint.connection});
            }
            if (configuration.provider == LLMProvider::anthropic) {
                return AnthropicItemIdentifier::selectEbayCategory(input, configuration.apiKey,
                                                                   configuration.apiModelName, endpoint.anthropic());
            }
            return GeminiItemIdentifier::selectEbayCategory(input, configuration.apiKey, configuration.apiModelName,
                                                            endpoint.gemini());
        });
}

// Reworks the title, search terms and description from the current texts and field values. The
// chat request has no image fields, so what the photos show must already be in those values.
LLMOperationResult<EbayListingTextRefinement> LiveRunVisionModel::refineEbayListingText(
    const ResolvedLLMConfiguration& configuration, const ListingTextRefinement& input, const RetryLogger& retryLogger)
{
    const LiveVisionEndpoint endpoint = liveVisionEndpoint(configuration, services_);
    return liveVisionPerform(configuration, "listing text refinement", retryLogger, services_,
                             [&]() -> LLMOperationResult<EbayListingTextRefinement> {
                                 if (endpoint.isOpenAICompatible()) {
                                     // The current texts are read from the input on each attempt.
                                     // A retry therefore starts again from the caller's wording
                                     // and not from the partial result of an attempt that failed.
                                     return LiveOpenAIVision::refineEbayListingText(
                                         {.categoryPath = input.categoryPath,
                                          .categoryID = input.categoryID,
                                          .categoryPolicyMarkdown = input.categoryPolicyMarkdown,
                                          .itemName = input.itemName,
                                          .currentTitle = input.currentTitle,
                                          .currentSearchTerm = input.currentSearchTerm,
                                          .currentCatalogSearchTerm = input.currentCatalogSearchTerm,
                                          .currentDescription = input.currentDescription,
                                          .descriptionInstructions = input.descriptionInstructions,
                                          .fieldValuesByName = input.fieldValuesByName,
                                          .apiKey = configuration.apiKey,
                                          .model = configuration.apiModelName,
                                          .apiConfiguration = endpoint.chatConfiguration(LiveVisionPreset::standard),
                                          .connection = endpoint.connection});
                                 }
                                 if (configuration.provider == LLMProvider::anthropic) {
                                     return AnthropicItemIdentifier::refineEbayListingText(
                                         input, configuration.apiKey, configuration.apiModelName, endpoint.anthropic());
                                 }
                                 return GeminiItemIdentifier::refineEbayListingText(
                                     input, configuration.apiKey, configuration.apiModelName, endpoint.gemini());
                             });
}

// Reads values for the named target fields from the photos and returns them as a map of strings.
// Checking them against the category's requirements is not done at this level.
LLMOperationResult<std::map<std::string, std::string>> LiveRunVisionModel::inferEbayCategoryFieldValues(
    const ResolvedLLMConfiguration& configuration, const FieldValueInference& input, const RetryLogger& retryLogger)
{
    const LiveVisionEndpoint endpoint = liveVisionEndpoint(configuration, services_);
    return liveVisionPerform(configuration, "field inference", retryLogger, services_,
                             [&]() -> LLMOperationResult<std::map<std::string, std::string>> {
                                 if (endpoint.isOpenAICompatible()) {
                                     // Locked values go along beside the target names as a
                                     // separate map, so the model call can tell settled fields
                                     // from those it is asked for. The standard preset is used
                                     // even when the run is in economy mode.
                                     return LiveOpenAIVision::inferFieldValuesFromImages(
                                         {.imageURLs = input.imageURLs,
                                          .itemNameHint = input.itemNameHint,
                                          .searchTermHint = input.searchTermHint,
                                          .titleHint = input.titleHint,
                                          .additionalContextInstructions = input.additionalContextInstructions,
                                          .targetFieldNames = input.targetFieldNames,
                                          .lockedFieldValuesByFieldName = input.lockedFieldValuesByFieldName,
                                          .conditionMetadata = input.conditionMetadata,
                                          .dominantConditionHint = input.dominantConditionHint,
                                          .apiKey = configuration.apiKey,
                                          .model = configuration.apiModelName,
                                          .apiConfiguration = endpoint.chatConfiguration(LiveVisionPreset::standard),
                                          .connection = endpoint.connection});
                                 }
                                 if (configuration.provider == LLMProvider::anthropic) {
                                     return AnthropicItemIdentifier::inferEbayCategoryFieldValuesFromImages(
                                         input, configuration.apiKey, configuration.apiModelName, endpoint.anthropic());
                                 }
                                 return GeminiItemIdentifier::inferEbayCategoryFieldValuesFromImages(
                                     input, configuration.apiKey, configuration.apiModelName, endpoint.gemini());
                             });
}

} // namespace quendral
