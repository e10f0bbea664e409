#pragma once
// BMP files read here rather than by the image library, whose only BMP reader
// is ImageMagick's: a bounded reader of the uncompressed and bit-field forms
// that screenshots and painting programs write, with every size checked
// against the file before a pixel is read.

#include <functional>
#include <optional>

#include "QuendralFoundation/Bytes.h"
#include "QuendralFoundation/ImageTypes.h"

namespace quendral::bmp {

/// Pixel size from the headers alone; none when they are not a BMP's this
/// reader reads.
std::optional<PixelSize> pixelSize(const Bytes& data);

/// The picture, top row first, opaque unless its bit fields carry alpha,
/// reduced `shrink` times on each side (each pixel the mean of its block).
/// Throws ImageError for a form it does not read (run-length, embedded JPEG or
/// PNG), more pixels than any photo reader takes (images::maxPhotoPixels), or pixels the file does not hold.
/// `checkCancelled` is called after each row it gives and may throw to end it.
RgbaImage decode(const Bytes& data, int shrink = 1, const std::function<void()>& checkCancelled = {});

} // namespace quendral::bmp
