/*
 * Builds whole picture files in memory for the tests: JPEG, BMP, HEIC, GIF, WebP, TIFF, PDF and
 * SVG. Some are fixed bytes kept as hex or text, some are written field by field, and others come
 * from the HEIF or JPEG encoder. The small put helpers append to a byte vector, so the order of
 * calls is the order of fields in the file. A size or offset that depends on later bytes is
 * handled by building those bytes first, or by filling the field in at the end. Apart from the one
 * JPEG that smallJpeg keeps, nothing is shared between calls.
 */
#include "ImageFixtures.h"

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "support/HostilePhotos.h"

namespace quendral::test {

namespace {

// Reads two hex digits a byte: "1c00" gives 0x1C, 0x00. Testing i + 1 rather than size() - 1 keeps
// an empty string from wrapping round, and leaves out a last digit that has no partner. std::stoi
// throws when a pair does not start with a hex digit.
Bytes fromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Appends the low 16 bits, least significant byte first, and drops the rest: 0x0102 becomes 02 01.
// The BMP, GIF and TIFF writers all use this order.
void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }

// The 32-bit counterpart of put16, also least significant byte first: 54 becomes 36 00 00 00.
void put32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

} // namespace

// Adds an EXIF segment that holds nothing but the orientation; the pixels stay as they were
// encoded, so turning them is left to the reader. The input must begin with its two-byte
// start-of-image marker.
Bytes withExifOrientation(const Bytes& jpeg, std::uint8_t orientation)
{
    // The length counts itself and all that follows it: 2 + 6 (identifier) + 8 (TIFF header) + 2
    // (entry count) + 12 (the entry) + 4 (next directory) = 34, or 0x22. Adding an entry means
    // changing both the length and the entry count.
    const Bytes app1 = {
        0xFF,        0xE1, 0x00, 0x22,                         // APP1, length 34
        'E',         'x',  'i',  'f',  0x00, 0x00,             // EXIF identifier
        'I',         'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, // little-endian TIFF, IFD0 at 8
        0x01,        0x00,                                     // one entry
        0x12,        0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, // Orientation, SHORT, count 1
        orientation, 0x00, 0x00, 0x00,                         // value
        0x00,        0x00, 0x00, 0x00,                         // no next IFD
    };
    // The segment goes straight after the start-of-image marker, ahead of whatever segments the
    // encoder wrote, because EXIF is expected at the front of the file.
    Bytes result(jpeg.begin(), jpeg.begin() + 2);
    result.insert(result.end(), app1.begin(), app1.end());
    result.insert(result.end(), jpeg.begin() + 2, jpeg.end());
    return result;
}

// Writes an uncompressed 24-bit BMP. The alpha of the picture is dropped, since the format's three
// bytes a pixel have no place for it.
Bytes makeBmp(const RgbaImage& image)
{
    // Each BMP row is padded to a multiple of four bytes: a width of 5 takes 15 bytes, and (15 +
    // 3) / 4 * 4 gives 16. The integer division does the rounding, so the order of the operations
    // matters.
    const int rowBytes = (image.width * 3 + 3) / 4 * 4;
    const auto dataSize = static_cast<std::uint32_t>(rowBytes * image.height);
    Bytes bmp = {'B', 'M'};
    // The pixels start after a 14-byte file header and a 40-byte information header, hence 54 both
    // here and as the offset of the pixels below.
    put32(bmp, 54 + dataSize);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, static_cast<std::uint32_t>(image.width));
    put32(bmp, static_cast<std::uint32_t>(image.height));
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, dataSize);
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 0);
    put32(bmp, 0);
    // A positive height in the header means that the bottom row is stored first, so the rows are
    // walked upwards. Walking them downwards would give a picture upside down.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            // BMP keeps its samples as blue, green, red.
            bmp.insert(bmp.end(), {p[2], p[1], p[0]});
        }
        bmp.resize(bmp.size() + static_cast<std::size_t>(rowBytes - image.width * 3), 0);
    }
    return bmp;
}

