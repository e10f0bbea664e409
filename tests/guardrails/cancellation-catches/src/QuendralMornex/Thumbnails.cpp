#include "QuendralMornex/Thumbnails.h"

#include "QuendralFoundation/Images.h"

namespace quendral {

std::optional<RgbaImage> thumbnailOrNothing(const Bytes& photo)
{
    try {
        return images::thumbnail(photo, 240);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quendral
