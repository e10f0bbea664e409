#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMPrompts/ProviderPhotoLimits.h"

namespace quendral {

std::string VisionPreparedImageData::base64Data() const { return crypto::base64Encode(data); }

std::string VisionPreparedImageData::dataURL() const { return "data:" + mediaType + ";base64," + base64Data(); }

namespace VisionInputImagePreparer {

namespace {

bool fitsWithin(const PixelSize& size, int maxLongEdge)
{
    return size.width > 0 && size.height > 0 && std::max(size.width, size.height) <= maxLongEdge;
}

} // namespace

std::size_t photoWorkerCount(std::size_t photoCount) { return parallel::workerCount(photoCount); }

VisionPreparedImageData prepareForOpenAI(const Url& imageURL) { return prepareFor(LLMProvider::openAI, imageURL); }

VisionPreparedImageData prepareForGemini(const Url& imageURL) { return prepareFor(LLMProvider::google, imageURL); }

VisionPreparedImageData prepareFor(LLMProvider provider, const Url& imageURL)
{
    return prepare(imageURL, defaultMaxLongEdge, ProviderPhotoLimitsRule::limits(provider).maxPhotoBase64Bytes);
}

namespace {

bool withinStoredBytes(std::uintmax_t bytes, std::optional<std::size_t> maxBase64Bytes)
{
    return !maxBase64Bytes || bytes <= ProviderPhotoLimitsRule::largestBytesWithin(*maxBase64Bytes);
}

/// The photo as it is stored when it fits the box and the size allowed, once
/// its rows are known to be there (what the thumbnail refuses is never sent
/// on): its size and its sides are read before its bytes are held, so that a
/// photo too large to go as it is is never read whole only to be put aside.
std::optional<VisionPreparedImageData> storedIfItFits(const Url& imageURL, const std::filesystem::path& file,
                                                      int maxLongEdge, std::optional<std::size_t> maxBase64Bytes)
{
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(file, error);
    if (error || !withinStoredBytes(fileBytes, maxBase64Bytes)) return std::nullopt;
    if (const auto size = images::pixelSize(file); !size || !fitsWithin(*size, maxLongEdge)) return std::nullopt;
    std::optional<Bytes> bytes = readPhotoFile(imageURL);
    if (!bytes || bytes->empty() || !withinStoredBytes(bytes->size(), maxBase64Bytes)) return std::nullopt;
    // The content names the type; a name can lie (a HEIC photo saved as
    // ".jpg"), so the extension counts only for content not recognised.
    const ImageContainerType container = images::containerType(*bytes);
    const std::optional<std::string> mediaType = container != ImageContainerType::unknown
                                                     ? supportedMediaType(container)
                                                     : supportedMediaType(photoFileExtension(imageURL));
    // Measured again from the bytes sent: the file may have changed since.
    const auto size = images::pixelSize(*bytes);
    if (!mediaType || !size || !fitsWithin(*size, maxLongEdge) || !isStill(*bytes)) return std::nullopt;
    try {
        images::checkReadable(*bytes);
    } catch (const ImageError&) {
        throw OpenAIItemIdentifierError::invalidImageData(imageURL);
    }
    return VisionPreparedImageData{*mediaType, std::move(*bytes)};
}

} // namespace

VisionPreparedImageData prepare(const Url& imageURL, int maxLongEdge, std::optional<std::size_t> maxStoredBase64Bytes)
{
    const std::optional<std::filesystem::path> file = imageURL.filePath();
    if (!file || maxLongEdge < 1) throw OpenAIItemIdentifierError::invalidImageData(imageURL);
    if (auto stored = storedIfItFits(imageURL, *file, maxLongEdge, maxStoredBase64Bytes)) return std::move(*stored);
    return reencoded(imageURL, {maxLongEdge, jpegCompressionQuality});
}

bool isStill(const Bytes& photo) { return images::frameCount(photo) == 1; }

VisionPreparedImageData reencoded(const Url& imageURL, const ReencodingProfile& profile)
{
    const std::optional<std::filesystem::path> file = imageURL.filePath();
    if (!file || profile.maxLongEdge < 1) throw OpenAIItemIdentifierError::invalidImageData(imageURL);
    Bytes jpeg;
    try {
        // Decodes at the reduced size directly, turns the photo upright and
        // encodes, without an intermediate full-size image, from the file:
        // no byte of it is held while the read waits for its share of the
        // memory every photo read shares.
        jpeg = images::thumbnailJpeg(*file, profile.maxLongEdge, profile.quality);
    } catch (const ImageError&) {
        throw OpenAIItemIdentifierError::invalidImageData(imageURL);
    }
    if (jpeg.empty()) throw OpenAIItemIdentifierError::invalidImageData(imageURL);
    return {"image/jpeg", std::move(jpeg)};
}

std::optional<std::string> supportedMediaType(std::string_view fileExtension)
{
    const std::string extension = text::lowercased(fileExtension);
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "png") return "image/png";
    if (extension == "gif") return "image/gif";
    if (extension == "webp") return "image/webp";
    if (extension == "heic") return "image/heic";
    if (extension == "bmp") return "image/bmp";
    if (extension == "tif" || extension == "tiff") return "image/tiff";
    return std::nullopt;
}

std::optional<std::string> supportedMediaType(ImageContainerType containerType)
{
    switch (containerType) {
    case ImageContainerType::jpeg: return "image/jpeg";
    case ImageContainerType::png: return "image/png";
    case ImageContainerType::gif: return "image/gif";
    case ImageContainerType::webp: return "image/webp";
    case ImageContainerType::heic: return "image/heic";
    case ImageContainerType::bmp: return "image/bmp";
    case ImageContainerType::tiff: return "image/tiff";
    case ImageContainerType::unknown: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Bytes> readPhotoFile(const Url& imageURL)
{
    const auto path = imageURL.filePath();
    if (!path) return std::nullopt;
    try {
        return files::readFileIfExists(*path);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
}

std::string photoFileExtension(const Url& imageURL)
{
    const std::string name = imageURL.lastPathComponent();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

std::optional<PixelSize> pixelSize(const Url& imageURL)
{
    const auto path = imageURL.filePath();
    if (!path) return std::nullopt;
    const auto size = images::pixelSize(*path);
    if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
    return size;
}

std::optional<RgbaImage> downsampledImage(const Url& imageURL, int maxLongEdge)
{
    const auto path = imageURL.filePath();
    if (!path || maxLongEdge < 1) return std::nullopt;
    try {
        return images::thumbnail(*path, maxLongEdge);
    } catch (const ImageError&) {
        return std::nullopt;
    }
}

} // namespace VisionInputImagePreparer
} // namespace quendral
