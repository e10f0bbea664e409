#include "QuendralWorkflowCore/ProviderClients/AnthropicTransportModels.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

namespace {

Json anthropicTransportPartJson(const AnthropicMessageContentPart& part, LLMRequestBodyWriter* writer)
{
    JsonWriter out;
    out.set("type", part.type);
    out.setOptional("text", part.text);
    if (part.source) {
        const AnthropicImageSource& source = *part.source;
        out.set("source", JsonWriter()
                              .set("type", source.type)
                              .set("media_type", source.media_type)
                              .set("data", writer ? Json(writer->placeholder(source.data)) : Json(source.data.str()))
                              .take());
    }
    if (part.cache_control) out.set("cache_control", JsonWriter().set("type", part.cache_control->type).take());
    return out.take();
}

Json anthropicTransportRequestJson(const AnthropicMessagesRequest& request, LLMRequestBodyWriter* writer)
{
    Json messages = Json::array();
    for (const auto& message : request.messages) {
        Json content = Json::array();
        for (const auto& part : message.content) content.push_back(anthropicTransportPartJson(part, writer));
        messages.push_back(JsonWriter().set("role", message.role).set("content", std::move(content)).take());
    }
    JsonWriter out;
    out.set("model", request.model);
    out.set("max_tokens", request.max_tokens);
    out.setOptional("temperature", request.temperature);
    if (request.thinking) {
        out.set("thinking", JsonWriter()
                                .set("type", request.thinking->type)
                                .set("budget_tokens", request.thinking->budget_tokens)
                                .take());
    }
    if (request.output_config) out.set("output_config", Json(*request.output_config));
    out.set("system", request.system);
    out.set("messages", std::move(messages));
    return out.take();
}

} // namespace

AnthropicMessageContentPart AnthropicMessageContentPart::textPart(std::string text,
                                                                  std::optional<AnthropicCacheControl> cacheControl)
{
    return {"text", std::move(text), std::nullopt, std::move(cacheControl)};
}

AnthropicMessageContentPart AnthropicMessageContentPart::imagePart(std::string mediaType, LLMPayloadText base64Data,
                                                                   std::optional<AnthropicCacheControl> cacheControl)
{
    return {"image", std::nullopt, AnthropicImageSource{"base64", std::move(mediaType), std::move(base64Data)},
            std::move(cacheControl)};
}

AnthropicMessagesRequest AnthropicMessagesRequest::appendingRepairConversation(
    const std::string& previousResponse, const std::string& repairInstruction) const
{
    AnthropicMessagesRequest copy = *this;
    copy.messages.push_back({"assistant", {AnthropicMessageContentPart::textPart(previousResponse)}});
    copy.messages.push_back({"user", {AnthropicMessageContentPart::textPart(repairInstruction)}});
    return copy;
}

std::vector<std::uint8_t> encodedRequestBody(const AnthropicMessagesRequest& request)
{
    LLMRequestBodyWriter writer;
    const Json skeleton = anthropicTransportRequestJson(request, &writer);
    return writer.encode(skeleton);
}

void to_json(Json& json, const AnthropicMessageContentPart& part) { json = anthropicTransportPartJson(part, nullptr); }

void to_json(Json& json, const AnthropicOutputConfig& config)
{
    JsonWriter out;
    if (config.effort) out.set("effort", std::string(rawValue(*config.effort)));
    if (config.format) {
        out.set("format",
                JsonWriter().set("type", config.format->type).set("schema", Json(config.format->schema)).take());
    }
    json = out.take();
}

void to_json(Json& json, const AnthropicMessagesRequest& request)
{
    json = anthropicTransportRequestJson(request, nullptr);
}

// ---------------------------------------------------------------------------
// Answers

void from_json(const Json& json, AnthropicMessagesResponse::ContentBlock& block)
{
    const JsonReader reader(json);
    block.type = reader.required<std::string>("type");
    block.text = reader.optional<std::string>("text");
}

void from_json(const Json& json, AnthropicMessagesResponse::Usage& usage)
{
    const JsonReader reader(json);
    usage.input_tokens = reader.optional<std::int64_t>("input_tokens");
    usage.output_tokens = reader.optional<std::int64_t>("output_tokens");
    usage.cache_creation_input_tokens = reader.optional<std::int64_t>("cache_creation_input_tokens");
    usage.cache_read_input_tokens = reader.optional<std::int64_t>("cache_read_input_tokens");
}

void from_json(const Json& json, AnthropicMessagesResponse& response)
{
    const JsonReader reader(json);
    response.content = reader.required<std::vector<AnthropicMessagesResponse::ContentBlock>>("content");
    response.usage = reader.optional<AnthropicMessagesResponse::Usage>("usage");
    response.stop_reason = reader.optional<std::string>("stop_reason");
}

void from_json(const Json& json, AnthropicAPIErrorResponse::APIError& error)
{
    const JsonReader reader(json);
    error.type = reader.optional<std::string>("type");
    error.message = reader.required<std::string>("message");
}

void from_json(const Json& json, AnthropicAPIErrorResponse& response)
{
    response.error = JsonReader(json).required<AnthropicAPIErrorResponse::APIError>("error");
}

void from_json(const Json& json, AnthropicModelListResponse::ModelItem& item)
{
    item.id = JsonReader(json).required<std::string>("id");
}

void from_json(const Json& json, AnthropicModelListResponse& response)
{
    response.data = JsonReader(json).required<std::vector<AnthropicModelListResponse::ModelItem>>("data");
}

LLMTokenUsage AnthropicMessagesResponse::Usage::llmTokenUsage() const
{
    return LLMTokenUsage(input_tokens, output_tokens, std::nullopt, cache_creation_input_tokens,
                         cache_read_input_tokens);
}

} // namespace quendral
