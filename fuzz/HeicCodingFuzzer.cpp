// Feeds arbitrary bytes to the read of a HEIC's coding from its header (the
// boxes before its pictures' data), which sizes what the photo's decode is
// counted at before the HEIF library opens it. It must never crash, read past
// the bytes it was given or hang, and it gives a coding there is: a chroma
// share of a grey, 4:2:0, 4:2:2 or 4:4:4 picture at 8 to 16 bits, the
// costliest where the header names none.

#include <cstddef>
#include <cstdint>

#include "QuendralFoundation/PhotoStructure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that AddressSanitizer sees any
    // read past it.
    const quendral::Bytes heic(data, data + size);
    quendral::photo_structure::ByteStream stream(heic);
    const quendral::photo_structure::HeicCoding coding = quendral::photo_structure::heicCoding(stream);
    const int quarters = coding.chromaQuarters;
    if (quarters != 0 && quarters != 1 && quarters != 2 && quarters != 4) __builtin_trap();
    if (coding.bitDepth < 8 || coding.bitDepth > 16) __builtin_trap();
    return 0;
}
