#include "support/FakeGeminiProvider.h"

#include <algorithm>
#include <array>

#include "support/JsonStringScan.h"

namespace quendral::test {

namespace {

using nlohmann::json;

constexpr std::string_view geminiModelsPathPrefix = "/v1beta/models/";
/// Inline data is for requests whose whole size is under 20 MB; Gemini
/// refuses a larger one.
constexpr std::size_t geminiMaxRequestBytes = 20'000'000;
constexpr std::string_view geminiGenerateSuffix = ":generateContent";
/// The image types Gemini documents for inline data; it refuses any other.
constexpr std::array<std::string_view, 5> geminiImageMimeTypes = {"image/png", "image/jpeg", "image/webp", "image/heic",
                                                                  "image/heif"};

std::string geminiRoute(const RecordedRequest& request)
{
    const std::string_view path = request.path;
    if (request.method == "POST" && path.size() > geminiModelsPathPrefix.size() + geminiGenerateSuffix.size() &&
        path.substr(0, geminiModelsPathPrefix.size()) == geminiModelsPathPrefix &&
        path.substr(path.size() - geminiGenerateSuffix.size()) == geminiGenerateSuffix) {
        return "generateContent";
    }
    if (request.method == "POST" && path == "/v1beta/cachedContents") return "cachedContents";
    if (request.method == "GET" && path == "/v1beta/models") return "models";
    return {};
}

ScriptedResponse geminiErrorAnswer(int status, const char* statusText, const std::string& message)
{
    const json body = {{"error", {{"code", status}, {"message", message}, {"status", statusText}}}};
    return ScriptedResponse::json(body.dump(2), status);
}

json geminiUsageBlock(const FakeGeminiProvider::Usage& usage)
{
    json block = {
        {"promptTokenCount", usage.promptTokenCount},
        {"candidatesTokenCount", usage.candidatesTokenCount},
        {"totalTokenCount", usage.promptTokenCount + usage.candidatesTokenCount + usage.thoughtsTokenCount.value_or(0)},
        {"promptTokensDetails", json::array({{{"modality", "TEXT"}, {"tokenCount", usage.promptTokenCount}}})}};
    if (usage.thoughtsTokenCount) block["thoughtsTokenCount"] = *usage.thoughtsTokenCount;
    if (usage.cachedContentTokenCount) block["cachedContentTokenCount"] = *usage.cachedContentTokenCount;
    return block;
}

} // namespace

FakeGeminiProvider::FakeGeminiProvider() : FakeAIProviderServer(geminiRoute)
{
    setDefaultAnswer("generateContent", [this](const RecordedRequest& request) { return generate(request); });
    setDefaultAnswer("cachedContents", [this](const RecordedRequest& request) { return createCache(request); });
    setDefaultAnswer("models", [this](const RecordedRequest&) {
        return modelList({"models/gemini-3.1-pro-preview", "models/gemini-3.6-flash", "models/text-embedding-004"});
    });
}

void FakeGeminiProvider::acceptOnlyKey(std::string key)
{
    const std::lock_guard lock(stateMutex_);
    acceptedKey_ = std::move(key);
}

void FakeGeminiProvider::dropCachedContents()
{
    const std::lock_guard lock(stateMutex_);
    liveCaches_.clear();
}

void FakeGeminiProvider::delayCacheCreation(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(stateMutex_);
    creationDelay_ = delay;
}

std::vector<std::string> FakeGeminiProvider::createdCacheNames() const
{
    const std::lock_guard lock(stateMutex_);
    return createdCaches_;
}

ScriptedResponse FakeGeminiProvider::answer(const std::vector<std::string>& texts, Usage usage) const
{
    json candidates = json::array();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        candidates.push_back({{"content", {{"parts", json::array({{{"text", texts[i]}}})}, {"role", "model"}}},
                              {"finishReason", "STOP"},
                              {"index", i}});
    }
    const json body = {{"candidates", candidates},
                       {"usageMetadata", geminiUsageBlock(usage)},
                       {"modelVersion", "gemini-3.1-pro-preview"},
                       {"responseId", "fakeResponse01"}};
    return ScriptedResponse::json(body.dump());
}

ScriptedResponse FakeGeminiProvider::emptyAnswer(const std::string& finishReason, Usage usage) const
{
    const json body = {{"candidates", json::array({{{"content", {{"parts", json::array()}, {"role", "model"}}},
                                                    {"finishReason", finishReason},
                                                    {"index", 0}}})},
                       {"usageMetadata", geminiUsageBlock(usage)},
                       {"modelVersion", "gemini-3.1-pro-preview"}};
    return ScriptedResponse::json(body.dump());
}

