#pragma once
// Image decoding, scaling and encoding (libvips with libheif in Images.cpp).
// Only the photo formats of ImageContainerType are read, each by the reader
// made for it; any other content, whatever the file is called, is refused as
// undecodable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Bytes.h"
#include "QuendralFoundation/ImageTypes.h"

namespace quendral {

enum class ImageContainerType { jpeg, png, gif, webp, heic, bmp, tiff, unknown };

namespace images {

/// Sets up, while the program has one thread, what the image library's start
/// reads from the environment (it sets an environment variable, which no
/// other thread may be reading then). The library itself is opened and
/// started with the first photo read, wherever that runs; without this call
/// that start sets the variable for a moment itself.
void prepare();

/// Opens and starts the image library now if no photo read has yet (some
/// tens of milliseconds), so that a photo read on the UI thread later finds
/// it ready; a call made while another starts it waits for it. Throws
/// ImageError when the library cannot start.
void start();

/// The container from the first bytes; unknown when none matches.
ImageContainerType containerType(const Bytes& data);
/// The container from the file's first bytes; unknown when none matches or
/// the file cannot be read.
ImageContainerType containerType(const std::filesystem::path& file);

/// Pixel size as stored (before EXIF orientation) read from the header only.
std::optional<PixelSize> pixelSize(const Bytes& data);
std::optional<PixelSize> pixelSize(const std::filesystem::path& file);
/// Pixel size after the EXIF orientation is applied.
std::optional<PixelSize> orientedPixelSize(const Bytes& data);
/// How many pictures the photo holds, from its header: an animated GIF's or
/// WebP's frames, a TIFF's pages, a HEIC's images. 1 for a format of one
/// picture (JPEG, PNG, BMP) and for a header that cannot be read, which the
/// other reads refuse. Every read of the photo decodes its first picture.
int frameCount(const Bytes& data);

/// Decodes, applies the EXIF orientation and scales so that the long side is at
/// most `maxPixelSize` (never enlarges), reading the least the use allows: a
/// JPEG or WebP reduced by its reader, a HEIC from its own thumbnail when that
/// covers the size. Every read first checks what the file's structure claims
/// (a PNG's data and text, a JPEG's end) and takes its share of the memory all
/// reads share, waiting for it; a read that would need more than all of it is
/// refused. Throws ImageError when undecodable, CancellationError once an
/// operation it works for is cancelled.
RgbaImage thumbnail(const Bytes& data, int maxPixelSize);
RgbaImage thumbnail(const std::filesystem::path& file, int maxPixelSize);
/// Reads every row of the photo itself (never a thumbnail it carries), at a
/// small size, with the thumbnail's checks: throws ImageError for what the
/// readers refuse (a size no photo has, data that ends early), so that a photo
/// sent on as it is stored is one the thumbnail shows.
void checkReadable(const Bytes& data);
/// Decodes at full size with the EXIF orientation applied.
RgbaImage decode(const Bytes& data);

/// JPEG at `quality` from 0 to 1 (clamped), sRGB, no metadata.
Bytes encodeJpeg(const RgbaImage& image, double quality);
Bytes encodePng(const RgbaImage& image);

/// Decode, orient, scale to `maxPixelSize` and encode as JPEG in one pass,
/// without going through RGBA (the fast path for uploads and vision input).
/// From a file, no byte of it is held while the read waits for its memory.
Bytes thumbnailJpeg(const Bytes& data, int maxPixelSize, double quality);
Bytes thumbnailJpeg(const std::filesystem::path& file, int maxPixelSize, double quality);

/// Rotates by a multiple of 90 degrees (clockwise).
RgbaImage rotated(const RgbaImage& image, int degrees);

} // namespace images

/// An RGBA canvas to draw scaled images on (contact sheets, composites).
class RgbaCanvas {
public:
    /// `fillRgba` is 0xRRGGBBAA. Throws ImageError when a side is below 1.
    RgbaCanvas(int width, int height, std::uint32_t fillRgba = 0xFFFFFFFF);
    /// Draws `image` scaled into the rectangle (top-left origin), clipped to
    /// the canvas and blended over what is there.
    void draw(const RgbaImage& image, int x, int y, int width, int height);
    const RgbaImage& image() const { return image_; }

private:
    RgbaImage image_;
};

} // namespace quendral
