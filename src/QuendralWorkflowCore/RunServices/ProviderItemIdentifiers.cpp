/*
 * Runs six item and listing operations against Anthropic or Gemini through one shared body per
 * operation. An exported function turns the key, model and service into a sender for its provider
 * and hands that to the matching facade function, which knows nothing of the provider. The facade
 * builds prompt, contract and validator into a ProviderFacadeCall, sends it, and turns the answer
 * text into the typed result with the usage the client reported. The sender decides how text,
 * cache prefix and photos are laid out on the wire. Nothing is kept between calls, and the sender
 * must be built before the facade runs, because building it checks the key.
 */
#include "QuendralWorkflowCore/RunServices/ProviderItemIdentifiers.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionOperationSettings.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"

namespace quendral {
namespace {

namespace FacadePrompts = ListingVisionPromptCoordinator;
namespace FacadeContracts = ListingStructuredOutputCoordinator;

/// One request as both providers' clients take it.
struct ProviderFacadeCall {
    // Only a view, so the text behind it must outlive the send. The Anthropic sender copies it
    // into the request; the Gemini sender never reads it, so an instruction placed here alone
    // reaches only Anthropic.
    std::string_view systemPrompt{};
    /// The part of the prompt every row of a run shares; empty: none.
    std::string sharedPrefix{};
    // What follows the shared prefix, or the whole prompt when there is no prefix. May be empty
    // when the prefix already says everything.
    std::string promptText{};
    // Left empty by category selection and listing text refinement, which work from text alone.
    std::vector<Url> imageURLs{};
    /// Set for the calls that send photos; decides Gemini's media resolution.
    std::optional<VisionRequestIntent> imageIntent{};
    // Both senders pass on just the schema of this contract.
    LLMStructuredOutputContract contract{};
    // Judges an answer inside the provider client. Some operations capture their locals by
    // reference here, so it may run only while the send call is in progress and must not be stored
    // beyond it.
    std::function<std::optional<std::string>(const std::string& answer)> validationError{};
    /// The temperature both providers send; Anthropic also takes the completion limit.
    VisionOperationSettings settings{};
};

using ProviderFacadeSend = std::function<LLMOperationResult<std::string>(const ProviderFacadeCall& call)>;

/// Checks the key at once, before any prompt is built.
ProviderFacadeSend anthropicFacadeSend(const std::string& apiKey, const std::string& model,
                                       const AnthropicItemIdentifier::Service& service)
{
    // The key is checked by the capture's initialiser, so a bad key fails when the sender is made
    // and not on its first use. Key and model are copied into the sender, but the service is held
    // by reference and must outlive it.
    return [key = OpenAIVisionWorkflowCoordinator::validatedAPIKey(apiKey), model,
            &service](const ProviderFacadeCall& call) {
        // The order of the parts matters: shared prefix, row text, photos. Anthropic's cache
        // covers everything up to the marked part, so whatever changes from row to row has to come
        // after it, or rows would stop sharing the cached text.
        std::vector<AnthropicMessageContentPart> content;
        if (!call.sharedPrefix.empty()) {
            content.push_back(
                AnthropicMessageContentPart::textPart(call.sharedPrefix, AnthropicCacheControl::ephemeral()));
        }
        // Anthropic refuses an empty text block, so a row with nothing of
        // its own sends the shared part alone.
        if (!call.promptText.empty() || content.empty()) {
            // With a prefix and a row text, two text parts go out; with a prefix and an empty row
            // text, one. Without a prefix the list is still empty here, so promptText is added
            // whatever it holds and the message has at least one part.
            content.push_back(AnthropicMessageContentPart::textPart(call.promptText));
        }
        // Photos come last, behind the cache mark, because they belong to one row.
        for (auto& part : AnthropicExecutionCoordinator::imageContentParts(call.imageURLs)) {
            content.push_back(std::move(part));
        }
        // The call is const and only read, so its validator and schema are copied into the
        // request, while the content built above is moved.
        return AnthropicExecutionCoordinator::requestMessageText(
            {.apiKey = key,
             .model = model,
             .systemPrompt = std::string(call.systemPrompt),
             .userContent = std::move(content),
             .temperature = call.settings.temperature,
             .maxTokens = call.settings.completionTokens,
             .responseSchema = call.contract.schema,
             .validationError = call.validationError,
             .retryInstruction = std::string(FacadeContracts::jsonRetryInstruction)},
            service);
    };
}

/// Gemini takes no system prompt; the shared part goes as the cached prefix.
ProviderFacadeSend geminiFacadeSend(const std::string& apiKey, const std::string& model,
                                    const GeminiItemIdentifier::Service& service)
{
    // Same capture rules as the Anthropic sender: key checked now, key and model copied, service
    // borrowed for the sender's lifetime.
    return [key = OpenAIVisionWorkflowCoordinator::validatedAPIKey(apiKey), model,
            &service](const ProviderFacadeCall& call) {
        // Kept apart from the content instead of being its first part, since the client takes the
        // cached prefix as a field of its own.
        std::vector<GeminiContentPart> prefix;
        if (!call.sharedPrefix.empty()) prefix.push_back(GeminiContentPart::textPart(call.sharedPrefix));
        // The row text is added even when empty, unlike in the Anthropic sender, so the user
        // content always starts with a text part.
        std::vector<GeminiContentPart> content{GeminiContentPart::textPart(call.promptText)};
        for (auto& part : GeminiExecutionCoordinator::imageContentParts(call.imageURLs)) {
            content.push_back(std::move(part));
        }
        // Stays unset without a prefix, so calls that have nothing to share carry no cache key.
        std::optional<std::string> cacheKey;
        // Derived from the model and the prefix, not from the row's text or photos, so that rows
        // with the same prefix can meet at one cache entry. Has to be computed before the prefix
        // is moved into the request below.
        if (!prefix.empty()) cacheKey = GeminiExecutionCoordinator::explicitCacheKey(model, prefix);
        std::optional<GeminiMediaResolution> resolution;
        // Depends on the photos as well as the intent. Without an intent the resolution stays
        // unset, as for the two text-only operations.
        if (call.imageIntent)
            resolution = GeminiExecutionCoordinator::mediaResolution(call.imageURLs, *call.imageIntent);
        // The JSON MIME type goes with the schema: Gemini applies a response schema only to a
        // structured output type.
        return GeminiExecutionCoordinator::requestMessageText(
            {.apiKey = key,
             .model = model,
             .userContent = std::move(content),
             .sharedCachedPrefix = std::move(prefix),
             .explicitCacheKey = std::move(cacheKey),
             .temperature = call.settings.temperature,
             .responseMIMEType = std::string("application/json"),
             .responseSchema = call.contract.schema,
             .mediaResolution = resolution,
             .validationError = call.validationError,
             .retryInstruction = std::string(FacadeContracts::jsonRetryInstruction)},
            service);
    };
}

// The one operation that does no parsing: the validated answer text and its usage go back exactly
// as the sender returned them.
LLMOperationResult<std::string> facadeIdentifyItem(const RunVisionModel::ItemIdentification& input,
                                                   const ProviderFacadeSend& send)
{
    // Not const, because both sections are moved into the call.
    FacadePrompts::PromptSections sections = FacadePrompts::itemIdentificationPromptSections(
        input.runTypeName, input.contextMarkdown, input.rowNote, input.additionalContextInstructions,
        input.knownFieldValuesByFieldName);
    return send(
        {.systemPrompt = FacadePrompts::itemIdentificationSystemPrompt,
         .sharedPrefix = std::move(sections.sharedPrefix),
         .promptText = std::move(sections.dynamicSuffix),
         .imageURLs = input.imageURLs,
         .imageIntent = VisionRequestIntent::identifyItem,
         .contract = FacadeContracts::itemIdentificationContract(),
         .validationError =
             [](const std::string& answer) { return FacadeContracts::itemIdentificationValidationError(answer); },
         .settings = visionOperationSettings(VisionOperation::itemIdentification)});
}

// Returns the parsed suggestions together with the raw text they came from. Its input has no known
// field values, so the prompt sections are built without them.
LLMOperationResult<FastItemIdentificationAnalysis> facadeFastIdentifyItem(
    const RunVisionModel::FastIdentification& input, const ProviderFacadeSend& send)
{
    FacadePrompts::PromptSections sections = FacadePrompts::fastIdentificationPromptSections(
        input.runTypeName, input.contextMarkdown, input.rowNote, input.additionalContextInstructions);
    LLMOperationResult<std::string> answer = send(
        {.systemPrompt = FacadePrompts::fastIdentificationSystemPrompt,
         .sharedPrefix = std::move(sections.sharedPrefix),
         .promptText = std::move(sections.dynamicSuffix),
         .imageURLs = input.imageURLs,
         .imageIntent = VisionRequestIntent::identifyItem,
         .contract = FacadeContracts::fastIdentificationContract(),
         .validationError =
             [](const std::string& text) { return FacadeContracts::fastIdentificationValidationError(text); },
         .settings = visionOperationSettings(VisionOperation::fastIdentification)});
    // The answer text is read by the parser and then copied, not moved, so the suggestions and the
    // raw text both come from the same answer.
    FastItemIdentificationAnalysis analysis{
        .suggestions = LLMResponseParsingCoordinator::extractFastItemIdentificationSuggestions(answer.value),
        .rawResponseText = answer.value};
    return {std::move(analysis), std::move(answer.usage)};
}

LLMOperationResult<PresetCategoryVisionAnalysis> facadeAnalyzePresetCategoryItem(
    const RunVisionModel::PresetCategoryAnalysis& input, const ProviderFacadeSend& send)
{
    // The item's own details sit in a nested identification; the preset category, target fields
    // and condition data come from the outer input.
    const auto& item = input.identification;
    // One normalised list feeds the prompt, the contract, the validator and the parser. Passing
    // the raw input to any of them could make the model answer for names that another step does
    // not expect.
    const std::vector<std::string> fieldNames = EbayCategoryCandidateCoordinator::deduplicatedSortedStringsMatchingCase(
        input.targetFieldNames);
    FacadePrompts::PromptSections sections = FacadePrompts::presetCategoryAnalysisPromptSections(
        item.runTypeName, item.contextMarkdown, item.rowNote, item.additionalContextInstructions,
        item.knownFieldValuesByFieldName, input.presetCategoryPath, input.presetCategoryID, fieldNames,
        input.conditionMetadata);
    LLMOperationResult<std::string> answer = send(
        {.systemPrompt = FacadePrompts::presetCategoryAnalysisSystemPrompt,
         .sharedPrefix = std::move(sections.sharedPrefix),
         .promptText = std::move(sections.dynamicSuffix),
         .imageURLs = item.imageURLs,
         .imageIntent = VisionRequestIntent::fieldValueExtraction,
         .contract = FacadeContracts::presetCategoryAnalysisContract(fieldNames),
         .validationError =
             [&fieldNames](const std::string& text) {
                 // Borrowing fieldNames works because send returns its finished result before this
                 // function ends.
                 return FacadeContracts::presetCategoryAnalysisValidationError(text, fieldNames);
             },
         .settings = visionOperationSettings(VisionOperation::presetCategoryAnalysis)});
    // Parsing reads answer.value and only the usage is moved, so neither disturbs the other.
    return {LLMResponseParsingCoordinator::extractPresetCategoryVisionAnalysis(answer.value, fieldNames),
            std::move(answer.usage)};
}

LLMOperationResult<EbayCategorySelection> facadeSelectEbayCategory(const RunVisionModel::CategorySelection& input,
                                                                   const ProviderFacadeSend& send)
{
    // Prepared once and used three times: its prompt and candidate paths go out with the request,
    // and the validator and the resolver read the answer against the same object. Preparing it
    // again in between could tie the answer to a different set of candidates.
    const EbayCategorySelectionPromptPreparation preparation =
        EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(
            input.availableCategories, {.suggestions = input.suggestions,
                                        .marketSnapshot = input.marketSnapshot,
                                        .recommendationContext = input.recommendationContext,
                                        .additionalContextInstructions = input.additionalContextInstructions,
                                        .knownFieldValuesByFieldName = input.knownFieldValuesByFieldName});
    // No prefix, photos or intent are set, so Gemini gets neither a cache key nor a media
    // resolution, and Anthropic gets a single unmarked text part.
    LLMOperationResult<std::string> answer = send(
        {.systemPrompt = FacadePrompts::categorySelectionSystemPrompt,
         .promptText = preparation.promptText,
         .contract = FacadeContracts::categorySelectionContract(preparation.candidatePaths),
         .validationError =
             [&preparation](const std::string& text) {
                 return FacadeContracts::categorySelectionValidationError(text, preparation);
             },
         .settings = visionOperationSettings(VisionOperation::categorySelection)});
    // The answer is turned into a selection through the preparation, not through the full list of
    // available categories.
    return {EbayCategorySelectionPromptCoordinator::resolveSelection(answer.value, preparation),
            std::move(answer.usage)};
}

// Text only: the current title, search terms, description and field values go into one prompt,
// with no cached prefix and no photos.
LLMOperationResult<EbayListingTextRefinement> facadeRefineEbayListingText(
    const RunVisionModel::ListingTextRefinement& input, const ProviderFacadeSend& send)
{
    LLMOperationResult<std::string> answer = send(
        {.systemPrompt = FacadePrompts::listingTextRefinementSystemPrompt,
         .promptText = FacadePrompts::listingTextRefinementPrompt(
             input.categoryPath, input.categoryID, input.categoryPolicyMarkdown, input.itemName, input.currentTitle,
             input.currentSearchTerm, input.currentCatalogSearchTerm, input.currentDescription,
             input.descriptionInstructions, input.fieldValuesByName),
         .contract = FacadeContracts::listingTextRefinementContract(),
         .validationError =
             [](const std::string& text) { return FacadeContracts::listingTextRefinementValidationError(text); },
         .settings = visionOperationSettings(VisionOperation::listingTextRefinement)});
    return {LLMResponseParsingCoordinator::extractListingTextRefinement(answer.value), std::move(answer.usage)};
}

LLMOperationResult<std::map<std::string, std::string>> facadeInferFieldValues(
    const RunVisionModel::FieldValueInference& input, const ProviderFacadeSend& send)
{
    const std::vector<std::string> fieldNames = EbayCategoryCandidateCoordinator::deduplicatedSortedStringsMatchingCase(
        input.targetFieldNames);
    // With no target fields nothing is sent: the result is an empty map, and the usage is absent
    // rather than zero. Preset-category analysis has no such shortcut and sends its request even
    // with an empty list.
    if (fieldNames.empty()) return {{}, std::nullopt};
    // Sends photos but puts the whole prompt in promptText, so no part of it is marked for a
    // cache.
    LLMOperationResult<std::string> answer = send(
        {.systemPrompt = FacadePrompts::fieldValueExtractionSystemPrompt,
         .promptText = FacadePrompts::fieldValueExtractionPrompt(
             input.itemNameHint, input.searchTermHint, input.titleHint, input.additionalContextInstructions, fieldNames,
             input.lockedFieldValuesByFieldName, input.conditionMetadata, input.dominantConditionHint),
         .imageURLs = input.imageURLs,
         .imageIntent = VisionRequestIntent::fieldValueExtraction,
         .contract = FacadeContracts::fieldValueExtractionContract(fieldNames),
         .validationError =
             [&fieldNames](const std::string& text) {
                 return FacadeContracts::fieldValuesValidationError(text, fieldNames);
             },
         .settings = visionOperationSettings(VisionOperation::fieldValueExtraction)});
    // The same list that shaped the contract is given to the extraction, keeping request and
    // result on one set of names.
    return {LLMResponseParsingCoordinator::extractedFieldValues(answer.value, fieldNames), std::move(answer.usage)};
}

} // namespace

namespace AnthropicItemIdentifier {

LLMOperationResult<std::string> identifyItem(const RunVisionModel::ItemIdentification& input, const std::string& apiKey,
                                             const std::string& model, const Service& service)
{
    // The sender is a temporary that lives until this statement ends, so the service it borrows
    // only has to last for the call.
    return facadeIdentifyItem(input, anthropicFacadeSend(apiKey, model, service));
}

LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(const RunVisionModel::FastIdentification& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service)
{
    return facadeFastIdentifyItem(input, anthropicFacadeSend(apiKey, model, service));
}

LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategoryItem(
    const RunVisionModel::PresetCategoryAnalysis& input, const std::string& apiKey, const std::string& model,
    const Service& service)
{
    return facadeAnalyzePresetCategoryItem(input, anthropicFacadeSend(apiKey, model, service));
}

LLMOperationResult<EbayCategorySelection> selectEbayCategory(const RunVisionModel::CategorySelection& input,
                                                             const std::string& apiKey, const std::string& model,
                                                             const Service& service)
{
    return facadeSelectEbayCategory(input, anthropicFacadeSend(apiKey, model, service));
}

LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(const RunVisionModel::ListingTextRefinement& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service)
{
    return facadeRefineEbayListingText(input, anthropicFacadeSend(apiKey, model, service));
}

LLMOperationResult<std::map<std::string, std::string>> inferEbayCategoryFieldValuesFromImages(
    const RunVisionModel::FieldValueInference& input, const std::string& apiKey, const std::string& model,
    const Service& service)
{
    // The sender is built before the facade looks at the target fields, so the key is checked even
    // when the list is empty and no request follows.
    return facadeInferFieldValues(input, anthropicFacadeSend(apiKey, model, service));
}

} // namespace AnthropicItemIdentifier

namespace GeminiItemIdentifier {

LLMOperationResult<std::string> identifyItem(const RunVisionModel::ItemIdentification& input, const std::string& apiKey,
                                             const std::string& model, const Service& service)
{
    // Same facade as for Anthropic; only the sender differs. A change to a prompt, contract or
    // validator in the facade therefore affects both providers.
    return facadeIdentifyItem(input, geminiFacadeSend(apiKey, model, service));
}

LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(const RunVisionModel::FastIdentification& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service)
{
    return facadeFastIdentifyItem(input, geminiFacadeSend(apiKey, model, service));
}

LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategoryItem(
    const RunVisionModel::PresetCategoryAnalysis& input, const std::string& apiKey, const std::string& model,
    const Service& service)
{
    return facadeAnalyzePresetCategoryItem(input, geminiFacadeSend(apiKey, model, service));
}

LLMOperationResult<EbayCategorySelection> selectEbayCategory(const RunVisionModel::CategorySelection& input,
                                                             const std::string& apiKey, const std::string& model,
                                                             const Service& service)
{
    return facadeSelectEbayCategory(input, geminiFacadeSend(apiKey, model, service));
}

LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(const RunVisionModel::ListingTextRefinement& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service)
{
    return facadeRefineEbayListingText(input, geminiFacadeSend(apiKey, model, service));
}

LLMOperationResult<std::map<std::string, std::string>> inferEbayCategoryFieldValuesFromImages(
    const RunVisionModel::FieldValueInference& input, const std::string& apiKey, const std::string& model,
    const Service& service)
{
    // As with Anthropic, an empty field list returns before any request, but after the key check.
    return facadeInferFieldValues(input, geminiFacadeSend(apiKey, model, service));
}

} // namespace GeminiItemIdentifier
} // namespace quendral
