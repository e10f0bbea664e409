#pragma once
// The Anthropic Messages interface: the body of POST "/v1/messages" with its
// content parts, the answer with its token usage, the error body and the model
// list of GET "/v1/models".
//
// Request records are only written and answer records only read. Field names
// are the JSON keys, snake case included. An absent optional is left out of a
// body; a body never holds a JSON null.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"

namespace quendral {

// ---------------------------------------------------------------------------
// Request

struct AnthropicImageSource {
    std::string type = "base64";
    std::string media_type; ///< "image/jpeg", "image/png", "image/gif" or "image/webp"
    LLMPayloadText data;    ///< standard Base64 without line breaks

    friend bool operator==(const AnthropicImageSource&, const AnthropicImageSource&) = default;
};

/// Marks the end of a cacheable prompt prefix.
struct AnthropicCacheControl {
    std::string type;

    /// {"type": "ephemeral"}
    static AnthropicCacheControl ephemeral() { return {"ephemeral"}; }

    friend bool operator==(const AnthropicCacheControl&, const AnthropicCacheControl&) = default;
};

struct AnthropicMessageContentPart {
    std::string type; ///< "text" or "image"
    std::optional<std::string> text;
    std::optional<AnthropicImageSource> source;
    std::optional<AnthropicCacheControl> cache_control;

    static AnthropicMessageContentPart textPart(std::string text,
                                                std::optional<AnthropicCacheControl> cacheControl = std::nullopt);
    static AnthropicMessageContentPart imagePart(std::string mediaType, LLMPayloadText base64Data,
                                                 std::optional<AnthropicCacheControl> cacheControl = std::nullopt);

    friend bool operator==(const AnthropicMessageContentPart&, const AnthropicMessageContentPart&) = default;
};

struct AnthropicMessage {
    std::string role;                                 ///< "user" or "assistant"
    std::vector<AnthropicMessageContentPart> content; ///< always a list of parts, never a plain text

    friend bool operator==(const AnthropicMessage&, const AnthropicMessage&) = default;
};

struct AnthropicThinkingConfiguration {
    std::string type;
    int budget_tokens = 0;

    /// {"type": "enabled", "budget_tokens": n}
    static AnthropicThinkingConfiguration enabled(int budgetTokens) { return {"enabled", budgetTokens}; }

    friend bool operator==(const AnthropicThinkingConfiguration&, const AnthropicThinkingConfiguration&) = default;
};

enum class AnthropicEffortLevel { low, medium, high, xhigh, max };
inline constexpr auto anthropicEffortLevelTable = makeEnumTable<AnthropicEffortLevel>(
    EnumCase<AnthropicEffortLevel>{AnthropicEffortLevel::low, "low"},
    EnumCase<AnthropicEffortLevel>{AnthropicEffortLevel::medium, "medium"},
    EnumCase<AnthropicEffortLevel>{AnthropicEffortLevel::high, "high"},
    EnumCase<AnthropicEffortLevel>{AnthropicEffortLevel::xhigh, "xhigh"},
    EnumCase<AnthropicEffortLevel>{AnthropicEffortLevel::max, "max"});

constexpr std::string_view rawValue(AnthropicEffortLevel level) { return anthropicEffortLevelTable.raw(level); }
/// Exact, case-sensitive match; anything else gives nothing.
constexpr std::optional<AnthropicEffortLevel> anthropicEffortLevelFromRawValue(std::string_view raw)
{
    return anthropicEffortLevelTable.fromRaw(raw);
}

struct AnthropicJSONOutputFormat {
    std::string type = "json_schema";
    LLMJSONSchema schema; ///< in its own JSON form

    explicit AnthropicJSONOutputFormat(LLMJSONSchema schema) : schema(std::move(schema)) {}

    friend bool operator==(const AnthropicJSONOutputFormat&, const AnthropicJSONOutputFormat&) = default;
};

struct AnthropicOutputConfig {
    std::optional<AnthropicEffortLevel> effort;
    std::optional<AnthropicJSONOutputFormat> format;

    friend bool operator==(const AnthropicOutputConfig&, const AnthropicOutputConfig&) = default;
};

struct AnthropicMessagesRequest {
    std::string model;
    int max_tokens = 0;
    std::optional<double> temperature;
    std::optional<AnthropicThinkingConfiguration> thinking;
    std::optional<AnthropicOutputConfig> output_config;
    std::string system; ///< always sent, also when empty
    std::vector<AnthropicMessage> messages;

    /// A copy that ends with the rejected answer as an assistant message and
    /// the repair instruction as a user message. Earlier messages, cache
    /// markers included, stay as they were.
    AnthropicMessagesRequest appendingRepairConversation(const std::string& previousResponse,
                                                         const std::string& repairInstruction) const;

    friend bool operator==(const AnthropicMessagesRequest&, const AnthropicMessagesRequest&) = default;
};

/// The body as it is sent: compact JSON, photo payloads written straight in.
std::vector<std::uint8_t> encodedRequestBody(const AnthropicMessagesRequest& request);

void to_json(nlohmann::json& json, const AnthropicMessageContentPart& part);
void to_json(nlohmann::json& json, const AnthropicOutputConfig& config);
void to_json(nlohmann::json& json, const AnthropicMessagesRequest& request);

// ---------------------------------------------------------------------------
// Answers. Unknown keys are ignored; a missing or null required key fails the
// whole body (JsonReadError), and so does a listed key of the wrong type.

struct AnthropicMessagesResponse {
    /// Any block type reads alike: a thinking block simply has no text.
    struct ContentBlock {
        std::string type;
        std::optional<std::string> text;
        friend bool operator==(const ContentBlock&, const ContentBlock&) = default;
    };
    struct Usage {
        std::optional<std::int64_t> input_tokens;
        std::optional<std::int64_t> output_tokens;
        std::optional<std::int64_t> cache_creation_input_tokens;
        std::optional<std::int64_t> cache_read_input_tokens;

        /// The four counts as reported; no total, no components.
        LLMTokenUsage llmTokenUsage() const;

        friend bool operator==(const Usage&, const Usage&) = default;
    };

    std::vector<ContentBlock> content;
    std::optional<Usage> usage;
    std::optional<std::string> stop_reason;

    friend bool operator==(const AnthropicMessagesResponse&, const AnthropicMessagesResponse&) = default;
};

struct AnthropicAPIErrorResponse {
    struct APIError {
        std::optional<std::string> type;
        std::string message;
        friend bool operator==(const APIError&, const APIError&) = default;
    };
    APIError error;
    friend bool operator==(const AnthropicAPIErrorResponse&, const AnthropicAPIErrorResponse&) = default;
};

struct AnthropicModelListResponse {
    struct ModelItem {
        std::string id;
        friend bool operator==(const ModelItem&, const ModelItem&) = default;
    };
    std::vector<ModelItem> data;
    friend bool operator==(const AnthropicModelListResponse&, const AnthropicModelListResponse&) = default;
};

void from_json(const nlohmann::json& json, AnthropicMessagesResponse& response);
void from_json(const nlohmann::json& json, AnthropicMessagesResponse::Usage& usage);
void from_json(const nlohmann::json& json, AnthropicAPIErrorResponse& response);
void from_json(const nlohmann::json& json, AnthropicModelListResponse& response);

} // namespace quendral
