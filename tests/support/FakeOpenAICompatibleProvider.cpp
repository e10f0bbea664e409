#include "support/FakeOpenAICompatibleProvider.h"

#include "QuendralFoundation/Crypto.h"
#include "support/JsonStringScan.h"

namespace quendral::test {

namespace {

using nlohmann::json;

std::string openAIRoute(const RecordedRequest& request)
{
    if (request.method == "POST" && request.path == "/v1/chat/completions") return "chat";
    if (request.method == "GET" && request.path == "/v1/models") return "models";
    return {};
}

// What OpenAI documents for the images of one request: at most 20 MB an
// image, 50 MB of images and 500 images in all. Counted on the Base64 of each
// data address, never less than the images' bytes.
constexpr std::size_t openAIMaxImageBytes = 20'000'000;
constexpr std::size_t openAIMaxRequestImageBytes = 50'000'000;
constexpr std::size_t openAIMaxImages = 500;

ScriptedResponse openAIInvalidRequest(const std::string& message, const std::string& param,
                                      const std::optional<std::string>& code = std::nullopt)
{
    const json error = {{"error",
                         {{"message", message},
                          {"type", "invalid_request_error"},
                          {"param", param},
                          {"code", code ? json(*code) : json(nullptr)}}}};
    return ScriptedResponse::json(error.dump(), 400);
}

/// How many frames a GIF holds: its image descriptors, walked block by block
/// as its reader walks them. A GIF cut short counts the frames before the cut.
std::size_t gifFrameCount(const Bytes& gif)
{
    constexpr std::size_t screenEnd = 13;
    if (gif.size() < screenEnd) return 0;
    const auto colourTable = [](std::uint8_t flags) {
        return (flags & 0x80) != 0 ? std::size_t{3} << ((flags & 0x07) + 1) : std::size_t{0};
    };
    std::size_t at = screenEnd + colourTable(gif[10]);
    const auto skipSubBlocks = [&] {
        while (at < gif.size() && gif[at] != 0) at += std::size_t{gif[at]} + 1;
        ++at;
    };
    std::size_t frames = 0;
    while (at < gif.size()) {
        const std::uint8_t introducer = gif[at];
        if (introducer == 0x21) { // an extension: its label, then its sub-blocks
            at += 2;
            skipSubBlocks();
        } else if (introducer == 0x2C && at + 10 <= gif.size()) { // a frame
            ++frames;
            at += 10 + colourTable(gif[at + 9]) + 1; // the descriptor, its colours, the code size
            skipSubBlocks();
        } else {
            break; // the trailer, or what no GIF holds
        }
    }
    return frames;
}

/// OpenAI takes a GIF only when it is not animated ("Non-animated GIF" among
/// the image inputs it documents), and answers one with its refusal of an
/// image format it does not take.
bool openAIRefusesAnimation(std::string_view dataURL)
{
    constexpr std::string_view gifBase64Start = "R0lGOD"; // "GIF8"
    const std::size_t comma = dataURL.find(',');
    if (comma == std::string_view::npos || dataURL.substr(comma + 1, gifBase64Start.size()) != gifBase64Start) {
        return false;
    }
    const std::optional<Bytes> gif = crypto::base64Decode(std::string(dataURL.substr(comma + 1)));
    return gif && gifFrameCount(*gif) > 1;
}

/// The refusal of a request whose images pass what OpenAI takes. The images
/// are the data addresses of the body, read without parsing its tens of
/// megabytes.
std::optional<ScriptedResponse> openAIImageRefusal(std::string_view body)
{
    std::size_t count = 0;
    std::size_t total = 0;
    for (const std::string_view url : jsonStringValues(body, "url")) {
        const std::size_t comma = url.find(',');
        const std::size_t bytes = comma == std::string_view::npos ? url.size() : url.size() - comma - 1;
        const std::string param = "messages[1].content[" + std::to_string(count + 1) + "].image_url.url";
        if (bytes > openAIMaxImageBytes) {
            return openAIInvalidRequest(
                "Invalid image: images must be at most 20 MB; this one is " + std::to_string(bytes) + " bytes.", param);
        }
        if (openAIRefusesAnimation(url)) {
            return openAIInvalidRequest("You uploaded an unsupported image. Please make sure your image has of one "
                                        "the following formats: ['png', 'jpeg', 'gif', 'webp'].",
                                        param, "invalid_image_format");
        }
        ++count;
        total += bytes;
    }
    if (count > openAIMaxImages) {
        return openAIInvalidRequest("Too many images in the request: " + std::to_string(count) + " (at most 500).",
                                    "messages");
    }
    if (total > openAIMaxRequestImageBytes) {
        return openAIInvalidRequest("The images of one request must be at most 50 MB in all; these are " +
                                        std::to_string(total) + " bytes.",
                                    "messages");
    }
    return std::nullopt;
}
} // namespace

FakeOpenAICompatibleProvider::FakeOpenAICompatibleProvider(Flavor flavor)
    : FakeAIProviderServer(openAIRoute), flavor_(flavor)
{
    setDefaultAnswer("chat", [this](const RecordedRequest&) { return completion("OK"); });
    setDefaultAnswer("models", [this](const RecordedRequest&) {
        return flavor_ == Flavor::moonshot ? modelList({"kimi-k3", "kimi-k2-turbo-preview", "moonshot-v1-8k"})
                                           : modelList({"gpt-5.6-terra", "gpt-5.6-luna", "gpt-4o", "o3"});
    });
}

void FakeOpenAICompatibleProvider::acceptOnlyKey(std::string key)
{
    const std::lock_guard lock(keyMutex_);
    acceptedKey_ = std::move(key);
}

ScriptedResponse FakeOpenAICompatibleProvider::completion(const std::string& content, Usage usage,
                                                          const std::string& finishReason) const
{
    json answer = json::parse(completionWithChoices({content}, usage).body);
    answer["choices"][0]["finish_reason"] = finishReason;
    return ScriptedResponse::json(answer.dump());
}

ScriptedResponse FakeOpenAICompatibleProvider::completionWithChoices(const std::vector<std::string>& contents,
                                                                     Usage usage) const
{
    json choices = json::array();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        json message = {{"role", "assistant"}, {"content", contents[i]}};
        if (flavor_ == Flavor::openAI) message["refusal"] = nullptr;
        choices.push_back({{"index", i}, {"message", message}, {"logprobs", nullptr}, {"finish_reason", "stop"}});
    }
    json usageBlock = {{"prompt_tokens", usage.promptTokens},
                       {"completion_tokens", usage.completionTokens},
                       {"total_tokens", usage.promptTokens + usage.completionTokens}};
    if (flavor_ == Flavor::moonshot) {
        if (usage.cachedTokens) usageBlock["cached_tokens"] = *usage.cachedTokens;
    } else {
        usageBlock["prompt_tokens_details"] = {{"cached_tokens", usage.cachedTokens.value_or(0)}, {"audio_tokens", 0}};
        usageBlock["completion_tokens_details"] = {{"reasoning_tokens", usage.reasoningTokens.value_or(0)},
                                                   {"audio_tokens", 0},
                                                   {"accepted_prediction_tokens", 0},
                                                   {"rejected_prediction_tokens", 0}};
    }
    const json answer = {{"id", "chatcmpl-fake0001"},
                         {"object", "chat.completion"},
                         {"created", 1767225600},
                         {"model", flavor_ == Flavor::moonshot ? "kimi-k3" : "gpt-5.6-terra"},
                         {"choices", choices},
                         {"usage", usageBlock},
                         {"system_fingerprint", "fp_fake"}};
    return ScriptedResponse::json(answer.dump());
}

