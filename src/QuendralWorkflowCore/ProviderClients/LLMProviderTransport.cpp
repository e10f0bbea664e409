#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "BuildSettings.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMPrompts/ProviderPhotoLimits.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"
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
/// without quote or backslash. Base64 and data addresses always can. Photo
/// payloads run to tens of megabytes, so eight bytes are judged at a time.
bool providerTransportIsVerbatimJson(const std::string& text)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // A byte of the word is zero (the classic "has zero byte" test), for words
    // whose bytes are all below 0x80.
    const auto hasZeroByte = [](std::uint64_t word) { return ((word - ones) & ~word & highs) != 0; };
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, 8);
        // 0x7F and above: the high bit, or 0x7F itself; control characters: below 0x20.
        if ((word & highs) != 0 || hasZeroByte(word ^ (ones * 0x7F))) return false;
        if (((word - ones * 0x20) & ~word & highs) != 0) return false;
        if (hasZeroByte(word ^ (ones * '"')) || hasZeroByte(word ^ (ones * '\\'))) return false;
    }
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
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

struct LLMPayloadText::Storage {
    std::string prefix;              ///< Base64 payloads: what precedes the Base64
    std::vector<std::uint8_t> bytes; ///< Base64 payloads: what the Base64 encodes
    bool base64 = false;
    std::once_flag spelledOut;
    std::string text; ///< the whole text; for Base64 payloads only once asked for
};

LLMPayloadText::LLMPayloadText() : LLMPayloadText(std::string()) {}

LLMPayloadText::LLMPayloadText(std::string text) : storage_(std::make_shared<Storage>())
{
    storage_->text = std::move(text);
}

LLMPayloadText::LLMPayloadText(std::shared_ptr<Storage> storage) : storage_(std::move(storage)) {}

LLMPayloadText LLMPayloadText::base64(std::vector<std::uint8_t> bytes, std::string prefix)
{
    // The writer copies a Base64 payload into a body unescaped; a prefix that
    // would need escaping makes it a plain text payload instead.
    if (!providerTransportIsVerbatimJson(prefix)) {
        std::string text = std::move(prefix);
        crypto::appendBase64(text, bytes.data(), bytes.size());
        return LLMPayloadText(std::move(text));
    }
    auto storage = std::make_shared<Storage>();
    storage->prefix = std::move(prefix);
    storage->bytes = std::move(bytes);
    storage->base64 = true;
    return LLMPayloadText(std::move(storage));
}

const std::string& LLMPayloadText::str() const
{
    if (storage_->base64) {
        std::call_once(storage_->spelledOut, [&] {
            std::string text(size(), '\0');
            writeTo(text.data());
            storage_->text = std::move(text);
        });
    }
    return storage_->text;
}

std::size_t LLMPayloadText::size() const
{
    if (!storage_->base64) return storage_->text.size();
    return storage_->prefix.size() + crypto::base64EncodedLength(storage_->bytes.size());
}

bool LLMPayloadText::isBase64() const { return storage_->base64; }

void LLMPayloadText::writeTo(char* out) const
{
    if (!storage_->base64) {
        std::memcpy(out, storage_->text.data(), storage_->text.size());
        return;
    }
    std::memcpy(out, storage_->prefix.data(), storage_->prefix.size());
    crypto::base64EncodeInto(out + storage_->prefix.size(), storage_->bytes.data(), storage_->bytes.size());
}

bool operator==(const LLMPayloadText& a, const LLMPayloadText& b)
{
    if (a.storage_ == b.storage_) return true;
    if (a.storage_->base64 && b.storage_->base64) {
        return a.storage_->prefix == b.storage_->prefix && a.storage_->bytes == b.storage_->bytes;
    }
    return a.size() == b.size() && a.str() == b.str();
}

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
    payloads_.push_back(payload);
    return marker_ + std::to_string(payloads_.size() - 1) + "@@";
}

std::vector<std::uint8_t> LLMRequestBodyWriter::encode(const Json& skeleton) const
{
    const std::string frame = providerTransportCompactJson(skeleton);

    struct Splice {
        std::size_t begin = 0; ///< first character of the placeholder (after its quote)
        std::size_t end = 0;   ///< one past its last character (before its quote)
        const LLMPayloadText* payload = nullptr;
        std::optional<std::string> escaped; ///< only for text that needs escaping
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
        Splice splice{at + 1, close + 2, &payloads_[index], std::nullopt};
        // Base64 payloads (their prefix judged when they were made) never need
        // escaping; other text is judged here.
        const LLMPayloadText& payload = *splice.payload;
        if (!payload.isBase64() && !providerTransportIsVerbatimJson(payload.str())) {
            std::string quoted = providerTransportCompactJson(Json(payload.str()));
            splice.escaped = quoted.substr(1, quoted.size() - 2);
        }
        const std::size_t length = splice.escaped ? splice.escaped->size() : payload.size();
        total = total - (splice.end - splice.begin) + length;
        splices.push_back(std::move(splice));
    }

    // One allocation of the exact size; the Base64 of photos is written
    // straight into it from their bytes.
    std::vector<std::uint8_t> body(total);
    char* out = reinterpret_cast<char*>(body.data());
    std::size_t from = 0;
    for (const Splice& splice : splices) {
        std::memcpy(out, frame.data() + from, splice.begin - from);
        out += splice.begin - from;
        if (splice.escaped) {
            std::memcpy(out, splice.escaped->data(), splice.escaped->size());
            out += splice.escaped->size();
        } else {
            splice.payload->writeTo(out);
            out += splice.payload->size();
        }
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
            rethrowIfCancelled();
            // Not the providers' error body: the text itself is the explanation.
        }
    }
    if (text::isValidUtf8(text)) return std::string(text);
    return "Unknown error";
}

