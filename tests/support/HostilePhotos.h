#pragma once
// Photo files whose headers claim what their data does not hold: sizes no
// photo has, in a few bytes, data that ends long before the last row, data
// that runs far past it, side data that inflates to gigabytes, and small
// files that a reader decodes whole. Header-only, so that the benchmarks
// build them as the tests do.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "QuendralFoundation/Images.h"

namespace quendral::test {

struct HostilePhoto {
    std::string name; ///< a file name, with the extension its format has
    Bytes bytes;
};

namespace hostile_photos {

inline void putBigEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void putLittleEndian16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void putLittleEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift <= 24; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// zlib's: a loop of ours, bit by bit, took most of a second over a large
// photo's data in an unoptimised build.
inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    return static_cast<std::uint32_t>(::crc32_z(::crc32_z(0L, Z_NULL, 0), data, size));
}

inline void putPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

/// Bits written least significant first, as deflate, LZW and WebP's
/// lossless coding take them.
class LowBitsFirst {
public:
    void put(std::uint32_t value, int count)
    {
        bits_ |= static_cast<std::uint64_t>(value) << count_;
        count_ += count;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    Bytes finish()
    {
        if (count_ > 0) put(0, 8 - count_);
        return std::move(bytes_);
    }
    Bytes& bytes() { return bytes_; }

private:
    Bytes bytes_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
};

/// A zlib stream of `count` zero bytes in fixed codes: one literal, then
/// copies of 258 bytes at distance 1 (13 bits each, 160 times smaller).
inline Bytes zlibZeros(std::uint64_t count)
{
    LowBitsFirst out;
    out.bytes() = {0x78, 0x01};
    out.put(1, 1); // the last block
    out.put(1, 2); // fixed codes
    std::uint64_t left = count;
    const auto literalZero = [&] { out.put(0x0C, 8); }; // 0x30, bits reversed
    if (left > 0) {
        literalZero();
        --left;
    }
    for (; left >= 258; left -= 258) out.put(0xA3, 13); // length 258 (0xC5 reversed), distance code 0
    for (; left > 0; --left) literalZero();
    out.put(0, 7); // end of block
    Bytes stream = out.finish();
    putBigEndian32(stream, static_cast<std::uint32_t>(((count % 65521) << 16) | 1));
    return stream;
}

inline Bytes pngSignatureAndHeader(std::uint32_t width, std::uint32_t height)
{
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putPngChunk(png, "IHDR", header);
    return png;
}

} // namespace hostile_photos

/// A black 8-bit RGB PNG of `width` × `height` whose image data inflates to
/// its rows and then `pastRows` bytes more, in a file about 160 times
/// smaller than what it inflates to: its rows are all there, and a reader
/// that reads on to the end of its data spends on all of it.
inline Bytes pngWithDataPastRows(std::uint32_t width, std::uint32_t height, std::uint64_t pastRows)
{
    using namespace hostile_photos;
    Bytes png = pngSignatureAndHeader(width, height);
    const std::uint64_t rows = static_cast<std::uint64_t>(height) * (1 + static_cast<std::uint64_t>(width) * 3);
    putPngChunk(png, "IDAT", zlibZeros(rows + pastRows));
    putPngChunk(png, "IEND", {});
    return png;
}

/// A black 64 × 64 PNG carrying `count` compressed text chunks, each of
/// which inflates to nearly 8 MB (the most a PNG reader takes in one chunk)
/// from about 8 KB.
inline Bytes pngWithCompressedText(int count)
{
    using namespace hostile_photos;
    Bytes png = pngSignatureAndHeader(64, 64);
    const Bytes text(7'900'000, 'a');
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, text.data(), static_cast<uLong>(text.size()), 9);
    packed.resize(packedSize);
    for (int i = 0; i < count; ++i) {
        const std::string keyword = "Comment" + std::to_string(i);
        Bytes chunk(keyword.begin(), keyword.end());
        chunk.push_back(0);
        chunk.push_back(0); // deflate
        chunk.insert(chunk.end(), packed.begin(), packed.end());
        putPngChunk(png, "zTXt", chunk);
    }
    putPngChunk(png, "IDAT", zlibZeros(64 * (1 + 64 * 3)));
    putPngChunk(png, "IEND", {});
    return png;
}

