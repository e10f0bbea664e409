#include "QuendralWorkflowCore/ProviderClients/GeminiTransportModels.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

namespace {

Json geminiTransportPartJson(const GeminiContentPart& part, LLMRequestBodyWriter* writer)
{
    JsonWriter out;
    out.setOptional("text", part.text);
    if (part.inline_data) {
        const GeminiInlineData& data = *part.inline_data;
        out.set("inline_data", JsonWriter()
                                   .set("mime_type", data.mime_type)
                                   .set("data", writer ? Json(writer->placeholder(data.data)) : Json(data.data.str()))
                                   .take());
    }
    return out.take();
}

Json geminiTransportPartsJson(const std::vector<GeminiContentPart>& parts, LLMRequestBodyWriter* writer)
{
    Json list = Json::array();
    for (const auto& part : parts) list.push_back(geminiTransportPartJson(part, writer));
    return list;
}

Json geminiTransportContentsJson(const std::vector<GeminiContent>& contents, LLMRequestBodyWriter* writer)
{
    Json list = Json::array();
    for (const auto& content : contents) {
        list.push_back(JsonWriter()
                           .set("role", content.role)
                           .set("parts", geminiTransportPartsJson(content.parts, writer))
                           .take());
    }
    return list;
}

Json geminiTransportGenerateJson(const GeminiGenerateContentRequest& request, LLMRequestBodyWriter* writer)
{
    JsonWriter out;
    out.set("contents", geminiTransportContentsJson(request.contents, writer));
    if (request.generationConfig) out.set("generationConfig", Json(*request.generationConfig));
    out.setOptional("cachedContent", request.cachedContent);
    return out.take();
}

Json geminiTransportCacheJson(const GeminiCachedContentRequest& request, LLMRequestBodyWriter* writer)
{
    JsonWriter out;
    out.set("model", request.model);
    out.set("contents", geminiTransportContentsJson(request.contents, writer));
    out.setOptional("ttl", request.ttl);
    return out.take();
}

} // namespace

GeminiContentPart GeminiContentPart::textPart(std::string text) { return {std::move(text), std::nullopt}; }

GeminiContentPart GeminiContentPart::imagePart(std::string mediaType, LLMPayloadText base64Data)
{
    return {std::nullopt, GeminiInlineData{std::move(mediaType), std::move(base64Data)}};
}

std::vector<std::uint8_t> encodedRequestBody(const GeminiGenerateContentRequest& request)
{
    LLMRequestBodyWriter writer;
    const Json skeleton = geminiTransportGenerateJson(request, &writer);
    return writer.encode(skeleton);
}

std::vector<std::uint8_t> encodedRequestBody(const GeminiCachedContentRequest& request)
{
    LLMRequestBodyWriter writer;
    const Json skeleton = geminiTransportCacheJson(request, &writer);
    return writer.encode(skeleton);
}

std::vector<std::uint8_t> encodedContentParts(const std::vector<GeminiContentPart>& parts)
{
    LLMRequestBodyWriter writer;
    const Json skeleton = geminiTransportPartsJson(parts, &writer);
    return writer.encode(skeleton);
}

void to_json(Json& json, const GeminiContentPart& part) { json = geminiTransportPartJson(part, nullptr); }

void to_json(Json& json, const GeminiGenerationConfig& config)
{
    JsonWriter out;
    out.set("temperature", config.temperature);
    out.setOptional("response_mime_type", config.response_mime_type);
    if (config.response_json_schema) out.set("response_json_schema", Json(*config.response_json_schema));
    if (config.media_resolution) out.set("media_resolution", std::string(rawValue(*config.media_resolution)));
    if (config.thinkingConfig) {
        out.set("thinkingConfig",
                JsonWriter().set("thinkingLevel", std::string(rawValue(config.thinkingConfig->thinkingLevel))).take());
    }
    json = out.take();
}

void to_json(Json& json, const GeminiGenerateContentRequest& request)
{
    json = geminiTransportGenerateJson(request, nullptr);
}

