#pragma once
// Makes a photo ready for a vision request: sent unchanged when the provider
// takes its format and it is small enough, otherwise turned upright, shrunk so
// that its longer side is at most the limit, and re-encoded as JPEG.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

struct VisionPreparedImageData {
    std::string mediaType; ///< "image/jpeg", ...
    std::vector<std::uint8_t> data;

    /// Standard Base64 with padding, no line breaks.
    std::string base64Data() const;
    /// "data:" + media type + ";base64," + the Base64 text.
    std::string dataURL() const;

    friend bool operator==(const VisionPreparedImageData&, const VisionPreparedImageData&) = default;
};

namespace VisionInputImagePreparer {

/// The longer side the providers are sent at most, in pixels.
inline constexpr int defaultMaxLongEdge = 2048;
inline constexpr double jpegCompressionQuality = 0.82;

/// How a photo is re-encoded: its longer side at most `maxLongEdge`, as JPEG
/// at `quality` (0 to 1).
struct ReencodingProfile {
    int maxLongEdge = defaultMaxLongEdge;
    double quality = jpegCompressionQuality;
    friend bool operator==(const ReencodingProfile&, const ReencodingProfile&) = default;
};

/// Tried in this order when a request's photos, each prepared as it is, pass
/// what their provider takes: the first is every photo's ordinary re-encoding.
inline constexpr ReencodingProfile reencodingLadder[] = {
    {2048, 0.82}, {2048, 0.70}, {1600, 0.70}, {1280, 0.65}, {1024, 0.60}, {768, 0.55},
};

/// `prepareFor` OpenAI and Gemini.
VisionPreparedImageData prepareForOpenAI(const Url& imageURL);
VisionPreparedImageData prepareForGemini(const Url& imageURL);
/// `prepare` with the 2048-pixel limit, sent as stored only within the size
/// one photo may have at `provider` (ProviderPhotoLimits). Throws the shared
/// error's invalidImageData for a photo that cannot be read.
VisionPreparedImageData prepareFor(LLMProvider provider, const Url& imageURL);

/// The file's bytes unchanged when it is of a supported type, its longer side
/// is within `maxLongEdge` and its Base64 text within `maxStoredBase64Bytes`
/// (the file's size is read before any of it); otherwise an upright JPEG
/// whose longer side is at most `maxLongEdge`. The type comes from the file's
/// content; the extension counts only when the content is not recognised. A
/// readable image of any other type is re-encoded rather than rejected, and
/// so is a photo of several frames (`isStill`).
VisionPreparedImageData prepare(const Url& imageURL, int maxLongEdge,
                                std::optional<std::size_t> maxStoredBase64Bytes = std::nullopt);

/// Whether the photo is one still picture, which alone may go to a provider
/// as it is stored: a photo of several frames (an animated GIF or WebP) goes
/// as its first frame, re-encoded as a photo too large for the box does, to
/// every provider alike. OpenAI takes no animated GIF, and a model reads one
/// picture a photo.
bool isStill(const Bytes& photo);

/// The photo upright, its longer side at most the profile's, as JPEG at the
/// profile's quality, read from its file. Throws invalidImageData naming the
/// photo when it cannot be decoded or encoded.
VisionPreparedImageData reencoded(const Url& imageURL, const ReencodingProfile& profile);

/// "image/jpeg" for "jpg" and "jpeg", and the png, gif, webp, heic, bmp and
/// tiff ("tif", "tiff") types; any letter case. None for anything else.
std::optional<std::string> supportedMediaType(std::string_view fileExtension);
/// The same types for recognised content; none for unknown content.
std::optional<std::string> supportedMediaType(ImageContainerType containerType);

/// The whole photo file, or nothing when it cannot be read; a failed read only
/// sends the photo down the re-encoding path, which then reports it.
std::optional<Bytes> readPhotoFile(const Url& imageURL);
/// The file name's extension as written, without the dot; empty when the name
/// has none or only starts with a dot.
std::string photoFileExtension(const Url& imageURL);

/// How many photos of one request are prepared at once: one per core, at
/// most one per photo. A photo decodes and encodes mostly on one core (the
/// image library's own threads wait on the sequential JPEG reader and
/// writer), so one photo per core keeps the cores busy without crowding them.
std::size_t photoWorkerCount(std::size_t photoCount);

/// Width and height as stored, read from the header; none unless both are positive.
std::optional<PixelSize> pixelSize(const Url& imageURL);

/// The photo decoded upright with its longer side at most `maxLongEdge`; none
/// when it cannot be decoded.
std::optional<RgbaImage> downsampledImage(const Url& imageURL, int maxLongEdge);

} // namespace VisionInputImagePreparer
} // namespace quendral
