#pragma once
// BMP files read here rather than by the image library, whose only BMP reader
// is ImageMagick's: a bounded reader of the uncompressed and bit-field forms
// that screenshots and painting programs write, with every size checked
// against the file before a pixel is read.

#include <optional>

#include "QuendralFoundation/Bytes.h"
#include "QuendralFoundation/ImageTypes.h"

namespace quendral::bmp {

/// Pixel size from the headers alone; none when they are not a BMP's this
/// reader reads.
std::optional<PixelSize> pixelSize(const Bytes& data);

/// The picture, top row first, opaque unless its bit fields carry alpha.
/// Throws ImageError for a form it does not read (run-length, embedded JPEG or
/// PNG), more pixels than any photo reader takes (images::maxPhotoPixels), or pixels the file does not hold.
RgbaImage decode(const Bytes& data);

} // namespace quendral::bmp
