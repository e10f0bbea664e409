#include "QuendralFoundation/ImagesInternal.h"

#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/PhotoReadProbe.h"
#include "QuendralFoundation/PhotoStructure.h"

namespace quendral::imaging {

DecodeMemory::Share::Share(Share&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}

DecodeMemory::Share& DecodeMemory::Share::operator=(Share&& other) noexcept
{
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

DecodeMemory::Share::~Share() { release(); }

void DecodeMemory::Share::release()
{
    if (bytes_ == 0) return;
    {
        const std::lock_guard lock(mutex());
        used() -= bytes_;
    }
    released().notify_all();
    bytes_ = 0;
}

DecodeMemory::Share DecodeMemory::take(std::uint64_t bytes, const std::vector<CancellationToken>& tokens)
{
    if (bytes > capacity) {
        throw ImageError("The image could not be decoded: reading it takes more memory than any photo may.");
    }
    std::unique_lock lock(mutex());
    if (used() + bytes > capacity) {
        lock.unlock();
        photo_read_probe::tell(photo_read_probe::Event::waitedForMemory, bytes);
        lock.lock();
    }
    while (used() + bytes > capacity) {
        released().wait_for(lock, std::chrono::milliseconds(20));
        lock.unlock();
        throwIfAnyCancelled(tokens);
        lock.lock();
    }
    used() += bytes;
    lock.unlock();
    photo_read_probe::tell(photo_read_probe::Event::memoryTaken, bytes);
    return Share(bytes);
}

std::mutex& DecodeMemory::mutex()
{
    static std::mutex shared;
    return shared;
}

std::condition_variable& DecodeMemory::released()
{
    static std::condition_variable shared;
    return shared;
}

std::uint64_t& DecodeMemory::used()
{
    static std::uint64_t shared = 0;
    return shared;
}

/// How the photo's own reader reduces it on load for a box of
/// `maxPixelSize`, leaving the last factor of two or so to the final scaling.
double reducedLoadFactor(int width, int height, int maxPixelSize)
{
    return static_cast<double>(std::max(width, height)) / std::max(1, maxPixelSize);
}

/// The reduction a BMP or a PNG is read at for a box of `maxPixelSize`: its
/// reader averages each block, so the final scaling only has the last step left.
int blockShrinkOnLoad(PixelSize size, int maxPixelSize)
{
    if (maxPixelSize <= 0) return 1;
    return std::max(1, static_cast<int>(reducedLoadFactor(size.width, size.height, maxPixelSize)));
}

/// The memory a read that reduces blocks itself takes: the reduced picture
/// as made, wrapped and scaled, the file's own bytes while the read holds
/// them, and the reader's rows and tables.
std::uint64_t blockReducedReadCost(PixelSize size, int shrink, std::uint64_t heldBytes)
{
    const auto side = [shrink](int length) { return static_cast<std::uint64_t>((length + shrink - 1) / shrink); };
    return side(size.width) * side(size.height) * 4 * 3 + heldBytes + (std::uint64_t{8} << 20);
}

namespace {

/// The bytes of one sample of `image` as it is handed on.
std::uint64_t vipsSampleBytes(const VipsImage* image)
{
    return image->BandFmt == VIPS_FORMAT_UCHAR || image->BandFmt == VIPS_FORMAT_CHAR     ? 1
           : image->BandFmt == VIPS_FORMAT_USHORT || image->BandFmt == VIPS_FORMAT_SHORT ? 2
                                                                                         : 4;
}

/// The bytes one pixel of `image` takes in the scaling's rows: an image
/// with alpha is scaled premultiplied, in floating point.
std::uint64_t bytesPerScaledPixel(const VipsImage* image)
{
    if (libvips().vips_image_hasalpha(const_cast<VipsImage*>(image)))
        return static_cast<std::uint64_t>(image->Bands) * 4;
    return static_cast<std::uint64_t>(image->Bands) * vipsSampleBytes(image);
}

/// What a HEIC's decode holds whole: its planes as the decoder makes them
/// (a luma plane and two chroma planes of its coding's share, at its depth),
/// the HEIF library's copy of them, and the picture they are turned into (8
/// or 16 bits a sample, alpha included). Measured at 48 megapixels (read
/// for a run, the allocator set as the application sets it), a 4:2:0 camera
/// file of 8 bits peaks at 281 MB, one of 4:4:4 at 432 MB and one of 10 bits
/// at 560 MB; with the rest of its read, counted at 368, 540 and 660 MB.
std::uint64_t heicDecodeBytes(const ReadCosting& read)
{
    const photo_structure::HeicCoding coding = read.heic.value_or(photo_structure::HeicCoding{});
    const std::uint64_t planeSample = coding.bitDepth > 8 ? 2 : 1;
    // The planes in quarters of a byte a pixel: four for luma, and the two chroma planes.
    const std::uint64_t planesQuarters = planeSample * (4 + 2 * static_cast<std::uint64_t>(coding.chromaQuarters));
    const std::uint64_t pixels = static_cast<std::uint64_t>(read.loaded->Xsize) * read.loaded->Ysize;
    const std::uint64_t picture = static_cast<std::uint64_t>(read.loaded->Bands) * vipsSampleBytes(read.loaded);
    // Twice the planes, a whole number of bytes for every coding there is.
    return pixels * (planesQuarters / 2 + picture);
}

} // namespace

/// The memory a read takes at most: what its reader holds whole (a frame
/// of a GIF or lossless WebP, the decoded HEIC, an interlaced PNG), the rows
/// a streaming reader and the scaling keep in flight, the result and its
/// copies, and the file's own bytes while the read holds them.
std::uint64_t readCost(const ReadCosting& read)
{
    const auto pixels = [](const VipsImage* image) {
        return static_cast<std::uint64_t>(image->Xsize) * static_cast<std::uint64_t>(image->Ysize);
    };
    const VipsImage* loaded = read.loaded;
    const std::uint64_t loadedPixels = pixels(loaded);
    // The result and its copy: the library's pixels and those handed out
    // (an encoding takes the scaled rows as they come), at the size the box
    // scales the photo to.
    const double scale = read.maxPixelSize > 0 ? std::min(1.0, static_cast<double>(read.maxPixelSize) /
                                                                   std::max({loaded->Xsize, loaded->Ysize, 1}))
                                               : 1.0;
    const auto scaledSide = [scale](int side) { return static_cast<std::uint64_t>(std::ceil(side * scale)); };
    const std::uint64_t result = scaledSide(loaded->Xsize) * scaledSide(loaded->Ysize) * 4 * 2;
    // Rows a streaming reader and the scaling keep in flight: a PNG's
    // reader hands on one row at a time, which the scaling's threads take
    // well over a thousand at once of, measured, at the scaling's width. A
    // HEIC's reader streams nothing: its picture is held whole.
    const std::uint64_t rows = read.type == ImageContainerType::png
                                   ? static_cast<std::uint64_t>(loaded->Xsize) * bytesPerScaledPixel(loaded) * 1536
                               : read.type == ImageContainerType::heic
                                   ? 0
                                   : static_cast<std::uint64_t>(loaded->Xsize) * 4 * 512;
    std::uint64_t whole = 0;
    switch (read.type) {
    case ImageContainerType::gif: whole = pixels(read.full) * 5; break;
    case ImageContainerType::heic: whole = heicDecodeBytes(read) + read.fileBytes; break;
    case ImageContainerType::webp:
        whole = loadedPixels * 4;
        if (read.webp == photo_structure::WebpCoding::lossless || read.webp == photo_structure::WebpCoding::animated) {
            whole += pixels(read.full) * 4; // its reader keeps every pixel, whatever the scale
        } else if (read.webp == photo_structure::WebpCoding::lossyWithAlpha) {
            whole += pixels(read.full);
        }
        break;
    case ImageContainerType::png:
        if (read.png && read.png->interlaced) {
            whole = pixels(read.full) * read.png->channels * ((read.png->bitDepth + 7) / 8);
        }
        break;
    default: break;
    }
    // A full-size read is turned upright out of order, so it is held whole.
    if (read.maxPixelSize <= 0) whole += loadedPixels * 4;
    return whole + rows + result + read.heldBytes + (std::uint64_t{8} << 20);
}

} // namespace quendral::imaging