ScriptedResponse FakeOpenAICompatibleProvider::truncatedBlankAnswer(Usage usage) const
{
    return completion("   ", usage, "length");
}

ScriptedResponse FakeOpenAICompatibleProvider::modelList(const std::vector<std::string>& ids) const
{
    json data = json::array();
    for (const auto& id : ids) {
        data.push_back({{"id", id},
                        {"object", "model"},
                        {"created", 1767225600},
                        {"owned_by", flavor_ == Flavor::moonshot ? "moonshot" : "system"}});
    }
    return ScriptedResponse::json(json{{"object", "list"}, {"data", data}}.dump());
}

ScriptedResponse FakeOpenAICompatibleProvider::unauthorized() const
{
    if (flavor_ == Flavor::moonshot) {
        return ScriptedResponse::json(
            R"({"error":{"message":"Invalid Authentication","type":"invalid_authentication_error"}})", 401);
    }
    return ScriptedResponse::json(
        R"({"error":{"message":"Incorrect API key provided: sk-wr***ng. You can find your API key at https://platform.openai.com/account/api-keys.","type":"invalid_request_error","param":null,"code":"invalid_api_key"}})",
        401);
}

ScriptedResponse FakeOpenAICompatibleProvider::rateLimited(int retryAfterSeconds) const
{
    const char* body =
        flavor_ == Flavor::moonshot
            ? R"({"error":{"message":"Your account org-fake request reached organization max RPM: 3, please try again after 1 seconds","type":"rate_limit_reached_error"}})"
            : R"({"error":{"message":"Rate limit reached for gpt-5.6-terra in organization org-fake on requests per min (RPM): Limit 500, Used 500, Requested 1.","type":"requests","param":null,"code":"rate_limit_exceeded"}})";
    return ScriptedResponse::json(body, 429).withHeader("Retry-After", std::to_string(retryAfterSeconds));
}

