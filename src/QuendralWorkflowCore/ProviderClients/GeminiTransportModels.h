#pragma once
// The Gemini generative-language REST interface: the generate-content request
// with its parts and generation settings, the cached-content request and
// answer, the generate-content answer with its candidates, prompt feedback and
// usage, the error body and the models list.
//
// Request records are only written and answer records only read. Field names
// are the JSON keys, exactly: snake case (`inline_data`, `mime_type`,
// `response_mime_type`, `response_json_schema`, `media_resolution`) and lower
// camel case (`generationConfig`, `cachedContent`, `thinkingConfig`,
// `thinkingLevel`) side by side. An absent optional is left out; a body never
// holds a JSON null.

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

struct GeminiInlineData {
    std::string mime_type; ///< "image/jpeg", ...
    LLMPayloadText data;   ///< standard Base64 with its padding, no line breaks

    friend bool operator==(const GeminiInlineData&, const GeminiInlineData&) = default;
};

/// One part: a text or an image, never both.
struct GeminiContentPart {
    std::optional<std::string> text;
    std::optional<GeminiInlineData> inline_data;

    static GeminiContentPart textPart(std::string text);
    static GeminiContentPart imagePart(std::string mediaType, LLMPayloadText base64Data);

    friend bool operator==(const GeminiContentPart&, const GeminiContentPart&) = default;
};

struct GeminiContent {
    std::string role; ///< the client only sends "user"
    std::vector<GeminiContentPart> parts;

    friend bool operator==(const GeminiContent&, const GeminiContent&) = default;
};

enum class GeminiThinkingLevel { minimal, low, medium, high };
inline constexpr auto geminiThinkingLevelTable = makeEnumTable<GeminiThinkingLevel>(
    EnumCase<GeminiThinkingLevel>{GeminiThinkingLevel::minimal, "minimal"},
    EnumCase<GeminiThinkingLevel>{GeminiThinkingLevel::low, "low"},
    EnumCase<GeminiThinkingLevel>{GeminiThinkingLevel::medium, "medium"},
    EnumCase<GeminiThinkingLevel>{GeminiThinkingLevel::high, "high"});

/// The client chooses only medium or high; low is never sent.
enum class GeminiMediaResolution { low, medium, high };
inline constexpr auto geminiMediaResolutionTable = makeEnumTable<GeminiMediaResolution>(
    EnumCase<GeminiMediaResolution>{GeminiMediaResolution::low, "MEDIA_RESOLUTION_LOW"},
    EnumCase<GeminiMediaResolution>{GeminiMediaResolution::medium, "MEDIA_RESOLUTION_MEDIUM"},
    EnumCase<GeminiMediaResolution>{GeminiMediaResolution::high, "MEDIA_RESOLUTION_HIGH"});

constexpr std::string_view rawValue(GeminiThinkingLevel level) { return geminiThinkingLevelTable.raw(level); }
constexpr std::string_view rawValue(GeminiMediaResolution resolution)
{
    return geminiMediaResolutionTable.raw(resolution);
}
/// Exact, case-sensitive match of the raw value; anything else gives nothing.
constexpr std::optional<GeminiThinkingLevel> geminiThinkingLevelFromRawValue(std::string_view raw)
{
    return geminiThinkingLevelTable.fromRaw(raw);
}
constexpr std::optional<GeminiMediaResolution> geminiMediaResolutionFromRawValue(std::string_view raw)
{
    return geminiMediaResolutionTable.fromRaw(raw);
}

struct GeminiThinkingConfiguration {
    GeminiThinkingLevel thinkingLevel = GeminiThinkingLevel::high;
    friend bool operator==(const GeminiThinkingConfiguration&, const GeminiThinkingConfiguration&) = default;
};

struct GeminiGenerationConfig {
    double temperature = 0; ///< always sent
    std::optional<std::string> response_mime_type{};
    std::optional<LLMJSONSchema> response_json_schema{}; ///< in its own JSON form
    std::optional<GeminiMediaResolution> media_resolution{};
    std::optional<GeminiThinkingConfiguration> thinkingConfig{};

    friend bool operator==(const GeminiGenerationConfig&, const GeminiGenerationConfig&) = default;
};

/// The body of a generate-content call. Nothing else is ever sent: no system
/// instruction, tools or safety settings.
struct GeminiGenerateContentRequest {
    std::vector<GeminiContent> contents; ///< exactly one "user" content
    std::optional<GeminiGenerationConfig> generationConfig;
    std::optional<std::string> cachedContent; ///< the name of an explicit cache that precedes `contents`

