#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

#include "BuildSettings.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/LLMRetryHelpers.h"

namespace quendral {

namespace {

Url providerTransportOrigin(const char* text)
{
    // The settings are fixed at build time, so a malformed one is a build fault.
    auto url = Url::parse(text);
    if (!url || url->scheme().empty() || url->host().empty()) {
        throw std::logic_error(std::string("malformed AI provider base address setting: ") + text);
    }
    return *url;
}

/// True when the text can stand between JSON quotes as it is: printable ASCII
/// without quote or backslash. Base64 and data addresses always can.
bool providerTransportIsVerbatimJson(const std::string& text)
{
    // No early exit inside a block, so that the compiler can vectorise it.
    constexpr std::size_t block = 4096;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t start = 0; start < text.size(); start += block) {
        const std::size_t end = std::min(text.size(), start + block);
        unsigned bad = 0;
        for (std::size_t i = start; i < end; ++i) {
            const unsigned char c = bytes[i];
            bad |= static_cast<unsigned>(c < 0x20) | static_cast<unsigned>(c >= 0x7F) |
                   static_cast<unsigned>(c == '"') | static_cast<unsigned>(c == '\\');
        }
        if (bad != 0) return false;
    }
    return true;
}

std::string providerTransportCompactJson(const Json& value)
{
    // Text that is not UTF-8 is replaced rather than allowed to fail the request.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

Url llmProviderAPIBaseURL(LLMProvider provider)
{
    static const Url openAI = providerTransportOrigin(build_settings::openAIApiBaseUrl);
    static const Url moonshot = providerTransportOrigin(build_settings::moonshotApiBaseUrl);
    static const Url anthropic = providerTransportOrigin(build_settings::anthropicApiBaseUrl);
    static const Url gemini = providerTransportOrigin(build_settings::geminiApiBaseUrl);
    switch (provider) {
    case LLMProvider::openAI: return openAI;
    case LLMProvider::moonshot: return moonshot;
    case LLMProvider::anthropic: return anthropic;
    case LLMProvider::google: return gemini;
    }
    return openAI;
}

// ---------------------------------------------------------------------------
// LLMPayloadText

LLMPayloadText::LLMPayloadText() : text_(std::make_shared<const std::string>()) {}

LLMPayloadText::LLMPayloadText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}

// ---------------------------------------------------------------------------
// LLMRequestBodyWriter

LLMRequestBodyWriter::LLMRequestBodyWriter()
{
    // A random tag per body, so that no prompt text can pass for a placeholder.
    const auto nonce = crypto::secureRandomBytes(8);
    marker_ = "@@payload-" + crypto::hexEncode(nonce.data(), nonce.size()) + "-";
}

std::string LLMRequestBodyWriter::placeholder(const LLMPayloadText& payload)
{
    payloads_.push_back(&payload.str());
    return marker_ + std::to_string(payloads_.size() - 1) + "@@";
}

std::vector<std::uint8_t> LLMRequestBodyWriter::encode(const Json& skeleton) const
{
    const std::string frame = providerTransportCompactJson(skeleton);

    struct Splice {
        std::size_t begin = 0; ///< first character of the placeholder (after its quote)
        std::size_t end = 0;   ///< one past its last character (before its quote)
        const std::string* payload = nullptr;
        std::optional<std::string> escaped; ///< only for payloads that need escaping
    };
    std::vector<Splice> splices;
    std::size_t total = frame.size();
    const std::string opening = "\"" + marker_;
    for (std::size_t at = frame.find(opening); at != std::string::npos; at = frame.find(opening, at + 1)) {
        const std::size_t digits = at + opening.size();
        const std::size_t close = frame.find("@@\"", digits);
        if (close == std::string::npos) break;
        std::size_t index = 0;
        bool numeric = close > digits;
        for (std::size_t i = digits; i < close && numeric; ++i) {
            numeric = frame[i] >= '0' && frame[i] <= '9';
            index = index * 10 + static_cast<std::size_t>(frame[i] - '0');
        }
        if (!numeric || index >= payloads_.size()) continue;
        Splice splice{at + 1, close + 2, payloads_[index], std::nullopt};
        if (!providerTransportIsVerbatimJson(*splice.payload)) {
            std::string quoted = providerTransportCompactJson(Json(*splice.payload));
            splice.escaped = quoted.substr(1, quoted.size() - 2);
        }
        const std::size_t length = splice.escaped ? splice.escaped->size() : splice.payload->size();
        total = total - (splice.end - splice.begin) + length;
        splices.push_back(std::move(splice));
    }

    std::vector<std::uint8_t> body(total);
    auto* out = reinterpret_cast<char*>(body.data());
    std::size_t from = 0;
    for (const Splice& splice : splices) {
        std::memcpy(out, frame.data() + from, splice.begin - from);
        out += splice.begin - from;
        const std::string& text = splice.escaped ? *splice.escaped : *splice.payload;
        std::memcpy(out, text.data(), text.size());
        out += text.size();
        from = splice.end;
    }
    std::memcpy(out, frame.data() + from, frame.size() - from);
    return body;
}

// ---------------------------------------------------------------------------
// LLMProviderTransport

namespace LLMProviderTransport {

HttpResponse send(const LLMProviderConnection& connection, const HttpRequest& request, std::string_view secret)
{
    const std::shared_ptr<HttpClient> client = connection.httpClient ? connection.httpClient : defaultHttpClient();
    try {
        return client->send(request, connection.cancellation);
    } catch (const HttpError& error) {
        const std::string message = redactingSecret(error.what(), secret);
        if (message == error.what()) throw;
        throw HttpError(error.kind(), message);
    }
}

std::string errorMessage(const std::vector<std::uint8_t>& body)
{
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    if (const auto json = tryParseJson(text); json && json->is_object()) {
        try {
            const JsonReader reader(*json);
            const Json error = reader.required<Json>("error");
            return JsonReader(error).required<std::string>("message");
        } catch (const std::exception&) {
            // Not the providers' error body: the text itself is the explanation.
        }
    }
    if (text::isValidUtf8(text)) return std::string(text);
    return "Unknown error";
}

void throwUnlessSuccess(const HttpResponse& response, std::string_view secret)
{
    if (response.statusCode < 100) throw OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response");
    if (response.statusCode >= 200 && response.statusCode <= 299) return;
    throw llmRequestFailure(response.statusCode, redactingSecret(errorMessage(response.body), secret), response);
}

Json parseBody(const HttpResponse& response, std::string_view secret)
{
    const std::string_view text(reinterpret_cast<const char*>(response.body.data()), response.body.size());
    try {
        return parseJson(text);
    } catch (const JsonReadError& error) {
        const std::string message = redactingSecret(error.what(), secret);
        if (message == error.what()) throw;
        throw JsonReadError(message);
    }
}

std::string redactingSecret(std::string message, std::string_view secret)
{
    if (secret.size() < 4) return message;
    for (const std::string& form : {std::string(secret), percentEncodeQueryValue(secret)}) {
        message = text::replacingAll(message, form, "[redacted]");
    }
    return message;
}

} // namespace LLMProviderTransport
} // namespace quendral
