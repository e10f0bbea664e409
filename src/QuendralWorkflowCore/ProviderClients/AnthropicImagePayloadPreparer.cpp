#include "QuendralWorkflowCore/ProviderClients/AnthropicImagePayloadPreparer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "QuendralCore/PortableImageGraphics.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"

namespace quendral {

std::string AnthropicPreparedImagePayload::base64Data() const { return crypto::base64Encode(data); }

namespace AnthropicImagePayloadPreparer {

namespace {

/// The native resolution narrows, as the sides Anthropic takes do, once a
/// request carries many photos.
int anthropicGridLimit(int imageCount)
{
    return imageCount <= static_cast<int>(*anthropicPhotoLimits.manyPhotosThreshold) ? nativeMaxSide
                                                                                     : nativeManyPhotosMaxSide;
}

/// Content first; the extension only when the content is not recognised.
std::optional<std::string> anthropicMediaType(const Bytes& bytes, const Url& imageURL)
{
    const ImageContainerType container = images::containerType(bytes);
    if (container != ImageContainerType::unknown) return supportedMediaType(container);
    return supportedMediaType(std::string_view(VisionInputImagePreparer::photoFileExtension(imageURL)));
}

std::optional<PixelSize> anthropicImageDimensions(const Bytes& bytes)
{
    auto size = images::pixelSize(bytes);
    if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
    return size;
}

/// Whether a photo of `size` may go as it is stored, among `count` photos.
bool anthropicFitsAsStored(const std::optional<PixelSize>& size, int count)
{
    return size &&
           ProviderPhotoLimitsRule::photoSidesFit(anthropicPhotoLimits, size->width, size->height,
                                                  static_cast<std::size_t>(count)) &&
           fitsNativeImageGeometry(size->width, size->height, count);
}

/// Whether the photo's file, by its size and its header, may go as it is
/// stored: a photo that cannot is never read whole only to be put aside.
bool anthropicFileMayGoAsStored(const Url& imageURL, int count)
{
    const std::optional<std::filesystem::path> file = imageURL.filePath();
    if (!file) return false;
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(*file, error);
    return !error && fitsSingleImageBudget(fileBytes) &&
           anthropicFitsAsStored(VisionInputImagePreparer::pixelSize(imageURL), count);
}

/// The photos' own bytes when every one of them may go as it is.
std::optional<std::vector<AnthropicPreparedImagePayload>> anthropicOriginalPayloadsIfUsable(
    const std::vector<Url>& imageURLs)
{
    const int count = static_cast<int>(imageURLs.size());
    std::vector<AnthropicPreparedImagePayload> payloads;
    payloads.reserve(imageURLs.size());
    for (const Url& imageURL : imageURLs) {
        if (!anthropicFileMayGoAsStored(imageURL, count)) return std::nullopt;
        std::optional<Bytes> bytes = VisionInputImagePreparer::readPhotoFile(imageURL);
        if (!bytes) return std::nullopt;
        // Measured again from the bytes sent: the file may have changed since.
        std::optional<std::string> mediaType = anthropicMediaType(*bytes, imageURL);
        if (!mediaType || !fitsSingleImageBudget(bytes->size())) return std::nullopt;
        if (!anthropicFitsAsStored(anthropicImageDimensions(*bytes), count) ||
            !VisionInputImagePreparer::isStill(*bytes)) {
            return std::nullopt;
        }
        // What the thumbnail refuses goes no further as it is stored: the re-encoding refuses it.
        try {
            images::checkReadable(*bytes);
        } catch (const ImageError&) {
            return std::nullopt;
        }
        payloads.push_back({std::move(*mediaType), std::move(*bytes), 1});
    }
    return payloads;
}

/// The long side a photo is scaled to: the limit, or less when the photo's
/// own shape reaches the tile limits first.
int anthropicTargetLongEdge(const std::optional<PixelSize>& size, int maxLongEdge, int imageCount)
{
    if (!size) return maxLongEdge;
    const PixelSize fitted = resizedNativeSize(size->width, size->height, imageCount);
    return std::max(1, std::min(std::max(fitted.width, fitted.height), maxLongEdge));
}

/// The photo scaled down to the limit by `scaled`, which reads it from its
/// file: none of its bytes are held while the read waits for its share of
/// the memory every photo read shares, so a row's photos that fit decode side
/// by side. When the scaling fails, the photo decoded whole by `whole`, but
/// only when it fits as it is.
template <typename Result, typename Scaled, typename Whole>
std::optional<Result> anthropicDownsampled(const Url& imageURL, int maxLongEdge, int imageCount, Scaled scaled,
                                           Whole whole)
{
    const std::optional<std::filesystem::path> file = imageURL.filePath();
    if (!file) return std::nullopt;
    const std::optional<PixelSize> size = VisionInputImagePreparer::pixelSize(imageURL);
    try {
        return scaled(*file, anthropicTargetLongEdge(size, maxLongEdge, imageCount));
    } catch (const std::exception&) {
        // A decode ended by a Stop or a quit is no photo to fall back from.
        rethrowIfCancelled();
    }
    if (!size || !fitsNativeImageGeometry(size->width, size->height, imageCount)) return std::nullopt;
    const std::optional<Bytes> bytes = VisionInputImagePreparer::readPhotoFile(imageURL);
    if (!bytes || bytes->empty()) return std::nullopt;
    try {
        return whole(images::decode(*bytes));
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
}

/// The photo upright, scaled down to the limit, as JPEG; none when it cannot
/// be decoded or encoded.
std::optional<Bytes> anthropicDownsampledJpeg(const Url& imageURL, int maxLongEdge, int imageCount, double quality)
{
    return anthropicDownsampled<Bytes>(
        imageURL, maxLongEdge, imageCount,
        [quality](const std::filesystem::path& file, int box) { return images::thumbnailJpeg(file, box, quality); },
        [quality](const RgbaImage& image) { return PortableImageGraphics::jpegData(image, quality); });
}

std::optional<RgbaImage> anthropicDownsampledImage(const Url& imageURL, int maxLongEdge, int imageCount)
{
    return anthropicDownsampled<RgbaImage>(
        imageURL, maxLongEdge, imageCount,
        [](const std::filesystem::path& file, int box) { return images::thumbnail(file, box); },
        [](RgbaImage image) { return image; });
}

/// Thrown by a photo whose re-encoding is too large for the profile; it stops
/// the profile as a failure would, at the same photo a loop would stop at.
struct AnthropicProfileDoesNotFit {};

/// Each photo re-encoded at the profile, several photos at once; none when one
/// of them is too large.
std::optional<std::vector<AnthropicPreparedImagePayload>> anthropicReencodedPayloads(const std::vector<Url>& imageURLs,
                                                                                     const EncodingProfile& profile)
{
    const int count = static_cast<int>(imageURLs.size());
    try {
        return parallel::mapInOrder(imageURLs, VisionInputImagePreparer::photoWorkerCount(imageURLs.size()),
                                    [&](const Url& imageURL) {
                                        std::optional<Bytes> jpeg = anthropicDownsampledJpeg(
                                            imageURL, profile.maxLongEdge, count, profile.compressionFactor);
                                        if (!jpeg || jpeg->empty())
                                            throw OpenAIItemIdentifierError::invalidImageData(imageURL);
                                        if (!fitsSingleImageBudget(jpeg->size())) throw AnthropicProfileDoesNotFit{};
                                        return AnthropicPreparedImagePayload{"image/jpeg", std::move(*jpeg), 1};
                                    });
    } catch (const AnthropicProfileDoesNotFit&) {
        return std::nullopt;
    }
}

std::vector<std::vector<Url>> anthropicChunked(const std::vector<Url>& items, int size)
{
    std::vector<std::vector<Url>> groups;
    if (items.empty()) return groups;
    if (size < 1) return {items};
    for (std::size_t start = 0; start < items.size(); start += static_cast<std::size_t>(size)) {
        const std::size_t end = std::min(items.size(), start + static_cast<std::size_t>(size));
        groups.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(start),
                            items.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return groups;
}

/// One white square grid of the group's photos as JPEG; empty for an empty
/// group or a profile whose cells have no room.
Bytes anthropicCompositeJPEGData(const std::vector<Url>& group, const CompositeProfile& profile)
{
    if (group.empty()) return {};
    const int n = static_cast<int>(group.size());
    const int columns = std::max(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))), 1);
    const int rows = std::max((n + columns - 1) / columns, 1);
    const double edge = profile.canvasEdge;
    const double padding = profile.tilePadding;
    const double cellWidth = std::floor((edge - padding * (columns + 1)) / columns);
    const double cellHeight = std::floor((edge - padding * (rows + 1)) / rows);
    if (cellWidth <= 0 || cellHeight <= 0) return {};

