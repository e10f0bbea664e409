#pragma once
// A fake Gemini REST service (v1beta): generate content (POST
// /v1beta/models/<model>:generateContent, route "generateContent"), explicit
// context caches (POST /v1beta/cachedContents, route "cachedContents") and the
// models list (GET /v1beta/models, route "models"), answering in the published
// shapes, usage metadata included. The key travels in the query item "key";
// once a key is set, any other key is refused (400 "API key not valid"). A
// request of more than 20 MB, which Gemini takes only through its Files API,
// is refused as Gemini refuses it (400 INVALID_ARGUMENT, "Request payload size
// exceeds the limit: … bytes."), and so is an image of a type Gemini does
// not document (PNG, JPEG, WebP, HEIC and HEIF only).
//
// The fake remembers the caches it created: a generate-content request naming
// a cache it does not hold (never created, or dropped with
// dropCachedContents()) gets the 404 Gemini gives for it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/FakeAIProviderServer.h"

namespace quendral::test {

struct GeminiFakeUsage {
    std::int64_t promptTokenCount = 300;
    std::int64_t candidatesTokenCount = 25;
    std::optional<std::int64_t> thoughtsTokenCount{};
    std::optional<std::int64_t> cachedContentTokenCount{};
};

class FakeGeminiProvider : public FakeAIProviderServer {
public:
    using Usage = GeminiFakeUsage;

    FakeGeminiProvider();

    void acceptOnlyKey(std::string key);
    /// Forgets every cache, as Gemini does when their lifetime ends.
    void dropCachedContents();
    /// Answers cache creations only after `delay`, so that callers overlap.
    void delayCacheCreation(std::chrono::milliseconds delay);
    /// Names of the caches created so far, in order.
    std::vector<std::string> createdCacheNames() const;

    /// One candidate per text, each with one text part.
    ScriptedResponse answer(const std::vector<std::string>& texts, Usage usage = {}) const;
    /// One candidate without text, finishing for `finishReason`.
    ScriptedResponse emptyAnswer(const std::string& finishReason, Usage usage = {}) const;
    /// No candidates; the prompt was blocked for `reason` (with a message when given).
    ScriptedResponse blockedPrompt(const std::string& reason, const std::optional<std::string>& message) const;
    ScriptedResponse modelList(const std::vector<std::string>& names) const;
    /// 404 for a cache Gemini no longer holds.
    ScriptedResponse cachedContentNotFound() const;
    /// 429 RESOURCE_EXHAUSTED with "Retry-After: <seconds>".
    ScriptedResponse rateLimited(int retryAfterSeconds) const;
    /// 400 INVALID_ARGUMENT for a key Gemini does not accept.
    ScriptedResponse invalidKey() const;
    /// 429 RESOURCE_EXHAUSTED once the prepaid credits are used up: the status
    /// of a rate limit, told apart by its message only.
    ScriptedResponse prepaymentCreditsDepleted() const;

    /// The model named in a generate-content request's path, decoded.
    static std::string modelOf(const RecordedRequest& request);

protected:
    std::optional<ScriptedResponse> refusal(const RecordedRequest& request) const override;

private:
    ScriptedResponse createCache(const RecordedRequest& request);
    ScriptedResponse generate(const RecordedRequest& request) const;

    mutable std::mutex stateMutex_;
    std::optional<std::string> acceptedKey_;
    std::vector<std::string> createdCaches_;
    std::set<std::string> liveCaches_;
    std::chrono::milliseconds creationDelay_{0};
};

} // namespace quendral::test
