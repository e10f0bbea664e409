#pragma once
// Photo files whose headers claim what their data does not hold: sizes no
// photo has, in a few bytes, and data that ends long before the last row.
// Header-only, so that the benchmarks build them as the tests do.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

} // namespace hostile_photos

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
    std::uint32_t bits = 0;
    int bitCount = 0;
    const auto put = [&](std::uint32_t value, int count) { // least significant bit first
        bits |= value << bitCount;
        bitCount += count;
        while (bitCount >= 8) {
            stream.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const auto putCode = [&](std::uint32_t code, int count) { // Huffman codes go most significant bit first
        for (int bit = count - 1; bit >= 0; --bit) put((code >> bit) & 1u, 1);
    };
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
    for (std::size_t at = 0; at + 258 <= copied; at += 258) {
        putCode(0xC5, 8); // length 258
        putCode(29, 5);
        put(distanceExtra, 13);
    }
    for (std::size_t at = copied - copied % 258; at < copied; ++at) putLiteral(row[at % rowLength]);
    putCode(0, 7); // end of block
    if (bitCount > 0) put(0, 8 - bitCount);

    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (const std::uint8_t value : row) {
            a += value;
            if (a >= 65521) a -= 65521;
            b += a;
            if (b >= 65521) b -= 65521;
        }
    }
    putBigEndian32(stream, (b << 16) | a);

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
