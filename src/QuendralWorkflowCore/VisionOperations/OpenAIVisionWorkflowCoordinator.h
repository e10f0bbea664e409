#pragma once
// The six vision operations over an OpenAI-compatible chat-completions
// endpoint (OpenAI and Moonshot): item identification, preset-category
// combined vision, Fast ID identification, photo field values, category
// selection and listing text refinement. Each operation has a header of its
// own beside this one; this header holds what they share.
//
// Every operation trims and checks the key first, builds its prompt, reads
// its photos once, and sends one request of two messages (system, then user
// text and photos) asking for its structured-output contract. An empty answer
// is sent once more; an answer the operation's validator rejects is re-asked
// once with the problem appended as a third message (that re-ask has its own
// empty-answer re-send): at most four requests, one after the other. HTTP
// errors and network failures pass through unchanged: the caller's shared
// retry loop decides on those.
//
// Usage: a call that needed one request returns that request's usage as the
// provider reported it; otherwise the answers that counted are merged. Two
// empty answers in a row throw LLMEmptyResponseError (attempt count 2) with the
// usage of those two attempts only; a rejected re-ask throws the shared
// error's invalidResponse, which carries no usage. So a failed call reports
// less than it spent: nothing of the rejected first answer when the re-ask
// comes back empty twice, nothing at all after a second rejected answer or an
// HTTP or network failure that follows an earlier answer.
//
// Stateless; calls may run concurrently on any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionOperationSettings.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

/// The trimmed key; throws the shared error's missingAPIKey when nothing is left.
std::string validatedAPIKey(std::string_view apiKey);

/// One component of a prompt cache key: trimmed, lower-cased, every run of
/// characters outside a-z and 0-9 replaced by one "-", "-" trimmed from both
/// ends; "default" when nothing is left ("gpt-5.2" gives "gpt-5-2").
std::string normalizedKeyComponent(std::string_view component);

/// What a prompt cache key is built from. Rows of one run that share the run
/// type, the model and the context share the key, whatever their notes and
/// photos.
struct PromptCacheKeyParts {
    std::string operationName{}; ///< "item-identification", ...
    std::string model{};
    std::string runTypeName{};
    std::string contextMarkdown{}; ///< enters as the first 8 bytes of its SHA-256, trimmed first
    std::vector<std::string> extraComponents{};
};

/// "quendral:<operation>:<model>:<run type>:ctx:<16 hex digits>[:<extra>...]",
/// each named component normalised; none when the key comes out blank. A key
/// longer than the 64 characters OpenAI accepts keeps its first 47 characters
/// followed by ":" and the first 16 hex digits of the whole key's SHA-256.
std::optional<std::string> promptCacheKey(const PromptCacheKeyParts& parts);

/// How one operation fills the shared request. The settings are the
/// operation's own; the configuration may raise or drop them.
struct VisionRequestProfile {
    std::string systemPrompt{};
    std::string userPrompt{};
    std::vector<Url> imageURLs{};
    /// The `detail` of the image parts where the endpoint takes one: "auto"
    /// for identification, "high" where fields are read from the photos.
    /// Photos are sent at most 2048 pixels on their longer side.
    VisionRequestIntent imageIntent = VisionRequestIntent::identifyItem;
    /// The operation's temperature and token budget, from the shared table.
    VisionOperationSettings settings{};
    /// Sent only where the endpoint takes a prompt cache key.
    std::optional<PromptCacheKeyParts> promptCacheKey{};
    LLMStructuredOutputContract contract{};
};

/// The endpoint a call goes to.
struct VisionEndpoint {
    std::string apiKey{}; ///< already validated
    std::string model{};
    OpenAIChatAPIConfiguration apiConfiguration{};
    LLMProviderConnection connection{};
};

/// The first request of an operation: messages, temperature, completion limit
/// (raised to the configuration's minimum, then to the reasoning floor),
/// thinking and reasoning fields, prompt cache key and response format. Reads
/// every photo; the first one that cannot be read throws invalidImageData.
OpenAIChatCompletionRequest assembledRequest(const VisionRequestProfile& profile, const std::string& model,
                                             const OpenAIChatAPIConfiguration& apiConfiguration);

/// Sends `request` with the empty-answer re-sends and the one re-ask of an
/// answer `validationError` rejects, and returns the accepted answer text with
/// the usage merged as described at the top of this file.
LLMOperationResult<std::string> performValidatedRequest(
    const OpenAIChatCompletionRequest& request, const OpenAIExecutionCoordinator::ValidationError& validationError,
    std::optional<int> emptyAnswerRetryCompletionTokens, const VisionEndpoint& endpoint);

} // namespace quendral::OpenAIVisionWorkflowCoordinator
