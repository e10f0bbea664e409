#pragma once
// The Gemini generate-content client: one entry for every vision operation
// (the shared prompt prefix held in an explicit context cache or sent inline,
// one inline re-send when Gemini rejects a cache, one re-send after an empty
// answer, one re-ask after an answer the caller rejects), the two HTTP calls
// beneath it, the API key test, and the photos as image parts with their
// media resolution.
//
// The key travels in the query item "key", as the API requires; it never
// appears in an error message. The model name goes into the path as one
// escaped segment, followed by the literal ":generateContent". Nothing here
// retries after HTTP errors or network failures (the shared retry loop does)
// or logs anything; the only shared state is the explicit cache store.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/AIProviders/ProviderModelSelectionDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiExplicitCachedContentStore.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiTransportModels.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"

namespace quendral::GeminiExecutionCoordinator {

inline constexpr double requestTimeoutSeconds = 60;
/// Sent as the cache's lifetime; also how long a created cache is used, and how
/// long a key is left alone after a failed creation.
inline constexpr double explicitCacheTTLSeconds = 300;
/// Shared prefixes shorter than this many characters always travel inline.
inline constexpr std::size_t minimumCachedPrefixCharacters = 3000;

/// The one explicit cache store of the process, made on first use.
GeminiExplicitCachedContentStore& explicitCacheStore();

/// Where the client sends its requests: the build's Gemini address, the shared
/// client and the process's cache store by default.
struct Service {
    Url apiBaseURL = llmProviderAPIBaseURL(LLMProvider::google);
    /// Its cancellation ends generate-content and key-test requests, never a
    /// cache creation, which other callers may be waiting for.
    LLMProviderConnection connection{};
    GeminiExplicitCachedContentStore* cacheStore = nullptr; ///< explicitCacheStore() when null

    GeminiExplicitCachedContentStore& store() const { return cacheStore ? *cacheStore : explicitCacheStore(); }
};

/// Judges an answer: the problem as one sentence for the model, or none.
using ValidationError = std::function<std::optional<std::string>(const std::string& answer)>;

/// `requestMessageText`'s arguments.
struct MessageTextRequest {
    std::string apiKey{}; ///< trimmed by the caller, who also rejects a blank key
    std::string model{};
    std::vector<GeminiContentPart> userContent{}; ///< the request's own prompt text and photos
    /// Sent before the user content, or held in an explicit cache. Blank text
    /// parts are dropped.
    std::vector<GeminiContentPart> sharedCachedPrefix{};
    std::optional<std::string> explicitCacheKey{}; ///< no explicit cache without one
    double temperature = 0;
    std::optional<std::string> responseMIMEType{};
    std::optional<LLMJSONSchema> responseSchema{};
    std::optional<GeminiMediaResolution> mediaResolution{};
    std::optional<ValidationError> validationError{};
    /// Follows the validator's problem in the re-ask; without it a rejected
    /// answer fails at once.
    std::optional<std::string> retryInstruction{};
};

/// The answer text with the usage of every answer that counted; at most 8
/// generate-content requests. A prefix of 3,000 characters or more (Base64
/// counted) with a cache key goes through the explicit cache; a request naming
/// a cache that fails with 400, 403, 404 or 410 forgets the cache and is sent
/// once more inline. Failures as generateContent's; two empty answers throw
/// LLMEmptyResponseError with attempt count 2; a rejected answer without retry
/// instruction, or a rejected re-ask, throws invalidResponse.
LLMOperationResult<std::string> requestMessageText(const MessageTextRequest& request, const Service& service = {});

/// True for requestFailed with 400, 403, 404 or 410: Gemini no longer has the cache.
bool shouldRetryWithoutExplicitCache(const OpenAIItemIdentifierError& error);

/// `generateContent`'s arguments.
struct GenerateContentRequest {
    std::string apiKey{};
    std::string model{};
    std::vector<GeminiContentPart> parts{};
    double temperature = 0;
    std::optional<std::string> responseMIMEType{};
    std::optional<LLMJSONSchema> responseSchema{};
    std::optional<GeminiMediaResolution> mediaResolution{};
    std::optional<std::string> cachedContentName{};
};

/// One generate-content request (POST, 60 seconds). The answer is the texts of
/// every candidate's parts joined by line feeds, trimmed. Without text: a
/// blocked prompt throws requestFailed with status 200 ("Gemini blocked the
/// request (<reason>): <message>" or "Gemini blocked the request: <reason>.");
/// otherwise LLMEmptyResponseError (attempt count 1) with "Finish reason:
/// <reason>." from the first candidate that gives one. No HTTP answer:
/// requestFailed -1 "No HTTP response"; a status outside 200 to 299:
/// requestFailed with Gemini's explanation; transport and decoding errors pass
/// through.
LLMOperationResult<std::string> generateContent(const GenerateContentRequest& request, const Service& service = {});

/// `createCachedContent`'s arguments.
struct CachedContentCreation {
    std::string apiKey{};
    std::string model{};
    std::vector<GeminiContentPart> sharedCachedPrefix{};
    std::string explicitCacheKey{}; ///< where the outcome is recorded in the store
};

/// Creates an explicit cache of the prefix ("300s") and records it in the
/// store for 300 seconds; every failure instead marks the key unavailable for
/// 300 seconds. Throws only a `CancellationError`; yields the cache name or
/// nothing.
std::optional<std::string> createCachedContent(const CachedContentCreation& creation, const Service& service = {});

/// "gemini:" + the model as "models/<name>" + ":" + the first 16 hexadecimal
/// digits of the SHA-256 of the prefix's compact JSON; none for an empty prefix.
std::optional<std::string> explicitCacheKey(std::string_view model,
                                            const std::vector<GeminiContentPart>& sharedCachedPrefix);

/// Thinking level "high" for the Fast ID economy model (trimmed, any case);
/// none for every other model.
std::optional<GeminiThinkingConfiguration> resolvedThinkingConfiguration(std::string_view model);

/// `error.message` of Gemini's error body; otherwise the body as UTF-8 text;
/// otherwise "Unknown error".
std::string geminiErrorMessage(const std::vector<std::uint8_t>& body);

/// Tests the key (trimmed; blank throws missingAPIKey before any request) by
/// listing the models it may use: "Key works. Accessible models: <count>.", or
/// "Key works." when a success answer is no models list.
std::string testAPIKey(const std::string& apiKey, const Service& service = {});

/// One image part per photo, in order: the photo's own bytes when its content
/// is a type Gemini takes (JPEG, PNG, WebP, HEIC, HEIF) and its longer side is
/// at most 2048 pixels, otherwise an upright JPEG (quality 0.82) at most 2048
/// pixels long. The first photo
/// that cannot be prepared throws invalidImageData naming it.
std::vector<GeminiContentPart> imageContentParts(const std::vector<Url>& imageURLs);

/// High for field-value extraction; for item identification medium when at
/// least 8 photos are given and at least half of them (rounded down) are large
/// (longer side above 2000 pixels or more than 2.0 megapixels), else high.
/// Reads no more than the photos' headers and never fails.
GeminiMediaResolution mediaResolution(const std::vector<Url>& imageURLs, VisionRequestIntent intent);

} // namespace quendral::GeminiExecutionCoordinator
