#pragma once
// The OpenAI-compatible chat-completions client, for OpenAI and Moonshot alike:
// sends one request and reads the answer text with its token usage, re-sends
// once after an empty answer and re-asks once after an answer the caller
// rejects, turns photo files into image parts, and tests API keys.
//
// Which endpoint, token key, temperature rule and time-out apply comes from
// the OpenAIChatAPIConfiguration passed in. Nothing here retries after HTTP
// errors or network failures (the shared retry loop does, around each call),
// logs anything or keeps state; calls may run concurrently.
//
// Failures: the shared OpenAIItemIdentifierError (requestFailed -1 "No HTTP
// response" when no HTTP answer came; requestFailed with the status and the
// provider's explanation, plus " Retry-After: <n>s." when the answer gave one;
// missingAPIKey; invalidImageData), LLMEmptyResponseError for an answer
// without text, HttpError for transport failures and JsonReadError for a
// success body that does not read. No message ever contains the API key.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderModelSelectionDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIExecutionCoordinator {

/// Judges an answer: the problem as one sentence for the model, or none.
using ValidationError = std::function<std::optional<std::string>(const std::string& answer)>;

/// `requestChatCompletionText`'s arguments.
struct ChatCompletionTextRequest {
    std::string apiKey{}; ///< sent as given (the callers trim it)
    OpenAIChatCompletionRequest requestBody{};
    OpenAIChatAPIConfiguration apiConfiguration = OpenAIChatAPIConfiguration::openAI();
    std::optional<ValidationError> validationError{};
    /// Follows the validator's problem in the re-ask; without it a rejected
    /// answer fails at once.
    std::optional<std::string> retryInstruction{};
    /// The completion-token limit of the re-send after an empty answer (raised
    /// only, never lowered); without it the same body is sent again.
    std::optional<int> emptyResponseRetryMaxTokens{};
    LLMProviderConnection connection{};
};

/// Sends one request (POST to the chat-completions endpoint, "Authorization:
/// Bearer <key>", the configuration's time-out; a body larger than the
/// configuration's provider takes is refused with its sentence, requestFailed
/// -1, before it is sent) and returns the first
/// choice's content exactly as received, with the answer's usage. No choices,
/// or a first choice that is blank, throws LLMEmptyResponseError (attempt
/// count 1) with "Finish reason: <reason>." as its details when the choice
/// gives one.
LLMOperationResult<std::string> performChatCompletionTextRequest(
    const std::string& apiKey, const OpenAIChatCompletionRequest& requestBody,
    const OpenAIChatAPIConfiguration& apiConfiguration = OpenAIChatAPIConfiguration::openAI(),
    const LLMProviderConnection& connection = {});

/// The request with the two standard re-asks, at most four requests in all:
/// an empty answer is sent once more (raised to `emptyResponseRetryMaxTokens`
/// when given); an answer the validator rejects is asked once more with the
/// correction appended as one more user message (that re-ask has its own
/// empty-answer re-send). The usage covers every answer that counted. Two
/// empty answers throw LLMEmptyResponseError with attempt count 2; a rejected
/// answer without retry instruction, or a rejected re-ask, throws the shared
/// error's invalidResponse with the problem.
LLMOperationResult<std::string> requestChatCompletionText(const ChatCompletionTextRequest& request);

/// "high" for field-value extraction, "auto" for item identification.
OpenAIVisionImageDetail visionImageDetail(VisionRequestIntent intent, const std::vector<Url>& imageURLs = {});

/// One image part per photo, in order: the photo prepared for a vision
/// request (longer side at most 2048 pixels; JPEG unless it is a JPEG, PNG,
/// GIF or WebP file of one frame already), the row within every limit the configuration's
/// provider documents (LLMProviderTransport::preparedPhotos), as a Base64 data
/// address, with the intent's detail when the configuration takes one
/// (Moonshot takes none). The first photo that cannot be read throws
/// invalidImageData naming it, a row that cannot fit requestFailed -1 with
/// the provider's sentence, and no part is returned.
std::vector<OpenAIChatCompletionContentPart> imageContentParts(
    const std::vector<Url>& imageURLs, VisionRequestIntent intent,
    const OpenAIChatAPIConfiguration& apiConfiguration = OpenAIChatAPIConfiguration::openAI());

/// Tests a key by listing the models it can use (GET, 60 seconds): "Key
/// works. Accessible models: <count>." A blank key throws missingAPIKey before
/// any request; the key is sent trimmed.
std::string testAPIKey(const std::string& apiKey,
                       const OpenAIChatAPIConfiguration& apiConfiguration = OpenAIChatAPIConfiguration::openAI(),
                       const LLMProviderConnection& connection = {});

/// `testChatCompletionAPIKey`'s arguments.
struct ChatCompletionKeyTest {
    std::string apiKey{};
    std::string model{}; ///< "kimi-k3" for Moonshot
    OpenAIChatAPIConfiguration apiConfiguration{};
    LLMProviderConnection connection{};
};

/// Tests a key with a minimal completion ("Reply with OK.") under the
/// configuration's rules: no prompt cache key, no response format, a limit of
/// at least 256 (the configuration's validation floor when higher), reasoning
/// effort "low" when the configuration asks for any. Re-sent once after an
/// empty answer. Returns "Key works." with the usage of the answers; a blank
/// key throws missingAPIKey before any request.
LLMOperationResult<std::string> testChatCompletionAPIKey(const ChatCompletionKeyTest& test);

} // namespace quendral::OpenAIExecutionCoordinator
