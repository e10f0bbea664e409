// Feeds arbitrary bytes to the PNG road a seller's photo takes: the walk of
// its chunks and the source that tells a plain PNG again with its rows
// inflated once. The check is differential, against a plain reading of the
// file's own data: what the source hands on inflates to exactly what the
// file's image data inflates to (every row, the stream ended, each chunk's
// checksum its own), or both refuse; and the image library reads the same
// pixels from what the source hands on as from the whole file; the reduced
// read of the rows refuses whatever the source refuses. It must
// never crash, read past the bytes it was given or hang.

#include <dlfcn.h>

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/PhotoStructure.h"
#include "QuendralFoundation/PngDecoding.h"

namespace {

using quendral::Bytes;
namespace photo_structure = quendral::photo_structure;

std::uint32_t bigEndian32(const std::uint8_t* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

/// The bytes of a PNG's first run of image data chunks before its end
/// chunk, or none when there is none, a chunk of it is cut short or its
/// checksum is not its own.
std::optional<Bytes> imageData(const Bytes& png)
{
    Bytes data;
    bool inImageData = false;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = bigEndian32(png.data() + at);
        const bool isImageData = std::memcmp(png.data() + at + 4, "IDAT", 4) == 0;
        if (inImageData && !isImageData) return data;
        if (std::memcmp(png.data() + at + 4, "IEND", 4) == 0) return std::nullopt; // every reader stops there
        if (png.size() - at < 12 || length > png.size() - at - 12) {
            return inImageData ? std::nullopt : std::optional<Bytes>(data);
        }
        if (isImageData) {
            inImageData = true;
            const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, length + 4));
            if (crc != bigEndian32(png.data() + at + 8 + length)) return std::nullopt;
            data.insert(data.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        }
        at += 12 + length;
    }
    return inImageData ? std::nullopt : std::optional<Bytes>(data);
}

/// What the image data inflates to when it is exactly `rows` bytes in a
/// stream that ends with its checksum; none otherwise. What follows the
/// stream's end is left, as every reader leaves it.
std::optional<Bytes> inflatedRows(const Bytes& data, std::uint64_t rows)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    Bytes out(static_cast<std::size_t>(rows) + 1);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK) status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t made = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || made != rows) return std::nullopt;
    out.resize(made);
    return out;
}

/// The image library itself, opened as the image reader opened it, and the
/// few calls that read a whole PNG from memory into its own pixel format.
struct ImageLibrary {
    using FromBuffer = void* (*)(const void*, std::size_t, const char*, ...);
    using ToMemory = void* (*)(void*, std::size_t*);
    using Release = void (*)(void*);
    using Clear = void (*)();
    FromBuffer fromBuffer = nullptr;
    ToMemory toMemory = nullptr;
    Release unref = nullptr;
    Release free = nullptr;
    Clear clearErrors = nullptr;

    static const ImageLibrary& opened()
    {
        static const ImageLibrary library = [] {
            quendral::images::start();
            ImageLibrary made;
            void* handle = dlopen("libvips.so.42", RTLD_NOW | RTLD_NOLOAD);
            if (!handle) __builtin_trap();
            made.fromBuffer = reinterpret_cast<FromBuffer>(dlsym(handle, "vips_image_new_from_buffer"));
            made.toMemory = reinterpret_cast<ToMemory>(dlsym(handle, "vips_image_write_to_memory"));
            made.unref = reinterpret_cast<Release>(dlsym(handle, "g_object_unref"));
            made.free = reinterpret_cast<Release>(dlsym(handle, "g_free"));
            made.clearErrors = reinterpret_cast<Clear>(dlsym(handle, "vips_error_clear"));
            if (!made.fromBuffer || !made.toMemory || !made.unref || !made.free || !made.clearErrors) __builtin_trap();
            return made;
        }();
        return library;
    }

    /// Every pixel of the PNG as the library reads the whole file; none when it refuses it.
    std::optional<Bytes> pixels(const Bytes& png) const
    {
        void* image = fromBuffer(png.data(), png.size(), "", "fail_on", 1 /* truncated */, nullptr);
        if (!image) {
            clearErrors();
            return std::nullopt;
        }
        std::size_t size = 0;
        void* memory = toMemory(image, &size);
        unref(image);
        if (!memory) {
            clearErrors();
            return std::nullopt;
        }
        Bytes read(static_cast<const std::uint8_t*>(memory), static_cast<const std::uint8_t*>(memory) + size);
        free(memory);
        return read;
    }
};

/// What the source hands on, all of it; none when it refuses the file.
std::optional<Bytes> toldAgain(const Bytes& png, const photo_structure::PngLayout& layout)
{
    photo_structure::PngWithStoredRows told(std::make_unique<photo_structure::ByteStream>(png), layout, {});
    Bytes out;
    std::array<std::uint8_t, 4096> block{};
    try {
        while (const std::size_t got = told.read(block.data(), block.size())) {
            out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
        }
    } catch (const quendral::ImageError&) {
        return std::nullopt;
    }
    return out;
}

/// The bytes a PNG's rows take once inflated, filter bytes included, pass
/// by pass for an interlaced one: counted here on its own.
std::uint64_t rowsBytes(const photo_structure::PngLayout& layout)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(layout.bitDepth) * layout.channels;
    return layout.height * (1 + (layout.width * bits + 7) / 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that AddressSanitizer sees any
    // read past it.
    const Bytes png(data, data + size);
    photo_structure::PngLayout layout;
    try {
        photo_structure::ByteStream stream(png);
        layout = photo_structure::checkPng(stream, {}, false);
    } catch (const quendral::ImageError&) {
        return 0; // refused before any reader spends on it, on every road
    }
    // An interlaced PNG is read by the library from the file itself; rows
    // of more than a few megabytes only slow the search.
    const std::uint64_t rows = rowsBytes(layout);
    if (layout.interlaced || rows > (std::uint64_t{16} << 20)) return 0;

    const std::optional<Bytes> told = toldAgain(png, layout);
    const std::optional<Bytes> fileData = imageData(png);
    const std::optional<Bytes> fileRows = fileData ? inflatedRows(*fileData, rows) : std::nullopt;
    if (told.has_value() != fileRows.has_value()) __builtin_trap();
    // The reduced read of the same rows, at a reduction the input picks,
    // refuses whatever the source refuses.
    bool reducedRefused = false;
    try {
        photo_structure::PngWithStoredRows rows(std::make_unique<photo_structure::ByteStream>(png), layout, {});
        quendral::png::decodeReduced(rows, layout, 1 + static_cast<int>(size % 5));
    } catch (const quendral::ImageError&) {
        reducedRefused = true;
    }
    if (!told && !reducedRefused) __builtin_trap();
    if (!told) return 0;
    const std::optional<Bytes> toldData = imageData(*told);
    const std::optional<Bytes> toldRows = toldData ? inflatedRows(*toldData, rows) : std::nullopt;
    if (toldRows != fileRows) __builtin_trap();

    const ImageLibrary& library = ImageLibrary::opened();
    if (library.pixels(*told) != library.pixels(png)) __builtin_trap();
    return 0;
}
