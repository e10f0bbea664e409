#pragma once
// What every photo reader shares: the size and pixel records, the error it
// throws and the one limit on a photo's pixel count that each holds the
// header to before a pixel is decoded.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quendral {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// 8-bit RGBA pixels, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; ///< width * height * 4 bytes
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

namespace images {

/// The most pixels a photo may claim, whatever its format: above the largest
/// photo a phone or camera takes (200 megapixels), far below what a header of
/// a few bytes can claim.
inline constexpr std::int64_t maxPhotoPixels = 200'000'000;

/// Whether a header's size is one a photo reader decodes: both sides
/// positive and no more pixels than `maxPhotoPixels`.
inline bool isReadablePhotoSize(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= maxPhotoPixels / height;
}

} // namespace images
} // namespace quendral