Bytes heicFixture()
{
    return fromHex("0000001c6674797068656963000000006d696631686569636d696166000001ad6d657461000000000000002168646c72"
                   "000000000000000070696374000000000000000000000000000000000e7069746d000000000002000000106964617400"
                   "0000000020001000000038696c6f630100000044400002000100000000000001d1000100000000000000d70002000100"
                   "0000000000000100000000000000080000003869696e6600000000000200000015696e66650200000100010000687663"
                   "310000000015696e666502000000000200006772696400000000d869707270000000b66970636f000000766876634301"
                   "03700000000000000000001ef000fcfdf8f800000f03200001001840010c01ffff03700000030090000003000003001e"
                   "ba0240210001002a42010103700000030090000003000003001ea020810596eaae9ae6e04040c0800000030080000003"
                   "008422000100064401c173c1890000001469737065000000000000004000000040000000146973706500000000000000"
                   "2000000010000000107069786900000000030808080000001a69706d6100000000000000020001028102000202038400"
                   "00001a69726566000000000000000e64696d67000200010001000000df6d646174000000d32801af09c867bdde392357"
                   "7fffd0bc9fff3de3a1fca3362b7ff8bd63efe3686fffbaab3f94ebfdc9aa2ec227a737d5d00a4cfe67740278d3562847"
                   "e93ea86d4fc2d8e578a4f7dd7bce948d1eece5519fb5a7f21c59e025df9aa66aaca8cedbaf190fd3cf5093904b70829c"
                   "8525844247fc390a460ce9f3eb551a64979fb12203df75ef3a52347bb3118a0af8e5f1c8faeee6d634e592ce2d1d3d88"
                   "ce9288a8de82803e4a59fba371188439d73fb451d41de3e132bacb64f82b7e454132ddffcf66dab31cb5f189b58e4726"
                   "9c04d5dc322f8740");
}

namespace {

/// A `width` × `height` picture of one colour for the HEIF encoder, at `bitDepth` bits a sample.
heif_image* heifPictureOfOneColour(int width, int height, std::uint32_t rgb, int bitDepth)
{
    // Above 8 bits a sample takes two bytes, low byte first, to match the chroma layout chosen
    // below. The caller owns the picture returned and must release it.
    const bool wide = bitDepth > 8;
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB,
                      wide ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, bitDepth);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const std::array<unsigned, 3> colour = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
    // One row made, then copied to every other.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3 * (wide ? 2 : 1));
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        for (std::size_t band = 0; band < 3; ++band) {
            // Scales an 8-bit sample up by shifting: at 10 bits 0xFF becomes 1020, not the full
            // 1023, so a test that compares colours must allow for it. At 8 bits the shift is 0; a
            // smaller bit depth would make it negative.
            const unsigned sample = colour[band] << (bitDepth - 8);
            if (wide) {
                row[(x * 3 + band) * 2] = static_cast<std::uint8_t>(sample);
                row[(x * 3 + band) * 2 + 1] = static_cast<std::uint8_t>(sample >> 8);
            } else {
                row[x * 3 + band] = static_cast<std::uint8_t>(sample);
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        // The library chooses the stride, which may be longer than the row, so each row is copied
        // to its own start rather than all of them as one block.
        std::memcpy(plane + static_cast<std::size_t>(y) * stride, row.data(), row.size());
    }
    return image;
}

/// The HEIC of `main` with its own thumbnail of at most `thumbnailSide`
/// pixels scaled from `small` (none at 0), encoded by the HEIF library.
Bytes encodedHeic(heif_image* main, heif_image* small, int thumbnailSide, int quality)
{
    // Neither picture is released here; both stay with the caller, which may therefore pass the
    // same one twice. The context, the encoder and the handles are made and released within this
    // call.
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, quality);
    heif_encoder_set_parameter(encoder, "preset", "ultrafast");
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, main, encoder, nullptr, &handle);
    heif_image_handle* thumbnail = nullptr;
    if (thumbnailSide > 0) {
        // Passing the main picture's handle is what ties the thumbnail to it in the file. The same
        // encoder serves both, so they share quality and preset.
        heif_context_encode_thumbnail(context, small, handle, encoder, nullptr, thumbnailSide, &thumbnail);
    }
    struct Collected {
        Bytes bytes;
    } collected;
    heif_writer writer{};
    writer.writer_api_version = 1;
    // The library takes a plain function pointer, so the lambda can capture nothing and reaches
    // the output through userdata instead. It appends, so the bytes add up in order even if they
    // arrive in several pieces.
    writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
        auto* into = static_cast<Collected*>(userdata);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        into->bytes.insert(into->bytes.end(), bytes, bytes + size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &collected);
    if (thumbnail) heif_image_handle_release(thumbnail);
    heif_image_handle_release(handle);
    heif_encoder_release(encoder);
    heif_context_free(context);
    // The bytes are a member of a local, which return does not move by itself; without std::move
    // the whole file would be copied.
    return std::move(collected.bytes);
}

} // namespace

