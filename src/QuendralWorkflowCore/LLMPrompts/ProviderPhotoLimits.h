#pragma once
// What each AI provider says it takes in the photos of one request, in one
// table, and the one rule that holds a request to it, whichever client sends
// it. A photo counts as its Base64 text and a request as its whole body: what
// travels, never less than what a provider counts (a photo's bytes, or the
// photos' bytes alone).
//
// As the providers word them:
// - Anthropic: at most 5 MB an image, counted on its Base64 text (its refusal
//   reads "image exceeds 5 MB maximum: … bytes > 5242880 bytes"); 32 MB a
//   Messages request; 600 images a request, 100 for models with a 200k-token
//   context window (the Fast ID economy model is one); an image of more than
//   8000 pixels a side is refused, of more than 2000 when the request carries
//   more than 20 images.
// - OpenAI: at most 20 MB an image, 50 MB of images and 500 images a request.
// - Gemini: inline data only for a request whose whole size, prompt and
//   instructions included, is under 20 MB; 3,600 images a request.
// - Moonshot: no size or count of its own for the images a request carries.
// Where a provider writes "MB" without saying which, the smaller, decimal,
// megabyte is taken.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral {

struct ProviderPhotoLimits {
    LLMProvider provider = LLMProvider::openAI;
    /// As the sentence of a refusal names the provider.
    std::string_view name{};
    std::optional<std::size_t> maxPhotoBase64Bytes{};
    /// The whole request body.
    std::optional<std::size_t> maxRequestBytes{};
    std::optional<std::size_t> maxPhotoCount{};
    /// Width and height, as stored.
    std::optional<int> maxPhotoSide{};
    /// A request of more photos than this holds each side to `manyPhotosMaxSide`.
    std::optional<std::size_t> manyPhotosThreshold{};
    std::optional<int> manyPhotosMaxSide{};
};

namespace ProviderPhotoLimitsRule {

/// What a request's body carries beside its photos' Base64 texts: the
/// prompt, the instructions and the schema, and each photo's own part.
inline constexpr std::size_t requestOverheadBytes = 65536;
inline constexpr std::size_t perPhotoOverheadBytes = 512;

/// The provider's row of the table.
constexpr ProviderPhotoLimits limits(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::anthropic:
        return {.provider = provider,
                .name = "Anthropic",
                .maxPhotoBase64Bytes = 5'242'880,
                .maxRequestBytes = 32'000'000,
                .maxPhotoCount = 100,
                .maxPhotoSide = 8000,
                .manyPhotosThreshold = 20,
                .manyPhotosMaxSide = 2000};
    case LLMProvider::openAI:
        return {.provider = provider,
                .name = "OpenAI",
                .maxPhotoBase64Bytes = 20'000'000,
                .maxRequestBytes = 50'000'000,
                .maxPhotoCount = 500};
    case LLMProvider::google:
        return {.provider = provider, .name = "Gemini", .maxRequestBytes = 20'000'000, .maxPhotoCount = 3600};
    case LLMProvider::moonshot: return {.provider = provider, .name = "Moonshot"};
    }
    return {.provider = provider};
}

/// The longest Base64 text of `bytes` bytes: 4 × ⌈bytes / 3⌉.
constexpr std::size_t base64Length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

/// The largest photo file whose Base64 text is within `base64Bytes`.
constexpr std::size_t largestBytesWithin(std::size_t base64Bytes) { return base64Bytes / 4 * 3; }

/// Whether a photo of `byteCount` bytes is within the provider's size for
/// one photo; an empty photo never is.
bool photoFits(const ProviderPhotoLimits& limits, std::size_t byteCount);

/// Whether `width` × `height` is within the sides the provider takes when the
/// request carries `photoCount` photos.
bool photoSidesFit(const ProviderPhotoLimits& limits, int width, int height, std::size_t photoCount);

/// The bytes of each photo prepared for one request, in order, as the rules
/// below count them; `Photos` holds records whose `data` are the bytes sent.
template <typename Photos>
std::vector<std::size_t> photoByteCounts(const Photos& photos)
{
    std::vector<std::size_t> counts;
    counts.reserve(photos.size());
    for (const auto& photo : photos) counts.push_back(photo.data.size());
    return counts;
}

/// `requestOverheadBytes` plus, per photo, its Base64 length plus
/// `perPhotoOverheadBytes`.
std::size_t estimatedRequestBytes(const std::vector<std::size_t>& photoByteCounts);

/// Whether photos of these sizes may go in one request: their count, each
/// photo, and the request's estimated body within the provider's limits. No
/// photos fit.
bool requestFits(const ProviderPhotoLimits& limits, const std::vector<std::size_t>& photoByteCounts);

/// Whether a body of `bodyBytes` bytes, as built, is within the provider's
/// size for one request.
bool bodyFits(const ProviderPhotoLimits& limits, std::size_t bodyBytes);

/// The sentence that refuses photos no resizing brings within the limits:
/// "<name> image payload remains too large after automatic resizing. Reduce
/// source image sizes."; for Anthropic, which also packs photos together,
/// "… after automatic resizing and composite packing. …".
std::string tooLargeMessage(const ProviderPhotoLimits& limits);

} // namespace ProviderPhotoLimitsRule
} // namespace quendral