ScriptedResponse FakeGeminiProvider::blockedPrompt(const std::string& reason,
                                                   const std::optional<std::string>& message) const
{
    json feedback = {
        {"blockReason", reason},
        {"safetyRatings", json::array({{{"category", "HARM_CATEGORY_DANGEROUS_CONTENT"}, {"probability", "HIGH"}}})}};
    if (message) feedback["blockReasonMessage"] = *message;
    const json body = {{"promptFeedback", feedback},
                       {"usageMetadata", {{"promptTokenCount", 310}, {"totalTokenCount", 310}}},
                       {"modelVersion", "gemini-3.1-pro-preview"}};
    return ScriptedResponse::json(body.dump());
}

ScriptedResponse FakeGeminiProvider::modelList(const std::vector<std::string>& names) const
{
    json models = json::array();
    for (const auto& name : names) {
        models.push_back({{"name", name},
                          {"version", "001"},
                          {"displayName", name},
                          {"inputTokenLimit", 1048576},
                          {"supportedGenerationMethods", json::array({"generateContent", "createCachedContent"})}});
    }
    return ScriptedResponse::json(json{{"models", models}, {"nextPageToken", ""}}.dump());
}

ScriptedResponse FakeGeminiProvider::cachedContentNotFound() const
{
    return geminiErrorAnswer(404, "NOT_FOUND", "CachedContent not found (or permission denied)");
}

ScriptedResponse FakeGeminiProvider::rateLimited(int retryAfterSeconds) const
{
    return geminiErrorAnswer(429, "RESOURCE_EXHAUSTED",
                             "You exceeded your current quota, please check your plan and billing details.")
        .withHeader("Retry-After", std::to_string(retryAfterSeconds));
}

ScriptedResponse FakeGeminiProvider::prepaymentCreditsDepleted() const
{
    return geminiErrorAnswer(429, "RESOURCE_EXHAUSTED",
                             "Your prepayment credits are depleted. Please go to AI Studio at "
                             "https://ai.studio/projects to manage your project and billing.");
}

ScriptedResponse FakeGeminiProvider::invalidKey() const
{
    return geminiErrorAnswer(400, "INVALID_ARGUMENT", "API key not valid. Please pass a valid API key.");
}

std::string FakeGeminiProvider::modelOf(const RecordedRequest& request)
{
    if (geminiRoute(request) != "generateContent") return {};
    const std::string_view path = request.path;
    return percentDecode(path.substr(geminiModelsPathPrefix.size(),
                                     path.size() - geminiModelsPathPrefix.size() - geminiGenerateSuffix.size()));
}

std::optional<ScriptedResponse> FakeGeminiProvider::refusal(const RecordedRequest& request) const
{
    const std::lock_guard lock(stateMutex_);
    const auto key = request.queryValue("key");
    if (!key || key->empty() || (acceptedKey_ && *key != *acceptedKey_)) return invalidKey();
    if (request.method == "POST" && request.body.size() > geminiMaxRequestBytes) {
        return geminiErrorAnswer(400, "INVALID_ARGUMENT",
                                 "Request payload size exceeds the limit: " + std::to_string(geminiMaxRequestBytes) +
                                     " bytes.");
    }
    for (const std::string_view mimeType : jsonStringValues(request.body, "mime_type")) {
        if (mimeType.substr(0, 6) == "image/" && std::find(geminiImageMimeTypes.begin(), geminiImageMimeTypes.end(),
                                                           mimeType) == geminiImageMimeTypes.end()) {
            return geminiErrorAnswer(400, "INVALID_ARGUMENT", "Unsupported MIME type: " + std::string(mimeType));
        }
    }
    return std::nullopt;
}

ScriptedResponse FakeGeminiProvider::createCache(const RecordedRequest& request)
{
    const json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.contains("model") || !body.contains("contents")) {
        return geminiErrorAnswer(400, "INVALID_ARGUMENT", "Invalid JSON payload received.");
    }
    std::string name;
    std::chrono::milliseconds delay{0};
    {
        const std::lock_guard lock(stateMutex_);
        delay = creationDelay_;
        name = "cachedContents/fake" + std::to_string(createdCaches_.size() + 1);
        createdCaches_.push_back(name);
        liveCaches_.insert(name);
    }
    const json answer = {{"name", name},
                         {"model", body["model"]},
                         {"createTime", "2026-01-01T00:00:00.000000Z"},
                         {"updateTime", "2026-01-01T00:00:00.000000Z"},
                         {"expireTime", "2026-01-01T00:05:00.000000Z"},
                         {"displayName", ""},
                         {"usageMetadata", {{"totalTokenCount", 4100}}}};
    return ScriptedResponse::json(answer.dump()).withDelay(delay);
}

ScriptedResponse FakeGeminiProvider::generate(const RecordedRequest& request) const
{
    const json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.contains("contents")) {
        return geminiErrorAnswer(400, "INVALID_ARGUMENT", "Invalid JSON payload received.");
    }
    if (body.contains("cachedContent")) {
        const std::lock_guard lock(stateMutex_);
        if (liveCaches_.count(body["cachedContent"].get<std::string>()) == 0) return cachedContentNotFound();
    }
    return answer({"OK"});
}

} // namespace quendral::test
