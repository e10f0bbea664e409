#pragma once
// PNG files aimed at the PNG reader's own checks: a stream that holds every
// row but never ends, an image data chunk whose checksum is not its own,
// noise that zlib stores rather than compresses, and files of a million tiny
// chunks. Header-only, so that the benchmarks and the fuzz target's seeds
// build them as the tests do.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "HostilePhotos.h"

namespace quendral::test {

namespace hostile_pngs {

/// The rows of an 8-bit RGB image, each with its filter byte (none):
/// noise from a fixed seed, or one grey.
inline Bytes rgbRows(std::uint32_t width, std::uint32_t height, bool noise)
{
    const std::size_t rowLength = 1 + static_cast<std::size_t>(width) * 3;
    Bytes rows(rowLength * height, 0x80);
    std::uint32_t seed = 2026;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        if (at % rowLength == 0) {
            rows[at] = 0;
        } else if (noise) {
            seed = seed * 1664525u + 1013904223u;
            rows[at] = static_cast<std::uint8_t>(seed >> 24);
        }
    }
    return rows;
}

/// `rows` as one zlib stream at `level`, as a PNG writer compresses them.
inline Bytes zlibStream(const Bytes& rows, int level)
{
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes stream(size);
    compress2(stream.data(), &size, rows.data(), static_cast<uLong>(rows.size()), level);
    stream.resize(size);
    return stream;
}

/// An 8-bit RGB PNG of `width` × `height` over `stream`, in image data
/// chunks of `chunkSize` bytes.
inline Bytes rgbPngOver(std::uint32_t width, std::uint32_t height, const Bytes& stream, std::size_t chunkSize = 8192)
{
    using hostile_photos::putPngChunk;
    Bytes png = hostile_photos::pngSignatureAndHeader(width, height);
    for (std::size_t at = 0; at < stream.size(); at += chunkSize) {
        putPngChunk(png, "IDAT",
                    Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                          stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + chunkSize))));
    }
    putPngChunk(png, "IEND", {});
    return png;
}

} // namespace hostile_pngs

/// Puts a Huffman code, its most significant bit first, as deflate does.
inline void putHuffmanCode(hostile_photos::LowBitsFirst& out, std::uint32_t code, int length)
{
    for (int bit = length - 1; bit >= 0; --bit) out.put((code >> bit) & 1, 1);
}

/// Deflate's canonical codes for the code lengths given, one a symbol.
inline std::vector<std::uint32_t> canonicalCodes(const std::vector<int>& lengths)
{
    std::array<std::uint32_t, 17> count{};
    for (const int length : lengths) ++count[static_cast<std::size_t>(length)];
    count[0] = 0;
    std::array<std::uint32_t, 17> next{};
    for (std::size_t length = 1; length < next.size(); ++length) {
        next[length] = (next[length - 1] + count[length - 1]) << 1;
    }
    std::vector<std::uint32_t> codes(lengths.size());
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        if (lengths[symbol] > 0) codes[symbol] = next[static_cast<std::size_t>(lengths[symbol])]++;
    }
    return codes;
}

/// The code sets of one block of dynamic codes: each symbol's code length
/// for the literals and lengths (257 symbols), the distances, and the code
/// that codes those lengths (19 symbols). Zero runs are told with code
/// length symbols 17 and 18.
struct DynamicCodes {
    std::vector<int> literals;
    std::vector<int> distances;
    std::vector<int> lengthCodes;
};

/// Puts the header of a last block of `codes`: what a reader builds its
/// tables from, and refuses when a set is over-subscribed or incomplete.
inline void putDynamicHeader(hostile_photos::LowBitsFirst& out, const DynamicCodes& codes)
{
    out.put(1, 1); // the last block
    out.put(2, 2); // dynamic codes
    out.put(static_cast<std::uint32_t>(codes.literals.size() - 257), 5);
    out.put(static_cast<std::uint32_t>(codes.distances.size() - 1), 5);
    out.put(19 - 4, 4);
    for (const int symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15}) {
        out.put(static_cast<std::uint32_t>(codes.lengthCodes[static_cast<std::size_t>(symbol)]), 3);
    }
    const std::vector<std::uint32_t> lengthCode = canonicalCodes(codes.lengthCodes);
    const auto put = [&](int symbol) {
        putHuffmanCode(out, lengthCode[static_cast<std::size_t>(symbol)],
                       codes.lengthCodes[static_cast<std::size_t>(symbol)]);
    };
    std::vector<int> lengths = codes.literals;
    lengths.insert(lengths.end(), codes.distances.begin(), codes.distances.end());
    for (std::size_t at = 0; at < lengths.size();) {
        std::size_t zeros = 0;
        while (at + zeros < lengths.size() && lengths[at + zeros] == 0 && zeros < 138) ++zeros;
        if (zeros >= 11) {
            put(18);
            out.put(static_cast<std::uint32_t>(zeros - 11), 7);
        } else if (zeros >= 3) {
            put(17);
            out.put(static_cast<std::uint32_t>(zeros - 3), 3);
        } else {
            put(lengths[at]);
            zeros = 1;
        }
        at += zeros;
    }
}

/// A zlib stream of `count` zero bytes, each the literal 0 of `codes`,
/// then the end of the block, with the checksum of those bytes.
inline Bytes zlibZerosIn(const DynamicCodes& codes, std::size_t count)
{
    hostile_photos::LowBitsFirst out;
    out.bytes() = {0x78, 0x01};
    putDynamicHeader(out, codes);
    const std::vector<std::uint32_t> literal = canonicalCodes(codes.literals);
    for (std::size_t i = 0; i < count; ++i) putHuffmanCode(out, literal[0], codes.literals[0]);
    putHuffmanCode(out, literal[256], codes.literals[256]);
    Bytes stream = out.finish();
    hostile_photos::putBigEndian32(stream, static_cast<std::uint32_t>(((count % 65521) << 16) | 1));
    return stream;
}