/// A lossless WebP of one colour at `width` × `height` (up to 16,384 a side)
/// in a few dozen bytes: every pixel takes no bits at all, and its reader
/// still holds every pixel at once, whatever size it is asked for.
inline Bytes losslessWebpOfOneColour(std::uint32_t width, std::uint32_t height)
{
    using namespace hostile_photos;
    LowBitsFirst bits;
    bits.put(0x2F, 8); // the lossless signature
    bits.put(width - 1, 14);
    bits.put(height - 1, 14);
    bits.put(0, 1); // no alpha
    bits.put(0, 3); // version 0
    bits.put(0, 1); // no transform
    bits.put(0, 1); // no colour cache
    bits.put(0, 1); // one group of codes
    // Green, red, blue and alpha each a code of one 8-bit symbol, the
    // distance code one 1-bit symbol: no pixel takes a bit.
    for (const std::uint32_t symbol : {0x80u, 0x40u, 0x20u, 0xFFu}) {
        bits.put(1, 1); // a simple code
        bits.put(0, 1); // of one symbol
        bits.put(1, 1); // of 8 bits
        bits.put(symbol, 8);
    }
    bits.put(1, 1);
    bits.put(0, 1);
    bits.put(0, 1);
    bits.put(0, 1);
    Bytes data = bits.finish();
    if (data.size() % 2 != 0) data.push_back(0);
    Bytes webp = {'R', 'I', 'F', 'F'};
    putLittleEndian32(webp, static_cast<std::uint32_t>(4 + 8 + data.size()));
    webp.insert(webp.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    putLittleEndian32(webp, static_cast<std::uint32_t>(data.size()));
    webp.insert(webp.end(), data.begin(), data.end());
    return webp;
}

/// A whole GIF of one colour at `width` × `height`, its data coded as a
/// GIF writer codes one long run (each code a string one longer than the
/// last, then the longest again and again once the table is full): about
/// 80 KB for 196 megapixels, which its reader decodes into one whole frame.
inline Bytes gifOfOneColour(std::uint16_t width, std::uint16_t height)
{
    using namespace hostile_photos;
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    putLittleEndian16(gif, width);
    putLittleEndian16(gif, height);
    gif.insert(gif.end(), {0x81, 0, 0}); // a global table of four colours
    gif.insert(gif.end(), {200, 30, 30, 30, 30, 200, 0, 0, 0, 255, 255, 255});
    gif.push_back(0x2C);
    putLittleEndian16(gif, 0);
    putLittleEndian16(gif, 0);
    putLittleEndian16(gif, width);
    putLittleEndian16(gif, height);
    gif.push_back(0);
    gif.push_back(2); // the minimum code size
    constexpr std::uint32_t clear = 4;
    constexpr std::uint32_t end = 5;
    constexpr std::uint32_t firstFree = 6;
    LowBitsFirst codes;
    int size = 3;
    std::uint32_t next = firstFree;
    std::uint64_t longest = 1;
    codes.put(clear, size);
    for (std::uint64_t left = static_cast<std::uint64_t>(width) * height; left > 0;) {
        const std::uint64_t length = std::min(longest, left);
        codes.put(length == 1 ? 0 : firstFree + static_cast<std::uint32_t>(length - 2), size);
        left -= length;
        if (left > 0 && length == longest && next < 4096) {
            if (next == (1u << size)) ++size;
            ++next;
            ++longest;
        }
    }
    codes.put(end, size);
    const Bytes data = codes.finish();
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t piece = std::min<std::size_t>(255, data.size() - at);
        gif.push_back(static_cast<std::uint8_t>(piece));
        gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + piece));
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

/// A whole 1-bit BMP of `width` × `height`: its left half the first colour
/// of its palette (red), its right half the second (blue).
inline Bytes oneBitBmp(std::uint32_t width, std::uint32_t height)
{
    using namespace hostile_photos;
    const std::uint32_t stride = (width + 31) / 32 * 4;
    const std::uint32_t pixelsAt = 14 + 40 + 8;
    Bytes bmp = {'B', 'M'};
    putLittleEndian32(bmp, pixelsAt + stride * height);
    putLittleEndian32(bmp, 0);
    putLittleEndian32(bmp, pixelsAt);
    putLittleEndian32(bmp, 40);
    putLittleEndian32(bmp, width);
    putLittleEndian32(bmp, height);
    putLittleEndian16(bmp, 1);
    putLittleEndian16(bmp, 1);
    for (int i = 0; i < 6; ++i) putLittleEndian32(bmp, 0);
    putLittleEndian32(bmp, 0x00FF0000); // red, stored blue first
    putLittleEndian32(bmp, 0x000000FF); // blue
    Bytes row(stride, 0);
    for (std::uint32_t x = width / 2; x < width; ++x) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    bmp.reserve(bmp.size() + static_cast<std::size_t>(stride) * height);
    for (std::uint32_t y = 0; y < height; ++y) bmp.insert(bmp.end(), row.begin(), row.end());
    return bmp;
}