// Giving the two pictures different colours lets a test tell from one decoded pixel whether the
// thumbnail or the main picture was read. With a thumbnailSide of 0 the second picture is made but
// not encoded.
Bytes heicWithThumbnail(int width, int height, std::uint32_t mainRgb, int thumbnailSide, std::uint32_t thumbnailRgb)
{
    heif_image* main = heifPictureOfOneColour(width, height, mainRgb, 8);
    // The thumbnail is scaled from a picture of its own colour, of the main
    // picture's shape.
    heif_image* small = heifPictureOfOneColour(width, height, thumbnailRgb, 8);
    Bytes heic = encodedHeic(main, small, thumbnailSide, 90);
    heif_image_release(small);
    heif_image_release(main);
    return heic;
}

Bytes heicOfOneColour(int width, int height, std::uint32_t rgb, int bitDepth, int thumbnailSide)
{
    heif_image* main = heifPictureOfOneColour(width, height, rgb, bitDepth);
    // The one picture serves as both the main picture and the source of the thumbnail, so it is
    // released just once below.
    Bytes heic = encodedHeic(main, main, thumbnailSide, 50);
    heif_image_release(main);
    return heic;
}

Bytes gifFixture()
{
    return fromHex("4749463839612000100081000047704cdc1e1e1e1edc00000021ff0b4e45545343415045322e30030100000021f9040500"
                   "0000002c000000002000100000022b8c8f19c2ed2f943cb0b639adc55257ae781098880f89980e4aa90c6bb82f2c47b4"
                   "0c2ff8ede6b5bf63d50a003b");
}

// Each frame covers the whole canvas in one colour, and its index in frameRgbs is also its
// colour's index in the table. The table has eight places, so frames after the eighth are left
// out.
Bytes animatedGif(int width, int height, const std::vector<std::uint32_t>& frameRgbs)
{
    // A table of eight colours: the frames' own, then black.
    constexpr std::uint32_t clear = 8;
    // With a minimum code size of 3, codes 0 to 7 are the colours, 8 clears the table and 9 ends
    // the data. Codes start one bit wider than the minimum, hence 4 bits.
    constexpr std::uint32_t end = 9;
    constexpr int codeSize = 4;
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    put16(gif, static_cast<std::uint32_t>(width));
    put16(gif, static_cast<std::uint32_t>(height));
    // The low three bits of 0x82 hold 2, for a table of 2^(2 + 1) = 8 colours, and the top bit
    // says that the table follows. The loop below must then write exactly eight entries.
    gif.insert(gif.end(), {0x82, 0, 0});
    for (std::size_t i = 0; i < 8; ++i) {
        const std::uint32_t rgb = i < frameRgbs.size() ? frameRgbs[i] : 0;
        gif.insert(gif.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
    }
    // The looping extension, which has to come before the first frame; its count of 0 means repeat
    // for ever.
    const Bytes loop = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    gif.insert(gif.end(), loop.begin(), loop.end());
    for (std::size_t frame = 0; frame < frameRgbs.size() && frame < 8; ++frame) {
        gif.insert(gif.end(), {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0}); // kept on screen a tenth of a second
        gif.push_back(0x2C);
        put16(gif, 0);
        put16(gif, 0);
        put16(gif, static_cast<std::uint32_t>(width));
        put16(gif, static_cast<std::uint32_t>(height));
        gif.push_back(0);
        gif.push_back(3); // the minimum code size
        // Every pixel a literal code, with a clear code before the table
        // grows past the code size, so that no code ever widens.
        hostile_photos::LowBitsFirst codes;
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
            // After a clear the reader adds an entry for each code but the first, so four pixels
            // fill 10, 11 and 12, well short of 16, where codes would widen to 5 bits. Five pixels
            // give clear, four literals, clear, one literal, end: eight codes, 32 bits.
            if (pixel % 4 == 0) codes.put(clear, codeSize);
            codes.put(static_cast<std::uint32_t>(frame), codeSize);
        }
        codes.put(end, codeSize);
        const Bytes data = codes.finish();
        // GIF data comes in pieces of at most 255 bytes, each led by its length in one byte: 600
        // bytes become 255, 255 and 90. The zero after the loop ends the list.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t piece = std::min<std::size_t>(255, data.size() - at);
            gif.push_back(static_cast<std::uint8_t>(piece));
            gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + piece));
        }
        gif.push_back(0);
    }
    gif.push_back(0x3B);
    return gif;
}

