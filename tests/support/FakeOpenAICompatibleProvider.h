#pragma once
// A fake OpenAI-compatible service, as OpenAI or as Moonshot: chat completions
// (POST /v1/chat/completions, route "chat") and the model list (GET
// /v1/models, route "models"), answering in the published shapes, usage
// blocks included. Requests need "Authorization: Bearer <key>"; once a key is
// set, any other key is refused as the provider refuses it (401).
//
// By default "chat" answers "OK" and "models" lists a few models. Every failure
// the client handles can be scripted per route. As OpenAI, a chat request
// whose images pass what OpenAI documents (20 MB an image, 50 MB of images,
// 500 images, a GIF only when it is not animated) is refused with 400
// invalid_request_error; Moonshot documents no such limit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/FakeAIProviderServer.h"

namespace quendral::test {

/// Token counts of one answer. Moonshot reports cached tokens at the top
/// level of its usage block, OpenAI inside `prompt_tokens_details`.
struct OpenAICompatibleFakeUsage {
    std::int64_t promptTokens = 120;
    std::int64_t completionTokens = 30;
    std::optional<std::int64_t> cachedTokens{};
    std::optional<std::int64_t> reasoningTokens{};
};

class FakeOpenAICompatibleProvider : public FakeAIProviderServer {
public:
    enum class Flavor { openAI, moonshot };

    using Usage = OpenAICompatibleFakeUsage;

    explicit FakeOpenAICompatibleProvider(Flavor flavor = Flavor::openAI);

    Flavor flavor() const { return flavor_; }
    /// Only this key is accepted from now on.
    void acceptOnlyKey(std::string key);

    /// A completion with one choice (or one per content) in the flavor's shape.
    ScriptedResponse completion(const std::string& content, Usage usage = {},
                                const std::string& finishReason = "stop") const;
    ScriptedResponse completionWithChoices(const std::vector<std::string>& contents, Usage usage = {}) const;
    /// Blanks for content and finish reason "length", as when the limit ran out
    /// during reasoning.
    ScriptedResponse truncatedBlankAnswer(Usage usage = {}) const;
    ScriptedResponse modelList(const std::vector<std::string>& ids) const;
    /// 401 with the flavor's error body.
    ScriptedResponse unauthorized() const;
    /// 429 with an error body and "Retry-After: <seconds>".
    ScriptedResponse rateLimited(int retryAfterSeconds) const;
    /// 500 with the flavor's error body, as when the service itself failed.
    ScriptedResponse serverError() const;
    /// The flavor's answer once the account's money has run out: OpenAI's 429
    /// "insufficient_quota" (in code and type; `code` may name the cause, as
    /// "credit_balance_exhausted"), Moonshot's 429 "exceeded_current_quota_error"
    /// (in type). Neither message says "balance".
    ScriptedResponse balanceExhausted(const std::string& code = "insufficient_quota") const;

    /// The "chat" request bodies, in order.
    std::vector<nlohmann::json> chatRequestBodies() const { return requestBodies("chat"); }

protected:
    std::optional<ScriptedResponse> refusal(const RecordedRequest& request) const override;

private:
    Flavor flavor_;
    mutable std::mutex keyMutex_;
    std::optional<std::string> acceptedKey_;
};

} // namespace quendral::test
