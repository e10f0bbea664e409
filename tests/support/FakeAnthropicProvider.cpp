#include "support/FakeAnthropicProvider.h"

namespace quendral::test {

namespace {

using nlohmann::json;

std::string anthropicRoute(const RecordedRequest& request)
{
    if (request.method == "POST" && request.path == "/v1/messages") return "messages";
    if (request.method == "GET" && request.path == "/v1/models") return "models";
    return {};
}

json anthropicUsageBlock(const FakeAnthropicProvider::Usage& usage)
{
    return {{"input_tokens", usage.inputTokens},
            {"output_tokens", usage.outputTokens},
            {"cache_creation_input_tokens", usage.cacheCreationInputTokens.value_or(0)},
            {"cache_read_input_tokens", usage.cacheReadInputTokens.value_or(0)},
            {"service_tier", "standard"}};
}

ScriptedResponse anthropicErrorAnswer(int status, const char* type, const std::string& message)
{
    const json body = {
        {"type", "error"}, {"error", {{"type", type}, {"message", message}}}, {"request_id", "req_011CFakeRequest"}};
    return ScriptedResponse::json(body.dump(), status).withHeader("request-id", "req_011CFakeRequest");
}

} // namespace

FakeAnthropicProvider::FakeAnthropicProvider() : FakeAIProviderServer(anthropicRoute)
{
    setDefaultAnswer("messages", [this](const RecordedRequest&) { return message({"OK"}); });
    setDefaultAnswer("models", [this](const RecordedRequest&) {
        return modelList({"claude-sonnet-5", "claude-haiku-4-5-20251001", "claude-opus-4-6"});
    });
}

void FakeAnthropicProvider::acceptOnlyKey(std::string key)
{
    const std::lock_guard lock(keyMutex_);
    acceptedKey_ = std::move(key);
}

ScriptedResponse FakeAnthropicProvider::message(const std::vector<std::string>& texts, Usage usage,
                                                const std::string& stopReason) const
{
    json content = json::array();
    for (const auto& text : texts) content.push_back({{"type", "text"}, {"text", text}});
    const json body = {{"id", "msg_01FakeMessage"}, {"type", "message"},
                       {"role", "assistant"},       {"model", "claude-sonnet-5"},
                       {"content", content},        {"stop_reason", stopReason},
                       {"stop_sequence", nullptr},  {"usage", anthropicUsageBlock(usage)}};
    return ScriptedResponse::json(body.dump());
}

ScriptedResponse FakeAnthropicProvider::thinkingOnlyAnswer(Usage usage) const
{
    const json content = json::array({{{"type", "thinking"},
                                       {"thinking", "The photos show a boxed toy; checking the label..."},
                                       {"signature", "EqQBCgIYAhIM"}}});
    const json body = {{"id", "msg_01FakeThinking"}, {"type", "message"},
                       {"role", "assistant"},        {"model", "claude-haiku-4-5-20251001"},
                       {"content", content},         {"stop_reason", "max_tokens"},
                       {"stop_sequence", nullptr},   {"usage", anthropicUsageBlock(usage)}};
    return ScriptedResponse::json(body.dump());
}

ScriptedResponse FakeAnthropicProvider::modelList(const std::vector<std::string>& ids) const
{
    json data = json::array();
    for (const auto& id : ids) {
        data.push_back({{"type", "model"}, {"id", id}, {"display_name", id}, {"created_at", "2026-01-01T00:00:00Z"}});
    }
    const json body = {{"data", data},
                       {"has_more", false},
                       {"first_id", ids.empty() ? json(nullptr) : json(ids.front())},
                       {"last_id", ids.empty() ? json(nullptr) : json(ids.back())}};
    return ScriptedResponse::json(body.dump());
}

ScriptedResponse FakeAnthropicProvider::unauthorized() const
{
    return anthropicErrorAnswer(401, "authentication_error", "invalid x-api-key");
}

ScriptedResponse FakeAnthropicProvider::rateLimited(int retryAfterSeconds) const
{
    return anthropicErrorAnswer(429, "rate_limit_error",
                                "This request would exceed the rate limit for your organization of 50 requests per "
                                "minute. Please try again later.")
        .withHeader("retry-after", std::to_string(retryAfterSeconds));
}

ScriptedResponse FakeAnthropicProvider::creditBalanceTooLow() const
{
    return anthropicErrorAnswer(400, "invalid_request_error",
                                "Your credit balance is too low to access the Anthropic API. Please go to Plans & "
                                "Billing to upgrade or purchase credits.");
}

ScriptedResponse FakeAnthropicProvider::overloaded() const
{
    return anthropicErrorAnswer(529, "overloaded_error", "Overloaded");
}

std::optional<ScriptedResponse> FakeAnthropicProvider::refusal(const RecordedRequest& request) const
{
    if (!request.header("anthropic-version")) {
        return anthropicErrorAnswer(400, "invalid_request_error", "anthropic-version: header is required");
    }
    const std::lock_guard lock(keyMutex_);
    const auto key = request.header("x-api-key");
    if (!key || (acceptedKey_ && *key != *acceptedKey_)) return unauthorized();
    return std::nullopt;
}

} // namespace quendral::test
