#pragma once
// Fits the photos of one Anthropic request into what the Messages interface
// accepts, as Anthropic's row of ProviderPhotoLimits gives it (the images a
// request may carry, each image's Base64 text, the request's estimated size,
// the sides of a photo sent as stored, fewer among many photos), and every
// image within the native tile geometry below. Three stages, the first that
// fits wins:
// the photos' own bytes; each photo re-encoded as JPEG down a ladder of 12
// profiles; the photos packed into white composite grids, 6 profiles. The
// re-encoding works on several photos at once, each holding one decoded photo;
// a composite holds one decoded photo at a time.
//
// A photo's media type comes from its content; its extension counts only when
// the content is not recognised, so a HEIC photo named ".jpg" is converted
// rather than sent labelled as JPEG. A photo of several frames is never sent
// as stored (VisionInputImagePreparer::isStill).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/LLMPrompts/ProviderPhotoLimits.h"

namespace quendral {

struct AnthropicPreparedImagePayload {
    std::string mediaType;          ///< "image/jpeg", "image/png", "image/gif" or "image/webp"
    std::vector<std::uint8_t> data; ///< a photo file itself, or a JPEG made from one or more photos
    int sourceImageCount = 1;       ///< photos the image shows: 1, or how many a composite holds

    /// Standard Base64 without line breaks.
    std::string base64Data() const;

    friend bool operator==(const AnthropicPreparedImagePayload&, const AnthropicPreparedImagePayload&) = default;
};

namespace AnthropicImagePayloadPreparer {

struct EncodingProfile {
    int maxLongEdge = 0;
    double compressionFactor = 0; ///< JPEG quality, 0 to 1
    friend bool operator==(const EncodingProfile&, const EncodingProfile&) = default;
};

struct CompositeProfile {
    int canvasEdge = 0; ///< side of the square canvas in pixels
    double compressionFactor = 0;
    int maxImagesPerComposite = 0;
    double tilePadding = 0; ///< white pixels around and between cells
    friend bool operator==(const CompositeProfile&, const CompositeProfile&) = default;
};

inline constexpr ProviderPhotoLimits anthropicPhotoLimits = ProviderPhotoLimitsRule::limits(LLMProvider::anthropic);
inline constexpr std::size_t maxSingleImageBase64Bytes = *anthropicPhotoLimits.maxPhotoBase64Bytes;
inline constexpr std::size_t maxEstimatedRequestBytes = *anthropicPhotoLimits.maxRequestBytes;
inline constexpr std::size_t maxPayloadImagesPerRequest = *anthropicPhotoLimits.maxPhotoCount;

/// The native geometry: an image is read in square tiles, each side within
/// `nativeMaxSide` (Anthropic's many-photos side once the request carries
/// many photos), and the tiles within `nativeMaxTileCount`.
inline constexpr int nativeTileSide = 28;
inline constexpr int nativeMaxSide = 2576;
inline constexpr int nativeManyPhotosMaxSide = *anthropicPhotoLimits.manyPhotosMaxSide;
inline constexpr int nativeMaxTileCount = 4784;

/// The re-encoding ladder, tried in this order (the quality rises again at step 7).
inline constexpr std::array<EncodingProfile, 12> encodingProfiles = {{
    {2576, 0.84},
    {2240, 0.82},
    {2000, 0.80},
    {1932, 0.78},
    {1792, 0.76},
    {1568, 0.74},
    {1400, 0.78},
    {1280, 0.74},
    {1152, 0.70},
    {1024, 0.66},
    {896, 0.60},
    {768, 0.55},
}};

inline constexpr std::array<CompositeProfile, 6> compositeProfiles = {{
    {1932, 0.80, 16, 12},
    {1792, 0.78, 25, 10},
    {1568, 0.76, 36, 8},
    {1400, 0.72, 36, 8},
    {1280, 0.68, 49, 6},
    {1152, 0.64, 64, 6},
}};

/// The payloads, in photo order (composites in group order). An empty list
/// gives an empty list. Throws the shared error: invalidImageData naming a
/// photo that cannot be read, decoded or encoded; requestFailed (-1) when a
/// composite cannot be drawn or encoded; and when nothing fits, the refusal
/// of a check (checkRefused, requestFailed -1, not sent again by a retry):
/// "Anthropic image payload remains too large after automatic resizing and
/// composite packing. Reduce source image sizes.".
std::vector<AnthropicPreparedImagePayload> prepare(const std::vector<Url>& imageURLs);

/// At most `maxPayloadImagesPerRequest` payloads, each within the
/// single-image budget, and an estimate within `maxEstimatedRequestBytes`
/// (ProviderPhotoLimitsRule::requestFits). An empty list fits.
bool fitsRequestBudget(const std::vector<AnthropicPreparedImagePayload>& payloads);
/// ProviderPhotoLimitsRule::estimatedRequestBytes of the payloads' bytes.
std::size_t estimatedRequestBytes(const std::vector<AnthropicPreparedImagePayload>& payloads);
/// Not empty, and a Base64 text within `maxSingleImageBase64Bytes`.
bool fitsSingleImageBudget(std::size_t byteCount);
/// Both sides, rounded up to whole tiles, within `nativeMaxSide`
/// (`nativeManyPhotosMaxSide` when the request has more photos than
/// Anthropic's many-photos threshold), and at most `nativeMaxTileCount` tiles.
bool fitsNativeImageGeometry(int width, int height, int imageCount);
/// The largest size of the same shape that fits the geometry; a fitting size
/// is kept. A 4032 × 3024 photo becomes 2212 × 1659 (1988 × 1491 among many
/// photos).
PixelSize resizedNativeSize(int width, int height, int imageCount);

/// The photos packed `maxImagesPerComposite` to a grid; none when a composite
/// is empty or too large.
std::optional<std::vector<AnthropicPreparedImagePayload>> compositePayloadsIfUsable(const std::vector<Url>& imageURLs,
                                                                                    const CompositeProfile& profile);

/// "image/jpeg", "image/png", "image/gif" or "image/webp" for content of those
/// kinds; none for any other content, HEIC, BMP and TIFF included.
std::optional<std::string> supportedMediaType(ImageContainerType containerType);
/// "jpg" and "jpeg", "png", "gif", "webp", in any letter case; none otherwise.
std::optional<std::string> supportedMediaType(std::string_view pathExtension);

} // namespace AnthropicImagePayloadPreparer
} // namespace quendral