    std::optional<RgbaCanvas> canvas = PortableImageGraphics::makeBitmapContext(profile.canvasEdge, profile.canvasEdge,
                                                                                0xFFFFFFFFu);
    if (!canvas) throw OpenAIItemIdentifierError::requestFailed(-1, "Failed to allocate Anthropic composite bitmap.");

    const int limit = std::max(static_cast<int>(std::floor(std::min(cellWidth, cellHeight))), 1);
    for (int i = 0; i < n; ++i) {
        const Url& imageURL = group[static_cast<std::size_t>(i)];
        const std::optional<RgbaImage> image = anthropicDownsampledImage(imageURL, limit, 1);
        if (!image || image->isEmpty()) throw OpenAIItemIdentifierError::invalidImageData(imageURL);

        const int row = i / columns;
        const int column = i % columns;
        const double cellX = padding + (padding + cellWidth) * column;
        const double cellY = padding + (padding + cellHeight) * row;
        const double scale = std::min(cellWidth / image->width, cellHeight / image->height);
        const double width = image->width * scale;
        const double height = image->height * scale;
        const double x = cellX + (cellWidth - width) / 2;
        const double y = cellY + (cellHeight - height) / 2;
        // The canvas is measured from its top-left corner, so no flip is needed.
        try {
            canvas->draw(*image, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                         static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
        } catch (const std::exception&) {
            rethrowIfCancelled();
            throw OpenAIItemIdentifierError::invalidImageData(imageURL);
        }
    }

    std::optional<Bytes> jpeg = PortableImageGraphics::jpegData(canvas->image(), profile.compressionFactor);
    if (!jpeg || jpeg->empty())
        throw OpenAIItemIdentifierError::requestFailed(-1, "Failed to encode Anthropic composite JPEG.");
    return std::move(*jpeg);
}

} // namespace

std::vector<AnthropicPreparedImagePayload> prepare(const std::vector<Url>& imageURLs)
{
    if (imageURLs.empty()) return {};

    // More photos than images a request may carry: neither the photos as they
    // are nor one image per photo can fit, so only composites are tried.
    if (imageURLs.size() <= maxPayloadImagesPerRequest) {
        if (auto originals = anthropicOriginalPayloadsIfUsable(imageURLs); originals && fitsRequestBudget(*originals)) {
            return std::move(*originals);
        }
        for (const EncodingProfile& profile : encodingProfiles) {
            if (auto payloads = anthropicReencodedPayloads(imageURLs, profile);
                payloads && fitsRequestBudget(*payloads)) {
                return std::move(*payloads);
            }
        }
    }
    for (const CompositeProfile& profile : compositeProfiles) {
        if (auto payloads = compositePayloadsIfUsable(imageURLs, profile); payloads && fitsRequestBudget(*payloads)) {
            return std::move(*payloads);
        }
    }
    throw OpenAIItemIdentifierError::checkRefused(ProviderPhotoLimitsRule::tooLargeMessage(anthropicPhotoLimits));
}

bool fitsRequestBudget(const std::vector<AnthropicPreparedImagePayload>& payloads)
{
    return ProviderPhotoLimitsRule::requestFits(anthropicPhotoLimits,
                                                ProviderPhotoLimitsRule::photoByteCounts(payloads));
}

std::size_t estimatedRequestBytes(const std::vector<AnthropicPreparedImagePayload>& payloads)
{
    return ProviderPhotoLimitsRule::estimatedRequestBytes(ProviderPhotoLimitsRule::photoByteCounts(payloads));
}

bool fitsSingleImageBudget(std::size_t byteCount)
{
    return ProviderPhotoLimitsRule::photoFits(anthropicPhotoLimits, byteCount);
}

bool fitsNativeImageGeometry(int width, int height, int imageCount)
{
    const long long limit = anthropicGridLimit(imageCount);
    const long long columns = (std::max(width, 1) + nativeTileSide - 1LL) / nativeTileSide;
    const long long rows = (std::max(height, 1) + nativeTileSide - 1LL) / nativeTileSide;
    return columns * nativeTileSide <= limit && rows * nativeTileSide <= limit && columns * rows <= nativeMaxTileCount;
}

PixelSize resizedNativeSize(int width, int height, int imageCount)
{
    if (width < 1 || height < 1) return {std::max(width, 1), std::max(height, 1)};
    if (fitsNativeImageGeometry(width, height, imageCount)) return {width, height};
    if (height > width) {
        const PixelSize swapped = resizedNativeSize(height, width, imageCount);
        return {swapped.height, swapped.width};
    }
    const double ratio = static_cast<double>(width) / height;
    const auto heightFor = [&](int longEdge) { return std::max(static_cast<int>(std::lround(longEdge / ratio)), 1); };
    int low = 1;
    int high = width;
    while (low + 1 < high) {
        const int mid = low + (high - low) / 2;
        if (fitsNativeImageGeometry(mid, heightFor(mid), imageCount)) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return {low, heightFor(low)};
}

std::optional<std::vector<AnthropicPreparedImagePayload>> compositePayloadsIfUsable(const std::vector<Url>& imageURLs,
                                                                                    const CompositeProfile& profile)
{
    std::vector<AnthropicPreparedImagePayload> payloads;
    for (const std::vector<Url>& group : anthropicChunked(imageURLs, profile.maxImagesPerComposite)) {
        Bytes jpeg = anthropicCompositeJPEGData(group, profile);
        if (jpeg.empty() || !fitsSingleImageBudget(jpeg.size())) return std::nullopt;
        payloads.push_back({"image/jpeg", std::move(jpeg), static_cast<int>(group.size())});
    }
    return payloads;
}

std::optional<std::string> supportedMediaType(ImageContainerType containerType)
{
    switch (containerType) {
    case ImageContainerType::jpeg: return "image/jpeg";
    case ImageContainerType::png: return "image/png";
    case ImageContainerType::gif: return "image/gif";
    case ImageContainerType::webp: return "image/webp";
    default: return std::nullopt;
    }
}

std::optional<std::string> supportedMediaType(std::string_view pathExtension)
{
    const std::string extension = text::lowercased(pathExtension);
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "png") return "image/png";
    if (extension == "gif") return "image/gif";
    if (extension == "webp") return "image/webp";
    return std::nullopt;
}

} // namespace AnthropicImagePayloadPreparer
} // namespace quendral