/// The ways a real JPEG arrives changed: what lacks data, and what only
/// carries bytes a reader skips or a header version it does not know.
struct JpegVariants {
    Bytes lessItsLastBytes; ///< its last 64 bytes gone, its end marker with them
    Bytes cutInHalf;
    Bytes strayBytesBeforeASegment; ///< three bytes of nothing before its second segment
    Bytes jfif201;                  ///< its JFIF header claiming version 2.01
};

inline JpegVariants jpegVariants(const Bytes& jpeg)
{
    JpegVariants variants;
    variants.lessItsLastBytes.assign(jpeg.begin(), jpeg.end() - 64);
    variants.cutInHalf.assign(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    // After the start marker and the first segment.
    const std::size_t second = 4 + ((static_cast<std::size_t>(jpeg[4]) << 8) | jpeg[5]);
    variants.strayBytesBeforeASegment = jpeg;
    variants.strayBytesBeforeASegment.insert(
        variants.strayBytesBeforeASegment.begin() + static_cast<std::ptrdiff_t>(second), {0x00, 0x11, 0x22});
    variants.jfif201 = jpeg;
    if (jpeg[3] == 0xE0 && std::equal(jpeg.begin() + 6, jpeg.begin() + 11, "JFIF")) {
        variants.jfif201[11] = 2;
        variants.jfif201[12] = 1;
    } else {
        const Bytes app0 = {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 2, 1, 0, 0, 1, 0, 1, 0, 0};
        variants.jfif201.insert(variants.jfif201.begin() + 2, app0.begin(), app0.end());
    }
    return variants;
}

/// A file that costs its reader, and whether a reader should read it.
struct CostlyPhoto {
    std::string name; ///< a file name, with the extension its format has
    Bytes bytes;
    bool readable = false;
};

/// A 1600 × 1200 JPEG with a camera's grain, so that its data fills its scans.
inline Bytes grainyJpeg()
{
    RgbaImage image{1600, 1200, Bytes(1600 * 1200 * 4)};
    std::uint32_t seed = 2026;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        seed = seed * 1664525u + 1013904223u;
        const auto pixel = static_cast<std::uint32_t>(i / 4);
        image.pixels[i] = static_cast<std::uint8_t>((pixel % 1600) * 255 / 1600 + (seed >> 28));
        image.pixels[i + 1] = static_cast<std::uint8_t>((pixel / 1600) * 255 / 1200 + (seed >> 29));
        image.pixels[i + 2] = static_cast<std::uint8_t>(seed >> 24);
        image.pixels[i + 3] = 255;
    }
    return images::encodeJpeg(image, 0.9);
}

/// Files within the pixel limit that cost a reader that trusts them: small
/// files decoded whole into frames of gigabytes, data and side data that
/// inflate far past what the picture takes, and JPEGs that lack data beside
/// JPEGs that only carry what every viewer skips.
inline std::vector<CostlyPhoto> costlyPhotos()
{
    const JpegVariants jpeg = jpegVariants(grainyJpeg());
    return {
        {"lossless-14000x14000.webp", losslessWebpOfOneColour(14000, 14000)},
        {"whole-14000x14000.gif", gifOfOneColour(14000, 14000)},
        {"one-bit-14000x14000.bmp", oneBitBmp(14000, 14000), true},
        {"claims-100x100-inflates-past-rows.png", pngWithDataPastRows(100, 100, std::uint64_t{660} << 20)},
        {"claims-4000x3000-inflates-past-rows.png", pngWithDataPastRows(4000, 3000, std::uint64_t{660} << 20)},
        {"200-compressed-text-chunks.png", pngWithCompressedText(200)},
        {"less-its-last-bytes.jpg", jpeg.lessItsLastBytes},
        {"cut-in-half.jpg", jpeg.cutInHalf},
        {"stray-bytes-before-a-segment.jpg", jpeg.strayBytesBeforeASegment, true},
        {"jfif-2.01.jpg", jpeg.jfif201, true},
    };
}

