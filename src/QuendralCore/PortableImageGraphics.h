#pragma once
// The three small image operations the provider clients use when they prepare
// photos: JPEG encoding, an RGBA drawing canvas, and the conversion of a
// top-left rectangle to bottom-left drawing coordinates. None of them throws.

#include <cstdint>
#include <optional>
#include <vector>

#include "QuendralFoundation/Images.h"

namespace quendral {

struct GraphicsRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxY() const { return y + height; }
    friend bool operator==(const GraphicsRect&, const GraphicsRect&) = default;
};

namespace PortableImageGraphics {

/// JPEG at `compressionQuality` (0 to 1), no metadata; nothing when encoding fails.
std::optional<std::vector<std::uint8_t>> jpegData(const RgbaImage& image, double compressionQuality);

/// A canvas of at least 1 by 1 pixels, filled with `fillColor` (0xRRGGBBAA)
/// when one is given and transparent otherwise; nothing for smaller sizes.
std::optional<RgbaCanvas> makeBitmapContext(int width, int height, std::optional<std::uint32_t> fillColor);

/// The rectangle measured from the canvas's bottom edge instead of its top.
GraphicsRect quartzDrawRect(const GraphicsRect& rect, double canvasHeight);

} // namespace PortableImageGraphics
} // namespace quendral