namespace {

// Appends the low 24 bits, least significant byte first, as the WebP animation chunks keep their
// sizes, positions and durations.
void put24(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)});
}

// Appends a chunk of a four-character type. The length field gives the data without padding, yet
// chunks must start at even offsets, so 5 bytes of data are recorded as 5 and take 6.
void putRiffChunk(Bytes& out, const char* type, const Bytes& data)
{
    out.insert(out.end(), type, type + 4);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
}

/// A lossless WebP bitstream of one opaque colour, whose pixels take no bits.
Bytes losslessOfOneColour(int width, int height, std::uint32_t rgb)
{
    // A code with a single symbol needs no bits to choose it, so the stream ends after its tables:
    // 91 bits whatever the size of the picture. Sizes are stored less one in 14 bits, so each side
    // may be 1 to 16384.
    hostile_photos::LowBitsFirst bits;
    bits.put(0x2F, 8); // the lossless signature
    bits.put(static_cast<std::uint32_t>(width - 1), 14);
    bits.put(static_cast<std::uint32_t>(height - 1), 14);
    bits.put(0, 1); // no alpha
    bits.put(0, 3); // version 0
    bits.put(0, 1); // no transform
    bits.put(0, 1); // no colour cache
    bits.put(0, 1); // one group of codes
    // Green, red, blue and alpha each a code of one 8-bit symbol, the
    // distance code one 1-bit symbol.
    for (const std::uint32_t symbol : {(rgb >> 8) & 0xFF, rgb >> 16 & 0xFF, rgb & 0xFF, 0xFFu}) {
        bits.put(1, 1); // a simple code
        bits.put(0, 1); // of one symbol
        bits.put(1, 1); // of 8 bits
        bits.put(symbol, 8);
    }
    // The distance code is never used, as no pixel is copied from another, but the format still
    // requires it: a simple code, one symbol, 1 bit wide, of value 0.
    bits.put(1, 1);
    bits.put(0, 1);
    bits.put(0, 1);
    bits.put(0, 1);
    return bits.finish();
}

} // namespace

// Chunks nest here: each frame's bitstream is a chunk inside the frame's own chunk. Everything is
// gathered first, because the outer length must be known before the file can be put together.
Bytes animatedWebp(int width, int height, const std::vector<std::uint32_t>& frameRgbs)
{
    Bytes chunks;
    Bytes header = {0x02, 0, 0, 0}; // an animation
    put24(header, static_cast<std::uint32_t>(width - 1));
    put24(header, static_cast<std::uint32_t>(height - 1));
    putRiffChunk(chunks, "VP8X", header);
    putRiffChunk(chunks, "ANIM", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}); // white behind, looping for ever
    for (const std::uint32_t rgb : frameRgbs) {
        Bytes frame;
        put24(frame, 0);
        put24(frame, 0);
        put24(frame, static_cast<std::uint32_t>(width - 1));
        put24(frame, static_cast<std::uint32_t>(height - 1));
        put24(frame, 100);     // shown a tenth of a second
        frame.push_back(0x02); // in place of what is there, not blended, nothing disposed
        putRiffChunk(frame, "VP8L", losslessOfOneColour(width, height, rgb));
        putRiffChunk(chunks, "ANMF", frame);
    }
    Bytes webp = {'R', 'I', 'F', 'F'};
    // Counts the four letters WEBP and all the chunks, but not the eight bytes of RIFF and this
    // length itself.
    put32(webp, static_cast<std::uint32_t>(4 + chunks.size()));
    webp.insert(webp.end(), {'W', 'E', 'B', 'P'});
    webp.insert(webp.end(), chunks.begin(), chunks.end());
    return webp;
}

