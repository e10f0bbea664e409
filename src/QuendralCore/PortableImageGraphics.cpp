#include "QuendralCore/PortableImageGraphics.h"

#include <exception>

#include "QuendralFoundation/CancellationFallback.h"

namespace quendral::PortableImageGraphics {

std::optional<std::vector<std::uint8_t>> jpegData(const RgbaImage& image, double compressionQuality)
{
    if (image.isEmpty()) return std::nullopt;
    try {
        auto encoded = images::encodeJpeg(image, compressionQuality);
        if (encoded.empty()) return std::nullopt;
        return encoded;
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
}

std::optional<RgbaCanvas> makeBitmapContext(int width, int height, std::optional<std::uint32_t> fillColor)
{
    if (width < 1 || height < 1) return std::nullopt;
    try {
        return RgbaCanvas(width, height, fillColor.value_or(0x00000000u));
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
}

GraphicsRect quartzDrawRect(const GraphicsRect& rect, double canvasHeight)
{
    return {rect.x, canvasHeight - rect.maxY(), rect.width, rect.height};
}

} // namespace quendral::PortableImageGraphics
