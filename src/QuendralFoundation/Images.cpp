#include "QuendralFoundation/Images.h"

#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "QuendralFoundation/BmpDecoding.h"
#include "QuendralFoundation/ImagesInternal.h"
#include "QuendralFoundation/PhotoStructure.h"

namespace quendral {

namespace {

bool startsWith(const Bytes& data, std::initializer_list<std::uint8_t> prefix, size_t at = 0)
{
    if (data.size() < at + prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
}

bool startsWithText(const Bytes& data, const char* text, size_t at = 0)
{
    const size_t length = std::strlen(text);
    if (data.size() < at + length) {
        return false;
    }
    return std::memcmp(data.data() + at, text, length) == 0;
}

bool isHeicFtyp(const Bytes& data)
{
    if (!startsWithText(data, "ftyp", 4)) {
        return false;
    }
    static constexpr std::array<const char*, 6> brands = {"heic", "heix", "hevc", "hevx", "mif1", "msf1"};
    return std::any_of(brands.begin(), brands.end(), [&](const char* brand) { return startsWithText(data, brand, 8); });
}

std::uint8_t channel(std::uint32_t rgba, int shift) { return static_cast<std::uint8_t>((rgba >> shift) & 0xFF); }

/// Source-over of one non-premultiplied pixel onto another.
void blendOver(std::uint8_t* dst, const std::uint8_t* src)
{
    const unsigned sa = src[3];
    if (sa == 255) {
        std::memcpy(dst, src, 4);
        return;
    }
    if (sa == 0) {
        return;
    }
    const double as = sa / 255.0;
    const double ad = dst[3] / 255.0;
    const double ao = as + ad * (1.0 - as);
    for (int c = 0; c < 3; ++c) {
        const double value = (src[c] * as + dst[c] * ad * (1.0 - as)) / ao;
        dst[c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    dst[3] = static_cast<std::uint8_t>(std::clamp(std::lround(ao * 255.0), 0L, 255L));
}

} // namespace

namespace images {

void prepare()
{
    // Only while the program has one thread: setenv may move the
    // environment another thread is reading.
    g_setenv("VIPSHOME", imaging::prefixWithoutModules, TRUE);
}

void start() { imaging::ensureVips(); }

ImageContainerType containerType(const Bytes& data)
{
    if (startsWith(data, {0xFF, 0xD8, 0xFF})) {
        return ImageContainerType::jpeg;
    }
    if (startsWith(data, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        return ImageContainerType::png;
    }
    if (startsWithText(data, "GIF87a") || startsWithText(data, "GIF89a")) {
        return ImageContainerType::gif;
    }
    if (startsWithText(data, "RIFF") && startsWithText(data, "WEBP", 8)) {
        return ImageContainerType::webp;
    }
    if (isHeicFtyp(data)) {
        return ImageContainerType::heic;
    }
    if (startsWithText(data, "BM")) {
        return ImageContainerType::bmp;
    }
    if (startsWith(data, {'I', 'I', 0x2A, 0x00}) || startsWith(data, {'M', 'M', 0x00, 0x2A})) {
        return ImageContainerType::tiff;
    }
    return ImageContainerType::unknown;
}

ImageContainerType containerType(const std::filesystem::path& file) { return containerType(imaging::fileHead(file)); }

std::optional<PixelSize> pixelSize(const Bytes& data)
{
    // What is no photo, or a BMP, is told without opening the library.
    const std::optional<ImageContainerType> type = imaging::photoFormatOf(data);
    if (!type) return std::nullopt;
    if (type == ImageContainerType::bmp) return bmp::pixelSize(data);
    imaging::ensureVips();
    const imaging::Image image = imaging::openHeader(data, *type);
    if (!image) {
        imaging::libvips().vips_error_clear();
        return std::nullopt;
    }
    return PixelSize{image.get()->Xsize, image.get()->Ysize};
}

std::optional<PixelSize> pixelSize(const std::filesystem::path& file)
{
    // A missing file, what is no photo, or a BMP, is told without opening the library.
    const Bytes head = imaging::fileHead(file);
    const std::optional<ImageContainerType> type = imaging::photoFormatOf(head);
    if (!type) return std::nullopt;
    if (type == ImageContainerType::bmp) return bmp::pixelSize(head);
    if (!imaging::headerReadable(*type, photo_structure::ByteStream(file))) return std::nullopt;
    imaging::ensureVips();
    // A source rather than a file name, so that brackets in a path are never
    // read as load options.
    const imaging::Source source(file);
    if (!source.get()) {
        imaging::libvips().vips_error_clear();
        return std::nullopt;
    }
    const imaging::Image image(
        imaging::libvips().vips_image_new_from_source(source.get(), "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!image) {
        imaging::libvips().vips_error_clear();
        return std::nullopt;
    }
    return PixelSize{image.get()->Xsize, image.get()->Ysize};
}

std::optional<PixelSize> orientedPixelSize(const Bytes& data)
{
    imaging::ensureVips();
    const std::optional<ImageContainerType> type = imaging::photoFormatOf(data);
    if (!type) return std::nullopt;
    if (type == ImageContainerType::bmp) return bmp::pixelSize(data);
    const imaging::Image image = imaging::openHeader(data, *type);
    if (!image) {
        imaging::libvips().vips_error_clear();
        return std::nullopt;
    }
    PixelSize size{image.get()->Xsize, image.get()->Ysize};
    if (imaging::libvips().vips_image_get_orientation_swap(image.get())) {
        std::swap(size.width, size.height);
    }
    return size;
}

int frameCount(const Bytes& data)
{
    const std::optional<ImageContainerType> type = imaging::photoFormatOf(data);
    if (!type || type == ImageContainerType::jpeg || type == ImageContainerType::png ||
        type == ImageContainerType::bmp) {
        return 1;
    }
    imaging::ensureVips();
    const imaging::Image image = imaging::openHeader(data, *type);
    if (!image) {
        imaging::libvips().vips_error_clear();
        return 1;
    }
    return std::max(1, imaging::libvips().vips_image_get_n_pages(image.get()));
}

RgbaImage thumbnail(const Bytes& data, int maxPixelSize)
{
    imaging::checkMaxPixelSize(maxPixelSize);
    return imaging::readPhoto({.data = &data}, {.maxPixelSize = maxPixelSize}, imaging::toRgba);
}

RgbaImage thumbnail(const std::filesystem::path& file, int maxPixelSize)
{
    imaging::checkMaxPixelSize(maxPixelSize);
    return imaging::readPhoto({.file = file}, {.maxPixelSize = maxPixelSize}, imaging::toRgba);
}

void checkReadable(const Bytes& data)
{
    // Every row of the photo itself, not of a small picture it carries.
    imaging::readPhoto({.data = &data}, {.maxPixelSize = 32, .embeddedThumbnail = false},
                       [](imaging::Image image, const std::vector<CancellationToken>& tokens) {
                           size_t size = 0;
                           const imaging::EvaluationWatch watch(image.get(), tokens);
                           void* memory = imaging::libvips().vips_image_write_to_memory(image.get(), &size);
                           if (!memory) watch.fail("The image could not be decoded");
                           g_free(memory);
                           return 0;
                       });
}

RgbaImage decode(const Bytes& data)
{
    if (data.empty()) throw ImageError("The image data is empty.");
    return imaging::readPhoto({.data = &data}, {}, imaging::toRgba);
}

Bytes encodeJpeg(const RgbaImage& image, double quality)
{
    imaging::ensureVips();
    return imaging::saveJpeg(imaging::wrap(image), quality, imaging::tokensEndingRead());
}

Bytes encodePng(const RgbaImage& image)
{
    imaging::ensureVips();
    const imaging::Image wrapped = imaging::wrap(image);
    void* buffer = nullptr;
    size_t size = 0;
    if (imaging::libvips().vips_pngsave_buffer(wrapped.get(), &buffer, &size, "strip", TRUE, nullptr) != 0) {
        imaging::fail("The image could not be encoded as PNG");
    }
    return imaging::takeBuffer(buffer, size);
}

Bytes thumbnailJpeg(const Bytes& data, int maxPixelSize, double quality)
{
    imaging::checkMaxPixelSize(maxPixelSize);
    return imaging::readPhoto({.data = &data}, {.maxPixelSize = maxPixelSize, .onWhite = true},
                              imaging::SavedAsJpeg{.quality = quality});
}

Bytes thumbnailJpeg(const std::filesystem::path& file, int maxPixelSize, double quality)
{
    imaging::checkMaxPixelSize(maxPixelSize);
    return imaging::readPhoto({.file = file}, {.maxPixelSize = maxPixelSize, .onWhite = true},
                              imaging::SavedAsJpeg{.quality = quality});
}

RgbaImage rotated(const RgbaImage& image, int degrees)
{
    if (degrees % 90 != 0) {
        throw ImageError("Images can only be rotated by a multiple of 90 degrees.");
    }
    imaging::checkImage(image);
    const int turns = ((degrees / 90) % 4 + 4) % 4;
    if (turns == 0) {
        return image;
    }
    const int w = image.width;
    const int h = image.height;
    RgbaImage out;
    out.width = turns == 2 ? w : h;
    out.height = turns == 2 ? h : w;
    out.pixels.resize(image.pixels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int tx = x;
            int ty = y;
            switch (turns) {
            case 1: // clockwise: the left column becomes the top row
                tx = h - 1 - y;
                ty = x;
                break;
            case 2:
                tx = w - 1 - x;
                ty = h - 1 - y;
                break;
            default: // three quarter turns clockwise
                tx = y;
                ty = w - 1 - x;
                break;
            }
            std::memcpy(&out.pixels[(static_cast<size_t>(ty) * out.width + tx) * 4],
                        &image.pixels[(static_cast<size_t>(y) * w + x) * 4], 4);
        }
    }
    return out;
}

} // namespace images

RgbaCanvas::RgbaCanvas(int width, int height, std::uint32_t fillRgba)
{
    constexpr long long maxPixels = std::numeric_limits<int>::max() / 4;
    if (width < 1 || height < 1 || static_cast<long long>(width) * height > maxPixels) {
        throw ImageError("The canvas size is invalid.");
    }
    image_.width = width;
    image_.height = height;
    image_.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const std::uint8_t fill[4] = {channel(fillRgba, 24), channel(fillRgba, 16), channel(fillRgba, 8),
                                  channel(fillRgba, 0)};
    for (size_t i = 0; i < image_.pixels.size(); i += 4) {
        std::memcpy(&image_.pixels[i], fill, 4);
    }
}

void RgbaCanvas::draw(const RgbaImage& image, int x, int y, int width, int height)
{
    if (image.isEmpty() || width < 1 || height < 1) {
        return;
    }
    // The visible part of the target rectangle, in canvas coordinates.
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, image_.width);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, image_.height);
    if (left >= right || top >= bottom) {
        return;
    }

    imaging::ensureVips();
    imaging::Image source = imaging::wrap(image);
    // Scaling with straight alpha would bleed the colour of transparent
    // pixels into their neighbours.
    imaging::Image premultiplied;
    if (imaging::libvips().vips_premultiply(source.get(), premultiplied.out(), nullptr) != 0) {
        imaging::fail("The image could not be prepared for drawing");
    }
    imaging::Image scaled;
    const double hscale = static_cast<double>(width) / image.width;
    const double vscale = static_cast<double>(height) / image.height;
    // Lanczos keeps reductions sharp; enlarging with it rings around edges,
    // so enlargements are linear.
    const VipsKernel kernel = hscale > 1.0 || vscale > 1.0 ? VIPS_KERNEL_LINEAR : VIPS_KERNEL_LANCZOS3;
    {
        const std::lock_guard building(imaging::vectorCodeLock());
        if (imaging::libvips().vips_resize(premultiplied.get(), scaled.out(), hscale, "vscale", vscale, "kernel",
                                           kernel, nullptr) != 0) {
            imaging::fail("The image could not be scaled");
        }
    }
    imaging::Image straight;
    if (imaging::libvips().vips_unpremultiply(scaled.get(), straight.out(), nullptr) != 0) {
        imaging::fail("The image could not be scaled");
    }
    imaging::Image bytes;
    if (imaging::libvips().vips_cast_uchar(straight.get(), bytes.out(), nullptr) != 0) {
        imaging::fail("The image could not be scaled");
    }
    // Only the visible part is computed; libvips evaluates lazily.
    const int areaLeft = static_cast<int>(left - x);
    const int areaTop = static_cast<int>(top - y);
    const int areaWidth = std::min(static_cast<int>(right - left), bytes.get()->Xsize - areaLeft);
    const int areaHeight = std::min(static_cast<int>(bottom - top), bytes.get()->Ysize - areaTop);
    if (areaWidth < 1 || areaHeight < 1) {
        return;
    }
    imaging::Image visible;
    if (imaging::libvips().vips_extract_area(bytes.get(), visible.out(), areaLeft, areaTop, areaWidth, areaHeight,
                                             nullptr) != 0) {
        imaging::fail("The image could not be scaled");
    }
    size_t size = 0;
    void* memory = imaging::libvips().vips_image_write_to_memory(visible.get(), &size);
    if (!memory) {
        imaging::fail("The image could not be scaled");
    }
    const auto* pixels = static_cast<const std::uint8_t*>(memory);
    for (int row = 0; row < areaHeight; ++row) {
        std::uint8_t* dst = &image_.pixels[((static_cast<size_t>(top) + row) * image_.width + left) * 4];
        const std::uint8_t* src = pixels + static_cast<size_t>(row) * areaWidth * 4;
        for (int column = 0; column < areaWidth; ++column) {
            blendOver(dst + column * 4, src + column * 4);
        }
    }
    g_free(memory);
}

} // namespace quendral