Bytes webpFixture()
{
    return fromHex("5249464628000000574542505650384c1c0000002f1fc003000f301ef7f0bd10f7fc470b040249fed2032c10d1ff285e");
}

// Writes an uncompressed little-endian RGB TIFF, either in tiles of 16 × 16 or as one strip that
// holds the whole picture. Alpha is dropped.
Bytes makeTiff(const RgbaImage& image, const TiffLayout& layout)
{
    constexpr int tileSide = 16;
    // The header, then the pixels, then the values too long for their entry,
    // then the one directory; every offset even, as readers expect.
    Bytes tiff = {'I', 'I', 42, 0, 0, 0, 0, 0};
    const auto align = [&tiff] {
        if (tiff.size() % 2 != 0) tiff.push_back(0);
    };
    const auto putRgb = [&](int x, int y) {
        // Tiles are stored whole even where they reach past the picture, so the remainder is
        // filled with black. A picture 20 pixels wide has two tiles across, the second with 4
        // columns of picture and 12 of black.
        if (x >= image.width || y >= image.height) {
            tiff.insert(tiff.end(), {0, 0, 0});
            return;
        }
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
        tiff.insert(tiff.end(), {p[0], p[1], p[2]});
    };
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> counts;
    if (layout.tiled) {
        for (int top = 0; top < image.height; top += tileSide) {
            for (int left = 0; left < image.width; left += tileSide) {
                offsets.push_back(static_cast<std::uint32_t>(tiff.size()));
                for (int y = top; y < top + tileSide; ++y) {
                    for (int x = left; x < left + tileSide; ++x) putRgb(x, y);
                }
                // The count is taken before align, so that a padding byte is not counted as pixel
                // data. A full tile is 16 × 16 × 3 = 768 bytes.
                counts.push_back(static_cast<std::uint32_t>(tiff.size()) - offsets.back());
                align();
            }
        }
    } else {
        offsets.push_back(static_cast<std::uint32_t>(tiff.size()));
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) putRgb(x, y);
        }
        counts.push_back(static_cast<std::uint32_t>(tiff.size()) - offsets.back());
        align();
    }

    struct Entry {
        std::uint16_t tag;
        std::uint16_t type; // 2 text, 3 short, 4 long
        std::uint32_t count;
        std::uint32_t value; // the value itself, or where the values are
    };
    std::vector<Entry> entries;
    // Returns where the values begin, so the position is noted before they are appended. It writes
    // to the file itself and must therefore run before the directory is begun.
    const auto putOutOfLine = [&](const std::vector<std::uint32_t>& values) {
        const auto at = static_cast<std::uint32_t>(tiff.size());
        for (const std::uint32_t value : values) put32(tiff, value);
        return at;
    };
    const auto longs = [&](std::uint16_t tag, const std::vector<std::uint32_t>& values) {
        // An entry has room for one 32-bit value. A single offset or count must stand in the entry
        // itself, while two or more go elsewhere and the entry holds their position.
        entries.push_back({tag, 4, static_cast<std::uint32_t>(values.size()),
                           values.size() == 1 ? values.front() : putOutOfLine(values)});
    };
    // Three shorts take 6 bytes, too many for the 4 in an entry, so the bits per sample are always
    // out of line.
    const auto bitsAt = static_cast<std::uint32_t>(tiff.size());
    put16(tiff, 8);
    put16(tiff, 8);
    put16(tiff, 8);
    entries.push_back({256, 4, 1, static_cast<std::uint32_t>(image.width)});
    entries.push_back({257, 4, 1, static_cast<std::uint32_t>(image.height)});
    entries.push_back({258, 3, 3, bitsAt});
    entries.push_back({259, 3, 1, 1});
    entries.push_back({262, 3, 1, 2});
    if (!layout.description.empty()) {
        const auto at = static_cast<std::uint32_t>(tiff.size());
        tiff.insert(tiff.end(), layout.description.begin(), layout.description.end());
        tiff.push_back(0);
        align();
        // The count includes the zero byte that ends the text.
        entries.push_back({270, 2, static_cast<std::uint32_t>(layout.description.size() + 1), at});
    }
    if (!layout.tiled) longs(273, offsets);
    entries.push_back({277, 3, 1, 3});
    if (!layout.tiled) {
        // One strip holds every row, so the rows per strip are the height of the picture.
        longs(278, {static_cast<std::uint32_t>(image.height)});
        longs(279, counts);
    }
    entries.push_back({284, 3, 1, 1});
    if (layout.tiled) {
        longs(322, {tileSide});
        longs(323, {tileSide});
        longs(324, offsets);
        longs(325, counts);
    }
    // TIFF requires entries in ascending order of tag. Sorting keeps to that wherever a new entry
    // is added above.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });

    const auto directoryAt = static_cast<std::uint32_t>(tiff.size());
    put16(tiff, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
        put16(tiff, entry.tag);
        put16(tiff, entry.type);
        put32(tiff, entry.count);
        // A short in this field is read from its first two bytes. Written low byte first, 1
        // becomes 01 00 00 00 and reads the same as a short or as a long.
        put32(tiff, entry.value);
    }
    put32(tiff, 0);
    // Fills in bytes 4 to 7 of the header, left as zeros at the start because the directory's
    // place is known only once the pixels and long values are written.
    for (int i = 0; i < 4; ++i) tiff[4 + i] = static_cast<std::uint8_t>(directoryAt >> (8 * i));
    return tiff;
}

