#pragma once
// The Anthropic Messages client: sends one prompt (a system prompt and one
// user message of text and image parts) to a Claude model under the per-model
// rules, re-sends once after an empty answer and re-asks once with a repair
// conversation after an answer the caller rejects; tests API keys; turns photo
// files into image parts.
//
// Nothing here retries after HTTP errors or network failures (the shared
// retry loop does), logs anything or keeps state. Failures are those of the
// chat-completions client: the shared OpenAIItemIdentifierError,
// LLMEmptyResponseError, HttpError and JsonReadError. No message ever contains
// the API key.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicTransportModels.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"

namespace quendral::AnthropicExecutionCoordinator {

inline constexpr std::string_view anthropicVersion = "2023-06-01";

/// Where the client sends its requests: the build's Anthropic address by default.
struct Service {
    Url apiBaseURL = llmProviderAPIBaseURL(LLMProvider::anthropic);
    LLMProviderConnection connection{};
};

/// Judges an answer: the problem as one sentence for the model, or none.
using ValidationError = std::function<std::optional<std::string>(const std::string& answer)>;

/// `requestMessageText`'s arguments.
struct MessageTextRequest {
    std::string apiKey{};
    std::string model{}; ///< sent exactly as given
    std::string systemPrompt{};
    std::vector<AnthropicMessageContentPart> userContent{};
    double temperature = 0;
    int maxTokens = 0; ///< the requested completion limit, before the model's floor
    std::optional<LLMJSONSchema> responseSchema{};
    std::optional<ValidationError> validationError{};
    /// Follows the validator's problem in the repair request; without it a
    /// rejected answer fails at once.
    std::optional<std::string> retryInstruction{};
};

/// The answer text with the usage of every request made (at most four: two
/// initial, two repair). The answer is the text of every content block that
/// has one, joined by line breaks and trimmed; none throws
/// LLMEmptyResponseError with "Stop reason: <reason>." as details. Requests go
/// to POST "/v1/messages" with "x-api-key", "anthropic-version" and a
/// 600-second time-out.
LLMOperationResult<std::string> requestMessageText(const MessageTextRequest& request, const Service& service = {});

/// Tests the key (trimmed; blank throws missingAPIKey before any request)
/// against GET "/v1/models": "Key works. Claude Sonnet 5 and Claude Haiku 4.5
/// are available." A list without one of the two required models throws
/// requestFailed with the answer's status and "The key works, but these
/// required Claude models are unavailable: <ids>."
std::string testAPIKey(const std::string& apiKey, const Service& service = {});

/// One image part per prepared payload (AnthropicImagePayloadPreparer), in
/// order, without cache control; its failures pass through.
std::vector<AnthropicMessageContentPart> imageContentParts(const std::vector<Url>& imageURLs);

/// The per-model rules: Haiku 4.5 takes at least 10,000 tokens, thinking with
/// 8,000 and no temperature; Sonnet 5 at least 16,384 and no temperature;
/// other models the requested values. Names are compared trimmed, in lower case.
int resolvedCompletionTokenLimit(int requested, std::string_view model);
std::optional<double> resolvedTemperature(double requested, std::string_view model);
std::optional<AnthropicThinkingConfiguration> resolvedThinkingConfiguration(std::string_view model);
/// {format: json_schema} with the schema, no effort; none without a schema.
std::optional<AnthropicOutputConfig> resolvedOutputConfig(std::string_view model,
                                                          const std::optional<LLMJSONSchema>& responseSchema);

} // namespace quendral::AnthropicExecutionCoordinator