    friend bool operator==(const GeminiGenerateContentRequest&, const GeminiGenerateContentRequest&) = default;
};

/// The body that creates an explicit context cache.
struct GeminiCachedContentRequest {
    std::string model; ///< "models/<name>"
    std::vector<GeminiContent> contents;
    std::optional<std::string> ttl; ///< a duration text such as "300s"

    friend bool operator==(const GeminiCachedContentRequest&, const GeminiCachedContentRequest&) = default;
};

/// Compact JSON, photo payloads written straight in. The explicit cache key
/// hashes exactly these bytes.
std::vector<std::uint8_t> encodedRequestBody(const GeminiGenerateContentRequest& request);
std::vector<std::uint8_t> encodedRequestBody(const GeminiCachedContentRequest& request);
std::vector<std::uint8_t> encodedContentParts(const std::vector<GeminiContentPart>& parts);

void to_json(nlohmann::json& json, const GeminiContentPart& part);
void to_json(nlohmann::json& json, const GeminiGenerationConfig& config);
void to_json(nlohmann::json& json, const GeminiGenerateContentRequest& request);
void to_json(nlohmann::json& json, const GeminiCachedContentRequest& request);

// ---------------------------------------------------------------------------
// Answers. Unknown keys are ignored; a missing or null optional reads as
// absent; a missing required key, or any listed key of the wrong type, fails
// the whole body (JsonReadError).

struct GeminiCachedContentResponse {
    std::string name; ///< "cachedContents/...", later sent as `cachedContent`
    friend bool operator==(const GeminiCachedContentResponse&, const GeminiCachedContentResponse&) = default;
};

struct GeminiGenerateContentResponse {
    struct Part {
        std::optional<std::string> text;
        friend bool operator==(const Part&, const Part&) = default;
    };
    struct Content {
        std::vector<Part> parts;
        friend bool operator==(const Content&, const Content&) = default;
    };
    struct Candidate {
        Content content;
        std::optional<std::string> finishReason;
        friend bool operator==(const Candidate&, const Candidate&) = default;
    };
    struct PromptFeedback {
        std::optional<std::string> blockReason;
        std::optional<std::string> blockReasonMessage;
        friend bool operator==(const PromptFeedback&, const PromptFeedback&) = default;
    };
    struct UsageMetadata {
        std::optional<std::int64_t> promptTokenCount;
        std::optional<std::int64_t> cachedContentTokenCount;
        std::optional<std::int64_t> candidatesTokenCount;
        std::optional<std::int64_t> thoughtsTokenCount;
        std::optional<std::int64_t> totalTokenCount;

        /// Input is the whole prompt (cached tokens included), output the
        /// visible and thinking tokens together, cache reads the cached
        /// tokens; the two output shares as components "visible_output" and
        /// "thinking".
        LLMTokenUsage llmTokenUsage() const;

        friend bool operator==(const UsageMetadata&, const UsageMetadata&) = default;
    };

    std::optional<std::vector<Candidate>> candidates;
    std::optional<PromptFeedback> promptFeedback;
    std::optional<UsageMetadata> usageMetadata;

    friend bool operator==(const GeminiGenerateContentResponse&, const GeminiGenerateContentResponse&) = default;
};

struct GeminiAPIErrorResponse {
    struct APIError {
        std::optional<std::int64_t> code;
        std::string message;
        std::optional<std::string> status;
        friend bool operator==(const APIError&, const APIError&) = default;
    };
    APIError error;
    friend bool operator==(const GeminiAPIErrorResponse&, const GeminiAPIErrorResponse&) = default;
};

struct GeminiModelsListResponse {
    struct ModelItem {
        std::string name;
        friend bool operator==(const ModelItem&, const ModelItem&) = default;
    };
    std::vector<ModelItem> models;
    friend bool operator==(const GeminiModelsListResponse&, const GeminiModelsListResponse&) = default;
};

void from_json(const nlohmann::json& json, GeminiCachedContentResponse& response);
void from_json(const nlohmann::json& json, GeminiGenerateContentResponse& response);
void from_json(const nlohmann::json& json, GeminiGenerateContentResponse::UsageMetadata& usage);
void from_json(const nlohmann::json& json, GeminiAPIErrorResponse& response);
void from_json(const nlohmann::json& json, GeminiModelsListResponse& response);

} // namespace quendral