AIProviderErrorKind errorKind(const std::vector<std::uint8_t>& body)
{
    AIProviderErrorKind kind;
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    const auto json = tryParseJson(text);
    if (!json || !json->is_object()) return kind;
    const auto error = json->find("error");
    if (error == json->end() || !error->is_object()) return kind;
    const auto textMember = [&error](const char* name) -> std::string {
        const auto member = error->find(name);
        return member != error->end() && member->is_string() ? member->get<std::string>() : std::string();
    };
    kind.code = textMember("code");
    kind.type = textMember("type");
    if (kind.type.empty()) kind.type = textMember("status");
    return kind;
}

void throwUnlessSuccess(const HttpResponse& response, std::string_view secret)
{
    if (response.statusCode < 100) throw OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response");
    if (response.statusCode >= 200 && response.statusCode <= 299) return;
    // The key goes first, so that the cut cannot leave a piece of it behind;
    // a provider's explanation is quoted as far as the eBay answers are.
    const std::string explanation = quotedAnswerExcerpt(redactingSecret(errorMessage(response.body), secret));
    const OpenAIItemIdentifierError failure = llmRequestFailure(response.statusCode, explanation, response);
    AIProviderErrorKind kind = errorKind(response.body);
    for (std::string* part : {&kind.code, &kind.type}) {
        *part = quotedAnswerExcerpt(redactingSecret(std::move(*part), secret));
    }
    throw OpenAIItemIdentifierError::requestFailed(failure.statusCode(), failure.message(), std::move(kind));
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
    return redactingSecretValue(std::move(message), secret, "[redacted]");
}

VisionPreparedImageData acceptedPhoto(VisionPreparedImageData prepared, const Url& imageURL,
                                      std::initializer_list<std::string_view> acceptedMediaTypes)
{
    for (std::string_view accepted : acceptedMediaTypes) {
        if (prepared.mediaType == accepted) return prepared;
    }
    // Only a photo sent as stored can be of another type: a re-encoded one is JPEG.
    Bytes jpeg;
    try {
        jpeg = images::thumbnailJpeg(prepared.data, VisionInputImagePreparer::defaultMaxLongEdge,
                                     VisionInputImagePreparer::jpegCompressionQuality);
    } catch (const ImageError&) {
        throw OpenAIItemIdentifierError::invalidImageData(imageURL);
    }
    if (jpeg.empty()) throw OpenAIItemIdentifierError::invalidImageData(imageURL);
    return {"image/jpeg", std::move(jpeg)};
}

namespace {

bool providerTransportPhotosFit(const ProviderPhotoLimits& limits, const std::vector<VisionPreparedImageData>& photos)
{
    return ProviderPhotoLimitsRule::requestFits(limits, ProviderPhotoLimitsRule::photoByteCounts(photos));
}

} // namespace

std::vector<VisionPreparedImageData> preparedPhotos(const std::vector<Url>& imageURLs, LLMProvider provider,
                                                    std::initializer_list<std::string_view> acceptedMediaTypes)
{
    const ProviderPhotoLimits limits = ProviderPhotoLimitsRule::limits(provider);
    const auto tooLarge = [&] {
        return OpenAIItemIdentifierError::checkRefused(ProviderPhotoLimitsRule::tooLargeMessage(limits));
    };
    if (limits.maxPhotoCount && imageURLs.size() > *limits.maxPhotoCount) throw tooLarge();
    const std::size_t workers = VisionInputImagePreparer::photoWorkerCount(imageURLs.size());
    std::vector<VisionPreparedImageData> photos = parallel::mapInOrder(imageURLs, workers, [&](const Url& imageURL) {
        return acceptedPhoto(VisionInputImagePreparer::prepareFor(provider, imageURL), imageURL, acceptedMediaTypes);
    });
    if (providerTransportPhotosFit(limits, photos)) return photos;
    // Together too large: every photo is re-encoded as the ones too large
    // for the box are, then smaller, until the request fits.
    for (const VisionInputImagePreparer::ReencodingProfile& profile : VisionInputImagePreparer::reencodingLadder) {
        photos.clear();
        photos = parallel::mapInOrder(imageURLs, workers, [&](const Url& imageURL) {
            return VisionInputImagePreparer::reencoded(imageURL, profile);
        });
        if (providerTransportPhotosFit(limits, photos)) return photos;
    }
    throw tooLarge();
}

void checkBodyFits(LLMProvider provider, std::size_t bodyBytes)
{
    const ProviderPhotoLimits limits = ProviderPhotoLimitsRule::limits(provider);
    if (!ProviderPhotoLimitsRule::bodyFits(limits, bodyBytes)) {
        throw OpenAIItemIdentifierError::checkRefused(ProviderPhotoLimitsRule::tooLargeMessage(limits));
    }
}

} // namespace LLMProviderTransport
} // namespace quendral
