// Feeds arbitrary bytes to the BMP reader, which reads files a seller
// imports, at a reduction the input chooses (its first two bytes, little
// endian; the rest is the file), as a thumbnail or a vision preparation reads
// it: it must refuse what it does not read with ImageError and never crash
// (a block of the reduced picture with no sample in it divided by zero),
// read past the bytes it was given or hang, and a picture it returns holds
// exactly one pixel for each block of its size's pixels.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "QuendralFoundation/BmpDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const int shrink = data[0] | (data[1] << 8);
    // A copy of exactly the file's size, so that AddressSanitizer sees any
    // read past it.
    const quendral::Bytes bytes(data + 2, data + size);
    const auto headerSize = quendral::bmp::pixelSize(bytes);
    try {
        const quendral::RgbaImage picture = quendral::bmp::decode(bytes, shrink);
        if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) __builtin_trap();
        if (!headerSize) __builtin_trap();
        // The reader takes a reduction between none and the picture's longer side.
        const int block = std::clamp(shrink, 1, std::max(headerSize->width, headerSize->height));
        if (picture.width != (headerSize->width + block - 1) / block ||
            picture.height != (headerSize->height + block - 1) / block) {
            __builtin_trap();
        }
    } catch (const quendral::ImageError&) {
    }
    return 0;
}
