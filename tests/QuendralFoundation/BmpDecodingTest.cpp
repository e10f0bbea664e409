// BMP files as the photo readers see them: every form painting programs and
// screenshot tools write, and the files a bounded reader must refuse.

#include "QuendralFoundation/BmpDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "support/HostilePhotos.h"
#include "support/ImageFixtures.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using Colour = std::array<std::uint8_t, 4>;

constexpr Colour red{220, 30, 30, 255};
constexpr Colour blue{30, 30, 220, 255};
constexpr Colour halfRed{220, 30, 30, 128};

/// 5 × 3 (rows padded in every form), `second` along the diagonal, `first` elsewhere.
RgbaImage picture(Colour first, Colour second)
{
    RgbaImage image;
    image.width = 5;
    image.height = 3;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Colour& c = x == y ? second : first;
            image.pixels.insert(image.pixels.end(), c.begin(), c.end());
        }
    }
    return image;
}

struct BmpForm {
    std::uint32_t infoSize = 40;
    int bits = 24;
    std::uint32_t compression = 0;
    bool topDown = false;
    /// Red, green, blue (and alpha) masks for 16 and 32 bits; written only
    /// for bit fields, the others' pixels are packed by them.
    std::vector<std::uint32_t> masks;
    /// For eight bits or fewer: the palette the two colours are looked up in.
    std::vector<Colour> palette;
};

void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

std::uint32_t packed(const Colour& c, std::uint32_t mask, int channel)
{
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return ((c[channel] * maximum + 127) / 255) << shift;
}

/// The image as a BMP of the given form, written as the formats' writers do.
Bytes bmpOf(const RgbaImage& image, const BmpForm& form)
{
    const bool bitFields = form.compression == 3 || form.compression == 6;
    const bool masksAfterHeader = form.infoSize == 40 && bitFields;
    const std::size_t paletteEntry = form.infoSize == 12 ? 3 : 4;
    const std::size_t pixelOffset = 14 + form.infoSize + (masksAfterHeader ? form.masks.size() * 4 : 0) +
                                    form.palette.size() * paletteEntry;
    const std::size_t stride = (static_cast<std::size_t>(image.width) * form.bits + 31) / 32 * 4;

    Bytes bmp = {'B', 'M'};
    put32(bmp, static_cast<std::uint32_t>(pixelOffset + stride * image.height));
    put32(bmp, 0);
    put32(bmp, static_cast<std::uint32_t>(pixelOffset));
    put32(bmp, form.infoSize);
    if (form.infoSize == 12) {
        put16(bmp, image.width);
        put16(bmp, image.height);
        put16(bmp, 1);
        put16(bmp, form.bits);
    } else {
        put32(bmp, image.width);
        put32(bmp, static_cast<std::uint32_t>(form.topDown ? -image.height : image.height));
        put16(bmp, 1);
        put16(bmp, form.bits);
        put32(bmp, form.compression);
        put32(bmp, static_cast<std::uint32_t>(stride * image.height));
        put32(bmp, 2835);
        put32(bmp, 2835);
        put32(bmp, static_cast<std::uint32_t>(form.palette.size()));
        put32(bmp, 0);
        const std::size_t headerEnd = 14 + form.infoSize;
        for (std::size_t i = 0; bmp.size() < headerEnd; ++i) {
            if (bitFields && !masksAfterHeader && i < form.masks.size()) {
                put32(bmp, form.masks[i]);
            } else {
                bmp.push_back(0);
            }
        }
        if (masksAfterHeader) {
            for (const std::uint32_t mask : form.masks) put32(bmp, mask);
        }
    }
    for (const Colour& c : form.palette) {
        bmp.insert(bmp.end(), {c[2], c[1], c[0]});
        if (paletteEntry == 4) bmp.push_back(0);
    }
    for (int row = 0; row < image.height; ++row) {
        const int y = form.topDown ? row : image.height - 1 - row;
        Bytes line(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const Colour c{p[0], p[1], p[2], p[3]};
            if (form.bits <= 8) {
                std::uint32_t index = 0;
                while (index < form.palette.size() && form.palette[index] != c) ++index;
                const int perByte = 8 / form.bits;
                line[x / perByte] |= static_cast<std::uint8_t>(index << (8 - form.bits * (x % perByte + 1)));
            } else if (form.bits == 24) {
                line[x * 3] = c[2];
                line[x * 3 + 1] = c[1];
                line[x * 3 + 2] = c[0];
            } else {
                std::uint32_t value = 0;
                for (std::size_t channel = 0; channel < form.masks.size(); ++channel) {
                    value |= packed(c, form.masks[channel], static_cast<int>(channel));
                }
                for (int i = 0; i < form.bits / 8; ++i) line[x * (form.bits / 8) + i] = std::uint8_t(value >> (8 * i));
            }
        }
        bmp.insert(bmp.end(), line.begin(), line.end());
    }
    return bmp;
}