void to_json(Json& json, const GeminiCachedContentRequest& request)
{
    json = geminiTransportCacheJson(request, nullptr);
}

// ---------------------------------------------------------------------------
// Answers

void from_json(const Json& json, GeminiCachedContentResponse& response)
{
    response.name = JsonReader(json).required<std::string>("name");
}

void from_json(const Json& json, GeminiGenerateContentResponse::Part& part)
{
    part.text = JsonReader(json).optional<std::string>("text");
}

void from_json(const Json& json, GeminiGenerateContentResponse::Content& content)
{
    content.parts = JsonReader(json).required<std::vector<GeminiGenerateContentResponse::Part>>("parts");
}

void from_json(const Json& json, GeminiGenerateContentResponse::Candidate& candidate)
{
    const JsonReader reader(json);
    candidate.content = reader.required<GeminiGenerateContentResponse::Content>("content");
    candidate.finishReason = reader.optional<std::string>("finishReason");
}

void from_json(const Json& json, GeminiGenerateContentResponse::PromptFeedback& feedback)
{
    const JsonReader reader(json);
    feedback.blockReason = reader.optional<std::string>("blockReason");
    feedback.blockReasonMessage = reader.optional<std::string>("blockReasonMessage");
}

void from_json(const Json& json, GeminiGenerateContentResponse::UsageMetadata& usage)
{
    const JsonReader reader(json);
    usage.promptTokenCount = reader.optional<std::int64_t>("promptTokenCount");
    usage.cachedContentTokenCount = reader.optional<std::int64_t>("cachedContentTokenCount");
    usage.candidatesTokenCount = reader.optional<std::int64_t>("candidatesTokenCount");
    usage.thoughtsTokenCount = reader.optional<std::int64_t>("thoughtsTokenCount");
    usage.totalTokenCount = reader.optional<std::int64_t>("totalTokenCount");
}

void from_json(const Json& json, GeminiGenerateContentResponse& response)
{
    const JsonReader reader(json);
    response.candidates = reader.optional<std::vector<GeminiGenerateContentResponse::Candidate>>("candidates");
    response.promptFeedback = reader.optional<GeminiGenerateContentResponse::PromptFeedback>("promptFeedback");
    response.usageMetadata = reader.optional<GeminiGenerateContentResponse::UsageMetadata>("usageMetadata");
}

void from_json(const Json& json, GeminiAPIErrorResponse::APIError& error)
{
    const JsonReader reader(json);
    error.code = reader.optional<std::int64_t>("code");
    error.message = reader.required<std::string>("message");
    error.status = reader.optional<std::string>("status");
}

void from_json(const Json& json, GeminiAPIErrorResponse& response)
{
    response.error = JsonReader(json).required<GeminiAPIErrorResponse::APIError>("error");
}

void from_json(const Json& json, GeminiModelsListResponse::ModelItem& item)
{
    item.name = JsonReader(json).required<std::string>("name");
}

void from_json(const Json& json, GeminiModelsListResponse& response)
{
    response.models = JsonReader(json).required<std::vector<GeminiModelsListResponse::ModelItem>>("models");
}

LLMTokenUsage GeminiGenerateContentResponse::UsageMetadata::llmTokenUsage() const
{
    std::optional<std::int64_t> output;
    if (candidatesTokenCount || thoughtsTokenCount) {
        output = candidatesTokenCount.value_or(0) + thoughtsTokenCount.value_or(0);
    }
    std::vector<LLMTokenUsageComponent> components;
    if (candidatesTokenCount && *candidatesTokenCount >= 1) {
        components.push_back({"visible_output", *candidatesTokenCount, LLMTokenUsageBillingBucket::output});
    }
    if (thoughtsTokenCount && *thoughtsTokenCount >= 1) {
        components.push_back({"thinking", *thoughtsTokenCount, LLMTokenUsageBillingBucket::output});
    }
    return LLMTokenUsage(promptTokenCount, output, totalTokenCount, std::nullopt, cachedContentTokenCount,
                         std::move(components));
}

} // namespace quendral
