// Feeds arbitrary bytes to the BMP reader, which reads files a seller
// imports: it must refuse what it does not read with ImageError and never
// crash, read past the bytes it was given or hang, and a picture it returns
// holds exactly its size's pixels.

#include <cstddef>
#include <cstdint>

#include "QuendralFoundation/BmpDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that AddressSanitizer sees any
    // read past it.
    const quendral::Bytes bytes(data, data + size);
    const auto headerSize = quendral::bmp::pixelSize(bytes);
    try {
        const quendral::RgbaImage picture = quendral::bmp::decode(bytes);
        if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) __builtin_trap();
        if (!headerSize || headerSize->width != picture.width || headerSize->height != picture.height) __builtin_trap();
    } catch (const quendral::ImageError&) {
    }
    return 0;
}