::testing::AssertionResult samePixels(const RgbaImage& actual, const RgbaImage& expected, int tolerance)
{
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << actual.width << " x " << actual.height;
    }
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        if (std::abs(actual.pixels[i] - expected.pixels[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(actual.pixels[i]) << ", expected " << int(expected.pixels[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(BmpDecodingTest, ReadsEveryFormPaintingProgramsWrite)
{
    const RgbaImage opaque = picture(red, blue);
    const struct {
        const char* name;
        Bytes file;
        RgbaImage expected;
        int tolerance = 0;
    } cases[] = {
        {"24 bits, rows bottom up", test::makeBmp(opaque), opaque},
        {"24 bits, rows top down", bmpOf(opaque, {.topDown = true}), opaque},
        {"32 bits, the fourth byte padding", bmpOf(opaque, {.bits = 32, .masks = {0xFF0000, 0xFF00, 0xFF}}), opaque},
        {"32 bits with alpha in the header's bit fields",
         bmpOf(picture(red, halfRed),
               {.infoSize = 124, .bits = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}),
         picture(red, halfRed)},
        // Some writers fill the alpha of an opaque picture with nothing.
        {"32 bits with an alpha mask and no alpha",
         bmpOf(picture({220, 30, 30, 0}, {30, 30, 220, 0}),
               {.infoSize = 108, .bits = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}),
         opaque},
        {"16 bits, 5-6-5 bit fields after the header",
         bmpOf(opaque, {.bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}), opaque, 4},
        {"16 bits, 5-5-5", bmpOf(opaque, {.bits = 16, .masks = {0x7C00, 0x03E0, 0x001F}}), opaque, 4},
        {"8-bit palette", bmpOf(opaque, {.bits = 8, .palette = {red, blue}}), opaque},
        {"4-bit palette", bmpOf(opaque, {.bits = 4, .palette = {blue, red}}), opaque},
        {"1-bit palette", bmpOf(opaque, {.bits = 1, .palette = {red, blue}}), opaque},
        {"the OS/2 header", bmpOf(opaque, {.infoSize = 12, .bits = 8, .palette = {red, blue}}), opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(images::pixelSize(c.file), (PixelSize{5, 3}));
        EXPECT_TRUE(samePixels(images::decode(c.file), c.expected, c.tolerance));
        const RgbaImage thumb = images::thumbnail(c.file, 10);
        EXPECT_EQ((PixelSize{thumb.width, thumb.height}), (PixelSize{5, 3}));
    }
}

TEST(BmpDecodingTest, RefusesWhatItDoesNotReadBeforeReadingAPixel)
{
    const RgbaImage opaque = picture(red, blue);
    const Bytes whole = test::makeBmp(opaque);
    Bytes runLength = bmpOf(opaque, {.bits = 8, .palette = {red, blue}});
    runLength[30] = 1;
    Bytes huge = whole;
    // 20,000 × 20,000 pixels in a file of a few bytes.
    for (const std::size_t at : {18, 22}) {
        huge[at] = 0x20;
        huge[at + 1] = 0x4E;
    }
    Bytes large = whole;
    // 10,000 × 10,000 pixels: a size a photo has, over the few pixels the file holds.
    for (const std::size_t at : {18, 22}) {
        large[at] = 0x10;
        large[at + 1] = 0x27;
    }
    Bytes noWidth = whole;
    noWidth[18] = 0;
    const struct {
        const char* name;
        Bytes file;
        bool headersRead;
    } cases[] = {
        {"run-length coded", runLength, false},
        {"over 200 megapixels", huge, false},
        {"100 megapixels over a few pixels", large, true},
        {"no width", noWidth, false},
        {"pixels cut short", Bytes(whole.begin(), whole.end() - 4), true},
        {"only the file header", Bytes(whole.begin(), whole.begin() + 14), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(images::pixelSize(c.file).has_value(), c.headersRead);
        EXPECT_THROW(images::decode(c.file), ImageError);
        EXPECT_THROW(images::thumbnail(c.file, 10), ImageError);
    }
}

/// `width` × `height` in blocks of `block` pixels a side, each block one of
/// two colours by the parity of its column and row of blocks.
RgbaImage checkerOfBlocks(int width, int height, int block)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour& c = (x / block + y / block) % 2 == 0 ? red : blue;
            image.pixels.insert(image.pixels.end(), c.begin(), c.end());
        }
    }
    return image;
}

// Every side up to 48 at every reduction, the last block of columns and of
// rows one pixel past a whole block: each pixel of the result is its own
// block's colour, so it was read from that block alone, and none is left
// without a sample (which divided by zero and took the process down).
TEST(BmpDecodingTest, AReducedReadTakesEveryBlockFromItsOwnPixels)
{
    for (int side = 1; side <= 48; ++side) {
        for (int block = 1; block <= side; ++block) {
            for (const auto& [width, height] : {std::pair{side, block + 1}, std::pair{block + 1, side}}) {
                SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " in blocks of " +
                             std::to_string(block));
                const RgbaImage reduced = bmp::decode(test::makeBmp(checkerOfBlocks(width, height, block)), block);
                ASSERT_TRUE(samePixels(
                    reduced, checkerOfBlocks((width + block - 1) / block, (height + block - 1) / block, 1), 0));
            }
        }
    }
}

/// The boxes the application reads a photo into, by the road that reads it.
struct ApplicationBoxes {
    /// The readability check before a photo is sent as it is stored.
    int readableCheck = 32;
    /// The thumbnail cache's decodes: its smallest, the import grid's and the
    /// cards' (240), the draft, listing and viewer cards', the preview and
    /// the lightbox.
    std::vector<int> thumbnails = {96, 240, 260, 280, 300, 360, 420, 520, 1800, 2800};
    /// The cells of the Anthropic client's contact sheets, for every count of
    /// photos on every sheet it tries.
    std::vector<int> sheetCells = {137, 157, 176, 185, 206, 223, 224,  248,  252,  270,  280,  304,
                                   312, 340, 346, 376, 382, 418, 435,  456,  468,  512,  567,  584,
                                   628, 631, 688, 772, 881, 948, 1140, 1268, 1384, 1552, 1772, 1908};
    /// A vision request's preparation: the OpenAI-compatible and Gemini
    /// clients (2048) and every step of the Anthropic client's ladder.
    std::vector<int> vision = {2048, 2576, 2240, 2000, 1932, 1792, 1568, 1400, 1280, 1152, 1024, 896, 768};
};

/// The sizes read at a box: each longer side with the shorter sides around
/// the edge of the block the box reads it in (a last block one pixel wide
/// among them), either way up, and where `withPhotos`, a phone's and a
/// scan's own sizes.
std::set<std::pair<int, int>> sizesAroundTheBlock(int box, bool withPhotos)
{
    std::set<std::pair<int, int>> sizes;
    if (withPhotos) sizes = {{4032, 3024}, {3024, 4032}, {3264, 2448}, {2448, 3264}, {8193, 8192}};
    for (const int longSide : {3264, 4032, 8193}) {
        const int block = std::max(1, longSide / box);
        for (const int side : {1, block - 1, block, block + 1}) {
            if (side < 1) continue;
            sizes.insert({longSide, side});
            sizes.insert({side, longSide});
        }
    }
    return sizes;
}

// Photos of a phone's and a scan's sizes and of every side around a block
// edge, at every box the application asks for, by the roads it reads them
// through: each is read, upright, as large as the box allows (a block with
// no sample in it took the whole process down).
TEST(BmpDecodingTest, EverySizeReadsAtEveryBoxTheApplicationAsksFor)
{
    const test_support::ScratchFolder folder;
    const ApplicationBoxes boxes;
    std::vector<int> every = boxes.thumbnails;
    every.insert(every.end(), boxes.sheetCells.begin(), boxes.sheetCells.end());
    every.insert(every.end(), boxes.vision.begin(), boxes.vision.end());
    every.push_back(boxes.readableCheck);
    for (const int box : every) {
        const bool vision = std::find(boxes.vision.begin(), boxes.vision.end(), box) != boxes.vision.end();
        // Whole photos at the boxes of up to 520 pixels; the larger boxes
        // take the sides around each block edge alone, which meet the same
        // kinds of block for a fraction of the reading.
        const bool withPhotos = box <= 520;
        for (const auto& [width, height] : sizesAroundTheBlock(box, withPhotos)) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(box));
            const Bytes file = test::oneBitBmp(width, height);
            if (box == boxes.readableCheck) {
                EXPECT_NO_THROW(images::checkReadable(file));
                continue;
            }
            PixelSize shown;
            if (std::find(boxes.sheetCells.begin(), boxes.sheetCells.end(), box) != boxes.sheetCells.end()) {
                const RgbaImage cell = images::thumbnail(file, box);
                shown = {cell.width, cell.height};
            } else if (vision) {
                const auto size = images::pixelSize(images::thumbnailJpeg(file, box, 0.82));
                ASSERT_TRUE(size);
                shown = *size;
            } else {
                const auto path = folder.path() / "photo.bmp";
                files::writeAtomically(path, file);
                const RgbaImage thumbnail = images::thumbnail(path, box);
                shown = {thumbnail.width, thumbnail.height};
            }
            EXPECT_EQ(std::max(shown.width, shown.height), std::min(std::max(width, height), box));
            EXPECT_GE(std::min(shown.width, shown.height), 1);
            EXPECT_EQ(shown.width >= shown.height, width >= height);
        }
    }
}

} // namespace
} // namespace quendral