/// An 8-bit RGB PNG whose header claims `width` × `height`, with one grey
/// row of data (in stored deflate blocks, the stream left unfinished) and
/// nothing after it.
inline Bytes pngWithOneRow(std::uint32_t width, std::uint32_t height)
{
    using namespace hostile_photos;
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putPngChunk(png, "IHDR", header);
    Bytes row(1 + static_cast<std::size_t>(width) * 3, 0x80);
    row[0] = 0; // no filter
    Bytes stream = {0x78, 0x01};
    for (std::size_t at = 0; at < row.size(); at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, row.size() - at);
        stream.push_back(0); // not the last block
        putLittleEndian16(stream, static_cast<std::uint16_t>(length));
        putLittleEndian16(stream, static_cast<std::uint16_t>(~length));
        stream.insert(stream.end(), row.begin() + static_cast<std::ptrdiff_t>(at),
                      row.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    putPngChunk(png, "IDAT", stream);
    putPngChunk(png, "IEND", {});
    return png;
}

/// A whole 8-bit RGB PNG of `width` × `height` (width 8,192 to 10,922), every
/// row the same grey ramp: in a few megabytes, a photo within the limit
/// whose decode takes seconds. After the first row the deflate stream only
/// copies the row before, 258 bytes at a time, in fixed Huffman codes.
inline Bytes largeWholePng(std::uint32_t width, std::uint32_t height)
{
    using namespace hostile_photos;
    const std::size_t rowLength = 1 + static_cast<std::size_t>(width) * 3;
    Bytes row(rowLength, 0);
    for (std::size_t at = 1; at < rowLength; ++at) row[at] = static_cast<std::uint8_t>((at / 3) * 255 / width);

    Bytes stream = {0x78, 0x01};
    std::uint64_t bits = 0;
    int bitCount = 0;
    const auto put = [&](std::uint64_t value, int count) { // least significant bit first
        bits |= value << bitCount;
        bitCount += count;
        while (bitCount >= 8) {
            stream.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const auto reversed = [](std::uint32_t code, int count) { // Huffman codes go most significant bit first
        std::uint32_t value = 0;
        for (int bit = 0; bit < count; ++bit) value |= ((code >> bit) & 1u) << (count - 1 - bit);
        return value;
    };
    const auto putCode = [&](std::uint32_t code, int count) { put(reversed(code, count), count); };
    const auto putLiteral = [&](std::uint8_t value) {
        if (value < 144) {
            putCode(0x30u + value, 8);
        } else {
            putCode(0x190u + (value - 144u), 9);
        }
    };
    put(1, 1); // the last block
    put(1, 2); // fixed codes
    for (const std::uint8_t value : row) putLiteral(value);
    // Distance code 29 covers 24,577 to 32,768 with 13 extra bits.
    const std::uint32_t distanceExtra = static_cast<std::uint32_t>(rowLength) - 24577u;
    const std::size_t copied = rowLength * (height - 1);
    // Millions of copies, each the same 26 bits: length 258, distance code 29
    // and its extra bits, written at once.
    const std::uint64_t copy = reversed(0xC5, 8) | (reversed(29, 5) << 8) | (std::uint64_t{distanceExtra} << 13);
    for (std::size_t at = 0; at + 258 <= copied; at += 258) put(copy, 26);
    for (std::size_t at = copied - copied % 258; at < copied; ++at) putLiteral(row[at % rowLength]);
    putCode(0, 7); // end of block
    if (bitCount > 0) put(0, 8 - bitCount);

    // The Adler-32 of the rows, each one zlib's call (a loop of ours over the
    // 600 MB of a test's photo took seconds in an unoptimised build).
    uLong adler = adler32(0L, Z_NULL, 0);
    for (std::uint32_t y = 0; y < height; ++y) adler = adler32(adler, row.data(), static_cast<uInt>(rowLength));
    putBigEndian32(stream, static_cast<std::uint32_t>(adler));

    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putPngChunk(png, "IHDR", header);
    putPngChunk(png, "IDAT", stream);
    putPngChunk(png, "IEND", {});
    return png;
}

/// A baseline JPEG of 64 × 64 whose frame header claims `width` × `height`,
/// its scan data as it was: it ends within the first rows.
inline Bytes jpegClaiming(std::uint16_t width, std::uint16_t height)
{
    RgbaImage small{64, 64, Bytes(64 * 64 * 4, 0x90)};
    Bytes jpeg = images::encodeJpeg(small, 0.8);
    for (std::size_t at = 2; at + 9 < jpeg.size();) {
        if (jpeg[at] != 0xFF) break;
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            break;
        }
        at += 2 + length;
    }
    return jpeg;
}

/// A GIF whose screen and only image claim `width` × `height`, with one
/// block of image data and no end.
inline Bytes gifClaiming(std::uint16_t width, std::uint16_t height)
{
    using namespace hostile_photos;
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    putLittleEndian16(gif, width);
    putLittleEndian16(gif, height);
    gif.insert(gif.end(), {0x80, 0, 0}); // a global table of two colours
    gif.insert(gif.end(), {0, 0, 0, 255, 255, 255});
    gif.push_back(0x2C);
    putLittleEndian16(gif, 0);
    putLittleEndian16(gif, 0);
    putLittleEndian16(gif, width);
    putLittleEndian16(gif, height);
    gif.push_back(0);
    gif.push_back(2); // LZW minimum code size
    gif.push_back(4);
    gif.insert(gif.end(), {0x84, 0x8F, 0xA9, 0xCB});
    return gif;
}

/// An uncompressed 8-bit RGB TIFF whose one strip claims `width` × `height`
/// and holds 64 bytes.
inline Bytes tiffClaiming(std::uint32_t width, std::uint32_t height)
{
    using namespace hostile_photos;
    Bytes tiff = {'I', 'I', 42, 0};
    putLittleEndian32(tiff, 8);
    const std::vector<std::array<std::uint32_t, 3>> entries = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                                               {259, 3, 1},     {262, 3, 2},      {273, 4, 0},
                                                               {277, 3, 3},     {278, 4, height}, {279, 4, 64}};
    const std::uint32_t stripAt = 8 + 2 + static_cast<std::uint32_t>(entries.size()) * 12 + 4;
    putLittleEndian16(tiff, static_cast<std::uint16_t>(entries.size()));
    for (const auto& [tag, type, value] : entries) {
        putLittleEndian16(tiff, static_cast<std::uint16_t>(tag));
        putLittleEndian16(tiff, static_cast<std::uint16_t>(type));
        putLittleEndian32(tiff, 1);
        putLittleEndian32(tiff, tag == 273 ? stripAt : value);
    }
    putLittleEndian32(tiff, 0);
    tiff.insert(tiff.end(), 64, 0x80);
    return tiff;
}

/// A 24-bit BMP whose headers claim `width` × `height` over 4 bytes of pixels.
inline Bytes bmpClaiming(std::uint32_t width, std::uint32_t height)
{
    using namespace hostile_photos;
    Bytes bmp = {'B', 'M'};
    putLittleEndian32(bmp, 14 + 40 + 4);
    putLittleEndian32(bmp, 0);
    putLittleEndian32(bmp, 14 + 40);
    putLittleEndian32(bmp, 40);
    putLittleEndian32(bmp, width);
    putLittleEndian32(bmp, height);
    putLittleEndian16(bmp, 1);
    putLittleEndian16(bmp, 24);
    for (int i = 0; i < 6; ++i) putLittleEndian32(bmp, 0);
    putLittleEndian32(bmp, 0x00808080);
    return bmp;
}

/// Every hostile file a seller could import: over the limit in a few bytes,
/// and within it with data that ends after the first rows.
inline std::vector<HostilePhoto> hostilePhotos()
{
    return {
        {"claims-40000x40000.png", pngWithOneRow(40000, 40000)},
        {"claims-1000000x1000000.png", pngWithOneRow(1000000, 1000000)},
        {"claims-14000x14000-one-row.png", pngWithOneRow(14000, 14000)},
        {"claims-20000x10000-one-row.png", pngWithOneRow(20000, 10000)},
        {"claims-65000x65000.jpg", jpegClaiming(65000, 65000)},
        {"claims-14000x14000-ends-early.jpg", jpegClaiming(14000, 14000)},
        {"claims-65535x65535.gif", gifClaiming(65535, 65535)},
        {"claims-14000x14000-ends-early.gif", gifClaiming(14000, 14000)},
        {"claims-100000x100000.tif", tiffClaiming(100000, 100000)},
        {"claims-14000x14000-ends-early.tif", tiffClaiming(14000, 14000)},
        {"claims-100000x100000.bmp", bmpClaiming(100000, 100000)},
        {"claims-14000x14000-ends-early.bmp", bmpClaiming(14000, 14000)},
    };
}

} // namespace quendral::test