/// A grey 8-bit RGB PNG whose stream holds every row in stored blocks but no
/// final block, and so no end: what a writer cut short after its last row
/// leaves.
inline Bytes pngWithoutStreamEnd(std::uint32_t width, std::uint32_t height)
{
    using hostile_photos::putLittleEndian16;
    const Bytes rows = hostile_pngs::rgbRows(width, height, false);
    Bytes stream = {0x78, 0x01};
    for (std::size_t at = 0; at < rows.size(); at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, rows.size() - at);
        stream.push_back(0); // never the last block
        putLittleEndian16(stream, static_cast<std::uint16_t>(length));
        putLittleEndian16(stream, static_cast<std::uint16_t>(~length));
        stream.insert(stream.end(), rows.begin() + static_cast<std::ptrdiff_t>(at),
                      rows.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    return hostile_pngs::rgbPngOver(width, height, stream);
}

/// An 8-bit RGB PNG of noise whose second image data chunk's checksum has
/// one bit changed: its data as written, its chunk damaged.
inline Bytes pngWithDamagedImageDataChunk(std::uint32_t width, std::uint32_t height)
{
    Bytes png = hostile_pngs::rgbPngOver(width, height,
                                         hostile_pngs::zlibStream(hostile_pngs::rgbRows(width, height, true), 6), 4096);
    // The signature, the header chunk, then the first image data chunk.
    const std::size_t second = 8 + 25 + 12 + 4096;
    png[second + 8 + 4096] ^= 0x01;
    return png;
}

/// An 8-bit RGB PNG of noise, as a scan with grain or a synthetic texture,
/// compressed at `level` as a PNG writer compresses it: zlib stores such
/// data in blocks of about 16 KB, each with its few bytes of framing.
inline Bytes noisePng(std::uint32_t width, std::uint32_t height, int level)
{
    return hostile_pngs::rgbPngOver(width, height,
                                    hostile_pngs::zlibStream(hostile_pngs::rgbRows(width, height, true), level));
}

/// A black 64 × 64 PNG with `count` chunks of `type` holding nothing (text,
/// a private chunk, image data) before its image data: about 12 bytes each.
inline Bytes pngWithEmptyChunks(const char* type, int count)
{
    using hostile_photos::putPngChunk;
    Bytes png = hostile_photos::pngSignatureAndHeader(64, 64);
    Bytes empty;
    putPngChunk(empty, type, {});
    png.reserve(png.size() + empty.size() * static_cast<std::size_t>(count) + 256);
    for (int i = 0; i < count; ++i) png.insert(png.end(), empty.begin(), empty.end());
    putPngChunk(png, "IDAT", hostile_photos::zlibZeros(64 * (1 + 64 * 3)));
    putPngChunk(png, "IEND", {});
    return png;
}

/// A PNG of `width` × `height` whose every sample is 0, in the colour type
/// and bit depth given, plain or interlaced: a few megabytes for the
/// largest photo, whose rows take gigabytes.
inline Bytes pngOfZeros(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth, bool interlaced)
{
    using hostile_photos::putBigEndian32;
    using hostile_photos::putPngChunk;
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bitDepth);
    const auto rows = [&](std::uint64_t w, std::uint64_t h) {
        return w == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    std::uint64_t rowsBytes = rows(width, height);
    if (interlaced) {
        rowsBytes = 0;
        for (const auto& [x0, y0, dx, dy] : std::vector<std::array<std::uint32_t, 4>>{
                 {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}) {
            rowsBytes += rows(width > x0 ? (width - x0 + dx - 1) / dx : 0,
                              height > y0 ? (height - y0 + dy - 1) / dy : 0);
        }
    }
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    header.insert(header.end(), {static_cast<std::uint8_t>(bitDepth), static_cast<std::uint8_t>(colourType), 0, 0,
                                 static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    putPngChunk(png, "IHDR", header);
    if (colourType == 3) putPngChunk(png, "PLTE", {0, 0, 0});
    const Bytes stream = hostile_photos::zlibZeros(rowsBytes);
    for (std::size_t at = 0; at < stream.size(); at += 1 << 20) {
        putPngChunk(png, "IDAT",
                    Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                          stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + (1 << 20)))));
    }
    putPngChunk(png, "IEND", {});
    return png;
}

/// PNGs within the pixel limit whose rows cost their reader: the largest
/// photos in 8 and 16 bits, one interlaced, one grey, and the largest rows
/// a PNG may have and still be read (a 48-megapixel photo's at 16 bits with
/// alpha), each inflating a byte at a time.
inline std::vector<HostilePhoto> largePngs()
{
    return {
        {"rgba-14000x14000.png", pngOfZeros(14000, 14000, 6, 8, false)},
        {"rgba16-14000x14000.png", pngOfZeros(14000, 14000, 6, 16, false)},
        {"rgba16-interlaced-14000x14000.png", pngOfZeros(14000, 14000, 6, 16, true)},
        {"grey-14000x14000.png", pngOfZeros(14000, 14000, 0, 8, false)},
        {"rgba16-8064x6048.png", pngOfZeros(8064, 6048, 6, 16, false)},
    };
}

/// The files of a million tiny chunks, each about 12 MB.
inline std::vector<HostilePhoto> pngChunkBombs()
{
    return {
        {"million-empty-text-chunks.png", pngWithEmptyChunks("tEXt", 1'000'000)},
        {"million-empty-private-chunks.png", pngWithEmptyChunks("prVt", 1'000'000)},
        {"million-empty-image-data-chunks.png", pngWithEmptyChunks("IDAT", 1'000'000)},
    };
}

} // namespace quendral::test