ScriptedResponse FakeOpenAICompatibleProvider::serverError() const
{
    const char* body =
        flavor_ == Flavor::moonshot
            ? R"({"error":{"message":"Internal server error","type":"server_error"}})"
            : R"({"error":{"message":"The server had an error while processing your request. Sorry about that!","type":"server_error","param":null,"code":null}})";
    return ScriptedResponse::json(body, 500);
}

ScriptedResponse FakeOpenAICompatibleProvider::balanceExhausted(const std::string& code) const
{
    if (flavor_ == Flavor::moonshot) {
        return ScriptedResponse::json(
            R"({"error":{"message":"Your account org-fake<ak-fake> is suspended, please check your plan and billing details","type":"exceeded_current_quota_error"}})",
            429);
    }
    const json error = {{"error",
                         {{"message", "You exceeded your current quota, please check your plan and billing details. "
                                      "For more information on this error, read the docs: "
                                      "https://platform.openai.com/docs/guides/error-codes/api-errors."},
                          {"type", "insufficient_quota"},
                          {"param", nullptr},
                          {"code", code}}}};
    return ScriptedResponse::json(error.dump(), 429);
}

std::optional<ScriptedResponse> FakeOpenAICompatibleProvider::refusal(const RecordedRequest& request) const
{
    const std::lock_guard lock(keyMutex_);
    const auto authorization = request.header("Authorization");
    if (!authorization || authorization->rfind("Bearer ", 0) != 0) return unauthorized();
    if (acceptedKey_ && *authorization != "Bearer " + *acceptedKey_) return unauthorized();
    // OpenAI refuses a prompt cache key longer than 64 characters.
    if (flavor_ == Flavor::openAI && openAIRoute(request) == "chat") {
        if (auto refused = openAIImageRefusal(request.body)) return refused;
        for (const std::string_view key : jsonStringValues(request.body, "prompt_cache_key")) {
            const std::size_t length = json::parse("\"" + std::string(key) + "\"").get_ref<const std::string&>().size();
            if (length > 64) {
                const json error = {{"error",
                                     {{"message", "Invalid 'prompt_cache_key': string too long. Expected a string "
                                                  "with maximum length 64, but got a string with length " +
                                                      std::to_string(length) + " instead."},
                                      {"type", "invalid_request_error"},
                                      {"param", "prompt_cache_key"},
                                      {"code", "string_above_max_length"}}}};
                return ScriptedResponse::json(error.dump(), 400);
            }
        }
    }
    return std::nullopt;
}

} // namespace quendral::test