Bytes slideFixture(const RgbaImage& image)
{
    // The description repeats the size of the picture, and its 16x16 has to agree with tileSide in
    // makeTiff; change the two together.
    return makeTiff(image,
                    {.tiled = true,
                     .description = "Aperio Image Library v10.0.50\r\n" + std::to_string(image.width) + "x" +
                                    std::to_string(image.height) + " [0,0 16x16] (16x16) RAW|AppMag = 20|MPP = 0.5"});
}

// A page of 32 × 16 points whose left half is a red square. The /Length of 24 counts the 23
// characters of drawing commands and their line break, so it must change along with them.
Bytes pdfFixture()
{
    const std::string pdf = "%PDF-1.4\n"
                            "1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
                            "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n"
                            "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 32 16] /Contents 4 0 R>> endobj\n"
                            "4 0 obj <</Length 24>> stream\n1 0 0 rg 0 0 16 16 re f\nendstream endobj\n"
                            "trailer <</Root 1 0 R>>\n%%EOF\n";
    return Bytes(pdf.begin(), pdf.end());
}

// The same layout as the PDF: 32 × 16, with the left half red and nothing painted on the right.
Bytes svgFixture()
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="16">)"
                            R"(<rect width="16" height="16" fill="#dc1e1e"/></svg>)";
    return Bytes(svg.begin(), svg.end());
}

// Gives JPEGs that differ in their bytes but decode to the same pixels: the note goes into a
// comment segment, which decoders skip.
Bytes smallJpeg(std::string_view note)
{
    // Encoded on the first call and kept for later ones, so every result starts from identical
    // bytes. The initialisation of a local static is thread-safe.
    static const Bytes plain = [] {
        RgbaImage image;
        image.width = 16;
        image.height = 16;
        image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0xB4);
        return images::encodeJpeg(image, 0.8);
    }();
    if (note.empty()) return plain;
    // A COM segment right after the start-of-image marker: FF FE, then the
    // big-endian length of the segment (its two length bytes included).
    const std::size_t length = note.size() + 2;
    // The length has 16 bits and includes itself, so a note may have at most 65533 bytes. The note
    // "abc" gives a length of 5 and the bytes FF FE 00 05, then the text.
    Bytes result(plain.begin(), plain.begin() + 2);
    result.insert(result.end(), {0xFF, 0xFE, std::uint8_t(length >> 8), std::uint8_t(length)});
    result.insert(result.end(), note.begin(), note.end());
    result.insert(result.end(), plain.begin() + 2, plain.end());
    return result;
}

} // namespace quendral::test
